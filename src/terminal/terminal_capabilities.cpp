/*
 * Reads the terminfo entry for a TERM name into a TerminalCapabilities, then decides on colours,
 * blinking and mouse reports from that struct or the bare name, together with the environment.
 * ncurses keeps the loaded entry in its global cur_term, so the lookup helpers work only while
 * ReadTerminalCapabilities has the entry open; it copies what it needs and puts the earlier
 * cur_term back. The deciding functions take an EnvironmentLookup, and the forms for this process
 * pass std::getenv. InsideGnuScreen serves both the colour and the mouse decision, so the two
 * agree on what counts as GNU screen.
 */
#include "terminal/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>

namespace kelip {
namespace {

// substr stops at the end of text, so a text shorter than start compares unequal and nothing is
// read past its end.
bool StartsWith(std::string_view text, std::string_view start) { return text.substr(0, start.size()) == start; }

// The leading decimal number of text (0 when there is none).
long LeadingNumber(const char* text) {
  long value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    value = value * 10 + (*text - '0');
    // Ends a long run of digits before it can overflow; the value is by then far above both
    // thresholds it is compared with, 331 and 3600.
    if (value > 1000000) break;
  }
  return value;
}

// tigetflag gives 0 for an absent flag and -1 for a name that is no boolean capability, so only a
// positive answer counts.
bool Flag(const char* name) { return tigetflag(const_cast<char*>(name)) > 0; }

// tigetstr fails in two ways, null for an absent string and -1 for a name that is no string
// capability; both become an empty view. The view points into the loaded entry, so it must be used
// or copied before del_curterm.
std::string_view StringCapability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
  return value;
}

// A mode string as it can go to the terminal: padding ("$<5>") left out,
// nothing when it holds a byte that is neither ESC nor printable ASCII.
std::string ModeString(std::string_view value) {
  std::string bytes;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] == '$' && i + 1 < value.size() && value[i + 1] == '<') {
      const std::size_t end = value.find('>', i);
      if (end == std::string_view::npos) return {};
      // Leaves i on the '>', which the loop's ++i then passes: "\x1b=$<5>" yields ESC and '='.
      i = end;
      continue;
    }
    const auto c = static_cast<unsigned char>(value[i]);
    if (c != 0x1b && (c < 0x20 || c > 0x7e)) return {};
    bytes += value[i];
  }
  // A string over 32 bytes is dropped whole, since a shortened one could end in the middle of a
  // sequence.
  return bytes.size() <= 32 ? bytes : std::string();
}

}  // namespace

TerminalCapabilities ReadTerminalCapabilities(std::string_view term) {
  TerminalCapabilities capabilities;
  capabilities.term = std::string(term);
  if (StartsWith(term, "linux")) capabilities.keyProfile = KeyProfile::LinuxConsole;
  if (term.empty()) return capabilities;
  int error = 0;
  // Read only: no output goes to the terminal, and the entry is dropped again.
  TERMINAL* previous = cur_term;
  // Given an error pointer, setupterm returns ERR for a name it cannot find; without one it would
  // print a message and end the program.
  if (setupterm(capabilities.term.c_str(), -1, &error) != OK) {
    cur_term = previous;
    return capabilities;
  }
  capabilities.known = true;
  capabilities.backColourErase = Flag("bce");
  capabilities.directColour = Flag("RGB") || Flag("Tc");
  if (StringCapability("kf1") == "\x1b[[A") capabilities.keyProfile = KeyProfile::LinuxConsole;
  const auto is = [](const char* name, const char* expected) {
    const char* value = tigetstr(const_cast<char*>(name));
    return value != nullptr && value != reinterpret_cast<char*>(-1) && std::strcmp(value, expected) == 0;
  };
  capabilities.keypadTransmit = ModeString(StringCapability("smkx"));
  capabilities.keypadLocal = ModeString(StringCapability("rmkx"));
  capabilities.blink = !StringCapability("blink").empty();
  capabilities.ansiErase = is("el", "\x1b[K") && is("ed", "\x1b[J") && is("ech", "\x1b[%p1%dX");
  capabilities.repeat = is("rep", "%p1%c\x1b[%p2%{1}%-%db");
  TERMINAL* read = cur_term;
  // Switches back before freeing, so that cur_term is not left on the entry being deleted. Nothing
  // after this may query a capability of the entry.
  set_curterm(previous);
  del_curterm(read);
  return capabilities;
}

ColourMode ChooseColourMode(const TerminalCapabilities& terminal, const EnvironmentLookup& environment) {
  const auto value = [&](const char* name) -> std::string_view {
    const char* text = environment(name);
    return text ? std::string_view(text) : std::string_view();
  };
  // GNU screen 4 drops 24-bit SGR, colours and all, whatever the terminal
  // outside said in the COLORTERM it passed on.
  if (InsideGnuScreen(terminal.term, environment)) return ColourMode::Sgr16;
  const std::string_view colorterm = value("COLORTERM");
  if (colorterm.find("truecolor") != std::string_view::npos || colorterm.find("24bit") != std::string_view::npos) {
    return ColourMode::TrueColour;
  }
  if (terminal.directColour) return ColourMode::TrueColour;
  const std::string_view term = terminal.term;
  const bool multiplexer = environment("TMUX") != nullptr || environment("STY") != nullptr ||
                           StartsWith(term, "screen") || StartsWith(term, "tmux");
  // Must come before the checks below: XTERM_VERSION, VTE_VERSION and KITTY_WINDOW_ID are
  // inherited from the outer terminal and say nothing about what the multiplexer draws.
  if (multiplexer) return ColourMode::Sgr16;
  // st shows SGR 38;2 exactly, though its entries say nothing of it.
  if (term == "st" || StartsWith(term, "st-")) return ColourMode::TrueColour;
  if (!StartsWith(term, "xterm")) return ColourMode::Sgr16;
  // xterm shows SGR 38;2 in the exact colour from patch 331 on ("XTerm(331)").
  const std::string_view xterm = value("XTERM_VERSION");
  // Skips the six characters of "XTerm(", so "XTerm(331)" reads as 331. The view covers a whole
  // environment string, so its data ends in a null.
  if (StartsWith(xterm, "XTerm(") && LeadingNumber(xterm.data() + 6) >= 331) return ColourMode::TrueColour;
  // VTE (GNOME Terminal, sakura, Tilix...) from 0.36, which says 3600.
  const char* vte = environment("VTE_VERSION");
  if (vte && LeadingNumber(vte) >= 3600) return ColourMode::TrueColour;
  if (term == "xterm-kitty" || environment("KITTY_WINDOW_ID") != nullptr) return ColourMode::TrueColour;
  return ColourMode::Sgr16;
}

TerminalCapabilities CapabilitiesFromEnvironment() {
  const char* term = std::getenv("TERM");
  return ReadTerminalCapabilities(term ? term : "");
}

bool TerminalBlinks(const TerminalCapabilities& terminal, const EnvironmentLookup& environment) {
  const std::string_view term = terminal.term;
  const char* program = environment("TERM_PROGRAM");
  if (environment("KITTY_WINDOW_ID") || term == "xterm-kitty") return false;
  if (environment("ALACRITTY_WINDOW_ID") || environment("ALACRITTY_LOG") || StartsWith(term, "alacritty")) {
    return false;
  }
  if (StartsWith(term, "rxvt")) return false;
  if (program && std::string_view(program) == "iTerm.app") return false;
  // Without a terminfo entry the terminal is taken to blink; with one, the entry decides.
  return !terminal.known || terminal.blink;
}

bool InsideGnuScreen(std::string_view term, const EnvironmentLookup& environment) {
  return environment("STY") != nullptr || (StartsWith(term, "screen") && environment("TMUX") == nullptr);
}

bool InsideGnuScreen() {
  const char* term = std::getenv("TERM");
  return InsideGnuScreen(term ? term : "", [](const char* name) { return std::getenv(name); });
}

bool MouseReported(MouseChoice asked, std::string_view term, const EnvironmentLookup& environment) {
  if (asked != MouseChoice::Auto) return asked == MouseChoice::On;
  return !InsideGnuScreen(term, environment);
}

bool MouseReported(MouseChoice asked) {
  const char* term = std::getenv("TERM");
  return MouseReported(asked, term ? term : "", [](const char* name) { return std::getenv(name); });
}

BlinkChoice ChooseBlink(BlinkChoice asked, const TerminalCapabilities& terminal) {
  if (asked != BlinkChoice::Auto) return asked;
  const bool blinks = TerminalBlinks(terminal, [](const char* name) { return std::getenv(name); });
  return blinks ? BlinkChoice::Terminal : BlinkChoice::Self;
}

ColourMode ColourModeFromEnvironment() {
  return ChooseColourMode(CapabilitiesFromEnvironment(), [](const char* name) { return std::getenv(name); });
}

}  // namespace kelip
