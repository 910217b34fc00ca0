#pragma once
// What the user's terminal can do, as its terminfo entry (the TERM variable,
// looked up in the terminfo database through ncurses' libtinfo) and the
// environment tell it, rather than guessed.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "terminal/colour_mode.h"
#include "terminal/key_decoder.h"

namespace kelip {

// Looks up an environment variable; nullptr when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

struct TerminalCapabilities {
  std::string term;          // the TERM it was read for
  bool known = false;        // the terminfo database has an entry for it
  bool backColourErase = false;  // bce: erased cells take the current background
  // el, ed and ech are the ANSI sequences ESC [ K, ESC [ J and ESC [ n X.
  bool ansiErase = false;
  // Erasing a stretch of blanks shows them right: bce and the ANSI erases.
  bool EraseShowsBackground() const { return backColourErase && ansiErase; }
  bool directColour = false;     // RGB (or tmux's Tc): 24-bit colour in SGR 38;2 and 48;2
  // rep is the glyph followed by ESC [ n b (REP, n - 1 more of it): xterm's,
  // VTE's, kitty's and alacritty's entries; not tmux's, GNU screen's or st's.
  bool repeat = false;
  // The Linux console, by its name or by its F1 (ESC [ [ A, which no other
  // terminal sends): its own meaning of the F13 to F20 sequences.
  KeyProfile keyProfile = KeyProfile::Common;
  // smkx and rmkx: the keypad-transmit mode on and off, in which the cursor
  // and editing keys send their own sequences (st's Ins and Del do only then).
  // Padding left out; empty where the entry has none or holds anything but
  // ESC and printable ASCII.
  std::string keypadTransmit;
  std::string keypadLocal;
  bool blink = false;  // the entry has the blink capability
};

// Who makes blinking cells blink: the terminal (SGR 5), or the program, which
// draws their glyphs and blanks them in turn.
enum class BlinkChoice : std::uint8_t { Auto, Terminal, Self };

// Whether the terminal shows SGR 5 as blinking text. Not kitty (by
// KITTY_WINDOW_ID or TERM), alacritty (ALACRITTY_WINDOW_ID, ALACRITTY_LOG or
// TERM), rxvt (a bright background instead), iTerm2 (off unless set), nor a
// terminal whose terminfo entry lacks blink. The outer terminal's variables
// count inside tmux and GNU screen too: the program's own blink shows
// anywhere.
bool TerminalBlinks(const TerminalCapabilities& terminal, const EnvironmentLookup& environment);
// GNU screen (STY, or a TERM of screen outside tmux): it passes a cursor
// style on to the terminal but not the restore of the terminal's cursor
// blink, so a style set could not be given back.
bool InsideGnuScreen(std::string_view term, const EnvironmentLookup& environment);
bool InsideGnuScreen();

// Whether the editor asks for the mouse's reports: always, never, or (Auto)
// unless inside GNU screen, which holds a lone ESC while they are on and
// passes it only with the next key, so ESC would not quit at once.
enum class MouseChoice : std::uint8_t { Auto, On, Off };
bool MouseReported(MouseChoice asked, std::string_view term, const EnvironmentLookup& environment);
bool MouseReported(MouseChoice asked);

// Terminal or Self for this process's TERM and environment; Auto decides by
// TerminalBlinks.
BlinkChoice ChooseBlink(BlinkChoice asked, const TerminalCapabilities& terminal);

// The capabilities of the terminal named by term (TERM's value); an unknown
// or empty name gives `known` false and the profile its name alone tells.
TerminalCapabilities ReadTerminalCapabilities(std::string_view term);

// 24-bit colour where the terminal is known to show it: COLORTERM says so
// ("truecolor", "24bit"), the terminfo entry has RGB or Tc, or the terminal
// names itself (xterm from patch 331 by XTERM_VERSION, VTE from 0.36 by
// VTE_VERSION, kitty, st by its TERM). Inside tmux the outer terminal's
// variables are not believed: tmux draws, not they. GNU screen shows none,
// whatever COLORTERM says. Else the terminal's own 16 colours.
ColourMode ChooseColourMode(const TerminalCapabilities& terminal, const EnvironmentLookup& environment);

// The capabilities of this process's TERM.
TerminalCapabilities CapabilitiesFromEnvironment();
// The colour mode for this process's TERM and environment.
ColourMode ColourModeFromEnvironment();

}  // namespace kelip
