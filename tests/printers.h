#pragma once
// How test failures show the program's small types.

#include <ostream>

#include "page/keycode.h"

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

}  // namespace kelip
