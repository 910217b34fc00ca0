// The directory browser through the real key loop on the in-memory backend:
// the listing, pages, moves at the edges, typed masks and names, directories,
// and the file operations.

#include "filemanager/browser.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/attributes.h"
#include "host/directories.h"
#include "host/dos_codes.h"
#include "host/file_operations.h"
#include "host/dos_names.h"
#include "host/replace_file.h"
#include "host/search.h"
#include "browser_fixture.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

using test::EditorHarness;

using test::kHighlight;
using test::Padded;
// An attribute byte keeps the background in its high half and the text colour in its low half, so
// OnBlue(7) is 0x17. The colour must stay within 0 to 15; a larger value would change the
// background bits as well.
constexpr std::uint8_t OnBlue(int colour) { return static_cast<std::uint8_t>(0x10 | colour); }

// Adds to the shared fixture the screen geometry of the listing, searches for an entry's place,
// and builders for key scripts. The tests work out expected places from Listed() instead of fixing
// an order, because a directory search need not return names sorted. The static helpers read the
// process's current directory, so they answer for wherever it points at that moment.
struct Browser : test::BrowserFixture {

  // The entries in the order the listing shows them.
  static std::vector<std::string> Listed(std::string_view pattern = "*.*") {
    std::vector<std::string> names;
    SearchRecord search;
    // FindFirst and FindNext return 0 for as long as they deliver an entry, so the loop ends at
    // the first other code; a pattern without matches gives an empty list. The names collected are
    // the shown ones, which for a long name is its numbered short form.
    for (int code = FindFirst(search, pattern, 0x16); code == 0; code = FindNext(search)) {
      names.push_back(search.found.shownName);
    }
    return names;
  }
  // A page has 23 rows of 5 entries, on rows 2 to 24. Entry 115 gives 114 / 5 = 22 and so row 24;
  // entry 116 wraps to 0 and stands on row 2 of the next page.
  static int EntryRow(int i) { return 2 + ((i - 1) % 115) / 5; }
  // Places are 14 columns apart: 12 for the name and 2 for the gap, which gives columns 1, 15, 29,
  // 43 and 57. No remainder by 115 is needed here, because 115 is a multiple of 5 and each page
  // therefore starts in the first column again.
  static int EntryColumn(int i) { return 1 + 14 * ((i - 1) % 5); }
  std::string EntryAt(int i) const { return h().Text(EntryRow(i), EntryColumn(i), EntryColumn(i) + 11); }
  // One cell stands for the whole entry: the attribute under the first letter of its name.
  std::uint8_t EntryAttr(int i) const { return h().Attr(EntryRow(i), EntryColumn(i)); }
  // Where a name stands on the page, as an entry index of the page; 0 if not.
  int FindEntry(const std::string& name) const {
    // Searches only the page on the screen, so the result equals the index in the listing on page
    // 1 alone. Padding makes the comparison exact: "ART" does not match an entry that merely
    // begins with ART.
    for (int i = 1; i <= 115; ++i) {
      if (EntryAt(i) == Padded(name)) return i;
    }
    return 0;
  }
  // Keys that move the highlight from entry 1 to entry i.
  static std::vector<KeyCode> ToEntry(int i) { return std::vector<KeyCode>(static_cast<std::size_t>(i - 1), keys::Right); }
  // Gives the 1-based place in the full listing of the current directory, the number that
  // ToEntry() expects. The 0 for a missing name must not reach ToEntry(): 0 - 1 turns into a huge
  // unsigned size and the vector throws. Tests that are unsure of the name assert on the result
  // first.
  static int IndexOf(const std::string& name) {
    const std::vector<std::string> listed = Listed();
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (listed[i] == name) return static_cast<int>(i) + 1;
    }
    return 0;
  }
  // Appends to the script of the run that exists now, so Fresh() or a harness made by hand has to
  // come before it; until then run is null.
  void Add(const std::vector<KeyCode>& keys) {
    for (const KeyCode& key : keys) run->Key(key);
  }
  static std::vector<KeyCode> Repeat(KeyCode key, int n) { return std::vector<KeyCode>(static_cast<std::size_t>(n), key); }
  // Numbering from 1001 keeps every number at four digits for the counts used here, so the names
  // have equal length and fit a 12-column entry without a numbered tail.
  void MakeFiles(int n, const std::string& prefix = "F") {
    for (int i = 1; i <= n; ++i) dir.Write(prefix + std::to_string(1000 + i) + ".ANS", "x");
  }
};


// The expected five entries are ".", "..", ART, PIC.ANS and the long name. They fill row 2
// exactly, so place 6 must be blank, and the drawing put on row 5 must have vanished under the
// empty blue area.
TEST_F(Browser, ListsTheDirectoryWithItsHeaderAndMenu) {
  dir.Write("PIC.ANS", "x");
  mkdir("ART", 0755);
  dir.Write("a_very_long_picture.ans", "x");
  // Without write permission the file counts as read-only, which the listing shows by colour 11 in
  // place of the usual 7.
  chmod((dir / "PIC.ANS").c_str(), 0444);
  Fresh().Put(5, 5, "drawing");
  h().Continue();

  const std::vector<std::string> listed = Listed();
  ASSERT_EQ(listed.size(), 5u);
  EXPECT_EQ(listed[0], ".");
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(EntryAt(i), Padded(listed[static_cast<std::size_t>(i - 1)]));
  EXPECT_NE(FindEntry("A_VERY~1.ANS"), 0);  // a long name shows with a numbered tail
  EXPECT_EQ(EntryAt(6), std::string(12, ' '));
  EXPECT_EQ(h().Attr(5, 5), OnBlue(7));  // the drawing is covered

  // The kinds' colours; the first entry is highlighted.
  EXPECT_EQ(EntryAttr(1), kHighlight);
  EXPECT_EQ(EntryAttr(2), OnBlue(3));
  EXPECT_EQ(EntryAttr(FindEntry("ART")), OnBlue(3));
  EXPECT_EQ(EntryAttr(FindEntry("PIC.ANS")), OnBlue(11));

  // The header: arrows, the path in quotes, the page.
  const std::string path = "C:" + CurrentDirectory("C");
  const std::string header = h().Text(1);
  EXPECT_EQ(header.substr(0, 5), " \x1b\x19\x18\x1a");
  // Columns 6 to 15 hold the PgDn/PgUp hint when there is more than one page; with five entries
  // they stay blank.
  EXPECT_EQ(header.substr(5, 10), std::string(10, ' '));
  const int length = static_cast<int>(path.size());
  // Centres the path together with its two quotes. A path of 20 characters starts at 41 - 10 = 31
  // and its 22 columns end at 52; one of 21 starts at 40 - 10 = 30 and its 23 columns also end at
  // 52.
  const int column = length % 2 ? 40 - length / 2 : 41 - length / 2;
  EXPECT_EQ(header.substr(static_cast<std::size_t>(column - 1), path.size() + 2), "\"" + path + "\"");
  EXPECT_EQ(header.substr(71, 7), "Page: 1");
  EXPECT_EQ(h().Attr(1, 1), 0x30);

  // Row 25: the selected name and label, the menu with its red letters.
  const std::string row25 = h().Text(25);
  // substr() counts from 0 and the screen from 1: the name field is columns 2 to 13, the label 14
  // to 26, and the menu starts at column 38.
  EXPECT_EQ(row25.substr(1, 12), Padded("."));
  EXPECT_EQ(row25.substr(13, 13), "      <DIR>  ");
  EXPECT_EQ(row25.substr(37, 41), "\xb3 ALT +  Attr Copy Del Ren View or ESCAPE");
  // Column 40 is the A of ALT, 47 to 65 are the initials of the five commands, and 73 and 78 are
  // the two ends of ESCAPE. The black columns are the bar, the spaces before red words and the
  // second letters of the commands.
  for (int red : {40, 47, 52, 57, 61, 65, 73, 78}) EXPECT_EQ(h().Attr(25, red), 0x74) << red;
  for (int black : {38, 43, 48, 53, 58, 62, 66, 72}) EXPECT_EQ(h().Attr(25, black), 0x70) << black;
  EXPECT_EQ(h().backend.lastCursor.row, 25);
  // The cursor stands right after the name shown from column 2: "." is one character long, so
  // column 3.
  EXPECT_EQ(h().backend.lastCursor.column, 3);

  // ESC gives the drawing back.
  Fresh().Put(5, 5, "drawing");
  h().Key(keys::Esc).Continue();
  EXPECT_EQ(h().Text(5, 5, 11), "drawing");
  EXPECT_EQ(h().Attr(5, 5), 7);
  // The error trap is armed while the browser runs, as the view test checks, so finding it unarmed
  // shows that ESC really ended the browser and not just its picture.
  EXPECT_FALSE(h().console.ErrorTrapArmed());
  EXPECT_EQ(h().state.Row, 12);
  EXPECT_EQ(h().state.Column, 40);
}

TEST_F(Browser, HiddenEntriesShowTheirKind) {
  mkdir(".config", 0755);
  dir.Write(".profile", "x");
  const int directory = IndexOf(".config");
  const int file = IndexOf(".profile");
  // Places 1 and 2 are the dot entries, so anything above 2 shows that the hidden directory was
  // found and that reaching it takes a real move of the highlight.
  ASSERT_GT(directory, 2);
  Fresh();
  Add(ToEntry(directory));
  h().Continue();
  EXPECT_EQ(EntryAttr(file), OnBlue(14));
  // 0xF4 is the highlight 0x74 with the blink bit 0x80 added.
  EXPECT_EQ(EntryAttr(directory), 0xF4);  // blinking red on white after a move
  EXPECT_EQ(h().Text(25, 14, 26), "  <Hid DIR>  ");
  EXPECT_EQ(h().backend.tones.back(), (ToneRecord{5000, 0.5}));

  Fresh();
  Add(ToEntry(file));
  h().Continue();
  // A hidden file under the highlight loses its own colour and does not blink; only the label on
  // row 25 still tells its kind.
  EXPECT_EQ(EntryAttr(file), kHighlight);
  EXPECT_EQ(h().Text(25, 14, 26), "  [Hidden]   ");
}

TEST_F(Browser, OnePageHolds115Entries) {
  MakeFiles(113);  // and "." and ".."
  Fresh().Key(keys::PgDn).Continue();
  EXPECT_EQ(h().Text(1, 6, 15), std::string(10, ' '));
  EXPECT_EQ(h().Text(1, 72, 78), "Page: 1");
  EXPECT_EQ(EntryAttr(1), kHighlight);  // PgDn did nothing
  EXPECT_EQ(EntryAt(115), Padded(Listed()[114]));

  // At entry 115 (row 24, column 57) Right does nothing; Down on row 24 neither.
  Fresh();
  // 22 steps down lead from row 2 to row 24, to entry 1 + 22 * 5 = 111, and four to the right
  // reach 115. The two keys after that must both be ignored.
  Add(Repeat(keys::Down, 22));
  Add(Repeat(keys::Right, 4));
  Add({keys::Right, keys::Down});
  h().Continue();
  EXPECT_EQ(EntryAttr(115), kHighlight);
  // Entry 114 was highlighted on the way, so its plain colour shows that a move restores the entry
  // it leaves.
  EXPECT_EQ(EntryAttr(114), OnBlue(7));
  EXPECT_EQ(h().Text(25, 2, 13), Padded(Listed()[114]));
}

TEST_F(Browser, A116thEntryMakesASecondPage) {
  MakeFiles(114);
  const std::vector<std::string> listed = Listed();
  ASSERT_EQ(listed.size(), 116u);
  // Down on row 24 does not turn the page.
  Fresh();
  // One step more than the 22 that reach row 24. Entry 116 exists, yet the last Down must leave
  // the highlight on 111 and the page at 1.
  Add(Repeat(keys::Down, 23));
  h().Continue();
  EXPECT_EQ(h().Text(1, 1, 15), " \x1b\x19\x18\x1a PgDn/PgUp");
  EXPECT_EQ(EntryAt(115), Padded(listed[114]));
  EXPECT_EQ(h().Text(1, 72, 78), "Page: 1");
  EXPECT_EQ(EntryAttr(111), kHighlight);

  Fresh().Key(keys::PgDn).Continue();
  EXPECT_EQ(h().Text(1, 72, 78), "Page: 2");
  // Entry 116 of the listing has index 115 in the vector and becomes the first place of page 2.
  EXPECT_EQ(EntryAt(1), Padded(listed[115]));
  EXPECT_EQ(EntryAttr(1), kHighlight);
  EXPECT_EQ(EntryAt(2), std::string(12, ' '));
  EXPECT_EQ(h().Attr(24, 57), OnBlue(7));
  EXPECT_EQ(h().Text(24, 57, 68), std::string(12, ' '));  // the rows below were cleared

  // On the last page PgDn does nothing, nor do the arrows on a lone entry.
  Fresh().Keys({keys::PgDn, keys::PgDn, keys::Right, keys::Left, keys::Up, keys::Down}).Continue();
  EXPECT_EQ(h().Text(1, 72, 78), "Page: 2");
  EXPECT_EQ(EntryAttr(1), kHighlight);

  Fresh().Keys({keys::PgDn, keys::PgUp}).Continue();
  EXPECT_EQ(h().Text(1, 72, 78), "Page: 1");
  EXPECT_EQ(EntryAt(1), Padded("."));
  EXPECT_EQ(EntryAt(115), Padded(listed[114]));
  EXPECT_EQ(EntryAttr(1), kHighlight);
  Fresh().Key(keys::PgUp).Continue();
  EXPECT_EQ(h().Text(1, 72, 78), "Page: 1");
}

TEST_F(Browser, MovesStopAtTheEdgesOfThePage) {
  MakeFiles(5);  // seven entries: a full row and two
  Fresh().Keys({keys::Left, keys::Up}).Continue();
  EXPECT_EQ(EntryAttr(1), kHighlight);

  Fresh();
  Add(Repeat(keys::Right, 5));  // on to the next row
  h().Continue();
  EXPECT_EQ(EntryAttr(6), kHighlight);
  EXPECT_EQ(EntryAttr(5), OnBlue(7));
  Fresh();
  Add(Repeat(keys::Right, 5));
  Add({keys::Left});  // back to the end of the row above
  h().Continue();
  EXPECT_EQ(EntryAttr(5), kHighlight);
  EXPECT_EQ(EntryAttr(6), OnBlue(7));

  // From 2, one Down gives 2 + 5 = 7, the last entry; a second would give 12, beyond the seven
  // there are, and is ignored.
  Fresh().Keys({keys::Right, keys::Down, keys::Down}).Continue();  // 2 to 7; no row below
  EXPECT_EQ(EntryAttr(7), kHighlight);
  Fresh().Keys({keys::Right, keys::Right, keys::Down}).Continue();  // 3 + 5 is beyond the last entry
  EXPECT_EQ(EntryAttr(3), kHighlight);
  Fresh().Keys({keys::Right, keys::Down, keys::Up}).Continue();
  EXPECT_EQ(EntryAttr(2), kHighlight);

  // Right on the last entry does not move but drops the typed text.
  Fresh();
  Add(Repeat(keys::Right, 6));
  h().Type("AB").Continue();
  EXPECT_EQ(h().Text(25, 2, 3), "AB");
  EXPECT_EQ(h().backend.lastCursor.column, 4);
  Fresh();
  Add(Repeat(keys::Right, 6));
  // Had the Right at the end of the listing left the typed text alone, row 25 would read "ABC". It
  // shows only "C", in capitals as all typed text does.
  h().Type("AB").Key(keys::Right).Type("c").Continue();
  EXPECT_EQ(EntryAttr(7), kHighlight);
  EXPECT_EQ(h().Text(25, 2, 4), "C  ");
}

TEST_F(Browser, TypedMasksListTheirEntriesAndStay) {
  dir.Write("ONE.MNU", "x");
  dir.Write("two.mnu", "x");
  dir.Write("PIC.ANS", "x");
  // The Backspace takes the wrong x off again, so the u completes *.MNU. Five characters from
  // column 2 put the cursor in column 7.
  Fresh().Type("*.mnx").Key(keys::Backspace).Type("u").Continue();
  EXPECT_EQ(h().Text(25, 2, 7), "*.MNU ");
  EXPECT_EQ(h().backend.lastCursor.column, 7);

  Fresh().Type("*.mnu").Key(keys::Enter).Continue();
  EXPECT_EQ(h().state.FileMask, "*.MNU");
  // Compared as sets, since the order of the two names is not fixed. Matching ignores case: the
  // mask is in capitals, but two.mnu is found and keeps its small letters.
  EXPECT_EQ((std::set<std::string>{EntryAt(1), EntryAt(2)}), (std::set<std::string>{Padded("ONE.MNU"), Padded("two.mnu")}));
  EXPECT_EQ(EntryAt(3), std::string(12, ' '));

  // The next ALT-L starts with the mask.
  Fresh().Type("*.mnu").Keys({keys::Enter, keys::Esc, keys::Alt('L')}).Continue();
  EXPECT_EQ(EntryAt(3), std::string(12, ' '));
  EXPECT_NE(FindEntry("ONE.MNU"), 0);
}

TEST_F(Browser, EntersDirectories) {
  mkdir("ART", 0755);
  dir.Write("ART/INSIDE.ANS", "x");
  // Taken before the runs, since they change the current directory of the whole process. Fresh()
  // goes back to the test directory each time, which lets the last run here end in the root
  // without disturbing others.
  const std::string path = "C:" + CurrentDirectory("C");
  ASSERT_EQ(Listed()[2], "ART");
  Fresh();
  Add(ToEntry(3));
  h().Key(keys::Enter).Continue();
  // The mask holds the full path of the directory entered, so it still names the same place if the
  // current directory changes later.
  EXPECT_EQ(h().state.FileMask, path + "\\ART\\*.*");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path()) / "ART");
  EXPECT_NE(h().Text(1).find("\"" + path + "\\ART\""), std::string::npos);
  EXPECT_EQ(EntryAt(1), Padded("."));
  EXPECT_EQ(EntryAt(3), Padded("INSIDE.ANS"));

  // ".." goes up one level and lists every entry there.
  Fresh();
  Add(ToEntry(3));
  // Entering ART puts the highlight back on its first entry, so one Right is enough to reach "..".
  h().Keys({keys::Enter, keys::Right, keys::Enter}).Continue();
  EXPECT_EQ(h().state.FileMask, "*.*");
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(dir.path()));
  EXPECT_NE(FindEntry("ART"), 0);

  // "." goes to the root, which has no dot entries.
  Fresh().Key(keys::Enter).Continue();
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path("/"));
  EXPECT_NE(h().Text(1).find("\"C:\\\""), std::string::npos);
  EXPECT_NE(EntryAt(1), Padded("."));
}

TEST_F(Browser, AMaskWhoseDirectoryIsMissingListsNothing) {
  dir.Write("PIC.ANS", "x");
  const std::string path = "C:" + CurrentDirectory("C");
  Fresh().Type("NOWHERE\\*.*").Key(keys::Enter).Continue();
  EXPECT_EQ(h().state.FileMask, "NOWHERE\\*.*");
  EXPECT_EQ(EntryAt(1), std::string(12, ' '));
  // The header names the directory the browser is really in: the mask with the missing directory
  // is kept, but no change of directory took place.
  EXPECT_NE(h().Text(1).find("\"" + path + "\""), std::string::npos);
  // The empty listing: the arrows keep the first place, Enter lists again.
  Fresh().Type("NOWHERE\\*.*").Keys({keys::Enter, keys::Right, keys::Down, keys::Enter}).Continue();
  EXPECT_EQ(h().Text(25, 2, 13), std::string(12, ' '));
  EXPECT_EQ(h().Attr(25, 2), 0x74);
  EXPECT_EQ(EntryAt(1), std::string(12, ' '));
  // On drive A nothing is found, and the drive stays C.
  Fresh().Type("A:*.*").Key(keys::Enter).Continue();
  EXPECT_EQ(EntryAt(1), std::string(12, ' '));
  EXPECT_NE(h().Text(1).find("\"C:"), std::string::npos);
}

TEST_F(Browser, ATypedNameThatDoesNotExistIsReported) {
  dir.Write("PIC.ANS", "x");
  // (A typed directory is entered: ATypedDirectoryNameEntersTheDirectory.)
  for (const char* typed : {"NOPE.ANS", "P*"}) {
    SCOPED_TRACE(typed);
    Fresh().Key(keys::Right).Type(typed).Key(keys::Enter).Continue();
    const std::string message = std::string(typed) + " Does not exist! - Press any key.";
    // The message starts in column 2, so its last character is in column 1 + size. The typed name
    // is red, and the first cell after it, column 2 + its length, is black again.
    EXPECT_EQ(h().Text(25, 2, 1 + static_cast<int>(message.size())), message);
    EXPECT_EQ(h().Attr(25, 2), 0x74);
    EXPECT_EQ(h().Attr(25, 2 + static_cast<int>(std::string(typed).size())), 0x70);
    ASSERT_FALSE(h().backend.tones.empty());
    EXPECT_EQ(h().backend.tones.back(), (ToneRecord{2000, 2}));
    // Any key: row 25 again, the selection as it was, the typed text gone.
    Fresh().Key(keys::Right).Type(typed).Key(keys::Enter).Type("q").Continue();
    EXPECT_EQ(h().Text(25, 2, 13), Padded(".."));
    EXPECT_EQ(h().Text(25, 38, 42), "\xb3 ALT");
    EXPECT_EQ(EntryAttr(2), kHighlight);
    EXPECT_EQ(h().backend.lastCursor.column, 4);
  }
}

TEST_F(Browser, KeepsTheFirst1500Entries) {
  MakeFiles(1600);
  Fresh();
  // With the dot entries there are 1602 names, of which 1500 are kept. Thirteen PgDn reach page
  // 14, the last, so the fourteenth has no effect; without the limit there would be more to list
  // there.
  Add(Repeat(keys::PgDn, 14));
  h().Continue();
  EXPECT_EQ(h().Text(1, 72, 79), "Page: 14");
  // 1500 = 13 pages of 115 and 5 more.
  EXPECT_EQ(EntryAt(5), Padded(Listed()[1499]));
  EXPECT_EQ(EntryAt(6), std::string(12, ' '));
}

TEST_F(Browser, EnterLoadsTheSelectedDrawing) {
  // The two characters \x03 and U are a colour code in the Heart format: they take no cell on the
  // screen and give the following text attribute 15.
  dir.Write("pic.mnu", std::string("\x03U") + "Hi\r\n");
  // The format is set to another one beforehand, so that Heart afterwards can only come from the
  // load.
  Fresh().state.FormatName = DrawingFormat::Ansi;
  Add(ToEntry(IndexOf("pic.mnu")));
  h().Key(keys::Enter).Continue();
  EXPECT_EQ(h().Text(1, 1, 2), "Hi");
  EXPECT_EQ(h().Attr(1, 1), 15);
  EXPECT_EQ(h().state.FileName, "pic.mnu");
  EXPECT_EQ(FormatText(h().state.FormatName), "Heart");
  // The file ends in attribute 15, but the colour for new text is 7 after a load.
  EXPECT_EQ(h().state.CurrentAttribute, 7);
  EXPECT_FALSE(h().state.Modified);
  EXPECT_FALSE(h().console.ErrorTrapArmed());
  // The window spans all 25 rows again, so nothing of the browser's screen setup is left in the
  // editor.
  EXPECT_EQ(h().console.WindowTop(), 1);
  EXPECT_EQ(h().console.WindowBottom(), 25);
  EXPECT_EQ(h().Text(25, 36, 42), "pic.mnu");  // the status line names it
}

TEST_F(Browser, ATypedNameThatExistsIsLoadedEvenOutsideTheListing) {
  dir.Write("hidden.asc", "text");
  // The mask *.ANS matches nothing here, so the listing is empty and the name must be looked up in
  // the directory itself. The lookup ignores case, and the state keeps the name in capitals as it
  // was typed.
  Fresh().Type("*.ANS").Key(keys::Enter).Type("hidden.asc").Key(keys::Enter).Continue();
  EXPECT_EQ(h().state.FileName, "HIDDEN.ASC");
  EXPECT_EQ(h().Text(1, 1, 4), "text");
  EXPECT_EQ(FormatText(h().state.FormatName), "Ascii");
}

TEST_F(Browser, ViewShowsAFileAndComesBackToTheSameScreen) {
  MakeFiles(3);
  dir.Write("MENU.MNU", std::string("\x03U") + "Menu\r\n");
  Fresh();
  Add(ToEntry(IndexOf("MENU.MNU")));
  h().Continue();
  // A picture of the browser with the same entry selected but without the view. The last run must
  // come back to exactly this page, attributes included.
  const PageImage before = h().console.Page();

  Fresh();
  Add(ToEntry(IndexOf("MENU.MNU")));
  h().Key(keys::Alt('V')).Continue();  // the view waits for its key
  EXPECT_EQ(h().Text(1, 1, 4), "Menu");
  EXPECT_EQ(h().Text(25, 2, 14), "Format: Heart");

  Fresh();
  Add(ToEntry(IndexOf("MENU.MNU")));
  h().Keys({keys::Alt('V'), KeyCode::Char(' ')}).Continue();
  EXPECT_EQ(h().console.Page(), before);
  // The viewed picture was put in AlternatePage and is still there after the return; its first
  // cell is the M of Menu.
  EXPECT_EQ(h().state.AlternatePage[0], 'M');
  EXPECT_TRUE(h().console.ErrorTrapArmed());  // still in the browser
}

// ALT-B loads the selected file in a board's codes, whatever its name; Enter
// loads the same file as what its name says (here: Ascii text).
TEST_F(Browser, AltBLoadsTheSelectedFileInTheCodesOfTheBoardAnswered) {
  dir.Write("P2.ASC", "Win |05 and |14 done");
  Fresh();
  Add(ToEntry(IndexOf("P2.ASC")));
  h().Key(keys::Alt('B')).Continue();
  // The question takes 56 columns and 24 blanks fill the rest of row 25, so nothing of the menu
  // shows through. Column 31 is the P of Pipe.
  EXPECT_EQ(h().Text(25), " Load in which Board's Codes [Pipe - Ctrl-A - PCBoard]: " + std::string(24, ' '));
  EXPECT_EQ(h().Attr(25, 31), 0x74);

  Fresh();
  Add(ToEntry(IndexOf("P2.ASC")));
  // Pipe and PCBoard share their first letter; p stands for Pipe.
  h().Key(keys::Alt('B')).Type("p").Continue();
  EXPECT_EQ(h().state.FileName, "P2.ASC");
  EXPECT_EQ(FormatText(h().state.FormatName), "Pipe");
  // The codes |05 and |14 vanish and colour what follows. "Win " takes columns 1 to 4 and " and "
  // 5 to 9, so the a in column 6 has colour 5 and the d of done in column 11 has colour 14.
  EXPECT_EQ(h().Text(1, 1, 14), "Win  and  done");
  EXPECT_EQ(h().Attr(1, 6), 5);
  EXPECT_EQ(h().Attr(1, 11), 14);
  EXPECT_FALSE(h().console.ErrorTrapArmed());  // the browser ended

  Fresh();
  Add(ToEntry(IndexOf("P2.ASC")));
  h().Key(keys::Enter).Continue();
  EXPECT_EQ(FormatText(h().state.FormatName), "Ascii");
  EXPECT_EQ(h().Text(1, 1, 20), "Win |05 and |14 done");

  // ESC at the question: still in the browser, nothing loaded.
  Fresh();
  Add(ToEntry(IndexOf("P2.ASC")));
  h().Key(keys::Alt('B')).Key(keys::Esc).Continue();
  EXPECT_TRUE(h().console.ErrorTrapArmed());
  EXPECT_EQ(h().state.FileName, std::string(kNoName));
}

TEST_F(Browser, SetsAttributes) {
  dir.Write("PIC.ANS", "x");
  // The directory holds only the dot entries and PIC.ANS, so two Rights select the file.
  Fresh().Keys({keys::Right, keys::Right, keys::Alt('A')}).Continue();
  EXPECT_EQ(h().Text(25, 1, 72), " Set File Attribute - Expose, Hide, Read Only or System File [E-H-R-S]: ");
  EXPECT_EQ(h().Attr(25, 23), 0x74);
  EXPECT_EQ(h().Attr(25, 24), 0x70);
  EXPECT_EQ(h().backend.tones.back(), (ToneRecord{1500, 1}));
  // Another key: row 25 again, the selection kept.
  Fresh().Keys({keys::Right, keys::Right, keys::Alt('A'), keys::Esc}).Continue();
  EXPECT_EQ(h().Text(25, 2, 13), Padded("PIC.ANS"));
  EXPECT_EQ(EntryAttr(3), kHighlight);

  // Setting an attribute lists the directory again with the highlight on entry 1. The two extra
  // Rights go back to the file to read its new label.
  Fresh().Keys({keys::Right, keys::Right, keys::Alt('A'), KeyCode::Char('r'), keys::Right, keys::Right}).Continue();
  struct stat st {};
  stat((dir / "PIC.ANS").c_str(), &st);
  EXPECT_FALSE(st.st_mode & S_IWUSR);
  EXPECT_EQ(EntryAttr(1), OnBlue(3));  // a new listing, moved on to the file
  EXPECT_EQ(EntryAttr(3), kHighlight);
  EXPECT_EQ(h().Text(25, 14, 26), "  [Read Only]");
  EXPECT_EQ(h().backend.tones.back(), (ToneRecord{5000, 0.5}));
  // The file is still read-only from the run before; changes on disk outlive a run, so the order
  // of these runs matters. No keys follow, so the highlight is on entry 1 and the file shows its
  // plain colour.
  Fresh().Keys({keys::Right, keys::Right, keys::Alt('A'), KeyCode::Char('E')}).Continue();
  stat((dir / "PIC.ANS").c_str(), &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);
  EXPECT_EQ(EntryAttr(3), OnBlue(7));

  // Hiding a file whose name has no leading dot needs extended attributes, which some file systems
  // refuse. The probe skips only the rest of the test; the checks above have already counted.
  if (setxattr((dir / "PIC.ANS").c_str(), "user.kelip-probe", "1", 1, 0) != 0) GTEST_SKIP() << "no xattrs";
  Fresh().Keys({keys::Right, keys::Right, keys::Alt('A'), KeyCode::Char('h')}).Continue();
  EXPECT_EQ(EntryAttr(3), OnBlue(14));
  Fresh().Keys({keys::Right, keys::Right}).Continue();
  EXPECT_EQ(h().Text(25, 14, 26), "  [Hidden]   ");
}

TEST_F(Browser, DeletesAfterConfirmation) {
  dir.Write("GONE.ANS", "x");
  Fresh().Type("*.ANS").Keys({keys::Enter, keys::Alt('D')}).Continue();
  EXPECT_EQ(h().Text(25, 1, 49), " Are you sure you want to Delete GONE.ANS [y/N]: ");
  // Typing the mask first leaves GONE.ANS as the only entry, already highlighted. Enter takes the
  // default N.
  Fresh().Type("*.ANS").Keys({keys::Enter, keys::Alt('D'), keys::Enter}).Continue();  // not yes
  EXPECT_TRUE(std::filesystem::exists(dir / "GONE.ANS"));
  EXPECT_EQ(h().Text(25, 2, 13), Padded("GONE.ANS"));
  EXPECT_EQ(EntryAttr(1), kHighlight);

  Fresh().Type("*.ANS").Keys({keys::Enter, keys::Alt('D'), KeyCode::Char('y')}).Continue();
  EXPECT_FALSE(std::filesystem::exists(dir / "GONE.ANS"));
  EXPECT_EQ(EntryAt(1), Padded("."));  // every entry of the directory
  // The listing after a delete shows the whole directory, but the mask in the state is kept for
  // the next time.
  EXPECT_EQ(h().state.FileMask, "*.ANS");
}

TEST_F(Browser, DeleteLeavesAReadOnlyFile) {
  dir.Write("KEEP.ANS", "x");
  chmod((dir / "KEEP.ANS").c_str(), 0444);
  Fresh().Type("*.ANS").Keys({keys::Enter, keys::Alt('D'), KeyCode::Char('Y')}).Continue();
  // POSIX lets a file without write permission be removed if its directory is writable, so the
  // browser itself has to refuse here.
  EXPECT_TRUE(std::filesystem::exists(dir / "KEEP.ANS"));
  EXPECT_NE(FindEntry("KEEP.ANS"), 0);
  EXPECT_TRUE(h().state.ErrorFlag);
}

TEST_F(Browser, Renames) {
  dir.Write("OLD.ANS", "old");
  dir.Write("TAKEN.ANS", "taken");
  Fresh().Type("OLD.*").Keys({keys::Enter, keys::Alt('R')}).Continue();
  EXPECT_EQ(h().Text(25, 1, 22), " Enter New file name: ");
  EXPECT_EQ(h().backend.tones.back(), (ToneRecord{1500, 1}));
  // POSIX rename() silently replaces an existing target, so the name must be checked beforehand.
  // The match ignores case: taken.ans meets TAKEN.ANS, and both files keep their contents.
  Fresh().Type("OLD.*").Keys({keys::Enter, keys::Alt('R')}).Type("taken.ans").Key(keys::Enter).Continue();
  EXPECT_EQ(h().backend.pauses, (std::vector<double>{2}));
  EXPECT_EQ(dir.Read("TAKEN.ANS"), "taken");
  EXPECT_EQ(dir.Read("OLD.ANS"), "old");

  // Nine characters, a dot and three more make 13, one over the 12 of a DOS name.
  Fresh().Type("OLD.*").Keys({keys::Enter, keys::Alt('R')}).Type("ABCDEFGHI.ANS").Key(keys::Enter).Continue();
  EXPECT_TRUE(h().backend.pauses.empty());  // 13 characters: nothing, and no error
  EXPECT_TRUE(std::filesystem::exists(dir / "OLD.ANS"));

  Fresh().Type("OLD.*").Keys({keys::Enter, keys::Alt('R')}).Type("new.ans").Key(keys::Enter).Continue();
  EXPECT_EQ(dir.Read("new.ans"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "OLD.ANS"));
  EXPECT_EQ(EntryAt(1), std::string(12, ' '));  // the mask OLD.* finds nothing now
}

TEST_F(Browser, CopiesWithItsOwnCode) {
  dir.Write("PIC.ANS", "picture");
  dir.Write("OTHER.ANS", "other");
  mkdir("ART", 0755);
  Fresh().Type("PIC.*").Keys({keys::Enter, keys::Alt('C')}).Continue();
  EXPECT_EQ(h().Text(25, 1, 40), "To Where do you want to copy PIC.ANS: " + std::string(2, ' '));
  EXPECT_EQ(h().Attr(25, 1), 0x70);
  Fresh().Type("PIC.*").Keys({keys::Enter, keys::Alt('C')}).Type("copy.ans").Key(keys::Enter).Continue();
  EXPECT_EQ(dir.Read("copy.ans"), "picture");
  // A destination that is a directory, found regardless of case, receives the copy under the
  // file's own name.
  Fresh().Type("PIC.*").Keys({keys::Enter, keys::Alt('C')}).Type("art").Key(keys::Enter).Continue();
  EXPECT_EQ(dir.Read("ART/PIC.ANS"), "picture");
  // The script ends at the question whether to overwrite, and without an answer the old file must
  // be untouched.
  Fresh().Type("PIC.*").Keys({keys::Enter, keys::Alt('C')}).Type("other.ans").Key(keys::Enter).Continue();
  EXPECT_EQ(dir.Read("OTHER.ANS"), "other");
  Fresh().Type("PIC.*").Keys({keys::Enter, keys::Alt('C'), keys::Enter}).Continue();  // nothing typed
  EXPECT_TRUE(h().backend.shellCommands.empty());
  EXPECT_EQ(EntryAt(1), Padded("PIC.ANS"));
  EXPECT_EQ(h().Text(25, 1, 20).substr(0, 1), " ");
}


TEST_F(Browser, ALoadWaitsWhenTheSaveOfTheDrawingFails) {
  dir.Write("other.asc", "other");
  // The reference is valid until the next Fresh(), which replaces the harness it points to.
  EditorHarness& e = Fresh();
  e.Put(3, 5, "mine", 30);
  e.state.Modified = true;
  e.state.FileName = "MINE.ANS";
  e.state.FormatName = DrawingFormat::Ansi;
  // Stands in for the disk: each write reports failure, so the save asked for before the load
  // cannot succeed.
  e.state.WriteFileBytes = [](std::string_view, std::string_view) {
    return FileWriteResult{false, "No space left on device"};
  };
  const PageImage drawing = e.console.Page();
  Add(ToEntry(IndexOf("other.asc")));
  // Enter loads; yes to the save; Ansi, all rows and columns; a key for the
  // failure message.
  e.Key(keys::Enter).Type("\ra\r\r ").Continue();
  // 3840 bytes are rows 1 to 24 at 80 cells of two bytes, character and attribute. Row 25 is left
  // out because it belongs to the status line.
  for (int o = 0; o < 3840; ++o) ASSERT_EQ(e.console.Page()[o], drawing[o]) << o;
  EXPECT_EQ(e.state.FileName, "MINE.ANS");
  EXPECT_TRUE(e.state.Modified);
  EXPECT_FALSE(e.console.ErrorTrapArmed());
  EXPECT_EQ(e.Text(25, 36, 43), "MINE.ANS");
}

TEST_F(Browser, AVeryLongLoadedNameStaysInItsStatusField) {
  const std::string name = "a-picture-with-a-name-much-longer-than-forty-five-characters.asc";
  dir.Write(name, "top row");
  Fresh();
  Add(ToEntry(IndexOf("A-PICT~1.ASC")));
  h().Key(keys::Enter).Continue();
  EXPECT_EQ(h().Text(1, 1, 7), "top row");  // nothing scrolled away
  EXPECT_EQ(h().state.FileName, name);
  // The field shows 11 characters and a ~ for the cut, 12 in all, between its two bars. The
  // literal is split because the a after \xb3 would otherwise be read as another hexadecimal
  // digit.
  EXPECT_EQ(h().Text(25, 35, 48), "\xb3" "a-picture-w~\xb3");
}


TEST_F(Browser, TypedTextIsKeptWholeAndShowsItsLastPartShortOfTheMenu) {
  dir.Write("A.ANS", "x");
  Fresh();
  // The menu's text is taken from a run of its own with nothing typed, and serves below to show
  // that long text does not write over it.
  const std::string menu = [&] {
    auto& e = *run;
    e.Continue();
    return e.Text(25, 38, 78);
  }();
  // 40 characters typed, two taken back: 38 kept, the last 36 shown.
  Fresh().Type(std::string(10, 'P') + std::string(30, 'Q')).Key(keys::Backspace).Key(keys::Backspace).Continue();
  // The 38 characters are 10 P and 28 Q. The last 36 of them begin with the third P, which leaves
  // 8 P on the screen in columns 2 to 37.
  EXPECT_EQ(h().Text(25, 2, 37), std::string(8, 'P') + std::string(28, 'Q'));
  EXPECT_EQ(h().Text(25, 38, 78), menu);
  EXPECT_EQ(h().console.CursorColumn(), 38);
  // Five back: 35 left, all of them shown from column 2.
  Fresh().Type(std::string(10, 'P') + std::string(30, 'Q'));
  for (int i = 0; i < 5; ++i) h().Key(keys::Backspace);
  h().Continue();
  EXPECT_EQ(h().Text(25, 2, 37), std::string(10, 'P') + std::string(25, 'Q') + " ");
  EXPECT_EQ(h().console.CursorColumn(), 37);
  EXPECT_EQ(h().Text(25, 38, 78), menu);
}

TEST_F(Browser, ALongTypedPatternListsItsDirectory) {
  // A pattern longer than row 25's 36 columns for typed text, typed whole.
  std::filesystem::create_directories(dir / "menus/winter/main");
  dir.Write("menus/winter/main/LOGIN.ANS", "x");
  dir.Write("menus/winter/main/OTHER.ASC", "x");
  std::string mask = "C:" + dir.path() + "/menus/winter/main/*.ans";
  std::replace(mask.begin(), mask.end(), '/', '\\');
  // The length depends on where the test directory lies, so this makes sure that the mask really
  // exceeds the 36 columns.
  ASSERT_GT(mask.size(), 36u);
  Fresh().Type(mask).Key(keys::Enter).Continue();
  // The mask is stored in capitals even though the directories on disk have small letters, so
  // changing to them has to ignore case.
  EXPECT_EQ(h().state.FileMask, AsciiUpper(std::string_view(mask)));
  EXPECT_NE(FindEntry("LOGIN.ANS"), 0);
  EXPECT_EQ(FindEntry("OTHER.ASC"), 0);
  EXPECT_EQ(std::filesystem::current_path(), dir / "menus/winter/main");
  std::filesystem::current_path(dir.path());
}


TEST_F(Browser, EntersADirectoryDeeperThanAPatternHoldsAndDeletesThere) {
  // The listed directory's path alone is longer than a DOS pattern.
  std::string deep = dir.path();
  // mkdir() makes one level at a time, so each part is created as soon as it is added. A part adds
  // 29 characters, so a path that starts shorter than 90 ends with 90 to 118.
  while (deep.size() < 90) {
    deep += "/a-rather-long-directory-name";
    mkdir(deep.c_str(), 0755);
  }
  mkdir((deep + "/SUB").c_str(), 0755);
  std::ofstream(deep + "/SUB/INSIDE.ANS") << "x";
  std::ofstream(deep + "/SUB/GONE.ANS") << "x";
  // IndexOf() lists the current directory, so the process steps into SUB to find the place of
  // GONE.ANS and then back up for that of SUB.
  std::filesystem::current_path(deep + "/SUB");
  const int gone = IndexOf("GONE.ANS");
  std::filesystem::current_path(deep);
  const int sub = IndexOf("SUB");
  // Fresh() would go back to the test directory, so the harness is built by hand to start in the
  // deep one.
  run = std::make_unique<EditorHarness>();
  test::StartFresh(*run);
  // Into SUB, then delete GONE.ANS there; the browser lists SUB again.
  run->Key(keys::Alt('L'));
  Add(ToEntry(sub));
  run->Key(keys::Enter);
  Add(ToEntry(gone));
  h().Key(keys::Alt('D')).Type("y").Continue();
  EXPECT_EQ(std::filesystem::current_path(), deep + "/SUB");
  // Entering ART in the shorter test directory gave a mask with the full path. Here that path is
  // too long for one, so the mask is bare and relies on the current directory.
  EXPECT_EQ(h().state.FileMask, "*.*");
  EXPECT_FALSE(std::filesystem::exists(deep + "/SUB/GONE.ANS"));
  EXPECT_NE(FindEntry("INSIDE.ANS"), 0);
  EXPECT_EQ(FindEntry("GONE.ANS"), 0);
  std::filesystem::current_path(dir.path());
}


TEST_F(Browser, CopyAsksBeforeReplacingTakesPatternsAndSaysWhyItFails) {
  dir.Write("PIC.ANS", "picture");
  dir.Write("OTHER.ANS", "other");
  // Opening a pipe for reading waits until some process writes to it, so a copy that treated PIPE
  // as an ordinary file would hang.
  ASSERT_EQ(mkfifo((dir / "PIPE").c_str(), 0644), 0);
  // Prepares a run that selects PIC.ANS and answers the copy question, but does not start it: the
  // caller can add an answer before Continue(). Files made by one run remain for the next.
  auto copyTo = [&](const std::string& destination) -> EditorHarness& {
    return Fresh().Type("PIC.*").Keys({keys::Enter, keys::Alt('C')}).Type(destination).Key(keys::Enter);
  };
  copyTo("other.ans").Continue();
  EXPECT_EQ(h().Text(25, 1, 49), "  OTHER.ANS allready exists - Overwrite it? [y/N]");
  EXPECT_EQ(h().Attr(25, 3), 0x74);
  EXPECT_EQ(h().backend.tones.back().hertz, 800);
  copyTo("other.ans").Type("n").Continue();
  EXPECT_EQ(dir.Read("OTHER.ANS"), "other");
  EXPECT_EQ(EntryAt(1), Padded("PIC.ANS"));  // back to the listing
  copyTo("other.ans").Type("y").Continue();
  EXPECT_EQ(dir.Read("OTHER.ANS"), "picture");

  // A copy to the device NUL produces no file under either spelling, whereas CON is refused with a
  // message.
  copyTo("nul").Continue();
  EXPECT_FALSE(std::filesystem::exists(dir / "nul"));
  EXPECT_FALSE(std::filesystem::exists(dir / "NUL"));
  copyTo("con").Continue();
  EXPECT_EQ(h().Text(25, 1, 67), " PIC.ANS Not copied: the name is a DOS device - Press any key.     ");
  copyTo("*.bak").Continue();
  // The star in the destination takes the source's name part, so PIC.ANS with *.bak becomes
  // PIC.BAK.
  EXPECT_EQ(dir.Read("PIC.BAK"), "picture");

  const int pipe = IndexOf("PIPE");
  Fresh();
  Add(ToEntry(pipe));
  h().Key(keys::Alt('C')).Type("out").Key(keys::Enter).Continue();
  EXPECT_EQ(h().Text(25, 1, 61), " PIPE Not copied: a named pipe is not copied - Press any key.");
  EXPECT_EQ(h().Attr(25, 2), 0x74);
  EXPECT_FALSE(std::filesystem::exists(dir / "out"));
  EXPECT_FALSE(std::filesystem::exists(dir / "OUT"));
}

TEST_F(Browser, CollidingLongNamesShowApartInTheListingAndTheQuestions) {
  // The two names differ only in their 21st character, far behind the part that a short name
  // keeps, so only the numbers ~1 and ~2 tell them apart.
  dir.Write("averyveryverylongname.ans", "the first");
  dir.Write("averyveryverylongnamf.ans", "the second");
  dir.Write("b\xc3\xa4r.ans", "umlaut");
  Fresh().Continue();
  EXPECT_NE(FindEntry("AVERYV~1.ANS"), 0);
  EXPECT_NE(FindEntry("AVERYV~2.ANS"), 0);
  EXPECT_NE(FindEntry("b\x84r.ans"), 0);  // the a-umlaut glyph of code page 437

  const int second = IndexOf("AVERYV~2.ANS");
  Fresh();
  Add(ToEntry(second));
  h().Key(keys::Alt('D')).Continue();
  // The question must use the numbered name; the shortened part alone would not tell which of the
  // two files is about to go.
  EXPECT_EQ(h().Text(25, 1, 52), " Are you sure you want to Delete AVERYV~2.ANS [y/N]:");
  Fresh();
  Add(ToEntry(second));
  h().Key(keys::Alt('C')).Continue();
  EXPECT_EQ(h().Text(25, 1, 42), "To Where do you want to copy AVERYV~2.ANS:");

  // The shown name typed reaches its file, and the drawing keeps its real name.
  Fresh().Type("averyv~2.ans").Key(keys::Enter).Continue();
  EXPECT_EQ(h().Text(1, 1, 10), "the second");
  EXPECT_EQ(h().state.FileName, "averyveryverylongnamf.ans");
}

// A typed directory name, relative or absolute, with / or \, enters that
// directory as Enter on its entry does, and the next ALT-L lists it again.
TEST_F(Browser, ATypedDirectoryNameEntersTheDirectory) {
  std::filesystem::create_directory(dir / "art");
  dir.Write("art/INNER.ASC", "inner");
  const std::string absolute = dir / "art";
  // The last two are host paths with a leading slash and no drive letter. A separator at the end
  // must make no difference.
  for (const std::string& typed : {std::string("art"), std::string("art\\"), absolute, absolute + "/"}) {
    SCOPED_TRACE(typed);
    Fresh().Type(typed).Key(keys::Enter).Continue();
    EXPECT_NE(FindEntry("INNER.ASC"), 0) << h().Text(25);
    EXPECT_EQ(h().Text(25, 1, 20).find("Does not exist"), std::string::npos);
    EXPECT_EQ(std::filesystem::current_path(), dir / "art");
    // Left and opened again: the same directory.
    Fresh().Type(typed).Key(keys::Enter).Key(keys::Esc).Key(keys::Alt('L')).Continue();
    EXPECT_NE(FindEntry("INNER.ASC"), 0);
    EXPECT_NE(h().Text(1).find("\\art\""), std::string::npos) << h().Text(1);
  }
}

TEST_F(Browser, ADirectoryWithABackslashInItsNameIsEnteredAndListedAgain) {
  mkdir((dir / "x\\y").c_str(), 0755);
  dir.Write("x\\y/INSIDE.ANS", "x");
  // A backslash is an ordinary character in a POSIX file name but separates directories in a DOS
  // path, so the listing shows it as _ with a numbered tail.
  const int index = IndexOf("X_Y~1");
  ASSERT_GT(index, 0);
  Fresh();
  Add(ToEntry(index));
  h().Keys({keys::Enter, keys::Esc, keys::Alt('L')}).Continue();
  EXPECT_EQ(std::filesystem::current_path(), dir / "x\\y");
  EXPECT_NE(FindEntry("INSIDE.ANS"), 0);  // also in the next ALT-L
  // The mask must hold the shown name: with the real one, the backslash in it would be read as a
  // step from x down to y.
  EXPECT_NE(h().state.FileMask.find("X_Y~1\\*.*"), std::string::npos);
  std::filesystem::current_path(dir.path());
}

TEST_F(Browser, AttrSaysWhenTheAttributeCannotBeGiven) {
  dir.Write(".dot", "x");
  mkdir("SUB", 0755);
  const int dot = IndexOf(".dot");
  Fresh();
  Add(ToEntry(dot));
  // Expose cannot work on this file, because the leading dot of its name is what hides it. The
  // reason follows the name in the message, as it does for a directory.
  h().Key(keys::Alt('A')).Type("e").Continue();
  EXPECT_EQ(h().Text(25, 1, 69), " .dot a name that begins with a dot is always hidden - Press any key.");
  const int sub = IndexOf("SUB");
  Fresh();
  Add(ToEntry(sub));
  h().Key(keys::Alt('A')).Type("r").Continue();
  EXPECT_EQ(h().Text(25, 1, 56), " SUB a directory keeps its attributes - Press any key.  ");
}


TEST_F(Browser, TheLoadingBannerReachesTheTerminalBeforeALongRead) {
  // 2 << 20 is 2 MiB, long enough for the banner; the five bytes of SMALL.ASC must load without
  // it.
  dir.Write("BIG.ASC", std::string(2 << 20, 'x'));
  dir.Write("SMALL.ASC", "small");
  for (const auto& [name, shown] : {std::pair{"BIG.ASC", true}, std::pair{"SMALL.ASC", false}}) {
    const int index = IndexOf(name);
    Fresh();
    bool bannerShown = false;
    // The banner is gone again by the end of the run, so each page is examined as it is presented.
    // Row 25 is put together from the character bytes and must equal the banner over all 80
    // columns.
    h().backend.onPresent = [&](const PageImage& page) {
      std::string row25;
      for (int column = 1; column <= 80; ++column) row25 += static_cast<char>(page[CellOffset(25, column)]);
      if (row25 == kLoadingBanner) bannerShown = true;
    };
    Add(ToEntry(index));
    h().Key(keys::Alt('V')).Continue();
    EXPECT_EQ(bannerShown, shown) << name;
  }
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

// Presses button 0; the last test uses 2 for the right button. Rows and columns count from 1, as
// in Text() and Attr(), and must fit a byte.
KeyCode Click(int row, int column) {
  return KeyCode::Mouse({MouseEvent::Press, 0, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
}
// Completes a Click() at the same place; a double click is two such pairs in a row.
KeyCode Release(int row, int column) {
  return KeyCode::Mouse({MouseEvent::Release, 0, static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column)});
}

// Has only the shared fixture and none of the helpers of Browser, so these tests give screen
// places as numbers: row 2 with entries at columns 1, 15 and 29.
struct BrowserMouse : test::BrowserFixture {};

TEST_F(BrowserMouse, AClickSelectsAnEntryADoubleClickLoadsIt) {
  dir.Write("A.ASC", "first\r\n");
  dir.Write("B.ASC", "second picture\r\n");
  // Where B.ASC stands on row 2.
  Fresh();
  h().Continue();
  // find() counts from 0, hence the + 1. If the name is missing, npos becomes -1 and the column 0,
  // which the assertion below stops.
  const int column = static_cast<int>(h().Text(2).find("B.ASC")) + 1;
  ASSERT_GT(column, 1);
  // Two columns into the name, so the click need not hit its first letter.
  Fresh().Keys({Click(2, column + 2), Release(2, column + 2)});
  h().Continue();
  EXPECT_EQ(h().Text(25, 2, 13), test::Padded("B.ASC"));
  EXPECT_EQ(h().Attr(2, column), test::kHighlight);
  EXPECT_NE(h().Attr(2, 1), test::kHighlight);

  Fresh().Keys({Click(2, column + 2), Release(2, column + 2), Click(2, column + 2), Release(2, column + 2)});
  h().Continue();
  EXPECT_EQ(h().Text(1, 1, 14), "second picture");
  EXPECT_EQ(h().state.FileName, "B.ASC");
}

TEST_F(BrowserMouse, ShiftArrowsMoveAsTheArrowsDo) {
  dir.Write("A.ASC", "first\r\n");
  Fresh().Keys({keys::ShiftRight, keys::ShiftRight, keys::ShiftLeft});
  h().Continue();
  // The keys lead from entry 1 to 3 and back to 2, whose place starts at column 15.
  EXPECT_EQ(h().Attr(2, 15), test::kHighlight);
  EXPECT_EQ(h().Text(25, 2, 13), test::Padded(".."));  // nothing typed: the entry's name shows
}

TEST_F(BrowserMouse, ClicksBesideTheEntriesDoNothingAndAreNeverTyped) {
  dir.Write("A.ASC", "first\r\n");
  // The gap between two entries, an empty place, the header, row 25, the
  // right button.
  Fresh().Keys({Click(2, 14), Click(5, 1), Click(1, 3), Click(25, 3),
                KeyCode::Mouse({MouseEvent::Press, 2, 2, 29})});
  h().Continue();
  EXPECT_EQ(h().Attr(2, 1), test::kHighlight);
  EXPECT_EQ(h().Text(25, 2, 13), test::Padded("."));
}

}  // namespace
}  // namespace kelip
