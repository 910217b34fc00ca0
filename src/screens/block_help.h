/*
 * Holds one screen of help as constant text, a string a row, and the page type that other help
 * pages can share; it handles no keys, so a changed key must be changed in the text too.
 */
#pragma once
// The help page of blocks, lines and the mouse, reached with PgDn from the
// first page of ALT-K: its rows 1 to 24, written from row 1 in black on green.

#include <array>
#include <string_view>

namespace kelip {

using HelpPage = std::array<std::string_view, 24>;

// One byte is one column, so size() is a row's width. The empty strings are blank rows that keep
// the last line on row 24. Neighbouring strings without a comma join into one row: a comma lost
// between rows would still compile, merging two rows and leaving the last one empty. A \x escape
// takes in every hex digit after it, so the space in "\xcd ending" is needed.
inline constexpr HelpPage kBlockHelpPage = {
    "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf",
    "\xb3                         Blocks, Lines and the Mouse                          \xb3",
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
    "",
    "",
    "      Pg Up ............ Page 1     Pg Dn ...... Page 3: Painting, Glyphs, Fill",
};

// Checks the three rows of the frame, where a miscounted \xc4 is hard to see; the width of the
// other rows is not checked.
static_assert(kBlockHelpPage[0].size() == 80 && kBlockHelpPage[1].size() == 80 && kBlockHelpPage[2].size() == 80);

}  // namespace kelip
