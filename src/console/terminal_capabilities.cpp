/*
 * Looks a terminal up in terminfo and reads its colour depth from COLORTERM, borrowing ncurses'
 * global cur_term for the lookup and putting the earlier one back on failure and success alike.
 */
#include "console/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace kelip {

TerminalCapabilities ReadTerminalCapabilities(std::string_view term) {
  TerminalCapabilities capabilities;
  capabilities.term = std::string(term);
  if (term.empty()) return capabilities;
  int error = 0;
  // Read only: no output goes to the terminal, and the entry is dropped again.
  TERMINAL* previous = cur_term;
  // Given an error pointer, setupterm returns on a missing entry instead of ending the program.
  if (setupterm(capabilities.term.c_str(), -1, &error) != OK) {
    cur_term = previous;
    return capabilities;
  }
  capabilities.known = true;
  capabilities.backColourErase = tigetflag(const_cast<char*>("bce")) > 0;
  const auto is = [](const char* name, const char* expected) {
    const char* value = tigetstr(const_cast<char*>(name));
    // Null means an absent string and -1 a name that is no string capability; strcmp must see
    // neither.
    return value != nullptr && value != reinterpret_cast<char*>(-1) && std::strcmp(value, expected) == 0;
  };
  capabilities.ansiErase = is("el", "\x1b[K") && is("ed", "\x1b[J") && is("ech", "\x1b[%p1%dX");
  TERMINAL* read = cur_term;
  // The earlier terminal becomes current first, so the entry freed is not the one in use.
  set_curterm(previous);
  del_curterm(read);
  return capabilities;
}

ColourMode ColourModeFromEnvironment() {
  const char* colorterm = std::getenv("COLORTERM");
  if (colorterm && (std::strstr(colorterm, "truecolor") || std::strstr(colorterm, "24bit"))) {
    return ColourMode::TrueColour;
  }
  return ColourMode::Sgr16;
}

}  // namespace kelip
