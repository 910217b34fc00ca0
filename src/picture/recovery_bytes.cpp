#include "picture/recovery_bytes.h"

#include <cstdint>
#include <cstdio>

#include "page/text.h"
#include "picture/formats.h"
#include "picture/undo_history.h"

namespace kelip {
namespace {

// The history file opens with the drawing file's length and checksum, so
// that it is never taken for the history of another drawing.
std::string HistoryHeader(std::string_view drawingBytes) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (char c : drawingBytes) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  char header[64];
  std::snprintf(header, sizeof header, "KELIP history of %zu bytes %016llx\n", drawingBytes.size(),
                static_cast<unsigned long long>(hash));
  return header;
}

}  // namespace

std::string RecoveryFileBytes(const Picture& picture) {
  return PictureFileBytes(picture, DrawingFormat::Ansi, picture.rows(), kColumns);
}

std::size_t HistoryFileLimit() { return 64 + UndoHistory::kLongestFileBytes; }

std::string HistoryFileBytes(std::string_view drawingBytes, std::string_view history) {
  return HistoryHeader(drawingBytes) + std::string(history);
}

std::optional<std::string> HistoryBelongingTo(std::string_view drawingBytes, std::string_view historyFile) {
  const std::string header = HistoryHeader(drawingBytes);
  if (historyFile.substr(0, header.size()) != header) return std::nullopt;
  return std::string(historyFile.substr(header.size()));
}

std::string HistoryFileName(std::string_view recoveryFile) {
  if (recoveryFile.size() < 4 || !SameIgnoringCase(recoveryFile.substr(recoveryFile.size() - 4), ".SAV")) return {};
  return std::string(recoveryFile.substr(0, recoveryFile.size() - 4)) + ".UND";
}

}  // namespace kelip
