// The colour mode and key profile chosen for a terminal, from its terminfo
// entry and the variables terminals set.

#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelip {
namespace {

// Tables of TERM names and environment variables are run through the capability functions, and the
// colour mode, blink, GNU screen, mouse, keypad strings and key profile that come out are compared
// with the expected ones. For colour and blink, a TERM name is first read into a
// TerminalCapabilities, which then goes to the choosing function with a lookup callable; the
// screen and mouse checks take the TERM name directly. The callable answers from the test's own
// data, with nullptr for an unset variable, so a case spells out the variables it depends on. The
// tests share no state and can run in any order.
struct Case {
  const char* what;
  const char* term;
  std::map<std::string, std::string> environment;
  ColourMode expected;
};

// The lookup returns a pointer into the map held by the Case. The Case is taken by reference and
// outlives the call, so the pointer stays valid; a lookup that copied the string first would
// return a dangling one.
ColourMode ModeFor(const Case& c) {
  const TerminalCapabilities terminal = ReadTerminalCapabilities(c.term);
  return ChooseColourMode(terminal, [&](const char* name) -> const char* {
    const auto found = c.environment.find(name);
    return found == c.environment.end() ? nullptr : found->second.c_str();
  });
}

// The rows work in pairs that differ in one fact. XTerm(330) and XTerm(331) pin the first xterm
// version that gets 24-bit colour, and XTerm() shows that a version without digits falls back to
// Sgr16. VTE_VERSION 7006 gives TrueColour alone but Sgr16 once TMUX is set, since the variable
// was inherited from the terminal outside.
TEST(TerminalCapabilities, TwentyFourBitColourOnlyWhereTheTerminalShowsIt) {
  using enum ColourMode;
  const Case cases[] = {
      {"COLORTERM truecolor", "xterm-256color", {{"COLORTERM", "truecolor"}}, TrueColour},
      {"COLORTERM 24bit", "rxvt-unicode-256color", {{"COLORTERM", "24bit"}}, TrueColour},
      {"COLORTERM other", "xterm-256color", {{"COLORTERM", "rxvt-xpm"}}, Sgr16},
      {"nothing said", "xterm-256color", {}, Sgr16},
      {"xterm 379", "xterm", {{"XTERM_VERSION", "XTerm(379)"}}, TrueColour},
      {"xterm 331", "xterm-256color", {{"XTERM_VERSION", "XTerm(331)"}}, TrueColour},
      {"xterm 330 has no direct colour", "xterm-256color", {{"XTERM_VERSION", "XTerm(330)"}}, Sgr16},
      {"xterm version garbled", "xterm", {{"XTERM_VERSION", "XTerm()"}}, Sgr16},
      {"VTE 0.70", "xterm-256color", {{"VTE_VERSION", "7006"}}, TrueColour},
      {"VTE 0.34", "xterm-256color", {{"VTE_VERSION", "3405"}}, Sgr16},
      {"kitty by TERM", "xterm-kitty", {}, TrueColour},
      {"kitty by its window", "xterm-256color", {{"KITTY_WINDOW_ID", "1"}}, TrueColour},
      // A multiplexer draws the screen: the outer xterm's variables say nothing.
      {"tmux inside xterm", "tmux-256color", {{"XTERM_VERSION", "XTerm(379)"}, {"TMUX", "/tmp/t,1,0"}}, Sgr16},
      {"screen inside xterm", "screen", {{"XTERM_VERSION", "XTerm(379)"}, {"STY", "1.pts"}}, Sgr16},
      {"tmux set to TERM xterm", "xterm-256color", {{"VTE_VERSION", "7006"}, {"TMUX", "/tmp/t,1,0"}}, Sgr16},
      {"urxvt started from xterm", "rxvt-unicode-256color", {{"XTERM_VERSION", "XTerm(379)"}}, Sgr16},
      {"st", "st-256color", {}, TrueColour},
      {"st by its short name", "st", {}, TrueColour},
      {"screen inside st", "screen", {{"STY", "1.pts"}}, Sgr16},
      // GNU screen 4 drops 24-bit colour, though the terminal outside it
      // (GNOME Terminal, kitty) set COLORTERM.
      {"screen with the outer COLORTERM", "screen.xterm-256color", {{"COLORTERM", "truecolor"}, {"STY", "1.pts"}}, Sgr16},
      {"screen by TERM alone", "screen-256color", {{"COLORTERM", "truecolor"}}, Sgr16},
      {"tmux with a TERM of screen", "screen-256color", {{"COLORTERM", "truecolor"}, {"TMUX", "/tmp/t,1,0"}}, TrueColour},
      {"a TERM that only starts with st", "stupid-terminal", {}, Sgr16},
      {"the Linux console", "linux", {}, Sgr16},
  };
  // EXPECT lets the loop go on after a failure, so one run reports every wrong row by its label.
  for (const Case& c : cases) EXPECT_EQ(ModeFor(c), c.expected) << c.what;
  // An entry with RGB (xterm-direct and the like) says it for any terminal.
  TerminalCapabilities direct;
  // Filled in by hand, so this check needs no terminfo entry for the name; with every variable
  // unset, only the fields set here can decide.
  direct.term = "xterm-direct";
  direct.directColour = true;
  EXPECT_EQ(ChooseColourMode(direct, [](const char*) -> const char* { return nullptr; }), ColourMode::TrueColour);
}

// The program blinks cells itself where the terminal shows no blink: by the
// terminal's own variables (also inside a multiplexer), its TERM, or an entry
// without the blink capability.
TEST(TerminalCapabilities, BlinkDrawnHereWhereTheTerminalDoesNotBlink) {
  struct BlinkCase {
    const char* what;
    const char* term;
    std::map<std::string, std::string> environment;
    // True means the terminal does the blinking; false means the program has to draw it.
    bool terminalBlinks;
  };
  // An unknown TERM counts as blinking, while dumb does not: a missing entry is not taken for an
  // entry that lacks blink. KITTY_WINDOW_ID still counts with TMUX set, unlike XTERM_VERSION and
  // VTE_VERSION in the colour table, because the outer terminal is what finally shows the blink.
  const BlinkCase cases[] = {
      {"xterm", "xterm-256color", {{"XTERM_VERSION", "XTerm(379)"}}, true},
      {"VTE", "xterm-256color", {{"VTE_VERSION", "7006"}}, true},
      {"st", "st-256color", {}, true},
      {"an unknown TERM", "no-such-terminal", {}, true},
      {"kitty by its window", "xterm-256color", {{"KITTY_WINDOW_ID", "1"}}, false},
      {"kitty by TERM", "xterm-kitty", {}, false},
      {"alacritty by its window", "xterm-256color", {{"ALACRITTY_WINDOW_ID", "94371"}}, false},
      {"alacritty by its log", "xterm-256color", {{"ALACRITTY_LOG", "/tmp/Alacritty-1.log"}}, false},
      {"alacritty by TERM", "alacritty", {}, false},
      {"urxvt", "rxvt-unicode-256color", {}, false},
      {"iTerm2", "xterm-256color", {{"TERM_PROGRAM", "iTerm.app"}}, false},
      {"tmux in kitty", "tmux-256color", {{"TMUX", "/tmp/tmux-0/default,1,0"}, {"KITTY_WINDOW_ID", "3"}}, false},
      {"an entry without blink", "dumb", {}, false},
  };
  for (const BlinkCase& c : cases) {
    const bool blinks = TerminalBlinks(ReadTerminalCapabilities(c.term), [&](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(blinks, c.terminalBlinks) << c.what;
  }
}

// GNU screen by its STY or its TERM, not tmux with a TERM of screen.
TEST(TerminalCapabilities, GnuScreenByItsVariableOrTerm) {
  const auto none = [](const char*) -> const char* { return nullptr; };
  EXPECT_TRUE(InsideGnuScreen("screen-256color", none));
  // The string_view makes this a comparison of text; == on two const char pointers would compare
  // addresses. TERM is plain xterm here, so STY alone must give the answer.
  EXPECT_TRUE(InsideGnuScreen("xterm", [](const char* name) -> const char* {
    return std::string_view(name) == "STY" ? "1234.pts-0.host" : nullptr;
  }));
  // TMUX outweighs a TERM of screen, a name tmux sessions may also carry.
  EXPECT_FALSE(InsideGnuScreen("screen", [](const char* name) -> const char* {
    return std::string_view(name) == "TMUX" ? "/tmp/tmux-0/default,1,0" : nullptr;
  }));
  EXPECT_FALSE(InsideGnuScreen("xterm-256color", none));
}

// Inside GNU screen the mouse is off unless asked for: screen holds a lone
// ESC while the mouse is reported.
TEST(TerminalCapabilities, MouseOffInsideGnuScreenUnlessAskedFor) {
  struct MouseCase {
    const char* what;
    // On and Off settle the result whatever the terminal is; only Auto looks at TERM, STY and
    // TMUX.
    MouseChoice asked;
    const char* term;
    // For sty and tmux, nullptr stands for an unset variable.
    const char* sty;
    const char* tmux;
    bool reported;
  };
  const MouseCase cases[] = {
      {"xterm", MouseChoice::Auto, "xterm-256color", nullptr, nullptr, true},
      {"screen by STY", MouseChoice::Auto, "screen", "1234.pts-0.host", nullptr, false},
      {"screen by TERM", MouseChoice::Auto, "screen.xterm-256color", nullptr, nullptr, false},
      {"tmux with a TERM of screen", MouseChoice::Auto, "screen-256color", nullptr, "/tmp/tmux-0/default,1,0", true},
      {"--mouse in screen", MouseChoice::On, "screen", "1234.pts-0.host", nullptr, true},
      {"--no-mouse in xterm", MouseChoice::Off, "xterm-256color", nullptr, nullptr, false},
  };
  for (const MouseCase& c : cases) {
    const bool reported = MouseReported(c.asked, c.term, [&](const char* name) -> const char* {
      if (std::string_view(name) == "STY") return c.sty;
      if (std::string_view(name) == "TMUX") return c.tmux;
      // Variables other than STY and TMUX look unset, so a rule that came to depend on another one
      // would need a new column here.
      return nullptr;
    });
    EXPECT_EQ(reported, c.reported) << c.what;
  }
}

// The keypad-transmit mode on and off from the entry, padding left out.
TEST(TerminalCapabilities, KeypadTransmitFromTheEntry) {
  // ESC [ ? 1 h switches the cursor keys to application mode and ESC = does the same for the
  // keypad; the local string below undoes both.
  EXPECT_EQ(ReadTerminalCapabilities("xterm-256color").keypadTransmit, "\x1b[?1h\x1b=");
  EXPECT_EQ(ReadTerminalCapabilities("xterm-256color").keypadLocal, "\x1b[?1l\x1b>");
  EXPECT_EQ(ReadTerminalCapabilities("st-256color").keypadTransmit, "\x1b[?1h\x1b=");
  // This entry switches the keypad only, so the cursor key mode must not be assumed for every
  // terminal.
  EXPECT_EQ(ReadTerminalCapabilities("rxvt-unicode").keypadTransmit, "\x1b=");
  // An entry without the capability, or an empty TERM, gives an empty string, which can be written
  // out with no effect.
  EXPECT_EQ(ReadTerminalCapabilities("linux").keypadTransmit, "");
  EXPECT_EQ(ReadTerminalCapabilities("").keypadLocal, "");
}

TEST(TerminalCapabilities, TheLinuxConsoleByNameOrByItsF1) {
  EXPECT_EQ(ReadTerminalCapabilities("linux").keyProfile, KeyProfile::LinuxConsole);
  // A longer name than plain linux, so comparing TERM with that one word would not be enough.
  EXPECT_EQ(ReadTerminalCapabilities("linux-16color").keyProfile, KeyProfile::LinuxConsole);
  EXPECT_EQ(ReadTerminalCapabilities("xterm-256color").keyProfile, KeyProfile::Common);
  EXPECT_EQ(ReadTerminalCapabilities("rxvt-unicode").keyProfile, KeyProfile::Common);
  // With no TERM at all the profile falls back to Common.
  EXPECT_EQ(ReadTerminalCapabilities("").keyProfile, KeyProfile::Common);
}

}  // namespace
}  // namespace kelip
