// Graphic templates on the function keys, and the command shell, in a real
// terminal.

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

TEST(TemplatesE2E, FunctionKeysTypeTemplateOneRightAfterStartUp) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  // The strip of template 1 at the right of row 25.
  EXPECT_EQ(tmux.Lines()[24].substr(tmux.Lines()[24].find("1\u250c")),
            "1\u250c 2\u2510 3\u2514 4\u2518 5\u2500 6\u2502 7\u251c 8\u2524 9\u2534 10\u252c ");

  tmux.Keys({"F1", "F10"});
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  // Then in yellow on blue (attribute 30, reached with PgUp).
  for (int i = 0; i < 23; ++i) tmux.Keys({"PageUp"});
  ASSERT_TRUE(tmux.WaitForText("\u2502 30 "));
  tmux.Keys({"F1"});
  ASSERT_TRUE(tmux.WaitForText(" 12, 43"));

  const auto cells = tmux.Cells();
  EXPECT_EQ(cells[11][39].glyph, "\u250c");
  EXPECT_EQ(cells[11][40].glyph, "\u252c");
  for (int column : {39, 40}) {
    EXPECT_EQ(cells[11][column].foreground, 7);
    EXPECT_EQ(cells[11][column].background, 0);
  }
  EXPECT_EQ(cells[11][41].glyph, "\u250c");
  EXPECT_EQ(cells[11][41].foreground, 11);  // yellow is intense brown
  EXPECT_EQ(cells[11][41].background, 4);   // blue in ANSI order
}

TEST(TemplatesE2E, ShiftF6ThenF4PlacesAFullBlock) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Keys({"S-F6"});
  ASSERT_TRUE(tmux.WaitForText("1\u2591 2\u2592 3\u2593 4\u2588"));
  tmux.Keys({"F4"});
  ASSERT_TRUE(tmux.WaitForText(" 12, 41"));
  const auto cells = tmux.Cells();
  EXPECT_EQ(cells[11][39].glyph, "\u2588");
  EXPECT_EQ(cells[11][39].foreground, 7);
  EXPECT_EQ(cells[11][39].background, 0);
  // The strip's characters in yellow on blue.
  EXPECT_EQ(cells[24][50].glyph, "\u2591");
  EXPECT_EQ(cells[24][50].foreground, 11);
  EXPECT_EQ(cells[24][50].background, 4);
}

TEST(TemplatesE2E, EveryShiftFunctionKeySelectsItsTemplate) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  // The first character of each template, as the strip shows it at column 51.
  const std::vector<std::string> first = {"\u250c", "\u2553", "\u2554", "\u2552", "\u256b",
                                          "\u2591", "\u00c7", "\u00e8", "\u00f6", "\u20a7"};
  for (int n = 10; n >= 1; --n) {
    tmux.Keys({"S-F" + std::to_string(n)});
    const std::string label = " 1" + first[n - 1];
    ASSERT_TRUE(tmux.WaitFor([&](const auto& lines) { return lines[24].find(label) != std::string::npos; }))
        << "S-F" << n;
  }
}

// ESC [ 29 ~ is SHIFT-F4 on the Linux console and SHIFT-F6 in rxvt; TERM
// decides which the program reads.
TEST(TemplatesE2E, TheLinuxConsolesShiftFKeysByTerm) {
  struct Case {
    const char* term;
    std::string first;  // the first character of the template selected
  };
  for (const Case& c : {Case{"linux", "\u2552"}, Case{"rxvt-unicode", "\u2591"}}) {
    const std::string dir = MakeTempDirectory();
    TmuxSession tmux("TERM=" + std::string(c.term) + " " + Quote(kBinary), dir);
    ASSERT_TRUE(tmux.WaitForEditor()) << c.term;
    tmux.Bytes("\x1b[29~");
    EXPECT_TRUE(tmux.WaitForText(" 1" + c.first)) << c.term << "\n" << tmux.Lines()[24];
  }
}

TEST(CommandShellE2E, ExitFromTheShellBringsTheDrawingBack) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux("SHELL=/bin/sh " + Quote(kBinary), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("Drawing");
  tmux.Keys({"S-F3", "F1", "F5", "F2", "PageUp", "IC"});
  ASSERT_TRUE(tmux.WaitForText("Ins\u2502 8 "));
  const auto linesBefore = tmux.Lines();
  const auto cellsBefore = tmux.Cells();
  const auto cursorBefore = tmux.Cursor();

  tmux.Keys({"M-d"});
  ASSERT_TRUE(tmux.WaitForText("Type EXIT to return to KELIP."));
  const auto shellCells = tmux.Cells();
  EXPECT_EQ(shellCells[0][0].glyph, "T");
  EXPECT_EQ(shellCells[0][0].foreground, 15);  // intense white on red
  EXPECT_EQ(shellCells[0][0].background, 1);
  // The shell takes a command in cooked mode and shows its output.
  tmux.Type("echo shell-$((6*7))\n");
  ASSERT_TRUE(tmux.WaitForText("shell-42"));
  tmux.Type("exit\n");
  ASSERT_TRUE(tmux.WaitForText("Drawing\u2554\u2550\u2557"));
  ASSERT_TRUE(tmux.WaitFor([&](const auto& lines) { return lines == linesBefore; }));

  // Glyphs and colours as a person sees them: a blank shows no foreground.
  const auto cellsAfter = tmux.Cells();
  for (std::size_t row = 0; row < cellsBefore.size(); ++row) {
    for (std::size_t column = 0; column < cellsBefore[row].size(); ++column) {
      const ScreenCell& a = cellsBefore[row][column];
      const ScreenCell& b = cellsAfter[row][column];
      const bool blank = a.glyph == " ";
      EXPECT_TRUE(a.glyph == b.glyph && a.background == b.background &&
                  (blank || (a.foreground == b.foreground && a.blink == b.blink)))
          << "row " << row + 1 << " column " << column + 1 << ": " << a.glyph << " " << a.foreground << "/"
          << a.background << " became " << b.glyph << " " << b.foreground << "/" << b.background;
    }
  }
  EXPECT_EQ(tmux.Cursor(), cursorBefore);

  // Back in raw mode: a single key is taken at once, in insert mode still.
  tmux.Keys({"Home"});
  tmux.Type("x");
  ASSERT_TRUE(tmux.WaitForText(" 12, 2 "));
  EXPECT_EQ(tmux.Lines()[11].substr(0, 1), "x");
}

}  // namespace
}  // namespace kelip::e2e
