// The editor in a real terminal: start-up screen, typing, moving, and the
// terminal given back when the program is told to stop.

#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <thread>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// The status line as a person reads it at start-up (columns 1-48).
const std::string kStartStatus = " 12, 40  \u2502 Ascii  \u2502Typ\u2502 7   \u2502Pg: 1\u2502  No Name!  \u2502";

TEST(EditorSpine, StartsWithTheStatusLineAndTypesInColour) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  auto lines = tmux.Lines();
  ASSERT_EQ(lines.size(), 25u);
  EXPECT_EQ(lines[24].substr(0, kStartStatus.size()), kStartStatus);
  EXPECT_EQ(tmux.Cursor(), std::make_pair(12, 40));

  tmux.Type("Hi");
  tmux.Keys({"Left", "Left", "Down"});
  ASSERT_TRUE(tmux.WaitForText(" 13, 40"));
  lines = tmux.Lines();
  // Row 12 holds "Hi" from column 40 (a line is UTF-8; these are one byte each).
  EXPECT_EQ(lines[11].substr(39, 2), "Hi");
  EXPECT_EQ(tmux.Cursor(), std::make_pair(13, 40));

  const auto cells = tmux.Cells();
  // Light grey on black for the typed text; light grey on blue for row 25.
  EXPECT_EQ(cells[11][39].glyph, "H");
  EXPECT_EQ(cells[11][39].foreground, 7);
  EXPECT_EQ(cells[11][39].background, 0);
  EXPECT_EQ(cells[24][0].background, 4);
  EXPECT_EQ(cells[24][19].glyph, "T");
  EXPECT_EQ(cells[24][19].foreground, 7);
}

TEST(EditorSpine, PlacesCodePage437GlyphsForControlKeys) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Bytes("\x01\x02");  // CTRL-A and CTRL-B place their glyphs
  tmux.Type("\xc3\xa9");   // a typed é is byte 130, shown as é
  ASSERT_TRUE(tmux.WaitForText(" 12, 43"));
  EXPECT_EQ(tmux.Lines()[11].substr(39, 8), "\u263a\u263b\u00e9");
}

TEST(EditorSpine, SigtermGivesTheTerminalBack) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(WithTerminalCheck(Quote(kBinary)), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForText(" 12, 41"));
  // Only this test's program: the pane's shell is its parent. Tests running
  // beside this one have programs of their own.
  const int program = std::atoi(Shell("pgrep -P " + std::to_string(tmux.PanePid()) + " -x kelip").c_str());
  ASSERT_GT(program, 0);
  ASSERT_EQ(kill(program, SIGTERM), 0);
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
  EXPECT_EQ(ReadFile(dir + "/status.txt"), "143\n");
  EXPECT_EQ(ReadFile(dir + "/before.txt"), ReadFile(dir + "/after.txt"));
  // Back on the normal screen: the drawing is gone from view.
  for (const auto& line : tmux.Lines()) EXPECT_EQ(line.find("No Name!"), std::string::npos);
}

TEST(EditorSpine, RefusesToRunWithoutATerminal) {
  const std::string out = Shell(Quote(kBinary) + " </dev/null 2>&1 >/dev/null; echo status=$?");
  EXPECT_NE(out.find("must be a terminal"), std::string::npos);
  EXPECT_NE(out.find("status=2"), std::string::npos);
}

}  // namespace
}  // namespace kelip::e2e

namespace kelip::e2e {
namespace {

TEST(EditorSpine, SmallTerminalShowsANoticeAndHoldsKeysUntilResized) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Tmux("resize-window -t main -x 60 -y 20");
  ASSERT_TRUE(tmux.WaitForText("needs a terminal of 80x25"));
  tmux.Type("z");
  tmux.Tmux("resize-window -t main -x 100 -y 30");
  ASSERT_TRUE(tmux.WaitForText(" 12, 41"));
  const auto lines = tmux.Lines();
  EXPECT_EQ(lines[11].substr(39, 1), "z");
  EXPECT_NE(lines[24].find("No Name!"), std::string::npos);
  EXPECT_EQ(lines[0].find("needs a terminal"), std::string::npos);
}

// The notice is wrapped at the window's width, its size kept whole, down to
// a window of 20x5.
TEST(EditorSpine, SmallTerminalNoticeFitsTheWidth) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  for (const auto& [columns, rows] : {std::pair{55, 20}, std::pair{32, 8}, std::pair{20, 5}}) {
    const std::string size = std::to_string(columns) + "x" + std::to_string(rows);
    tmux.Tmux("resize-window -t main -x " + std::to_string(columns) + " -y " + std::to_string(rows));
    const std::string notice = "KELIP needs a terminal of 80x25 or more; this one is " + size + ".";
    std::string shown;
    const bool fits = tmux.WaitFor([&](const std::vector<std::string>& lines) {
      shown.clear();
      for (std::string line : lines) {
        while (!line.empty() && line.back() == ' ') line.pop_back();
        if (line.empty()) continue;
        if (!shown.empty()) shown += ' ';
        shown += line;
      }
      return shown == notice;
    });
    EXPECT_TRUE(fits) << size << ": " << shown;
  }
  tmux.Tmux("resize-window -t main -x 80 -y 25");
  EXPECT_TRUE(tmux.WaitForText(" 12, 40"));
}

}  // namespace
}  // namespace kelip::e2e
