#pragma once
// Operations on one file by its DOS name: existence, rename, delete, copy.
// None of them shows or asks anything; they hand back DOS result codes.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kelip {

// True when the name opens for reading; false for a directory, a name that
// does not open, and the empty name (which is not looked up).
bool FileExists(std::string_view dosName);

// True when the name stands for an existing entry other than a directory,
// whether or not it opens for reading.
bool NameTaken(std::string_view dosName);

// The size of the file the name stands for; nothing when it is not there.
std::optional<std::uint64_t> FileSize(std::string_view dosName);

// Never replaces an existing file: a new name that exists gives a non-zero
// code, and so does a DOS device name (5). 2 for an empty name.
int RenameFile(std::string_view oldName, std::string_view newName);
// Refuses a read-only file and a directory (code 5), as DOS does.
int DeleteFile(std::string_view name);

// Where a copy would go, worked out before it is made, so that the caller can
// ask before an existing file is replaced. The destination is typed as COPY
// took it: a directory receives the file under its own name; a pattern (*
// and ? in the last part) takes its name from the source's as COPY made it
// ("*.BAK" gives A.BAK for a.ans, "X*.*" gives XIC.ANS for pic.ans); any
// other text is the new file's name. NUL is the null device: the copy reads
// nothing and writes nothing, and succeeds. The other DOS devices (CON, PRN,
// AUX, COM1 ...) are refused, so that no host file of such a name is made.
// Only a plain file is copied: a directory, a named pipe, a device or a
// socket is refused (also through a symbolic link) without opening it.
struct CopyPlan {
  std::string shownName;  // the destination as questions name it
  std::string hostPath;   // the file the copy writes
  bool nullDevice = false;
  bool exists = false;    // a file is there that only a yes may replace
  int code = 0;           // non-zero: no copy can be made ...
  std::string reason;     // ... and why, for row 25
};
CopyPlan PlanCopy(std::string_view source, std::string_view destination);

// Copies a file as PlanCopy says. An existing destination is replaced only
// when `replace` is set (code 5 otherwise), and then atomically: the copy is
// made beside it and renamed over it, so a failure leaves the old file as it
// was and nothing else behind. 2 for an empty name. `reason`, when given,
// receives the reason of a failure.
int CopyFile(std::string_view source, std::string_view destination, bool replace = false,
             std::string* reason = nullptr);

}  // namespace kelip
