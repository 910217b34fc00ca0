// The program in real terminal emulators under a virtual X display, with real
// key presses: the keys that tmux alone cannot prove (ALT in stock xterm, the
// function keys, CTRL with the cursor pad, the cursor shape) and the modes the
// terminal is given back. What the program wrote is read back on the
// terminal model; what the terminal holds after the end is its own answer;
// what urxvt shows of blink, only a picture of its window can tell.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../tests/terminal/terminal_model.h"
#include "tmux_session.h"
#include "x_terminal.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

test::TerminalModel Screen(const std::string& output) {
  test::TerminalModel model(/*backColourErase=*/true);  // xterm and urxvt fill erased cells with the background
  model.Feed(output);
  return model;
}

bool RowHas(const std::string& output, int row, const std::string& text) {
  return Screen(output).RowText(row).find(text) != std::string::npos;
}

// Runs every check of one terminal; `setup` names it in the messages.
void PressEveryKindOfKey(const std::vector<std::string>& terminal, const std::string& setup,
                         const std::string& expectedMetaAfter, bool directColour) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  if (Shell("command -v " + terminal[0] + " >/dev/null && echo yes") != "yes\n") {
    GTEST_SKIP() << "no real-terminal test here: " << terminal[0] << " is not installed";
  }
  const std::string dir = MakeTempDirectory();
  XTerminalSession x(*display, terminal, kBinary, dir);
  const auto status = [&] { return Screen(x.Output()).RowText(25); };
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return out.find("K E L I P") != std::string::npos; }))
      << setup << ": the program did not start\n" << ReadFile(dir + "/terminal.log");
  x.Keys("space");  // ends the title
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) << setup;

  // Typeover's underline from the start (DECSCUSR 4), so Ins shows a change.
  EXPECT_EQ(Screen(x.Output()).CursorStyle(), 4) << setup;
  // xterm (by XTERM_VERSION) gets the exact VGA colours in 24-bit SGR, and
  // only those; urxvt its own sixteen.
  EXPECT_EQ(x.Output().find("38;2;") != std::string::npos, directColour) << setup;
  EXPECT_EQ(Screen(x.Output()).unknown.find("RGB"), std::string::npos) << setup;

  // F1 places template 1's first character; SHIFT-F6 selects template 6 and
  // F4 places its fourth, the full block.
  x.Keys("F1");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 41"); })) << setup << status();
  x.Keys("shift+F6 F4");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 42"); })) << setup << status();
  {
    const auto screen = Screen(x.Output());
    EXPECT_EQ(screen.CharAt(12, 40), 218) << setup;  // ┌
    EXPECT_EQ(screen.CharAt(12, 41), 219) << setup;  // █
    EXPECT_NE(screen.RowText(25).find("1\xb0 2\xb1 3\xb2 4\xdb"), std::string::npos) << setup;  // template 6
  }

  // CTRL-PgDn scrolls the picture down a row; CTRL-Home goes to the top left.
  x.Keys("ctrl+Next");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CharAt(13, 40) == 218; }))
      << setup << ": CTRL-PgDn";
  x.Keys("ctrl+Home");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "  1,  1") || RowHas(out, 25, " 1, 1"); }))
      << setup << ": CTRL-Home " << status();

  // ALT-minus deletes row 1: the picture moves up a row again.
  x.Keys("alt+minus");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CharAt(12, 40) == 218; }))
      << setup << ": ALT-minus";

  // Ins: insert's block (DECSCUSR 2), and back.
  x.Keys("Insert");
  EXPECT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CursorStyle() == 2; })) << setup << ": Ins";
  x.Keys("Insert");
  EXPECT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CursorStyle() == 4; })) << setup << ": Ins";

  // ALT and a letter: the format cycles, help shows, the save dialog opens.
  const std::string before = status();
  x.Keys("alt+y");
  EXPECT_TRUE(x.WaitFor([&](const std::string& out) { return Screen(out).RowText(25) != before; }))
      << setup << ": ALT-Y " << status();
  x.Keys("alt+h");
  EXPECT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Press any Key to Exit Help"); }))
      << setup << ": ALT-H " << status();
  x.Keys("space");
  x.Keys("alt+l");
  EXPECT_TRUE(x.WaitFor([](const std::string& out) {
    const auto screen = Screen(out);
    for (int row = 1; row <= 25; ++row) {
      if (screen.RowText(row).find("Page: 1") != std::string::npos) return true;
    }
    return false;
  })) << setup << ": ALT-L";
  x.Keys("Escape");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "No Name!"); }))
      << setup << ": back from the file manager";
  x.Keys("alt+s");
  EXPECT_TRUE(x.WaitFor([](const std::string& out) {
    return Screen(out).RowText(25).find("Save file in which Format") != std::string::npos;
  })) << setup << ": ALT-S " << status();
  x.Keys("Escape");

  // Quit, without saving, and ask the terminal what it was given back.
  x.Keys("Escape");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Are you sure you want to Quit?"); }))
      << setup << status();
  x.Keys("y");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Save it Now?"); })) << setup << status();
  x.Keys("n");
  ASSERT_TRUE(x.WaitForEnd()) << setup << ": did not end";
  EXPECT_EQ(x.Status(), "0\n") << setup;
  const std::string after = x.ModesAfter();
  EXPECT_NE(after.find("\x1b[?1036;" + expectedMetaAfter + "$y"), std::string::npos) << setup << ": " << after;
  EXPECT_NE(after.find("\x1b[?1049;2$y"), std::string::npos) << setup << ": normal screen";
  EXPECT_NE(after.find("\x1b[?7;1$y"), std::string::npos) << setup << ": autowrap";
  EXPECT_NE(after.find("\x1b[?25;1$y"), std::string::npos) << setup << ": cursor shown";
  EXPECT_EQ(after, x.ModesBefore()) << setup;
}

// Stock xterm sends an 8-bit character for ALT unless asked; its own setting
// (off) is what it has again at the end.
TEST(RealTerminal, StockXterm) { PressEveryKindOfKey({"xterm"}, "xterm", "2", true); }

// An xterm whose user set metaSendsEscape keeps it set.
TEST(RealTerminal, XtermWithMetaSendsEscape) {
  PressEveryKindOfKey({"xterm", "-xrm", "XTerm*metaSendsEscape: true"}, "xterm metaSendsEscape", "1", true);
}

// urxvt: its own sequences for SHIFT-F keys and CTRL with the cursor pad.
// Its searchable-scrollback extension takes ALT-S; without it ALT-S is free.
// urxvt does not know mode 1036 and answers 0 for it.
TEST(RealTerminal, Urxvt) { PressEveryKindOfKey({"urxvt", "-pe", "-searchable-scrollback"}, "urxvt", "0", false); }

// Whether any row of the model holds the text.
bool ScreenHas(const std::string& output, const std::string& text) {
  const auto screen = Screen(output);
  for (int row = 1; row <= 25; ++row) {
    if (screen.RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string Rgb(std::uint32_t pixel) {
  char text[16];
  std::snprintf(text, sizeof text, "(%u,%u,%u)", pixel >> 16, (pixel >> 8) & 255, pixel & 255);
  return text;
}

// One cell of the terminal's picture: its pixels that are not black, and
// one of them.
struct CellPixels {
  int lit = 0;
  std::uint32_t sample = 0;
};

CellPixels Cell(const WindowImage& image, int row, int column) {
  const int width = image.width / 80, height = image.height / 25;
  CellPixels cell;
  for (int y = (row - 1) * height; y < row * height; ++y) {
    for (int x = (column - 1) * width; x < column * width; ++x) {
      if (image.At(x, y) != 0) {
        ++cell.lit;
        cell.sample = image.At(x, y);
      }
    }
  }
  return cell;
}

// urxvt shows blink as a bright background (dark grey on black), on every
// character written while blink is on, blanks too (erased cells stay black).
// A row drawn again whole (after the help screen) with blinking letters,
// then blanks of a plain colour, then a letter: the blanks must be black.
TEST(RealTerminal, UrxvtBlanksAfterBlinkingTextAreBlack) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  for (const char* program : {"urxvt", "xwd", "xwininfo"}) {
    if (Shell(std::string("command -v ") + program + " >/dev/null && echo yes") != "yes\n") {
      GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
    }
  }
  const std::string dir = MakeTempDirectory();
  // No scroll bar and no border: the window is the 80x25 cells.
  XTerminalSession x(*display, {"urxvt", "+sb", "-b", "0", "-pe", "-searchable-scrollback"}, kBinary, dir);
  const auto status = [&] { return Screen(x.Output()).RowText(25); };
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return out.find("K E L I P") != std::string::npos; }))
      << "the program did not start\n" << ReadFile(dir + "/terminal.log");
  x.Keys("space");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) << status();

  // Colour 23 (light grey, blinking) on black: "AB" at 12,40.
  const auto chooseColour = [&](const std::string& digits) {
    x.Keys("alt+a");
    ASSERT_TRUE(x.WaitFor([](const std::string& out) { return ScreenHas(out, "Enter Foreground"); })) << status();
    x.Keys(digits + " Return Return");
    ASSERT_TRUE(x.WaitFor([](const std::string& out) { return !ScreenHas(out, "Enter Foreground"); })) << status();
  };
  chooseColour("2 3");
  x.Keys("A B");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 42"); })) << status();
  ASSERT_EQ(Screen(x.Output()).AttrAt(12, 41), 0x87);
  // Colour 7 (light grey on black): three blanks, then "X".
  chooseColour("7");
  x.Keys("space space space X");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 46"); })) << status();
  // The help screen covers the row; it is drawn again whole after it.
  x.Keys("alt+h");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Press any Key to Exit Help"); }))
      << status();
  x.Keys("space");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 46"); })) << status();
  ASSERT_EQ(Screen(x.Output()).RowText(12).substr(39, 6), "AB   X");

  // The picture, once urxvt has drawn the row again (the letters lit) and
  // two pictures in a row agree.
  std::optional<WindowImage> picture, previous;
  const auto drawn = [](const WindowImage& image) {
    return image.width % 80 == 0 && image.height % 25 == 0 && Cell(image, 12, 40).lit > 0 &&
           Cell(image, 12, 41).lit > 0 && Cell(image, 12, 45).lit > 0;
  };
  for (int attempt = 0; attempt < 100; ++attempt) {
    previous = std::move(picture);
    picture = x.Picture();
    if (picture && previous && drawn(*picture) && picture->pixels == previous->pixels) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(picture && drawn(*picture)) << "no picture of the terminal"
                                          << (picture ? " with the row drawn: " + std::to_string(picture->width) +
                                                            "x" + std::to_string(picture->height)
                                                      : "");
  const CellPixels blinking = Cell(*picture, 12, 41);
  for (int column = 42; column <= 44; ++column) {
    const CellPixels blank = Cell(*picture, 12, column);
    EXPECT_EQ(blank.lit, 0) << "the blank at 12," << column << " shows " << Rgb(blank.sample)
                            << " after blinking text (the blinking cell " << Rgb(blinking.sample) << ")";
  }
  EXPECT_EQ(Cell(*picture, 12, 39).lit, 0);  // before the blinking text

  x.Keys("Escape");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Are you sure you want to Quit?"); }))
      << status();
  x.Keys("y");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Save it Now?"); })) << status();
  x.Keys("n");
  ASSERT_TRUE(x.WaitForEnd());
}

// xterm's terminfo entry has REP, so the help screen's borders and blank
// stretches go out as a glyph and REP; xterm-xfree86's entry (the same
// terminal, back-colour erase too) has none. The window shows the same
// pixels either way.
TEST(RealTerminal, XtermShowsTheHelpScreenTheSameWithAndWithoutRep) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  for (const char* program : {"xterm", "xwd", "xwininfo"}) {
    if (Shell(std::string("command -v ") + program + " >/dev/null && echo yes") != "yes\n") {
      GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
    }
  }
  const auto helpShown = [&](const std::string& term, std::string& output) {
    const std::string dir = MakeTempDirectory();
    XTerminalSession x(*display, {"xterm", "-tn", term}, kBinary, dir);
    std::optional<WindowImage> picture, previous;
    const auto status = [&] { return Screen(x.Output()).RowText(25); };
    if (!x.WaitFor([](const std::string& out) { return out.find("K E L I P") != std::string::npos; })) {
      ADD_FAILURE() << term << ": the program did not start\n" << ReadFile(dir + "/terminal.log");
      return picture;
    }
    x.Keys("space");
    if (!x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) {
      ADD_FAILURE() << term << ": no editor " << status();
      return picture;
    }
    x.Keys("alt+h");
    if (!x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Press any Key to Exit Help"); })) {
      ADD_FAILURE() << term << ": no help screen " << status();
      return picture;
    }
    // Two pictures in a row that agree: the terminal has drawn it all.
    for (int attempt = 0; attempt < 100; ++attempt) {
      previous = std::move(picture);
      picture = x.Picture();
      if (picture && previous && picture->pixels == previous->pixels) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    output = x.Output();
    x.Keys("space Escape y n");
    x.WaitForEnd();
    return picture;
  };
  std::string withRep, without;
  const std::optional<WindowImage> a = helpShown("xterm-256color", withRep);
  const std::optional<WindowImage> b = helpShown("xterm-xfree86", without);
  ASSERT_TRUE(a && b) << "no picture of the terminal";
  const auto repeats = [](const std::string& output) {
    test::TerminalModel model(true);
    model.Feed(output);
    return model.repeats;
  };
  EXPECT_GT(repeats(withRep), 10);
  EXPECT_EQ(repeats(without), 0);
  EXPECT_LT(withRep.size() + 300, without.size());
  ASSERT_EQ(a->width, b->width);
  ASSERT_EQ(a->height, b->height);
  int differing = 0;
  for (std::size_t i = 0; i < a->pixels.size(); ++i) differing += a->pixels[i] != b->pixels[i] ? 1 : 0;
  EXPECT_EQ(differing, 0) << "pixels that differ between the help screen with REP and without";
}

}  // namespace
}  // namespace kelip::e2e
