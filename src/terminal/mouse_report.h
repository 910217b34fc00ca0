#pragma once
// Mouse reports in the bytes a terminal sends: xterm's SGR form
// (ESC [ < b ; x ; y M or m, mode 1006) and the older X10 form
// (ESC [ M and three bytes), which a terminal may send without being asked.
// Either is taken whole and never reaches the keys as characters.

#include <cstddef>
#include <optional>
#include <string_view>

#include "page/keycode.h"

namespace kelip {

struct MouseParse {
  enum Result : unsigned char { NotMouse, NeedMore, Taken };
  Result result = NotMouse;
  std::size_t length = 0;            // bytes taken
  std::optional<MouseEvent> event;   // nothing for a report the program has no use for
};

// Looks at bytes that begin with ESC [.
MouseParse ParseMouseReport(std::string_view bytes);

// The rest of an SGR report whose start was dropped (the wait for it ran
// out): how many bytes of it lie at the front, ending with its M or m; 0
// when the bytes do not look like one.
std::size_t MouseReportTail(std::string_view bytes);

}  // namespace kelip
