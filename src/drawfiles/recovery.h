#pragma once
// When the program must stop without the user's say (the terminal went away,
// it was told to terminate), unsaved work goes to a recovery file.

#include <optional>
#include <string>
#include <vector>

#include "page/page.h"

namespace kelip {

// Where a recovery file may go, best first: the directory the program is in
// when this is asked (at start-up, before the browser moves anywhere), then
// $HOME, then /tmp.
std::vector<std::string> RecoveryDirectories();

// Writes the drawing, all 24 rows and 80 columns in the Ansi format, to
// KELIP.SAV in the first of the directories where a file can be made, or to
// KELIP1.SAV, KELIP2.SAV, … when that name is taken: an existing file is
// never replaced. The full path written, or nothing when no file could be
// written anywhere.
std::optional<std::string> WriteRecoveryFile(const PageImage& page, const std::vector<std::string>& directories);

}  // namespace kelip
