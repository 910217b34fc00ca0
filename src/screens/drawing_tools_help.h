#pragma once
// The fourth help page, of half-block painting, the glyph picker, the flood
// fill, going to a cell and moving blocks, reached with PgDn from the third:
// its rows, written from row 1 in black on green.

#include <array>
#include <string_view>

namespace kelip {

inline constexpr std::array<std::string_view, 23> kDrawingToolsHelpRows = {
    "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf",
    "\xb3                   Painting, Glyphs, Fill and Moving Blocks                   \xb3",
    "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9",
    "",
    "      ALT-W....Half-block painting (Toggle)",
    "      ALT-J....Pick a glyph            ALT-Q..........Flood fill",
    "      ALT-X....Go to a cell",
    "",
    "      Half-block painting: each cell is two pixels, \xdf over \xdc.",
    "      Arrows...Move the pixel cursor   Space..........Pen down or up",
    "      B........Brush 1, 2, 3, 4 pixels Mouse..........A drag paints",
    "      ESC......End half-block painting",
    "      Row 25 shows the half (\xdf or \xdc), the brush, and + while the pen is down.",
    "      A bright colour shows in the background only with iCE colours (ALT-O).",
    "",
    "      ALT-J: the arrows, a key or a number choose; Enter puts the glyph at",
    "      the cursor, F1 to F10 into the template. A block's fill (F, H) takes",
    "      a glyph, its number or ALT-J. ALT-Q fills the cells joined side by",
    "      side that have the cursor's glyph and colour with the last glyph",
    "      placed or picked (\xdb at start), in the current colour.",
    "",
    "      While a block is marked, M moves it (so does a mouse drag inside it):",
    "      arrows; M or Enter put it down, ESC puts it down and ends it.",
};

// Row 24.
inline constexpr std::string_view kDrawingToolsHelpPointer = "      Pg Up ............ Page 3";

constexpr bool DrawingToolsHelpFits() {
  for (std::string_view row : kDrawingToolsHelpRows) {
    if (row.size() > 80) return false;
  }
  return kDrawingToolsHelpRows.size() <= 23 && kDrawingToolsHelpRows[0].size() == 80 &&
         kDrawingToolsHelpRows[1].size() == 80 && kDrawingToolsHelpRows[2].size() == 80;
}
static_assert(DrawingToolsHelpFits());

}  // namespace kelip
