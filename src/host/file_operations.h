#pragma once
// Operations on one file by its DOS name: existence, rename, delete, copy.
// None of them shows or asks anything; they hand back DOS result codes.

#include <string_view>

namespace kelip {

// True when the name opens for reading; false for a directory, a name that
// does not open, and the empty name (which is not looked up).
bool FileExists(std::string_view dosName);

// True when the name stands for an existing entry other than a directory,
// whether or not it opens for reading.
bool NameTaken(std::string_view dosName);

// Never replaces an existing file: a new name that exists gives a non-zero
// code. 2 for an empty name.
int RenameFile(std::string_view oldName, std::string_view newName);
// Refuses a read-only file and a directory (code 5), as DOS does.
int DeleteFile(std::string_view name);
// Copies a file. A destination that is an existing directory receives the
// file under its own name; any other destination is the new file's name. An
// existing file is never replaced. 2 for an empty name.
int CopyFile(std::string_view source, std::string_view destination);

}  // namespace kelip
