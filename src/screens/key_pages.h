#pragma once
// The second page of the help screen: PgDn on the first page shows it, PgUp
// goes back, PgDn goes on to the third (blocks, lines and the mouse). It lists the keys the first page has no room for, in the first
// page's layout, under the same title box.

#include <array>
#include <string_view>

namespace kelip {

// Row 24 of the first page, the one row it leaves free.
inline constexpr std::string_view kHelpPage2Pointer = "      Pg Dn ............ Page 2: Undo, SAUCE; Page 3: Blocks, Lines, Mouse";

// Rows 5 to 24 of the second page.
inline constexpr std::array<std::string_view, 20> kHelpPage2Rows = {
    "",
    "      ALT-U....Undo the last change    ALT-E..........Redo what was undone",
    "",
    "      A run of typing is one step; so is every other key that changes the",
    "      drawing (Backspace, Del, ALT-C, ALT-F, ALT-R, ALT -, ALT +, the",
    "      scrolls, F1 to F10) and every load, which undone brings back the file",
    "      name and format too. Undo puts the cursor where the step began, redo",
    "      where it ended. The last 1,000 steps are kept. The colour, the format,",
    "      the tab space and the alternate screen are not undone.",
    "",
    "      Stopped from outside (a lost connection), KELIP writes the drawing to",
    "      KELIP.SAV and its steps to KELIP.UND; kelip KELIP.SAV brings both back.",
    "",
    "      ALT-O....SAUCE: Title, Author, Group and iCE colours",
    "",
    "      The SAUCE record of a loaded file is kept and saved with the drawing.",
    "      iCE colours show the blink bit as a bright background, as many",
    "      art viewers do; the file keeps the usual blink codes.",
    "",
    "      Pg Up ............ Page 1     Pg Dn ...... Page 3: Blocks, Lines, Mouse",
};

}  // namespace kelip
