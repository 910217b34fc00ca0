#pragma once
// DOS file names on the host's file system. There is one drive, C, whose root
// is the root of the file system; a backslash or a slash separates the parts
// of a name; and names match without regard to case, as on DOS: an exact
// match wins, else a match that differs only in case. A name that matches
// nothing keeps its own spelling, so a new file gets the name as given.
//
// Besides the name resolution, this is the file manager's layer of DOS file
// services: directory search with the fields of the entry found, attributes,
// rename, delete, copy, and the drive and current directory. None of them
// shows or asks anything; they hand back DOS result codes (0 success).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelip {

// The host path a DOS name stands for; nothing for a name on a drive other
// than C. An entry of the current directory named exactly so (as a listed
// name is) is taken as it stands, backslashes and colons included.
std::optional<std::string> HostPath(std::string_view dosName);

// True when the name opens for reading; false for a directory, a name that
// does not open, and the empty name (which is not looked up).
bool FileExists(std::string_view dosName);

// True when the name stands for an existing entry other than a directory,
// whether or not it opens for reading.
bool NameTaken(std::string_view dosName);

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

// --- DOS result codes and attribute bits ----------------------------------
namespace dos {
inline constexpr int kOk = 0;
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kAccessDenied = 5;
inline constexpr int kNoMoreFiles = 18;
inline constexpr int kWriteProtected = 19;
inline constexpr int kDriveNotReady = 21;
inline constexpr int kGeneralFailure = 31;

inline constexpr int kReadOnly = 0x01;
inline constexpr int kHidden = 0x02;
inline constexpr int kSystem = 0x04;
inline constexpr int kVolumeLabel = 0x08;
inline constexpr int kDirectory = 0x10;
inline constexpr int kArchive = 0x20;

// The longest names the services take; a longer one is cut.
inline constexpr std::size_t kNameLimit = 79;
inline constexpr std::size_t kDirectoryLimit = 66;
// The longest name a search result carries (eight, a dot, three).
inline constexpr std::size_t kFoundNameLength = 12;
}  // namespace dos

// The DOS code for a host errno value.
int DosErrorCode(int hostErrno);

// Whether a name matches a DOS wildcard mask: * and ? within the name and
// the extension (the part after the last dot), without regard to case.
// "*.*" matches every name, also one without a dot.
bool MatchesDosMask(std::string_view mask, std::string_view name);

// The name a search shows for a host name: the name itself when it has at
// most 12 characters, else its first 11 characters and "~".
std::string ShownName(std::string_view hostName);

// --- Directory search -----------------------------------------------------

struct FoundEntry {
  std::string hostName;   // the real name, which the operations work on
  std::string shownName;  // at most 12 characters
  int attribute = 0;
  std::int64_t mtime = 0;
  std::uint32_t size = 0;
};

// One search: FindFirst begins it, FindNext continues it, the Found
// readers give the fields of the entry found last.
struct SearchRecord {
  std::vector<FoundEntry> entries;
  std::size_t next = 0;
  FoundEntry found;
};

// Attribute mask: normal files always match; 02h, 04h and 10h add hidden,
// system and directory entries. Code 0 with the first entry found, 2 for an
// empty pattern (the record is left as it was), 18 when nothing
// matches, or the code of the failure (3 for a directory or drive that does
// not exist).
int FindFirst(SearchRecord& search, std::string_view pattern, int attributeMask);
// Code 0 with the next entry found, 18 once the search is exhausted.
int FindNext(SearchRecord& search);
// The attribute byte of the entry found, widened with its sign.
int FoundAttribute(const SearchRecord& search);
// Copies the found name over the first characters of the destination, which
// keeps its length; -1 (and nothing written) when it is shorter than 12.
int FoundName(const SearchRecord& search, std::string& destination);
void FoundDate(const SearchRecord& search, int& month, int& day, int& year);
void FoundTime(const SearchRecord& search, int& hour, int& minute, int& second);
void FoundSize(const SearchRecord& search, std::uint32_t& size);
void FoundSizeWords(const SearchRecord& search, int& low, int& high);

// --- Drive and directory ----------------------------------------------------

// "C": the only drive.
std::string CurrentDrive();
// Drive C (or the empty text): the working directory with backslashes and a
// leading backslash ("\" for the root); any other drive: the empty text.
std::string CurrentDirectory(std::string_view drive = {});
// Only drive C exists: any other letter leaves the drive as it was.
void SelectDrive(std::string_view drive);
// Code 0, 2 for the empty name, or the code of the failure.
int ChangeDirectory(std::string_view directory);

// --- Operations on one file -------------------------------------------------

// 0 makes the file plain and writable, 1 read-only, 2 hidden, 4 system; each
// value replaces the whole attribute. Hidden and system are kept as the text
// "0xNN" in the extended attribute user.DOSATTRIB. Fails silently (on a
// directory, or where the file system keeps no extended attributes).
void SetFileAttributes(std::string_view name, int attribute);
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
