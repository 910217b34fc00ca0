// The help screen (ALT-H) and the information box (ALT-I): their texts, their
// colours, and the drawing put back afterwards.

#include "screens/help.h"
#include "screens/key_pages.h"

#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "harness.h"

namespace kelip {
namespace {

// The screens as they look, rows 1 to 24.
const std::string kHelpScreen = test::ScreenPicture(R"(
┌──────────────────────────────────────────────────────────────────────────────┐
│                                 K E L I P                                    │
│     From:                          1.1a                          Mireth      │
└──────────────────────────────────────────────────────────────────────────────┘

      ALT-A....Change Color            CTRL-Pg Up ....Scroll screen up
      ALT-C....Clear Screen            CTRL-Pg Dwn....Scroll screen down
      ALT-D....Shell to DOS            CTRL-Lt Arrow..Scroll screen left
      ALT-F....Fill Screen             CTRL-Rt Arrow..Scroll screen right
      ALT-H....This Help               CTRL-F1........Set Cursor speed
      ALT-I....KELIP Info              CTRL-Home......Put cursor on 1, 1
      ALT-L....Load File               CTRL-C.........Chg current file name
      ALT-N....Toggle Screens          Pg Up/Dn.......Up/Dn-list Attributes
      ALT-R....Re-Color Text           Tab............Tab cursor right
      ALT-S....Save File               BackSpace......Delete Char behind Crs
      ALT-T....Set Tab Space           Insert.........Insert Mode (Toggle)
      ALT Y....Change Format           Del............Del Char under Cursor
      ALT -....Delete Row              Home...........Put cursor in col 1
      ALT +....Insert Row              End............Put cursor end of line

      SHIFT-F1 to F10 .. Select graphic templates
      F1 to F10 ........ Place graphic char on screen
      ESC .............. Quit KELIP

)");

// The box fills columns 1 to 78 of rows 1 to 20. The blank lines at the end stand for rows 21 to
// 24, so comparing all 24 rows also proves that the drawing is gone from below the box.
const std::string kInfoScreen = test::ScreenPicture(R"(
┌────────────────────────────────────────────────────────────────────────────┐
│                K E L I P  -  the Colour Text Picture Editor                │
│                                                                            │
│                                  V 1.1a                                    │
│                                                                            │
│          Menu screens for bulletin boards: Ascii, Ansi and Heart           │
│                       ------------------------------                       │
│                    Written by the makers of KELIP 1.1a                     │
│                                                                            │
│                  Ideas, faults and pictures are welcome:                   │
│                     send them to the makers of KELIP,                      │
│                wherever you found this copy of KELIP 1.1a.                 │
│                       ------------------------------                       │
│      If you would like to see more enhancements to KELIP then please       │
│      give a little to the cause.                                           │
│                                           ╔═════════════════════════╗      │
│      Look for other fine products from    ║ █▓▒  K  E  L  I  P  ▒▓█ ║      │
│                                           ║   Colour Text Pictures  ║      │
│                                           ╚═════════════════════════╝TM    │
└────────────────────────────────────────────────────────────────────────────┘




)");

// Each test starts from a drawing that was typed into and has marks near two opposite corners of
// rows 1 to 24, so a restore that misses the first or the last row shows up as a difference.
struct ScreensTest : ::testing::Test {
  test::EditorHarness h;
  void SetUp() override {
    test::StartFresh(h);
    h.Type("art").Key(keys::Left).Continue();
    h.Put(1, 1, "top left", 0x1E);
    h.Put(24, 73, "corner!", 0x4F);
    before = h.console.Page();
  }
  // Taken last in SetUp, after the marks are put. Anything added to SetUp that changes the page
  // has to come before that, or the tests comparing with this image fail.
  PageImage before{};
};

TEST_F(ScreensTest, HelpShowsTheKeysInBlackOnGreen) {
  // No key follows ALT-H, so the keys run out while the help waits and the checks see it still on
  // the page.
  h.Key(keys::Alt('H')).Continue();
  EXPECT_EQ(h.Screen(1, 24), kHelpScreen);
  EXPECT_EQ(h.Text(24), std::string(80, ' '));
  EXPECT_EQ(h.Text(25, 1, 51), "                         Press any Key to Exit Help");
  for (int r = 1; r <= 24; ++r) {
    // 0x20 is background 2, green, with foreground 0, black. ASSERT stops at the first wrong cell
    // instead of reporting up to 1,920 of them.
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(h.Attr(r, c), 0x20) << r << "," << c;
  }
  EXPECT_FALSE(h.console.CursorVisible());
}

// PgDn and PgUp are keys like any other on the help screen: they leave it and
// do nothing else (PgDn would step the colour down).
TEST_F(ScreensTest, PgDnOrPgUpLeavesTheHelpAndIsNotUsed) {
  // ALT-K is here because it opens the key pages from the editor; on the help screen it must only
  // leave, so the drawing and not a key page is expected.
  for (KeyCode key : {keys::PgDn, keys::PgUp, keys::Alt('K')}) {
    test::EditorHarness e;
    test::StartFresh(e);
    const PageImage drawing = e.console.Page();
    e.Key(keys::Alt('H')).Key(key).Continue();
    EXPECT_EQ(e.console.Page(), drawing);
    EXPECT_EQ(e.state.CurrentAttribute, 7);
    EXPECT_TRUE(e.console.CursorVisible());
  }
}

TEST_F(ScreensTest, AltKShowsTheKeyPagesAndPgDnPgUpGoBetweenThem) {
  // The screen while the pages wait after these keys (each run in an editor
  // of its own: the keys run out while a page waits).
  auto pagesAfter = [](const std::vector<KeyCode>& turns) {
    test::EditorHarness e;
    test::StartFresh(e);
    e.Key(keys::Alt('K'));
    for (KeyCode key : turns) e.Key(key);
    e.Continue();
    return e.console.Page();
  };
  // Page index n is reached by n presses of PgDn after ALT-K, so index 0 needs none.
  for (std::size_t page = 0; page < kKeyPages.size(); ++page) {
    test::EditorHarness e;
    test::StartFresh(e);
    e.Key(keys::Alt('K'));
    for (std::size_t i = 0; i < page; ++i) e.Key(keys::PgDn);
    e.Continue();
    for (int r = 1; r <= 24; ++r) {
      const std::string_view row = (*kKeyPages[page])[static_cast<std::size_t>(r - 1)];
      // Rows are stored without their trailing blanks being required, so they are padded to 80
      // here. The subtraction is unsigned: a row must not be longer than 80 characters.
      EXPECT_EQ(e.Text(r), std::string(row) + std::string(80 - row.size(), ' ')) << page << ":" << r;
      for (int c = 1; c <= 80; ++c) ASSERT_EQ(e.Attr(r, c), 0x20) << r << "," << c;
    }
    EXPECT_EQ(e.Text(25, 1, 51), std::string(HelpExitLine()));
    if (page == 0) {
      EXPECT_EQ(e.Text(6, 7, 24), "ALT-K....More keys");
    }
  }
  // Going forward and back must give the same image as not turning at all.
  EXPECT_EQ(pagesAfter({keys::PgDn, keys::PgUp}), pagesAfter({}));
  // PgDn on the last page stays there.
  const std::vector<KeyCode> toTheLast(kKeyPages.size() - 1, keys::PgDn);
  std::vector<KeyCode> pastTheLast = toTheLast;
  pastTheLast.push_back(keys::PgDn);
  EXPECT_EQ(pagesAfter(pastTheLast), pagesAfter(toTheLast));
  // This holds only with three pages or more: with two, the last page is the one a single PgDn
  // shows and the images would be equal. It keeps the check above from passing because PgDn stops
  // after one turn.
  EXPECT_NE(pagesAfter(toTheLast), pagesAfter({keys::PgDn}));
  EXPECT_EQ(pagesAfter({keys::PgUp}), pagesAfter({}));
  // Any other key ends the pages, from either page, and is not placed.
  test::EditorHarness e;
  test::StartFresh(e);
  const PageImage drawing = e.console.Page();
  // Up leaves from the second page, and the x below leaves from the first. The page includes the
  // status row with the cursor's place, so a cursor moved by Up would show there too.
  e.Key(keys::Alt('K')).Key(keys::PgDn).Key(keys::Up).Continue();
  EXPECT_EQ(e.console.Page(), drawing);
  e.Key(keys::Alt('K')).Type("x").Continue();
  EXPECT_EQ(e.console.Page(), drawing);
  EXPECT_TRUE(e.console.CursorVisible());
}

TEST_F(ScreensTest, EveryKeyPageCentresItsTitleInItsBox) {
  // The box's rows between its corners, as the help screen's title is: the
  // text in the middle of the 78 columns, an odd blank going to the right.
  for (std::size_t page = 0; page < kKeyPages.size(); ++page) {
    test::EditorHarness e;
    test::StartFresh(e);
    e.Key(keys::Alt('K'));
    for (std::size_t i = 0; i < page; ++i) e.Key(keys::PgDn);
    e.Continue();
    int titleRows = 0;
    // 0xB3 is the vertical line of code page 437. Row 1 holds the top corner, so the walk starts
    // at row 2 and ends at the first row without a side line, such as the bottom border.
    for (int r = 2; r <= 24 && e.Text(r, 1, 1) == "\xb3"; ++r, ++titleRows) {
      const std::string inside = e.Text(r, 2, 79);
      const std::size_t left = inside.find_first_not_of(' ');
      const std::size_t right = inside.size() - 1 - inside.find_last_not_of(' ');
      const std::size_t title = inside.size() - left - right;
      // A title of 27 characters leaves 51 blanks in the 78 columns: 25 go left and 26 right. A
      // box row with no text fails here as well, since the searches then find no position.
      EXPECT_EQ(left, (inside.size() - title) / 2) << "page " << page + 1 << ", row " << r << ": " << inside;
    }
    // Without a side line in row 2 the loop above would check nothing and pass.
    EXPECT_GE(titleRows, 1) << "page " << page + 1;
  }
}

TEST_F(ScreensTest, HelpRightAfterStartUpLeavesTheStatusRowBehindItsExitLine) {
  // An editor of its own is used because the fixture's has been typed into, and this test needs
  // the status row as start-up leaves it.
  test::EditorHarness fresh;
  test::StartFresh(fresh);
  const std::string status = fresh.Text(25);
  std::vector<std::uint8_t> statusColours;
  for (int c = 52; c <= 80; ++c) statusColours.push_back(fresh.Attr(25, c));
  fresh.Key(keys::Alt('H')).Continue();
  EXPECT_EQ(fresh.Text(25, 1, 51), "                         Press any Key to Exit Help");
  EXPECT_EQ(fresh.Attr(25, 30), 0x20);
  // The exit line covers columns 1 to 51 only. Column 52 is index 51 in the saved text and index 0
  // in the saved colours, which were collected from column 52 on.
  EXPECT_EQ(fresh.Text(25, 52, 80), status.substr(51));
  for (int c = 52; c <= 80; ++c) EXPECT_EQ(fresh.Attr(25, c), statusColours[static_cast<std::size_t>(c - 52)]) << c;
}

TEST_F(ScreensTest, AltKThenPgDnShowsThePageOfBlocksLinesAndTheMouse) {
  h.Keys({keys::Alt('K'), keys::PgDn}).Continue();
  // Corner, 78 line characters and corner make the full 80 columns of the box's top.
  EXPECT_EQ(h.Text(1), "\xda" + std::string(78, '\xc4') + "\xbf");
  EXPECT_NE(h.Text(2).find("Blocks, Lines and the Mouse"), std::string::npos);
  EXPECT_EQ(h.Text(5, 1, 34), "      ALT-M....Mark a block       ");
  EXPECT_EQ(h.Text(24, 1, 31), "      Pg Up ............ Page 1");
  EXPECT_EQ(h.Text(25, 1, 51), "                         Press any Key to Exit Help");
  EXPECT_EQ(h.Attr(20, 70), 0x20);
}

TEST_F(ScreensTest, AKeyOnTheSecondKeyPagePutsTheDrawingBack) {
  // The status row included; the key is not placed; the TextWindow is as before.
  const int bottom = h.console.WindowBottom();
  h.Keys({keys::Alt('K'), keys::PgDn}).Type("x").Continue();
  EXPECT_EQ(h.console.Page(), before);
  EXPECT_EQ(h.console.WindowBottom(), bottom);
}

TEST_F(ScreensTest, AKeyPutsTheDrawingBackAndIsNotPlaced) {
  // Placing the x would move the cursor on, so the place is compared as well as the page.
  const auto cursor = std::make_pair(h.state.Row, h.state.Column);
  h.Key(keys::Alt('H')).Type("x").Continue();
  EXPECT_EQ(h.console.Page(), before);
  EXPECT_TRUE(h.console.CursorVisible());
  EXPECT_EQ(std::make_pair(h.state.Row, h.state.Column), cursor);

  // The second screen opens in the same editor, on the page the first one put back, and has to
  // return to the same image.
  h.Key(keys::Alt('I')).Type("x").Continue();
  EXPECT_EQ(h.console.Page(), before);
  EXPECT_TRUE(h.console.CursorVisible());
  EXPECT_TRUE(h.state.Modified);  // from the typing before; the screens change nothing
}

TEST_F(ScreensTest, TheInformationBox) {
  h.Key(keys::Alt('I')).Continue();
  EXPECT_EQ(h.Screen(1, 24), kInfoScreen);
  // 0x4F is bright white on red, over the 78 columns of the box. Columns 79 and 80 and the rows
  // below are blank in 0x07, light grey on black.
  for (int r = 1; r <= 20; ++r) {
    for (int c = 1; c <= 78; ++c) ASSERT_EQ(h.Attr(r, c), 0x4F) << r << "," << c;
    EXPECT_EQ(h.Text(r, 79, 80), "  ");
    EXPECT_EQ(h.Attr(r, 80), 0x07);
  }
  for (int r = 21; r <= 24; ++r) EXPECT_EQ(h.Attr(r, 1), 0x07);
  EXPECT_FALSE(h.console.CursorVisible());
  // The logo's corners stand in columns 45 and 71 of rows 16 and 19.
  EXPECT_EQ(h.Char(16, 45), 0xC9);
  EXPECT_EQ(h.Char(16, 71), 0xBB);
  EXPECT_EQ(h.Char(19, 45), 0xC8);
  EXPECT_EQ(h.Char(19, 71), 0xBC);
  EXPECT_EQ(h.Text(19, 72, 73), "TM");
}

TEST(InfoRows, CreditLinesNameTheProgramAndItsVersion) {
  std::string all;
  // The rows are joined with nothing between them; the name and version are looked for in the
  // whole text, whichever row holds them.
  for (std::string_view row : InfoRows()) all += row;
  EXPECT_NE(all.find("KELIP 1.1a"), std::string::npos);
  // The help has 23 rows, which leaves row 24 blank as the help test expects. The exit line's 51
  // characters are 25 blanks and 26 of text, and set where the status row shows again.
  EXPECT_EQ(HelpRows().size(), 23u);
  EXPECT_EQ(HelpExitLine().size(), 51u);
}

}  // namespace
}  // namespace kelip
