#pragma once
// The files the program keeps for itself (the clipboard, the recovery pair,
// the records of kept old bytes): anything may have been put at their
// names, so they are read without waiting, only when they are regular
// files, and only up to a bound; and the ones in the user's state directory
// are written only into a directory of the user's own, never through a link.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelip {

// What reading one of them gave: its bytes, or why it was refused. Both
// empty when there is no such file.
struct OwnFileRead {
  std::optional<std::string> bytes;
  std::string refused;  // a short text for the user: "not a plain file"
};

// The file's bytes, when it is a regular file of at most `limit` bytes;
// with `followLinks` false a symbolic link at the path is refused too.
OwnFileRead ReadOwnFile(const std::string& path, std::size_t limit, bool followLinks = true);

// The same for the file `name` of a private directory (see below), reached
// through the directory itself once it is checked: refused, with why, when
// the directory is not the user's own, or the file is a link.
OwnFileRead ReadPrivateFile(const std::string& directory, const std::string& name, std::size_t limit);

// Why a directory is no place for the program's private files (not there,
// not a directory of this user's own, a symbolic link, open to others);
// empty when it is one.
std::string PrivateDirectoryFault(const std::string& directory);

// Makes the bytes the whole content of the file `name` in the private
// directory `directory` (checked as above, made 0700 first where missing):
// written to a new file of a name of its own and renamed over, so that a
// link at the name is replaced, never followed, and runs writing at once
// each leave one whole file. Empty when written, else why not.
std::string WritePrivateFile(const std::string& directory, const std::string& name, std::string_view bytes);

}  // namespace kelip
