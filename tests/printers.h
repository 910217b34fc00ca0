#pragma once
// How test failures show the program's small types.

#include <ostream>

#include "page/keycode.h"
#include "terminal/colour_mode.h"

namespace kelip {

inline void PrintTo(const KeyCode& key, std::ostream* os) {
  if (key.empty()) {
    *os << "(none)";
  } else if (key.IsExtended()) {
    *os << "NUL " << static_cast<int>(key.scan());
  } else {
    *os << static_cast<int>(key.first());
  }
}

inline void PrintTo(ColourMode mode, std::ostream* os) { *os << (mode == ColourMode::Sgr16 ? "Sgr16" : "TrueColour"); }

}  // namespace kelip
