#pragma once
// What the user's terminal can do, as its terminfo entry (the TERM variable,
// looked up in the terminfo database through ncurses' libtinfo) and the
// environment tell it, rather than guessed.

#include <string>
#include <string_view>

#include "console/colour_mode.h"

namespace kelip {

struct TerminalCapabilities {
  std::string term;          // the TERM it was read for
  bool known = false;        // the terminfo database has an entry for it
  bool backColourErase = false;  // bce: erased cells take the current background
  // el, ed and ech are the ANSI sequences ESC [ K, ESC [ J and ESC [ n X.
  bool ansiErase = false;
  // Erasing a stretch of blanks shows them right: bce and the ANSI erases.
  bool EraseShowsBackground() const { return backColourErase && ansiErase; }
};

// The capabilities of the terminal named by term (TERM's value); an unknown
// or empty name gives `known` false and nothing else.
TerminalCapabilities ReadTerminalCapabilities(std::string_view term);

// 24-bit colour where the environment says the terminal takes it, else the
// terminal's own 16 colours.
ColourMode ColourModeFromEnvironment();

}  // namespace kelip
