#pragma once
// When the program must stop without the user's say (the terminal went away,
// it was told to terminate), unsaved work goes to a recovery file.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "page/page.h"
#include "picture/recovery_bytes.h"

namespace kelip {

// Where a recovery file may go, best first: the directory the program is in
// when this is asked (at start-up, before the browser moves anywhere), then
// $HOME, then /tmp.
std::vector<std::string> RecoveryDirectories();

// Writes the drawing, every row and 80 columns in the Ansi format, to
// KELIP.SAV in the first of the directories where a file can be made, or to
// KELIP1.SAV, KELIP2.SAV, … when that name is taken: an existing file is
// never replaced. The full path written, or nothing when no file could be
// written anywhere. With a history (the undo history's file bytes), it goes
// beside the drawing under the name HistoryFileName gives, which must be
// free too, bound to the drawing file's bytes.
std::optional<std::string> WriteRecoveryFile(const Picture& picture, const std::vector<std::string>& directories,
                                             std::string_view history = {});
std::optional<std::string> WriteRecoveryFile(const PageImage& page, const std::vector<std::string>& directories,
                                             std::string_view history = {});

// The history written with a recovery file (a host path), when the file
// beside it is one and belongs to the recovery file as it is now. Both are
// read only as plain files and within their bounds; one that is not is
// refused, and named with the reason.
struct RecoveryHistoryRead {
  std::optional<std::string> history;
  std::string refusedFile;  // the host path refused; empty when none was
  std::string refused;      // why
};
RecoveryHistoryRead ReadRecoveryHistory(const std::string& recoveryFile);

// Removes the history beside a recovery file and, unless the drawing was
// just saved into it, the recovery file too.
void RemoveRecoveryPair(const std::string& recoveryFile, bool keepDrawingFile);

}  // namespace kelip
