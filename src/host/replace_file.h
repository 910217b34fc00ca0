#pragma once
// Replacing the whole content of a file safely.

#include <string>
#include <string_view>

namespace kelip {

// What became of writing a whole file: written, or the reason it was not.
struct FileWriteResult {
  bool written = false;
  std::string reason;  // a short text for the user; empty when written
};

// Makes the bytes the whole content of the file the DOS name stands for. The
// bytes go to a new file in the same directory first, which is synced and then
// renamed over the old one, so the old file stays as it was until the new one
// is complete. A replaced file keeps its permission bits; a symbolic link is
// followed and the file it points to is replaced. A file that may not be
// written to is not replaced. On failure nothing is left behind.
FileWriteResult ReplaceFileContents(std::string_view dosName, std::string_view bytes);

}  // namespace kelip
