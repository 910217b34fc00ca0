// A page-layer object that calls up into the host layer: linking it as a
// page-layer library must fail.
#include <string_view>

#include "host/dos_names.h"

namespace kelip {
bool ConsoleCallsUp() { return HostPath(std::string_view("X")).has_value(); }
}  // namespace kelip
