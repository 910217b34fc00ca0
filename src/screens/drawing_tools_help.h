/*
 * Holds a second screen of help as constant text in the HelpPage type of block_help.h, so a change
 * to the number of rows there changes this page as well.
 */
#pragma once
// The help page of half-block painting, the glyph picker, the flood fill,
// going to a cell and moving blocks, reached with PgDn from the page of
// blocks in ALT-K: its rows 1 to 24, written from row 1 in black on green.

#include <array>
#include <string_view>

#include "screens/block_help.h"

namespace kelip {

// All 24 rows are given, so a new line of text has to take the place of a blank one; a 25th string
// would not compile. The page numbers in the last row are plain text and must be kept in step by
// hand with the order of the pages, as must the last row of kBlockHelpPage, which names this
// page's subjects. In "\xdb at start" the space ends the escape, which would otherwise take in the
// "a".
inline constexpr HelpPage kDrawingToolsHelpPage = {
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
    "      Pg Up ............ Page 2     Pg Dn ...... Page 4: Tall drawings",
};

// Index 0 is row 1: these are the frame's rows, whose right edge would stand out of line if one
// were not 80 wide.
static_assert(kDrawingToolsHelpPage[0].size() == 80 && kDrawingToolsHelpPage[1].size() == 80 &&
              kDrawingToolsHelpPage[2].size() == 80);

}  // namespace kelip
