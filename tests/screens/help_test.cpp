// The help screen (ALT-H) and the information box (ALT-I): their texts, their
// colours, and the drawing put back afterwards.

#include "screens/help.h"

#include <gtest/gtest.h>

#include <vector>

#include <string>

#include "harness.h"

namespace kelip {
namespace {

const std::string kTop = "\xda" + std::string(78, '\xc4') + "\xbf";

struct ScreensTest : ::testing::Test {
  test::EditorHarness h;
  void SetUp() override {
    test::StartFresh(h);
    h.Type("art").Key(keys::Left).Continue();
    h.Put(1, 1, "top left", 0x1E);
    h.Put(24, 73, "corner!", 0x4F);
    before = h.console.Page();
  }
  PageImage before{};
};

TEST_F(ScreensTest, HelpShowsTheKeysInBlackOnGreen) {
  h.Key(keys::Alt('H')).Continue();
  EXPECT_EQ(h.Text(1), kTop);
  EXPECT_EQ(h.Text(2), "\xb3                                 K E L I P                                    \xb3");
  EXPECT_EQ(h.Text(3), "\xb3     From:                          1.1a                          Mireth      \xb3");
  EXPECT_EQ(h.Text(4), "\xc0" + std::string(78, '\xc4') + "\xd9");
  EXPECT_EQ(h.Text(5), std::string(80, ' '));
  const std::string row6 = "      ALT-A....Change Color            CTRL-Pg Up ....Scroll screen up";
  EXPECT_EQ(h.Text(6), row6 + std::string(80 - row6.size(), ' '));
  const std::string row17 = "      ALT Y....Change Format           Del............Del Char under Cursor";
  EXPECT_EQ(h.Text(17, 1, static_cast<int>(row17.size())), row17);
  const std::string row23 = "      ESC .............. Quit KELIP";
  EXPECT_EQ(h.Text(23), row23 + std::string(80 - row23.size(), ' '));
  const std::string row24 = "      PgDn ............. More keys (page 2)";
  EXPECT_EQ(h.Text(24), row24 + std::string(80 - row24.size(), ' '));
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(h.Attr(r, c), 0x20) << r << "," << c;
  }
  EXPECT_FALSE(h.console.CursorVisible());
}

TEST_F(ScreensTest, PgDnShowsTheSecondHelpPage) {
  h.Key(keys::Alt('H')).Key(keys::PgDn).Continue();
  EXPECT_EQ(h.Text(1), kTop);
  EXPECT_EQ(h.Text(2), "\xb3                                 K E L I P                                    \xb3");
  const std::string row6 = "      ALT-O....SAUCE: Title, Author, Group and iCE colours";
  EXPECT_EQ(h.Text(6), row6 + std::string(80 - row6.size(), ' '));
  for (int r = 12; r <= 24; ++r) EXPECT_EQ(h.Text(r), std::string(80, ' ')) << r;
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(h.Attr(r, c), 0x20) << r << "," << c;
  }
  EXPECT_EQ(h.Text(25, 1, 51), "                         Press any Key to Exit Help");
}

TEST_F(ScreensTest, AKeyOnTheSecondHelpPageGivesTheDrawingBack) {
  const PageImage drawing = h.console.Page();
  h.Key(keys::Alt('H')).Key(keys::PgDn).Type("x").Continue();
  EXPECT_TRUE(std::equal(drawing.begin(), drawing.begin() + CellOffset(25, 1), h.console.Page().begin()));
}

TEST_F(ScreensTest, HelpRightAfterStartUpLeavesTheStatusRowBehindItsExitLine) {
  test::EditorHarness fresh;
  test::StartFresh(fresh);
  const std::string status = fresh.Text(25);
  std::vector<std::uint8_t> statusColours;
  for (int c = 52; c <= 80; ++c) statusColours.push_back(fresh.Attr(25, c));
  fresh.Key(keys::Alt('H')).Continue();
  EXPECT_EQ(fresh.Text(25, 1, 51), "                         Press any Key to Exit Help");
  EXPECT_EQ(fresh.Attr(25, 30), 0x20);
  EXPECT_EQ(fresh.Text(25, 52, 80), status.substr(51));
  for (int c = 52; c <= 80; ++c) EXPECT_EQ(fresh.Attr(25, c), statusColours[static_cast<std::size_t>(c - 52)]) << c;
}

TEST_F(ScreensTest, AKeyPutsTheDrawingBackAndIsNotPlaced) {
  const auto cursor = std::make_pair(h.state.Row, h.state.Column);
  h.Key(keys::Alt('H')).Type("x").Continue();
  EXPECT_EQ(h.console.Page(), before);
  EXPECT_TRUE(h.console.CursorVisible());
  EXPECT_EQ(std::make_pair(h.state.Row, h.state.Column), cursor);

  h.Key(keys::Alt('I')).Type("x").Continue();
  EXPECT_EQ(h.console.Page(), before);
  EXPECT_TRUE(h.console.CursorVisible());
  EXPECT_EQ(h.state.Modified, 1);  // from the typing before; the screens change nothing
}

TEST_F(ScreensTest, TheInformationBox) {
  h.Key(keys::Alt('I')).Continue();
  for (int r = 1; r <= 20; ++r) {
    const std::string row = h.Text(r, 1, 78);
    EXPECT_EQ(row, InfoRows()[static_cast<std::size_t>(r - 1)]) << r;
    if (r > 1 && r < 20) {
      EXPECT_EQ(row.front(), '\xb3') << r;
      EXPECT_EQ(row.back(), '\xb3') << r;
    }
    for (int c = 1; c <= 78; ++c) ASSERT_EQ(h.Attr(r, c), 0x4F) << r << "," << c;
    EXPECT_EQ(h.Text(r, 79, 80), "  ");
    EXPECT_EQ(h.Attr(r, 80), 0x07);
  }
  for (int r = 21; r <= 24; ++r) {
    EXPECT_EQ(h.Text(r), std::string(80, ' '));
    EXPECT_EQ(h.Attr(r, 1), 0x07);
  }
  EXPECT_EQ(h.Text(1), "\xda" + std::string(76, '\xc4') + "\xbf  ");
  EXPECT_EQ(h.Text(20, 1, 78), "\xc0" + std::string(76, '\xc4') + "\xd9");
  EXPECT_EQ(h.Text(4, 1, 78), "\xb3                                  V 1.1a                                    \xb3");
  EXPECT_EQ(h.Text(7, 1, 78), "\xb3                       ------------------------------                       \xb3");
  EXPECT_EQ(h.Text(13, 1, 78), h.Text(7, 1, 78));
  EXPECT_EQ(h.Text(14, 1, 78), "\xb3      If you would like to see more enhancements to KELIP then please       \xb3");
  EXPECT_EQ(h.Text(15, 1, 78), "\xb3      give a little to the cause.                                           \xb3");
  EXPECT_EQ(h.Text(17, 8, 40), "Look for other fine products from");
  EXPECT_NE(h.Text(2).find("K E L I P"), std::string::npos);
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
  for (std::string_view row : InfoRows()) all += row;
  EXPECT_NE(all.find("KELIP 1.1a"), std::string::npos);
  EXPECT_EQ(HelpRows().size(), 23u);
  EXPECT_EQ(HelpExitLine().size(), 51u);
}

}  // namespace
}  // namespace kelip
