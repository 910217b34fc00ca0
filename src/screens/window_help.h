/*
 * Gives the fixed text of the last of the four key pages as one compile-time constant. kKeyPages
 * points to it, and ShowKeyPages writes its rows one below the other, the last on row 24 without a
 * line end. The keys it names for moving the window are those that WindowTopAfter turns into a new
 * window top, so a change there has to be made in this text too.
 */
#pragma once
// The help page of drawings taller than the screen, reached with PgDn from
// the page of the drawing tools in ALT-K: its rows 1 to 24, written from row
// 1 in black on green.

#include <array>
#include <string_view>

#include "screens/block_help.h"

namespace kelip {

// The three blank rows near the end hold the Pg Up line on row 24; a row added above has to
// replace one of them.
inline constexpr HelpPage kWindowHelpPage = {
    "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf",
    "\xb3                       Drawings Taller than the Screen                        \xb3",
    "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9",
    "",
    "      ALT-Z........Rows in the drawing    (st: the arrows with ALT)",
    "                                          ALT-Up.........Window a screen up",
    "      ALT-PgUp.....Window a screen up     ALT-Down.......Window a screen down",
    "      ALT-PgDn.....Window a screen down   CTRL-End.......Last row of the drawing",
    "      ALT-Home.....Window to the top      ALT-Left.......Window to the top",
    "      ALT-End......Window to the bottom   ALT-Right......Window to the bottom",
    "",
    "      A drawing is 24 rows, or as many as its file holds; ALT-Z sets them.",
    "      The screen shows 24 of them: the cursor keys and the wheel move the",
    "      window, and the status line shows the cursor's row in the drawing.",
    "",
    "      ALT-C, ALT-F, ALT-R and the scrolls act on every row; ALT - and",
    "      ALT + delete and insert a row: the drawing keeps its height, so the",
    "      last row falls off (ALT +) or comes in blank (ALT -). Saving writes",
    "      every row (or as many as asked); undo brings the window to the step.",
    "      Blocks, lines, painting, ALT-Q and ALT-X reach every row too.",
    "",
    "",
    "",
    "      Pg Up ............ Page 3",
};

// KeyPagesFit only refuses rows above 80 bytes, so a frame row of 79 would pass there with its
// right corner out of line; this catches it.
static_assert(kWindowHelpPage[0].size() == 80 && kWindowHelpPage[1].size() == 80 && kWindowHelpPage[2].size() == 80);

}  // namespace kelip
