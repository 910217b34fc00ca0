#pragma once
// DOS file names on the host's file system. There is one drive, C, whose root
// is the root of the file system; a backslash or a slash separates the parts
// of a name; and names match without regard to case, as on DOS: an exact
// match wins, else a match that differs only in case. A name that matches
// nothing keeps its own spelling, so a new file gets the name as given.

#include <optional>
#include <string>
#include <string_view>

namespace kelip {

// The host path a DOS name stands for; nothing for a name on a drive other
// than C.
std::optional<std::string> HostPath(std::string_view dosName);

// True when the name opens for reading; false for a directory, a name that
// does not open, and the empty name (which is not looked up).
bool FileExists(std::string_view dosName);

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
