#pragma once
// The third help page, of blocks, lines and the mouse, reached with PgDn from
// the second: its rows, written from row 1 in black on green.

#include <array>
#include <string_view>

namespace kelip {

inline constexpr std::array<std::string_view, 21> kBlockHelpRows = {
    "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf",
    "\xb3                       Blocks, Lines and the Mouse                            \xb3",
    "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9",
    "",
    "      ALT-M....Mark a block            Arrows.........Extend the block",
    "      ALT-P....Paste the block         SHIFT-Arrows...Mark and extend",
    "      ALT-G....Line mode (Toggle)      Arrows.........Draw lines (line mode)",
    "",
    "      While a block is marked:",
    "      C........Copy                    H..............Mirror left-right",
    "      X........Cut                     V..............Mirror top-bottom",
    "      Del......Delete                  B..............Box along its edge",
    "      F........Fill                    S..............Save the block",
    "      R........Re-Color                ESC or ALT-M...End the block",
    "      M........Move the block",
    "      Lines join the lines they meet: \xc4 over \xb3 gives \xc5, \xcd ending on \xba gives \xb9.",
    "      SHIFT-F1 to F4 choose single, double or mixed lines.",
    "",
    "      Mouse....Click places the cursor, a drag marks a block (or draws a line)",
    "      The clipboard is kept for other KELIPs in ~/.local/state/kelip/.",
    "      ALT-N: ALT-M and C copy a block from the alternate screen.",
};

// Row 24.
inline constexpr std::string_view kBlockHelpPointer =
    "      Pg Up ............ Page 2     Pg Dn ...... Page 4: Painting, Glyphs, Fill";

constexpr bool BlockHelpFits() {
  for (std::string_view row : kBlockHelpRows) {
    if (row.size() > 80) return false;
  }
  return kBlockHelpRows[0].size() == 80 && kBlockHelpRows[1].size() == 80 && kBlockHelpRows[2].size() == 80;
}
static_assert(BlockHelpFits());

}  // namespace kelip
