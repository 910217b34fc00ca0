// A drawing taller than the screen in a real terminal: a 100-row picture
// opened whole, the window moved with ALT-End (as tmux sends it), a change on
// row 90, and a save that keeps all 100 rows.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "picture/reader.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

TEST(TallDrawingE2E, ARowBelowTheFirstScreenIsEditedAndSavedWithEveryRow) {
  const std::string dir = MakeTempDirectory();
  std::string tall;
  for (int row = 1; row <= 100; ++row) tall += "\x1b[1;3" + std::to_string(row % 8) + "mline " + std::to_string(row) + "\r\n";
  tall += "\x1b[0m\r\n";
  std::ofstream(dir + "/TALL.ANS", std::ios::binary) << tall;

  TmuxSession tmux(Quote(kBinary) + " TALL.ANS", dir);
  ASSERT_TRUE(tmux.WaitForText("TALL.ANS"));
  EXPECT_EQ(tmux.Lines()[23].substr(0, 7), "line 24");
  // The window to the bottom (rows 77 to 100), the cursor on to row 90.
  tmux.Keys({"M-End"});
  ASSERT_TRUE(tmux.WaitForText("line 100")) << tmux.Lines()[23];
  EXPECT_EQ(tmux.Lines()[0].substr(0, 7), "line 77");
  tmux.Keys({"Down", "Down", "Home"});
  ASSERT_TRUE(tmux.WaitForText(" 90, 1 "));
  tmux.Type("EDITED");
  ASSERT_TRUE(tmux.WaitForText("EDITED0"));  // over "line 90"
  // Ansi, every row (the default), every column.
  tmux.Keys({"M-s", "a"});
  ASSERT_TRUE(tmux.WaitForText("[1 to 100] - (100 default)"));
  tmux.Keys({"Enter", "Enter"});
  ASSERT_TRUE(tmux.WaitForText(" 90, 7 "));

  const PictureRead saved = ReadPicture(ReadFile(dir + "/TALL.ANS"));
  PictureRead expected = ReadPicture(tall);
  for (int i = 0; i < 6; ++i) {
    expected.picture.Char(90, 1 + i) = static_cast<std::uint8_t>("EDITED"[i]);
    expected.picture.Attr(90, 1 + i) = 7;
  }
  EXPECT_EQ(saved.picture.rows(), 100);
  EXPECT_EQ(saved.picture.cells, expected.picture.cells);
  tmux.Keys({"Escape", "n"});
}

// GNU screen passes ALT with End, PgUp and Up on as tmux sends them.
TEST(TallDrawingE2E, TheWindowKeysPassThroughGnuScreen) {
  if (!Installed("screen")) GTEST_SKIP() << "screen is not installed";
  const std::string dir = MakeTempDirectory();
  std::string tall;
  for (int row = 1; row <= 100; ++row) tall += "line " + std::to_string(row) + "\r\n";
  std::ofstream(dir + "/TALL.ASC", std::ios::binary) << tall;
  // Without autodetach, screen ends with the tmux session that holds it
  // instead of staying behind detached.
  std::ofstream(dir + "/screenrc") << "autodetach off\n";
  TmuxSession tmux("TERM=xterm-256color screen -c screenrc -q " + Quote(kBinary) + " TALL.ASC", dir, 80, 26);
  ASSERT_TRUE(tmux.WaitForText("TALL.ASC"));
  tmux.Keys({"M-End"});
  ASSERT_TRUE(tmux.WaitForText(" 88, 40")) << tmux.Lines()[24];
  tmux.Keys({"M-PPage"});
  ASSERT_TRUE(tmux.WaitForText(" 64, 40")) << tmux.Lines()[24];
  tmux.Keys({"M-Up"});
  ASSERT_TRUE(tmux.WaitForText(" 40, 40")) << tmux.Lines()[24];
  EXPECT_EQ(tmux.Lines()[0].substr(0, 7), "line 29");
}

}  // namespace
}  // namespace kelip::e2e
