// The program in real terminal emulators under a virtual X display, with real
// key presses: the keys that tmux alone cannot prove (ALT in stock xterm, the
// function keys, CTRL with the cursor pad, the cursor shape) and the modes the
// terminal is given back. What the program wrote is read back on the
// terminal model; what the terminal holds after the end is its own answer;
// what urxvt shows of blink, only a picture of its window can tell.

#include <gtest/gtest.h>

#include <signal.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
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

// One terminal under test.
struct Terminal {
  std::string setup;                 // its name in the messages
  std::vector<std::string> command;  // its command line up to "-e", an 80x25 window included
  // Its answer for metaSendsEscape (DECRQM 1036) after the end; empty for a
  // terminal that answers no mode question.
  std::string metaAfter;
  bool directColour = false;  // it is known to take 24-bit colour
  // It draws with OpenGL, which may not start on a virtual display even with
  // software rendering: then it is skipped, not failed.
  bool needsGl = false;
};

// Runs every check of one terminal.
void PressEveryKindOfKey(const Terminal& t) {
  const std::string& setup = t.setup;
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  if (!Installed(t.command[0])) GTEST_SKIP() << "no real-terminal test here: " << t.command[0] << " is not installed";
  const std::string dir = MakeTempDirectory();
  XTerminalSession x(*display, t.command, kBinary, dir);
  const auto status = [&] { return Screen(x.Output()).RowText(25); };
  const bool started =
      x.WaitFor([](const std::string& out) { return out.find("K E L I P") != std::string::npos; },
                std::chrono::seconds(t.needsGl ? 30 : 15));
  if (!started && t.needsGl) {
    GTEST_SKIP() << setup << " did not start here, not even with software GL (LIBGL_ALWAYS_SOFTWARE=1):\n"
                 << ReadFile(dir + "/terminal.log");
  }
  ASSERT_TRUE(started) << setup << ": the program did not start\n" << ReadFile(dir + "/terminal.log");
  x.Keys("space");  // ends the title
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) << setup;
  if (t.needsGl) {
    // Some GL terminals never see the modifiers of xdotool's key events
    // (XTest) on a virtual display: SHIFT-F2 then arrives as F2 and places a
    // character instead of selecting template 2.
    const std::string templates = status().substr(50);
    x.Keys("shift+F2");
    ASSERT_TRUE(x.WaitFor([&](const std::string& out) {
      return RowHas(out, 25, " 12, 41") || Screen(out).RowText(25).substr(50) != templates;
    })) << setup << ": SHIFT-F2 " << status();
    if (RowHas(x.Output(), 25, " 12, 41")) {
      GTEST_SKIP() << setup << " here gets xdotool's key events without their modifiers (SHIFT-F2 came as F2)";
    }
    x.Keys("shift+F1");
    ASSERT_TRUE(x.WaitFor([&](const std::string& out) { return Screen(out).RowText(25).substr(50) == templates; }))
        << setup << ": SHIFT-F1 " << status();
  }

  // Typeover's underline from the start (DECSCUSR 4), so Ins shows a change.
  EXPECT_EQ(Screen(x.Output()).CursorStyle(), 4) << setup;
  // xterm (by XTERM_VERSION) gets the exact VGA colours in 24-bit SGR, and
  // only those; urxvt its own sixteen.
  EXPECT_EQ(x.Output().find("38;2;") != std::string::npos, t.directColour) << setup;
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

  // Del on the ┌ takes it out and the █ moves under the cursor (st sends
  // F1's bytes for Del outside the keypad-transmit mode: a ░ would come).
  x.Keys("Left Left");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) << setup << status();
  x.Keys("Delete");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CharAt(12, 40) == 219; }))
      << setup << ": Del " << Screen(x.Output()).RowText(12);
  EXPECT_TRUE(RowHas(x.Output(), 25, " 12, 40")) << setup << ": Del " << status();

  // CTRL-PgDn scrolls the picture down a row; CTRL-Home goes to the top left.
  x.Keys("ctrl+Next");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CharAt(13, 40) == 219; }))
      << setup << ": CTRL-PgDn";
  // st sends Home's bytes for CTRL-Home: there it goes to column 1 only.
  x.Keys("ctrl+Home");
  const auto topLeft = [](const std::string& out) { return RowHas(out, 25, "  1,  1") || RowHas(out, 25, " 1, 1"); };
  const bool ctrlHomeIsHome = t.setup == "st";
  if (ctrlHomeIsHome) {
    ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 1 "); }))
        << setup << ": CTRL-Home as Home " << status();
    x.Keys("ctrl+Up");  // nothing to scroll back: a way to the top row is CTRL-PgUp's
    x.Keys("Up Up Up Up Up Up Up Up Up Up Up");
  }
  ASSERT_TRUE(x.WaitFor(topLeft)) << setup << ": CTRL-Home " << status();
  if (ctrlHomeIsHome) {
    // CTRL-Up scrolled the picture back up: the █ is at 12,40 again, and
    // a row down once more keeps the rest of the test as it is elsewhere.
    x.Keys("ctrl+Down");
    ASSERT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CharAt(13, 40) == 219; }))
        << setup << ": CTRL-Down";
  }

  // ALT-minus deletes row 1: the picture moves up a row again.
  x.Keys("alt+minus");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CharAt(12, 40) == 219; }))
      << setup << ": ALT-minus";

  // The keypad's arrows with NumLock off, which urxvt and st send as the
  // keypad's application codes in the keypad-transmit mode.
  x.Keys("KP_Right");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "  1,  2") || RowHas(out, 25, " 1, 2"); }))
      << setup << ": keypad Right " << status();
  x.Keys("KP_Left");
  ASSERT_TRUE(x.WaitFor(topLeft)) << setup << ": keypad Left " << status();

  // Ins: insert's block (DECSCUSR 2), and back.
  x.Keys("Insert");
  EXPECT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CursorStyle() == 2; })) << setup << ": Ins";
  x.Keys("Insert");
  EXPECT_TRUE(x.WaitFor([](const std::string& out) { return Screen(out).CursorStyle() == 4; })) << setup << ": Ins";

  // A drawing of 60 rows (ALT-Z): ALT-PgDn moves the window a screen down and
  // ALT-Home back to the top; st sends ALT with those keys as the keys
  // alone, and there ALT-Down and ALT-Left do the same.
  x.Keys("alt+z");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Rows in the drawing"); }))
      << setup << ": ALT-Z " << status();
  x.Keys("6 0 Return");
  ASSERT_TRUE(x.WaitFor(topLeft)) << setup << ": ALT-Z " << status();
  const bool altEditingKeysArePlain = t.setup == "st";
  x.Keys(altEditingKeysArePlain ? "alt+Down" : "alt+Next");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 25, 1 "); }))
      << setup << ": ALT-PgDn " << status();
  x.Keys(altEditingKeysArePlain ? "alt+Left" : "alt+Home");
  ASSERT_TRUE(x.WaitFor(topLeft)) << setup << ": ALT-Home " << status();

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
  if (!t.metaAfter.empty()) {
    EXPECT_NE(after.find("\x1b[?1036;" + t.metaAfter + "$y"), std::string::npos) << setup << ": " << after;
    EXPECT_NE(after.find("\x1b[?1049;2$y"), std::string::npos) << setup << ": normal screen";
    EXPECT_NE(after.find("\x1b[?7;1$y"), std::string::npos) << setup << ": autowrap";
    EXPECT_NE(after.find("\x1b[?25;1$y"), std::string::npos) << setup << ": cursor shown";
    // The mouse is the terminal's own again: no reports.
    EXPECT_EQ(after.find("\x1b[?1002;1$y"), std::string::npos) << setup << ": " << after;
    EXPECT_EQ(after.find("\x1b[?1006;1$y"), std::string::npos) << setup << ": " << after;
  }
  EXPECT_EQ(after, x.ModesBefore()) << setup;
}

const std::vector<std::string> kXterm = {"xterm", "-geometry", "80x25+0+0"};

// Stock xterm sends an 8-bit character for ALT unless asked; its own setting
// (off) is what it has again at the end.
TEST(RealTerminal, StockXterm) { PressEveryKindOfKey({"xterm", kXterm, "2", true}); }

// An xterm whose user set metaSendsEscape keeps it set.
TEST(RealTerminal, XtermWithMetaSendsEscape) {
  std::vector<std::string> command = kXterm;
  command.insert(command.end(), {"-xrm", "XTerm*metaSendsEscape: true"});
  PressEveryKindOfKey({"xterm metaSendsEscape", command, "1", true});
}

// urxvt: its own sequences for SHIFT-F keys and CTRL with the cursor pad.
// Its searchable-scrollback extension takes ALT-S; without it ALT-S is free.
// urxvt does not know mode 1036 and answers 0 for it.
TEST(RealTerminal, Urxvt) {
  PressEveryKindOfKey({"urxvt", {"urxvt", "-geometry", "80x25+0+0", "-pe", "-searchable-scrollback"}, "0", false});
}

// st (Debian's stterm): Ins and Del send their own sequences only in the
// keypad-transmit mode; CTRL-Home sends Home's. It answers no mode question.
// 24-bit colour by its TERM.
TEST(RealTerminal, St) { PressEveryKindOfKey({"st", {"st", "-g", "80x25+0+0"}, "", true}); }

// sakura, a VTE terminal, as GNOME Terminal and xfce4-terminal are: 24-bit
// colour by VTE_VERSION. VTE answers that mode 1036 is set (ESC and the
// letter for ALT is all it does).
TEST(RealTerminal, SakuraVte) {
  PressEveryKindOfKey({"sakura", {"sakura", "-c", "80", "-r", "25"}, "1", true});
}

// kitty and alacritty draw with OpenGL: on a virtual display only with
// Mesa's software rendering.
TEST(RealTerminal, Kitty) {
  PressEveryKindOfKey({"kitty",
                       {"kitty", "-o", "initial_window_width=80c", "-o", "initial_window_height=25c", "-o",
                        "remember_window_size=no"},
                       "0", true, true});
}

TEST(RealTerminal, Alacritty) {
  PressEveryKindOfKey({"alacritty",
                       {"alacritty", "-o", "window.dimensions.columns=80", "-o", "window.dimensions.lines=25"},
                       "0", true, true});
}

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
    if (!Installed(program)) {
      GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
    }
  }
  const std::string dir = MakeTempDirectory();
  // No scroll bar and no border: the window is the 80x25 cells. urxvt's own
  // rendering of blink is what is looked at, not the program's.
  XTerminalSession x(*display, {"urxvt", "-geometry", "80x25+0+0", "+sb", "-b", "0", "-pe", "-searchable-scrollback"},
                     kBinary + " --blink=terminal", dir);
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

// A window picture once it holds the 80x25 cells (kitty adds a pixel or so
// beyond them) and two in a row agree; nothing when none does within the
// attempts.
template <typename Ready>
std::optional<WindowImage> SteadyPicture(const XTerminalSession& x, Ready ready, int attempts = 100) {
  std::optional<WindowImage> picture, previous;
  for (int attempt = 0; attempt < attempts; ++attempt) {
    previous = std::move(picture);
    picture = x.Picture();
    if (picture && previous && picture->width % 80 < 4 && picture->height % 25 < 4 && ready(*picture) &&
        picture->pixels == previous->pixels) {
      return picture;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(40));
  }
  return std::nullopt;
}

// kitty shows no blink: the program draws the blinking cells and blanks them
// itself. Pictures of the window show "AB" in blinking light grey drawn and
// blanked in turn, the cells beside it and the status row the same in both.
TEST(RealTerminal, KittyShowsTheBlinkThatTheProgramDraws) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  for (const char* program : {"kitty", "xwd", "xwininfo"}) {
    if (!Installed(program)) GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
  }
  const std::string dir = MakeTempDirectory();
  XTerminalSession x(*display,
                     {"kitty", "-o", "initial_window_width=80c", "-o", "initial_window_height=25c", "-o",
                      "remember_window_size=no", "-o", "window_padding_width=0"},
                     kBinary, dir);
  const auto status = [&] { return Screen(x.Output()).RowText(25); };
  if (!x.WaitFor([](const std::string& out) { return out.find("K E L I P") != std::string::npos; },
                 std::chrono::seconds(30))) {
    GTEST_SKIP() << "kitty did not start here, not even with software GL:\n" << ReadFile(dir + "/terminal.log");
  }
  x.Keys("space");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) << status();
  x.Keys("alt+a");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return ScreenHas(out, "Enter Foreground"); })) << status();
  x.Keys("2 3 Return Return");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return !ScreenHas(out, "Enter Foreground"); })) << status();
  x.Keys("A B");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 42"); })) << status();
  EXPECT_EQ(x.Output().find(";5;"), std::string::npos) << "SGR 5 sent to a terminal that does not blink";

  const auto lit = [](const WindowImage& image) { return Cell(image, 12, 40).lit > 0 && Cell(image, 12, 41).lit > 0; };
  const auto blank = [](const WindowImage& image) { return Cell(image, 12, 40).lit == 0 && Cell(image, 12, 41).lit == 0; };
  const std::optional<WindowImage> drawn = SteadyPicture(x, lit);
  const std::optional<WindowImage> blanked = SteadyPicture(x, blank);
  ASSERT_TRUE(drawn) << "no picture with the blinking cells drawn";
  ASSERT_TRUE(blanked) << "no picture with the blinking cells blanked";
  // Drawn in VGA light grey (the glyph's edges are shades of it).
  int grey = 0;
  for (int y = 11 * (drawn->height / 25); y < 12 * (drawn->height / 25); ++y) {
    for (int x0 = 39 * (drawn->width / 80); x0 < 40 * (drawn->width / 80); ++x0) grey += drawn->At(x0, y) == 0xaaaaaa;
  }
  EXPECT_GT(grey, 0) << Rgb(Cell(*drawn, 12, 40).sample);
  // The cells on either side (the cursor's underline is in column 42).
  for (int column : {39, 43}) {
    EXPECT_EQ(Cell(*drawn, 12, column).lit, 0) << column;
    EXPECT_EQ(Cell(*blanked, 12, column).lit, 0) << column;
  }
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(Cell(*drawn, 25, column).lit, Cell(*blanked, 25, column).lit) << "status row, column " << column;
  }
  // The pictures, for a person to look at.
  std::printf("pictures of the blink: %s/picture.xwd (the last taken)\n", dir.c_str());

  x.Keys("Escape");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Are you sure you want to Quit?"); }))
      << status();
  x.Keys("y");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Save it Now?"); })) << status();
  x.Keys("n");
  ASSERT_TRUE(x.WaitForEnd());
}

// The sixteen colours of the VGA palette, as 0xRRGGBB.
constexpr std::uint32_t kVgaPalette[16] = {0x000000, 0x0000aa, 0x00aa00, 0x00aaaa, 0xaa0000, 0xaa00aa,
                                           0xaa5500, 0xaaaaaa, 0x555555, 0x5555ff, 0x55ff55, 0x55ffff,
                                           0xff5555, 0xff55ff, 0xffff55, 0xffffff};

// The VGA colour of each ANSI colour number (SGR 30 + n): ANSI counts red
// first, the PC blue.
constexpr int kVgaOfAnsi[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// st shows the picture's sixteen colours as the VGA palette has them: the
// eight backgrounds behind blanks on row 1, the sixteen foregrounds as full
// blocks on rows 2 and 3, four cells each, in ANSI's order. Its own palette is some way off
// (its red is 205,0,0).
TEST(RealTerminal, StShowsTheVgaPalette) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  for (const char* program : {"st", "xwd", "xwininfo"}) {
    if (!Installed(program)) GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
  }
  const std::string dir = MakeTempDirectory();
  std::string art;
  for (int colour = 0; colour < 8; ++colour) art += "\x1b[4" + std::to_string(colour) + "m    ";
  art += "\x1b[0m\r\n";
  for (const char* bold : {"0", "1"}) {
    for (int colour = 0; colour < 8; ++colour) art += std::string("\x1b[") + bold + ";3" + std::to_string(colour) + "m\xdb\xdb\xdb\xdb";
    art += "\x1b[0m\r\n";
  }
  std::ofstream(dir + "/PALETTE.ANS", std::ios::binary) << art;
  XTerminalSession x(*display, {"st", "-g", "80x25+0+0"}, kBinary + " PALETTE.ANS", dir);
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "PALETTE.ANS"); }))
      << "the program did not start\n" << ReadFile(dir + "/terminal.log");
  ASSERT_EQ(Screen(x.Output()).CharAt(3, 32), 219);
  // st keeps a border round the cells (2 pixels by default).
  const auto cells = [](const WindowImage& image, int& left, int& top, int& width, int& height) {
    width = image.width / 80;
    height = image.height / 25;
    left = (image.width - 80 * width) / 2;
    top = (image.height - 25 * height) / 2;
  };
  // The middle pixel of a cell.
  const auto middle = [&](const WindowImage& image, int row, int column) {
    int left = 0, top = 0, width = 0, height = 0;
    cells(image, left, top, width, height);
    return image.At(left + (column - 1) * width + width / 2, top + (row - 1) * height + height / 2);
  };
  std::optional<WindowImage> picture, previous;
  for (int attempt = 0; attempt < 100; ++attempt) {
    previous = std::move(picture);
    picture = x.Picture();
    if (picture && previous && picture->pixels == previous->pixels && middle(*picture, 3, 30) != 0) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(picture && picture->width >= 80 && picture->height >= 25) << "no picture of the terminal";
  for (int ansi = 0; ansi < 8; ++ansi) {
    for (int column = 4 * ansi + 2; column <= 4 * ansi + 3; ++column) {
      EXPECT_EQ(Rgb(middle(*picture, 1, column)), Rgb(kVgaPalette[kVgaOfAnsi[ansi]])) << "SGR 4" << ansi;
    }
    for (const int bright : {0, 8}) {
      EXPECT_EQ(Rgb(middle(*picture, 2 + bright / 8, 4 * ansi + 2)), Rgb(kVgaPalette[kVgaOfAnsi[ansi] + bright]))
          << "SGR " << (bright ? "1;" : "") << "3" << ansi;
    }
  }
  x.Keys("Escape");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Are you sure you want to Quit?"); }));
  x.Keys("y");
  ASSERT_TRUE(x.WaitForEnd());
}

// The read calls a process made so far, -1 when they cannot be read.
long ReadCalls(pid_t pid) {
  const std::string io = ReadFile("/proc/" + std::to_string(pid) + "/io");
  const auto at = io.find("syscr: ");
  return at == std::string::npos ? -1 : std::atol(io.c_str() + at + 7);
}

// The process waits in a poll and made no read for a while: it has taken
// every key the terminal sent it (a key waiting would end the poll at once).
bool WaitsForKeys(pid_t pid) {
  const std::string path = "/proc/" + std::to_string(pid);
  const long before = ReadCalls(pid);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return ReadFile(path + "/wchan").find("poll") != std::string::npos && ReadCalls(pid) == before && before >= 0;
}

// The window closed while the program runs on the terminal's own tty (not
// under script(1), which would keep the pty open): a real hangup, and the
// unsaved drawing goes to the recovery file.
TEST(RealTerminal, WindowClosedIsAHangupThatKeepsTheDrawing) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  if (!Installed("xterm") || !Installed("xwininfo")) GTEST_SKIP() << "no real-terminal test here: no xterm or xwininfo";
  const std::string dir = MakeTempDirectory();
  XTerminalSession x(*display, kXterm, kBinary, dir, XTerminalSession::Run::OnTheTerminalsTty);
  // No log of the output here: the program's start shows in its process.
  const auto running = [&] {
    const pid_t pid = x.ProgramPid();
    return pid > 0 && ReadFile("/proc/" + std::to_string(pid) + "/comm") == "kelip\n";
  };
  ASSERT_TRUE(x.WaitFor([&](const std::string&) { return running(); })) << ReadFile(dir + "/terminal.log");
  const pid_t pid = x.ProgramPid();
  const auto idle = [&](const std::string&) { return WaitsForKeys(pid); };
  // Keys typed early wait in the tty for the program, in order: the first
  // ends the title, the others are typed in typeover, which changes the
  // drawing without saving it.
  x.Keys("space H i");
  ASSERT_TRUE(x.WaitFor(idle)) << "the program did not take the keys";
  x.CloseWindow();
  ASSERT_TRUE(x.WaitFor([&](const std::string&) { return kill(pid, 0) != 0; })) << "the program did not end";
  const std::string saved = ReadFile(dir + "/KELIP.SAV");
  EXPECT_NE(saved.find("Hi"), std::string::npos) << "recovery file: " << saved;
}

// The program with its arguments inside GNU screen, through a script that
// keeps the program's process id in dir/kelip.pid. A program still running
// at the end is killed, so that no detached screen outlives the test.
class InGnuScreen {
 public:
  InGnuScreen(const std::string& dir, const std::string& arguments) : dir_(dir) {
    std::ofstream(dir + "/in-screen.sh") << "echo $$ > " << dir << "/kelip.pid\nexec " << kBinary << arguments << "\n";
  }
  ~InGnuScreen() {
    const pid_t pid = Pid();
    if (pid > 0 && ReadFile("/proc/" + std::to_string(pid) + "/comm") == "kelip\n") kill(pid, SIGKILL);
  }
  InGnuScreen(const InGnuScreen&) = delete;
  InGnuScreen& operator=(const InGnuScreen&) = delete;
  std::string Command() const { return "screen -q /bin/sh " + dir_ + "/in-screen.sh"; }
  pid_t Pid() const { return std::atoi(ReadFile(dir_ + "/kelip.pid").c_str()); }

 private:
  std::string dir_;
};

// GNU screen passes a cursor style on to xterm but not the restore of its
// cursor blink (XTRESTORE): there the program sets no style, and xterm's
// cursor is as it was after a SIGTERM too, Ins pressed before it.
TEST(RealTerminal, XtermCursorAsItWasAfterSigtermInGnuScreen) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  for (const char* program : {"xterm", "screen"}) {
    if (!Installed(program)) GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
  }
  const std::string dir = MakeTempDirectory();
  const InGnuScreen screen(dir, "");
  // A row more than the page: screen shows no status line by default, but
  // its window is the terminal's size.
  XTerminalSession x(*display, {"xterm", "-geometry", "80x25+0+0"}, screen.Command(), dir);
  const auto status = [&] { return Screen(x.Output()).RowText(25); };
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return out.find("K E L I P") != std::string::npos; }))
      << "the program did not start in screen\n" << ReadFile(dir + "/terminal.log");
  x.Keys("space");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) << status();
  x.Keys("Insert");
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Ins"); })) << status();
  ASSERT_GT(screen.Pid(), 0);
  kill(screen.Pid(), SIGTERM);
  ASSERT_TRUE(x.WaitForEnd()) << "screen did not end";
  EXPECT_EQ(x.ModesAfter(), x.ModesBefore());
  EXPECT_NE(x.ModesBefore().find("\x1b[?12;"), std::string::npos) << "xterm answered no mode question";
}

// GNU screen holds a lone ESC from the terminal while the mouse is reported
// and passes it only with the next key (ESC then Y would be ALT-Y): inside
// screen the mouse stays the terminal's, and ESC alone asks to quit, Y then
// quits. With --mouse the reports are asked for all the same.
TEST(RealTerminal, EscAloneQuitsInGnuScreen) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  for (const char* program : {"xterm", "screen"}) {
    if (!Installed(program)) GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
  }
  for (const bool mouseAskedFor : {false, true}) {
    SCOPED_TRACE(mouseAskedFor ? "--mouse" : "by default");
    const std::string dir = MakeTempDirectory();
    const InGnuScreen screen(dir, mouseAskedFor ? " --mouse" : "");
    // COLORTERM as a terminal outside (GNOME Terminal, kitty) sets it: screen
    // passes it on, but shows no 24-bit colour.
    XTerminalSession x(*display, {"xterm", "-geometry", "80x25+0+0"}, "env COLORTERM=truecolor " + screen.Command(), dir);
    const auto status = [&] { return Screen(x.Output()).RowText(25); };
    ASSERT_TRUE(x.WaitFor([](const std::string& out) { return out.find("K E L I P") != std::string::npos; }))
        << "the program did not start in screen\n" << ReadFile(dir + "/terminal.log");
    x.Keys("space");
    ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) << status();
    // What screen passed on to xterm: the mouse modes only when asked for,
    // and the status row in its colours, light grey on blue.
    EXPECT_EQ(x.Output().find("\x1b[?1002h") != std::string::npos, mouseAskedFor);
    EXPECT_EQ(Screen(x.Output()).AttrAt(25, 2), 0x17) << status();
    if (mouseAskedFor) {
      x.Keys("Escape");
      std::this_thread::sleep_for(std::chrono::seconds(1));
      EXPECT_FALSE(RowHas(x.Output(), 25, "Are you sure you want to Quit?")) << "screen no longer holds ESC";
      // The held ESC goes with the next key as ALT and that key: ALT-H.
      x.Keys("h");
      EXPECT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Press any Key to Exit Help"); }))
          << status();
      x.Keys("space");
      ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, " 12, 40"); })) << status();
      kill(screen.Pid(), SIGTERM);
      ASSERT_TRUE(x.WaitForEnd()) << "screen did not end";
      continue;
    }
    // ESC, and nothing after it.
    x.Keys("Escape");
    ASSERT_TRUE(x.WaitFor([](const std::string& out) { return RowHas(out, 25, "Are you sure you want to Quit?"); },
                          std::chrono::seconds(5)))
        << "ESC alone did not reach the program: " << status();
    x.Keys("y");  // nothing unsaved: no second question
    ASSERT_TRUE(x.WaitForEnd()) << "screen did not end: " << status();
    EXPECT_EQ(x.Status(), "0\n");
    EXPECT_EQ(x.ModesAfter(), x.ModesBefore());
  }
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
    if (!Installed(program)) {
      GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
    }
  }
  const auto helpShown = [&](const std::string& term, std::string& output) {
    const std::string dir = MakeTempDirectory();
    XTerminalSession x(*display, {"xterm", "-geometry", "80x25+0+0", "-tn", term}, kBinary, dir);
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
