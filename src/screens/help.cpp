// The help screen (ALT-H) and the information box (ALT-I, and at quit).

#include <algorithm>
#include <array>
#include <string_view>

#include "console/page_regions.h"
#include "state/state.h"
#include "screens/help.h"
#include "screens/key_pages.h"

namespace kelip {
namespace {

using namespace std::string_view_literals;

// Black on green, one text a row from row 1; the first four are the title box.
constexpr std::array<std::string_view, 23> kHelpRows = {
    "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf"sv,
    "\xb3                                 K E L I P                                    \xb3"sv,
    "\xb3     From:                          1.1a                          Mireth      \xb3"sv,
    "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9"sv,
    ""sv,
    "      ALT-A....Change Color            CTRL-Pg Up ....Scroll screen up"sv,
    "      ALT-C....Clear Screen            CTRL-Pg Dwn....Scroll screen down"sv,
    "      ALT-D....Shell to DOS            CTRL-Lt Arrow..Scroll screen left"sv,
    "      ALT-F....Fill Screen             CTRL-Rt Arrow..Scroll screen right"sv,
    "      ALT-H....This Help               CTRL-F1........Set Cursor speed"sv,
    "      ALT-I....KELIP Info              CTRL-Home......Put cursor on 1, 1"sv,
    "      ALT-L....Load File               CTRL-C.........Chg current file name"sv,
    "      ALT-N....Toggle Screens          Pg Up/Dn.......Up/Dn-list Attributes"sv,
    "      ALT-R....Re-Color Text           Tab............Tab cursor right"sv,
    "      ALT-S....Save File               BackSpace......Delete Char behind Crs"sv,
    "      ALT-T....Set Tab Space           Insert.........Insert Mode (Toggle)"sv,
    "      ALT Y....Change Format           Del............Del Char under Cursor"sv,
    "      ALT -....Delete Row              Home...........Put cursor in col 1"sv,
    "      ALT +....Insert Row              End............Put cursor end of line"sv,
    ""sv,
    "      SHIFT-F1 to F10 .. Select graphic templates"sv,
    "      F1 to F10 ........ Place graphic char on screen"sv,
    "      ESC .............. Quit KELIP"sv,
};

// Shared by ShowHelp and ShowKeyPages, which write it on the status row from column 1. Its 25
// leading spaces put the first letter in column 26, and the text ends in column 51.
constexpr std::string_view kHelpExit = "                         Press any Key to Exit Help";
// Intense white on red: twenty rows of 78 bytes, filling columns 1 to 78.
constexpr std::array<std::string_view, 20> kInfoRows = {
    "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf"sv,
    "\xb3                K E L I P  -  the Colour Text Picture Editor                \xb3"sv,
    "\xb3                                                                            \xb3"sv,
    "\xb3                                  V 1.1a                                    \xb3"sv,
    "\xb3                                                                            \xb3"sv,
    "\xb3          Menu screens for bulletin boards: Ascii, Ansi and Heart           \xb3"sv,
    "\xb3                       ------------------------------                       \xb3"sv,
    "\xb3                    Written by the makers of KELIP 1.1a                     \xb3"sv,
    "\xb3                                                                            \xb3"sv,
    "\xb3                  Ideas, faults and pictures are welcome:                   \xb3"sv,
    "\xb3                     send them to the makers of KELIP,                      \xb3"sv,
    "\xb3                wherever you found this copy of KELIP 1.1a.                 \xb3"sv,
    "\xb3                       ------------------------------                       \xb3"sv,
    "\xb3      If you would like to see more enhancements to KELIP then please       \xb3"sv,
    "\xb3      give a little to the cause.                                           \xb3"sv,
    "\xb3                                           \xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb      \xb3"sv,
    "\xb3      Look for other fine products from    \xba \xdb\xb2\xb1  K  E  L  I  P  \xb1\xb2\xdb \xba      \xb3"sv,
    "\xb3                                           \xba   Colour Text Pictures  \xba      \xb3"sv,
    "\xb3                                           \xc8\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbcTM    \xb3"sv,
    "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9"sv,
};

// Both ends are indexes from 0 and are included, so 0 to 3 checks four rows. The last must be
// below rows.size(): in a static_assert an index past the array is no constant expression and
// stops the build.
constexpr bool AllOfWidth(const auto& rows, std::size_t width, std::size_t first, std::size_t last) {
  for (std::size_t i = first; i <= last; ++i) {
    if (rows[i].size() != width) return false;
  }
  return true;
}
static_assert(AllOfWidth(kHelpRows, 80, 0, 3));
// Size counts bytes, and an escape such as \xb3 is one byte, so 78 means 78 characters of the box.
// A row one space short would pull its right border out of line.
static_assert(AllOfWidth(kInfoRows, 78, 0, 19));
static_assert(kHelpExit.size() == 51);
}  // namespace

// The arrays have static storage, so the spans and views handed out here stay valid as long as the
// program runs.
std::span<const std::string_view> HelpRows() { return kHelpRows; }
std::string_view HelpExitLine() { return kHelpExit; }
std::span<const std::string_view> InfoRows() { return kInfoRows; }

// CoverDrawing comes first because it saves the page that the clearing and the rows then
// overwrite; UncoverDrawing puts that saved page back. The key is waited for between the two,
// while the drawing is out of sight.
void ShowHelp(Console& console, EditorState& state) {
  CoverDrawing(console, state);
  console.SetColours(0, 2);
  console.ClearWindow();
  console.SetCursorVisible(Visibility::Hidden);
  // Text i lands on screen row i + 1, and the 23rd line end leaves the cursor on row 24, so
  // nothing scrolls.
  for (std::size_t i = 0; i < kHelpRows.size(); ++i) {
    if (i == 4) console.SetColours(0, 2);
    console.WriteLine(kHelpRows[i]);
  }
  console.MoveCursor(kStatusRow, 1);
  console.WriteText(kHelpExit);
  console.WaitKey();  // any key leaves, and does nothing else
  UncoverDrawing(console, state);
  console.SetCursorVisible(Visibility::Shown);
}

// The drawing is covered once before the loop and uncovered once after it. A CoverDrawing inside
// the loop would, on the second round, save a help page over the drawing in DrawingBackup.
void ShowKeyPages(Console& console, EditorState& state) {
  CoverDrawing(console, state);
  // An index from 0 into the four pages: PgDn on the last gives min(4, 3) = 3, and PgUp on the
  // first stays 0. The type has no negative values, so 0 is tested before 1 is taken off.
  std::size_t page = 0;
  for (;;) {
    console.SetColours(0, 2);
    console.ClearWindow();
    console.SetCursorVisible(Visibility::Hidden);
    const HelpPage& rows = *kKeyPages[page];
    // Writes all rows but the last with line ends: of 24 rows those with index 0 to 22, which
    // leaves the cursor at the start of row 24.
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) console.WriteLine(rows[i]);
    console.WriteText(rows.back());  // row 24: no line end, which would scroll
    console.MoveCursor(kStatusRow, 1);
    console.WriteText(kHelpExit);
    const KeyCode key = console.WaitKey();
    // PgDn and PgUp stay with the pages, at their ends too.
    if (key == keys::PgDn) page = std::min(page + 1, kKeyPages.size() - 1);
    else if (key == keys::PgUp) page = page > 0 ? page - 1 : 0;
    else break;
  }
  UncoverDrawing(console, state);
  console.SetCursorVisible(Visibility::Shown);
}

// Any mode but 1 waits for a key and gives the drawing back. Mode 1 returns with the drawing still
// covered and the cursor hidden, so CurrentDrawing goes on reading the drawing from DrawingBackup
// and not the box from the page.
void ShowInfo(Console& console, EditorState& state, int mode) {
  CoverDrawing(console, state);
  // The clearing is done in grey on black and the red is set only afterwards, so that what the box
  // does not fill, such as columns 79 and 80, stays black.
  console.SetColours(7, 0);
  console.ClearWindow();
  console.SetCursorVisible(Visibility::Hidden);
  console.SetColours(15, 4);
  for (std::string_view row : kInfoRows) console.WriteLine(row);
  if (mode == 1) return;
  console.WaitKey();
  UncoverDrawing(console, state);
  console.SetCursorVisible(Visibility::Shown);
}

}  // namespace kelip
