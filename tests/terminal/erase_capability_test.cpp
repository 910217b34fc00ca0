// Whether erases may stand for blanks comes from the terminfo entry of TERM:
// xterm fills erased cells with the current background, GNU screen and tmux
// do not say so, and a name the database does not know gets no erases. So
// does REP: xterm's, kitty's entries have it, tmux's, GNU screen's do not.

#include <gtest/gtest.h>

#include "terminal/terminal_capabilities.h"

namespace kelip {
namespace {

TEST(EraseCapability, ReadFromTheTerminfoEntry) {
  const struct {
    const char* term;
    bool known, erase, repeat;
  } cases[] = {
      {"xterm-256color", true, true, true}, {"xterm-kitty", true, false, true},  {"linux", true, true, false},
      {"screen", true, false, false},       {"tmux-256color", true, false, false}, {"vt100", true, false, false},
      {"no-such-terminal", false, false, false}, {"", false, false, false},
  };
  for (const auto& c : cases) {
    const TerminalCapabilities capabilities = ReadTerminalCapabilities(c.term);
    EXPECT_EQ(capabilities.known, c.known) << c.term;
    EXPECT_EQ(capabilities.EraseShowsBackground(), c.erase) << c.term;
    EXPECT_EQ(capabilities.repeat, c.repeat) << c.term;
  }
}

}  // namespace
}  // namespace kelip
