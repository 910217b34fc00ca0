// The animated title in a real terminal: it shows at start-up, and the first
// key ends it without reaching the drawing.

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

TEST(TitleScreen, ShowsTheTitleAndTheFirstKeyEndsIt) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForTitle());
  // Line 1 slides in from the right and stops on row 8, columns 30-47.
  ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& lines) {
    return lines.size() >= 25 && lines[7].substr(29, 18) == "Brought to you by:";
  }));
  auto lines = tmux.Lines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[7], std::string(29, ' ') + "Brought to you by:" + std::string(33, ' '));
  EXPECT_EQ(lines[24].substr(30, 17), "-   K E L I P   -");
  EXPECT_EQ(lines[24].substr(75, 4), "1.1a");
  const auto cells = tmux.Cells();
  ASSERT_GE(cells.size(), 25u);
  for (int column = 29; column < 47; ++column) {
    EXPECT_EQ(cells[7][static_cast<std::size_t>(column)].foreground, 2) << column;  // green
    EXPECT_EQ(cells[7][static_cast<std::size_t>(column)].background, 0) << column;
  }
  EXPECT_EQ(cells[24][40].background, 4);  // the banner on blue

  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForEditorIdle());  // rows 1-24 blank, status line, cursor at 12, 40
  lines = tmux.Lines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[24].substr(0, 7), " 12, 40");
  EXPECT_EQ(lines[24].find("K E L I P"), std::string::npos);

  // The editor takes the next key as usual.
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForText(" 12, 41"));
  lines = tmux.Lines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[11].substr(39, 2), "y ");
  for (int row = 0; row < 24; ++row) EXPECT_EQ(lines[static_cast<std::size_t>(row)].find('x'), std::string::npos);
}

}  // namespace
}  // namespace kelip::e2e
