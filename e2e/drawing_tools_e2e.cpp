// The drawing tools in a real terminal: the blocks' menu (a double frame, a
// title bar, a divider, six coloured options and a shaded bar) drawn by
// keyboard alone, with go-to-cell, the flood fill, a moving block and the
// glyph picker, and read back from tmux's screen.

#include <gtest/gtest.h>

#include <iostream>
#include <thread>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

struct KeyScript {
  std::vector<std::string> keys;
  KeyScript& operator()(std::initializer_list<std::string> more) {
    keys.insert(keys.end(), more);
    return *this;
  }
  KeyScript& Repeat(const std::string& key, int n) {
    keys.insert(keys.end(), static_cast<std::size_t>(n), key);
    return *this;
  }
  KeyScript& Text(const std::string& text) {
    for (char c : text) keys.push_back(c == ' ' ? "Space" : std::string(1, c));
    return *this;
  }
  // ALT-X: the row and the column.
  KeyScript& GoTo(int row, int column) {
    (*this)({"M-x"}).Text(std::to_string(row))({"Enter"}).Text(std::to_string(column));
    return (*this)({"Enter"});
  }
  // ALT-A: a foreground, and a background or Enter to keep it.
  KeyScript& Colour(int foreground, const std::string& background) {
    (*this)({"M-a"}).Text(std::to_string(foreground))({"Enter"}).Text(background);
    return (*this)({"Enter"});
  }
};

// The glyph of a tmux cell and whether it shows this PC colour (0-15) as its
// foreground: tmux numbers colours the ANSI way, and may give an intense
// colour as bold and its dark counterpart.
bool ShowsForeground(const ScreenCell& cell, int pc) {
  static constexpr int kAnsiOfPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
  const int ansi = kAnsiOfPc[pc & 7] + (pc & 8);
  return cell.foreground == ansi || (pc >= 8 && cell.bold && cell.foreground == ansi - 8);
}
constexpr int kAnsiBlue = 4;

TEST(DrawingToolsE2E, TheMenuIsDrawnByKeyboardAloneInUnder500Keys) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(Quote(kBinary), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  KeyScript k;
  // The double frame, rows 2-13 and columns 21-44, and the divider on row 4:
  // B on a one-row block draws a line that joins the frame (╠ ╣).
  k.GoTo(2, 21)({"S-F3", "M-m"}).Repeat("Right", 23).Repeat("Down", 11)({"b", "Escape"});
  k.GoTo(4, 21)({"M-m"}).Repeat("Right", 23)({"b", "Escape"});
  // The panel: a blank typed in the page's own colour makes the blank the
  // fill's glyph; then light grey on blue and ALT-Q from inside the frame.
  k.GoTo(5, 22).Text(" ")({"Left"}).Colour(7, "1")({"M-q"});
  // The title bar: its row in intense white on blue (a block's R), the title
  // typed at its left and moved to the middle with M.
  k.GoTo(3, 22)({"M-m"}).Repeat("Right", 21)({"r"}).Text("31")({"Enter", "Escape"});
  k.Colour(15, "").GoTo(3, 22).Text("MAIN MENU");
  k.GoTo(3, 22)({"M-m"}).Repeat("Right", 8)({"m"}).Repeat("Right", 6)({"Escape"});
  // The shaded bar on row 12: a block filled with ▒ from the glyph picker.
  k.Colour(11, "");
  k.GoTo(12, 22)({"M-m"}).Repeat("Right", 21)({"f", "h", "M-j"}).Text("177")({"Enter", "Escape"});
  // Six options, each in its own colour on the blue panel.
  const char* options[] = {"1 Mail", "2 Files", "3 Chat", "4 News", "5 Doors", "6 Quit"};
  for (int i = 0; i < 6; ++i) {
    k.GoTo(5 + i, 26).Colour(10 + i, "").Text(options[i]);
  }
  ASSERT_LT(k.keys.size(), 500u);
  RecordProperty("keys", static_cast<int>(k.keys.size()));
  std::cout << "menu keys, keyboard alone: " << k.keys.size() << "\n";
  // Key by key; the questions and ESC are given time, so that ESC and the
  // next key are not taken for ALT and that key.
  for (const std::string& key : k.keys) {
    tmux.Keys({key});
    if (key == "Escape" || key == "Enter" || key.starts_with("M-") || key == "b" || key == "r" || key == "f" ||
        key == "h") {
      std::this_thread::sleep_for(std::chrono::milliseconds(60));
    }
  }
  ASSERT_TRUE(tmux.WaitForText("6 Quit"));
  ASSERT_TRUE(tmux.WaitForText(" 10, 32"));  // the cursor after "6 Quit"
  const auto cells = tmux.Cells();
  const auto part = [&](int row, int from, int to) {
    std::string text;
    for (int c = from; c <= to; ++c) text += cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(c - 1)].glyph;
    return text;
  };
  const auto line = [](const std::string& left, const std::string& fill, int n, const std::string& right) {
    std::string text = left;
    for (int i = 0; i < n; ++i) text += fill;
    return text + right;
  };
  const auto cell = [&](int row, int column) -> const ScreenCell& {
    return cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
  };
  EXPECT_EQ(part(2, 21, 44), line("\u2554", "\u2550", 22, "\u2557"));
  EXPECT_EQ(part(3, 21, 44), "\u2551      MAIN MENU       \u2551");
  EXPECT_EQ(part(4, 21, 44), line("\u2560", "\u2550", 22, "\u2563"));
  EXPECT_EQ(part(5, 21, 44), "\u2551    1 Mail            \u2551");
  EXPECT_EQ(part(9, 21, 44), "\u2551    5 Doors           \u2551");
  EXPECT_EQ(part(10, 21, 44), "\u2551    6 Quit            \u2551");
  EXPECT_EQ(part(11, 21, 44), line("\u2551", " ", 22, "\u2551"));
  EXPECT_EQ(part(12, 21, 44), line("\u2551", "\u2592", 22, "\u2551"));
  EXPECT_EQ(part(13, 21, 44), line("\u255a", "\u2550", 22, "\u255d"));
  // Outside the frame nothing was drawn.
  EXPECT_EQ(part(14, 1, 80), std::string(80, ' '));
  EXPECT_EQ(part(5, 1, 20), std::string(20, ' '));
  // The title bar and the panel on blue, the title intense white, the bar
  // light cyan, each option in its colour (10 to 15).
  for (int c = 22; c <= 43; ++c) {
    EXPECT_EQ(cell(3, c).background, kAnsiBlue) << c;
    EXPECT_EQ(cell(11, c).background, kAnsiBlue) << c;
    EXPECT_EQ(cell(12, c).background, kAnsiBlue) << c;
    EXPECT_TRUE(ShowsForeground(cell(12, c), 11)) << c;
  }
  EXPECT_TRUE(ShowsForeground(cell(3, 28), 15));
  EXPECT_EQ(cell(5, 40).background, kAnsiBlue);
  EXPECT_TRUE(cell(14, 30).background == -1 || cell(14, 30).background == 0);  // the page's own black
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(ShowsForeground(cell(5 + i, 28), 10 + i)) << options[i];
    EXPECT_EQ(cell(5 + i, 28).background, kAnsiBlue) << options[i];
  }
}

// Half-block painting as a terminal shows it: yellow painted over black,
// then blue under it, which must go behind the yellow (a bright colour shows
// in the background only with iCE colours).
TEST(DrawingToolsE2E, HalfBlocksShowBothColoursInOneCell) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(Quote(kBinary), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  KeyScript k;
  k.Colour(14, "0")({"M-w", "Space", "Right", "Right", "Space"});
  k.Colour(1, "")({"Down", "Space", "Left", "Left", "Space"});
  for (const std::string& key : k.keys) {
    tmux.Keys({key});
    if (key == "Enter" || key.starts_with("M-")) std::this_thread::sleep_for(std::chrono::milliseconds(60));
  }
  ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& lines) {
    return lines[24].find("\u2584" "1 ") != std::string::npos && lines[11].find("\u2580\u2580\u2580") != std::string::npos;
  })) << tmux.Lines()[11] << "\n" << tmux.Lines()[24];
  const auto cells = tmux.Cells();
  for (int c = 40; c <= 42; ++c) {
    const ScreenCell& cell = cells[11][static_cast<std::size_t>(c - 1)];
    EXPECT_EQ(cell.glyph, "\u2580") << c;
    EXPECT_TRUE(ShowsForeground(cell, 14)) << c;
    EXPECT_EQ(cell.background, kAnsiBlue) << c;
  }
  EXPECT_EQ(cells[11][42].glyph, " ");
  EXPECT_EQ(cells[12][40].glyph, " ");
}

}  // namespace
}  // namespace kelip::e2e
