#pragma once
// When the program must stop without the user's say (the terminal went away,
// it was told to terminate), unsaved work goes to a recovery file.

#include <optional>
#include <string>

#include "console/page.h"

namespace kelip {

// Writes the drawing, all 24 rows and 80 columns in the Ansi format, to
// KELIP.SAV in the current directory, or to KELIP1.SAV, KELIP2.SAV, … when
// that name is taken: an existing file is never replaced. The name written,
// or nothing when no file could be written.
std::optional<std::string> WriteRecoveryFile(const PageImage& page);

}  // namespace kelip
