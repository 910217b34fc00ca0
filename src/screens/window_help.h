#pragma once
// The fourth help page, of drawings taller than the screen, reached with PgDn
// from the third: its rows, written from row 1 in black on green.

#include <iterator>
#include <string_view>

namespace kelip {

inline constexpr std::string_view kWindowHelpRows[] = {
    "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf",
    "\xb3                    Drawings Taller than the Screen                           \xb3",
    "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4"
    "\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9",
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
    "",
    "",
};

// Row 24.
inline constexpr std::string_view kWindowHelpPointer = "      Pg Up ............ Page 3";

static_assert(kWindowHelpRows[0].size() == 80 && kWindowHelpRows[1].size() == 80 && kWindowHelpRows[2].size() == 80);
static_assert(std::size(kWindowHelpRows) <= 21);

}  // namespace kelip
