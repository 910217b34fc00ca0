// The colour mode and key profile chosen for a terminal, from its terminfo
// entry and the variables terminals set.

#include "terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace kelip {
namespace {

struct Case {
  const char* what;
  const char* term;
  std::map<std::string, std::string> environment;
  ColourMode expected;
};

ColourMode ModeFor(const Case& c) {
  const TerminalCapabilities terminal = ReadTerminalCapabilities(c.term);
  return ChooseColourMode(terminal, [&](const char* name) -> const char* {
    const auto found = c.environment.find(name);
    return found == c.environment.end() ? nullptr : found->second.c_str();
  });
}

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
      {"the Linux console", "linux", {}, Sgr16},
  };
  for (const Case& c : cases) EXPECT_EQ(ModeFor(c), c.expected) << c.what;
  // An entry with RGB (xterm-direct and the like) says it for any terminal.
  TerminalCapabilities direct;
  direct.term = "xterm-direct";
  direct.directColour = true;
  EXPECT_EQ(ChooseColourMode(direct, [](const char*) -> const char* { return nullptr; }), ColourMode::TrueColour);
}

TEST(TerminalCapabilities, TheLinuxConsoleByNameOrByItsF1) {
  EXPECT_EQ(ReadTerminalCapabilities("linux").keyProfile, KeyProfile::LinuxConsole);
  EXPECT_EQ(ReadTerminalCapabilities("linux-16color").keyProfile, KeyProfile::LinuxConsole);
  EXPECT_EQ(ReadTerminalCapabilities("xterm-256color").keyProfile, KeyProfile::Common);
  EXPECT_EQ(ReadTerminalCapabilities("rxvt-unicode").keyProfile, KeyProfile::Common);
  EXPECT_EQ(ReadTerminalCapabilities("").keyProfile, KeyProfile::Common);
}

}  // namespace
}  // namespace kelip
