// Whether erases may stand for blanks comes from the terminfo entry of TERM:
// xterm fills erased cells with the current background, GNU screen and tmux
// do not say so, and a name the database does not know gets no erases.

#include <gtest/gtest.h>

#include "terminal/terminal_capabilities.h"

namespace kelip {
namespace {

TEST(EraseCapability, ReadFromTheTerminfoEntry) {
  const struct {
    const char* term;
    bool known, erase;
  } cases[] = {
      {"xterm-256color", true, true}, {"linux", true, true},  {"screen", true, false},
      {"tmux-256color", true, false}, {"vt100", true, false}, {"no-such-terminal", false, false},
      {"", false, false},
  };
  for (const auto& c : cases) {
    const TerminalCapabilities capabilities = ReadTerminalCapabilities(c.term);
    EXPECT_EQ(capabilities.known, c.known) << c.term;
    EXPECT_EQ(capabilities.EraseShowsBackground(), c.erase) << c.term;
  }
}

}  // namespace
}  // namespace kelip
