#pragma once
// The bytes of the recovery file and of the undo history written beside it.

#include <optional>
#include <string>
#include <string_view>

#include "page/page.h"
#include "picture/picture.h"

namespace kelip {

// The recovery file: the drawing, every row and 80 columns, in the Ansi
// format, with its SAUCE record where it has one.
std::string RecoveryFileBytes(const Picture& picture);
// The most bytes a history file can have.
std::size_t HistoryFileLimit();
// The history file beside a recovery file: a header bound to the drawing
// file's bytes, then the undo history's file bytes.
std::string HistoryFileBytes(std::string_view drawingBytes, std::string_view history);
// The undo history in a history file's bytes, when the file belongs to the
// drawing file of these bytes.
std::optional<std::string> HistoryBelongingTo(std::string_view drawingBytes, std::string_view historyFile);
// KELIP.UND beside KELIP.SAV: the name with its extension .SAV (any case)
// made .UND; empty for a name that does not end in .SAV.
std::string HistoryFileName(std::string_view recoveryFile);

}  // namespace kelip
