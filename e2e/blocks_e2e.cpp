// Blocks, lines and the mouse in a real terminal: a whole menu drawn with few
// keys, a block copied in one run and pasted in another, and mouse reports
// that tmux passes on.

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <memory>
#include <thread>
#include <sys/stat.h>

#include "pty_session.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// The editor with its clipboard in the directory's state/ (XDG_STATE_HOME).
std::string Editor(const std::string& dir, const std::string& options = "") {
  return "env XDG_STATE_HOME=" + Quote(dir + "/state") + " " + Quote(kBinary) + options;
}

std::vector<std::string> Repeat(const std::string& key, int n) { return std::vector<std::string>(n, key); }

void Add(std::vector<std::string>& keys, const std::vector<std::string>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
}
void AddText(std::vector<std::string>& keys, const std::string& text) {
  for (char c : text) keys.push_back(std::string(1, c));
}

// The menu: a double box with a divider under its title bar, six options and
// a shaded bar, at rows 2-13 and columns 21-44.
TEST(BlocksE2E, TheMenuIsDrawnInUnder200Keys) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(Editor(dir), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  std::vector<std::string> keys;
  Add(keys, {"C-Home", "Down"});
  Add(keys, Repeat("Tab", 4));                                  // 2, 21
  Add(keys, {"S-F3", "M-m"});                                   // double lines; the block starts
  Add(keys, Repeat("Right", 23));
  Add(keys, Repeat("Down", 2));
  Add(keys, {"b", "Escape"});                                   // the title's box, rows 2-4
  Add(keys, {"M-m"});
  Add(keys, Repeat("Left", 23));
  Add(keys, Repeat("Down", 9));
  Add(keys, {"b", "Escape"});                                   // the box below, its top joined: ╠ ╣
  Add(keys, {"Up", "Right", "M-m"});                            // 12, 22
  Add(keys, Repeat("Right", 21));
  Add(keys, {"f", "h"});
  AddText(keys, "176");
  Add(keys, {"Enter", "Escape"});                               // the shaded bar
  Add(keys, {"C-Home", "Down", "Down"});
  Add(keys, Repeat("Tab", 4));
  Add(keys, {"Right", "Tab", "Right", "Right"});                // 3, 29
  AddText(keys, "MAIN MENU");
  keys.push_back("Home");
  Add(keys, Repeat("Tab", 4));
  Add(keys, {"Right", "M-r", "a"});                             // 3, 22: the title bar's colour
  AddText(keys, "3");
  keys.push_back("Enter");
  AddText(keys, "43");
  keys.push_back("Enter");
  AddText(keys, "31");
  keys.push_back("Enter");                                      // intense white on blue, the title too
  Add(keys, {"M-t"});
  AddText(keys, "25");
  Add(keys, {"Enter", "Enter", "Enter"});                       // 5, 1; the tab space 25
  for (const std::string option : {"1 Mail", "2 Files", "3 Chat", "4 News", "5 Doors", "6 Quit"}) {
    keys.push_back("Tab");
    AddText(keys, option);
    if (option[0] != '6') keys.push_back("Enter");
  }
  ASSERT_LT(keys.size(), 200u);
  RecordProperty("keys", static_cast<int>(keys.size()));
  std::cout << "menu keys: " << keys.size() << "\n";
  // In a few sends, each waited for: the dialogs take their keys in turn.
  for (const std::string& key : keys) {
    tmux.Keys({key});
    if (key == "Enter" || key == "b" || key == "h" || key == "a" || key == "M-t" || key == "M-r" ||
        key == "f") {
      std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
  }
  ASSERT_TRUE(tmux.WaitForText("6 Quit"));
  ASSERT_TRUE(tmux.WaitForText(" 10, 32"));  // the cursor after "6 Quit"
  const std::vector<std::string> lines = tmux.Lines();
  const auto part = [&](int row, int from, int to) {
    const auto cells = tmux.Cells();
    std::string text;
    for (int c = from; c <= to; ++c) text += cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c - 1)].glyph;
    return text;
  };
  const std::string across(22, '\0');
  auto line = [](const std::string& left, const std::string& fill, int n, const std::string& right) {
    std::string text = left;
    for (int i = 0; i < n; ++i) text += fill;
    return text + right;
  };
  EXPECT_EQ(part(2, 21, 44), line("\u2554", "\u2550", 22, "\u2557"));
  EXPECT_EQ(part(3, 21, 44), "\u2551       MAIN MENU      \u2551");
  EXPECT_EQ(part(4, 21, 44), line("\u2560", "\u2550", 22, "\u2563"));
  EXPECT_EQ(part(5, 21, 44), "\u2551    1 Mail            \u2551");
  EXPECT_EQ(part(10, 21, 44), "\u2551    6 Quit            \u2551");
  EXPECT_EQ(part(11, 21, 44), line("\u2551", " ", 22, "\u2551"));
  EXPECT_EQ(part(12, 21, 44), line("\u2551", "\u2591", 22, "\u2551"));
  EXPECT_EQ(part(13, 21, 44), line("\u255a", "\u2550", 22, "\u255d"));
  const auto cells = tmux.Cells();
  // The title bar in intense white on blue across the box.
  for (int c = 22; c <= 43; ++c) {
    const ScreenCell& cell = cells[2][static_cast<std::size_t>(c - 1)];
    EXPECT_EQ(cell.background, 4) << c;
    if (cell.glyph != " ") {
      EXPECT_TRUE(cell.foreground == 15 || (cell.foreground == 7 && cell.bold)) << c;
    }
  }
  EXPECT_EQ(cells[4][25].foreground, 7);  // the options in light grey
  EXPECT_EQ(cells[11][30].foreground, 7);
}

TEST(BlocksE2E, ABlockCopiedInOneRunPastesWithItsColoursInAnother) {
  const std::string dir = MakeTempDirectory();
  TmuxSession first(Editor(dir), dir);
  TmuxSession second(Editor(dir), dir);
  ASSERT_TRUE(first.WaitForEditor());
  ASSERT_TRUE(second.WaitForEditor());
  // "AB" in light grey on black, "CD" in yellow on blue (attribute 30: 23 PgUps).
  first.Type("AB");
  first.Keys(Repeat("PageUp", 23));
  ASSERT_TRUE(first.WaitForText("\u2502 30 "));
  first.Type("CD");
  first.Keys(Repeat("Left", 4));
  first.Keys({"M-m", "Right", "Right", "Right", "Down"});
  ASSERT_TRUE(first.WaitForText(" Block 4x2:"));
  first.Keys({"c"});
  ASSERT_TRUE(first.WaitForText(" 13, 43"));
  // The other run, still running since before the copy, pastes it at 1, 1.
  second.Keys({"C-Home", "M-p"});
  ASSERT_TRUE(second.WaitFor([](const std::vector<std::string>& lines) { return lines[0].starts_with("ABCD"); }));
  const auto cells = second.Cells();
  EXPECT_EQ(cells[0][0].foreground, 7);
  EXPECT_EQ(cells[0][0].background, 0);
  EXPECT_EQ(cells[0][2].glyph, "C");
  EXPECT_EQ(cells[0][2].foreground, 11);
  EXPECT_EQ(cells[0][2].background, 4);
  EXPECT_EQ(cells[0][3].background, 4);
  // The file is an Ansi picture that ansilove-like readers take: a SAUCE record.
  const std::string file = ReadFile(dir + "/state/kelip/clipboard.ans");
  ASSERT_GE(file.size(), 128u);
  EXPECT_EQ(file.substr(file.size() - 128, 7), "SAUCE00");
  struct stat info {};
  ASSERT_EQ(stat((dir + "/state/kelip").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

// A tmux client of our own on a pseudo-terminal plays the user's terminal:
// with tmux's mouse on, the reports written to it go through tmux to the
// editor, in the modes the editor asked tmux for.
struct MouseThroughTmux {
  std::string dir = MakeTempDirectory();
  TmuxSession tmux;
  std::unique_ptr<PtySession> client;
  explicit MouseThroughTmux(const std::string& options) : tmux(Editor(dir, options), dir) {}
  bool Start() {
    if (!tmux.WaitForEditor()) return false;
    tmux.Tmux("set -g mouse on");
    const std::string script = dir + "/attach.sh";
    std::ofstream(script) << "#!/bin/sh\nexec tmux -L " << tmux.Socket() << " attach -t main\n";
    chmod(script.c_str(), 0755);
    client = std::make_unique<PtySession>(script, dir);
    client->ReadUntilQuiet();
    return client->Output().find("\x1b[?1006h") != std::string::npos;  // tmux asked its terminal for the mouse
  }
  // A report as the outer terminal sends it: button code, column, row.
  void Mouse(int code, int column, int row, bool release = false) {
    client->Send("\x1b[<" + std::to_string(code) + ";" + std::to_string(column) + ";" + std::to_string(row) +
                 (release ? "m" : "M"));
    client->ReadUntilQuiet(std::chrono::milliseconds(100));
  }
};

TEST(BlocksE2E, MouseClickAndDragThroughTmux) {
  MouseThroughTmux session("");
  ASSERT_TRUE(session.Start());
  session.Mouse(0, 11, 6);
  session.Mouse(0, 11, 6, true);
  ASSERT_TRUE(session.tmux.WaitForText(" 6, 11 ")) << session.tmux.Lines()[24];
  // A drag marks the block from the press to the release.
  session.Mouse(0, 20, 3);
  session.Mouse(32, 22, 4);
  session.Mouse(32, 25, 5);
  session.Mouse(0, 25, 5, true);
  ASSERT_TRUE(session.tmux.WaitForText(" Block 6x3:")) << session.tmux.Lines()[24];
  session.tmux.Keys({"Escape"});
  // In line mode a drag draws.
  session.tmux.Keys({"M-g"});
  ASSERT_TRUE(session.tmux.WaitForText("Ln\u2500"));
  session.Mouse(0, 30, 10);
  session.Mouse(32, 34, 10);
  session.Mouse(32, 34, 12);
  session.Mouse(0, 34, 12, true);
  ASSERT_TRUE(session.tmux.WaitFor([](const std::vector<std::string>& lines) {
    return lines[9].find("\u2500\u2500\u2500\u2500\u2510") != std::string::npos;
  })) << session.tmux.Lines()[9];
  EXPECT_NE(session.tmux.Lines()[10].find("\u2502"), std::string::npos);
  // A click in a dialog is never typed, nor taken as its answer.
  session.tmux.Keys({"M-s"});
  ASSERT_TRUE(session.tmux.WaitForText("Save file in which Format"));
  session.Mouse(0, 5, 5);
  session.Mouse(0, 5, 5, true);
  session.tmux.Keys({"Escape"});
  ASSERT_TRUE(session.tmux.WaitForText(" 12, 34"));  // back in the editor, the cursor where the line ended
  EXPECT_EQ(session.tmux.Lines()[4].substr(0, 10), std::string(10, ' '));
}

TEST(BlocksE2E, NoMouseLeavesTheMouseToTheTerminal) {
  MouseThroughTmux session(" --no-mouse");
  ASSERT_TRUE(session.Start());
  session.Mouse(0, 11, 6);
  session.Mouse(0, 11, 6, true);
  session.tmux.Type("x");
  ASSERT_TRUE(session.tmux.WaitForText(" 12, 41"));  // the click moved nothing; x went to 12, 40
  EXPECT_EQ(session.tmux.Lines()[5].substr(0, 12), std::string(12, ' '));
}

}  // namespace
}  // namespace kelip::e2e
