/*
 * Turns DOS-style names into host paths and carries out directory searches, attribute changes,
 * renames, deletes, copies and whole-file writes on them. A name goes through HostPath, which
 * settles drive, separators and letter case, before a host call sees it, and host errors come back
 * as DOS codes through DosErrorCode. A search is read whole into a SearchRecord by FindFirst;
 * FindNext then steps through that record, and the Found readers look at its current entry. Hidden
 * and system marks live in an extended attribute that SetFileAttributes writes, MakeEntry reads
 * back and ReplaceFileContents carries over to the new file. The writer at the end reports a text
 * reason instead of a code.
 */
#include "filemanager/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <vector>

namespace kelip {
namespace {

// Folds ASCII letters only, whatever the locale, so bytes above 127 in a host name must match
// exactly.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

// Uses lstat, so a symbolic link counts as existing even when its target is gone.
bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The entry of the directory whose name is this one but for case; the name
// itself when it exists as spelled or nothing matches.
std::string MatchInDirectory(const std::string& directory, const std::string& name) {
  // An empty directory means the current one and adds no prefix; the root is special so that no
  // double slash appears.
  const std::string prefix = directory.empty() ? "" : (directory == "/" ? "/" : directory + "/");
  // An exact spelling wins before any scan, so of two entries differing only in case the one typed
  // is found.
  if (name == "." || name == ".." || Exists(prefix + name)) return name;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    // With no exact spelling, the first match in readdir order is taken, and that order is not
    // sorted.
    if (SameIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

// A name as a service takes it: up to its first NUL and at most the limit.
static std::string_view ServiceName(std::string_view name, std::size_t limit) {
  // The result is a view into the caller's text, so it lasts only as long as that text does.
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  return name.substr(0, std::min(name.size(), limit));
}

// Resolves a name part by part, matching each against the host directory found so far. With a
// directory /Art holding x.ans, and no exact match, "C:\ART\X.ANS" gives the parts ART and X.ANS,
// then /Art, then /Art/x.ans.
std::optional<std::string> HostPath(std::string_view dosName) {
  // An entry of the current directory named exactly so is that entry, even
  // when its host name holds a backslash or a colon that would otherwise
  // read as a directory or a drive (a listed name is used as it stands).
  if (!dosName.empty() && dosName.find('/') == std::string_view::npos &&
      dosName.find('\0') == std::string_view::npos && Exists(std::string(dosName))) {
    return std::string(dosName);
  }
  std::string_view rest = dosName;
  // The drive goes first, so that the next test sees whether a separator follows it: "C:\ART"
  // starts at the root, "C:ART" at the current directory.
  if (rest.size() >= 2 && rest[1] == ':') {
    if (Fold(rest[0]) != 'C') return std::nullopt;
    rest.remove_prefix(2);
  }
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  std::vector<std::string> parts;
  std::string part;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      // Empty parts are dropped, so doubled and trailing separators change nothing.
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);

  std::string path = absolute ? "/" : "";
  for (const std::string& p : parts) {
    // The path so far must already be in host spelling here, since it is the directory that gets
    // searched for the next part.
    const std::string matched = MatchInDirectory(path, p);
    if (!path.empty() && path != "/") path += '/';
    path += matched;
  }
  // Reached with an empty path when the name has no parts and no leading separator, as "" or "C:",
  // which mean the current directory.
  if (path.empty()) path = absolute ? "/" : ".";
  return path;
}

bool NameTaken(std::string_view dosName) {
  if (dosName.empty()) return false;
  const std::optional<std::string> path = HostPath(dosName);
  // stat follows links, so a link whose target is missing does not count as taken.
  struct stat st {};
  return path && stat(path->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileExists(std::string_view dosName) {
  dosName = ServiceName(dosName, dos::kNameLimit);
  if (dosName.empty()) return false;
  const std::optional<std::string> path = HostPath(dosName);
  if (!path) return false;
  // O_NONBLOCK keeps the open from waiting for a writer when the name is a FIFO.
  const int fd = open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  // A directory can be opened read-only too, so a successful open alone does not prove a file.
  const bool isDirectory = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  close(fd);
  return !isDirectory;
}

// Several host errors share one DOS code. EEXIST becomes 5, which is how the exclusive create in
// CopyFile and the no-replace rename report a name already in use.
int DosErrorCode(int hostErrno) {
  switch (hostErrno) {
    case 0: return dos::kOk;
    case ENOENT: return dos::kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return dos::kPathNotFound;
    case EACCES:
    case EPERM:
    case EEXIST:
    case ENOTEMPTY:
    case EISDIR:
    case EBUSY:
    case EXDEV: return dos::kAccessDenied;
    case EROFS: return dos::kWriteProtected;
    case ENXIO:
    case ENODEV: return dos::kDriveNotReady;
    default: return dos::kGeneralFailure;
  }
}

namespace {

// Name and extension are split at the last dot; a name without a dot has an
// empty extension. "." and ".." are names without an extension.
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  // Without this the split at the last dot would turn ".." into the name "." with an empty
  // extension.
  if (name == "." || name == "..") return {name, {}};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  // "A.B.C" gives "A.B" and "C"; ".profile" gives an empty name and the extension "profile".
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part of a DOS mask against one part of a name: ? takes one character
// (or none at the end of the name), * takes all that is left.
bool MatchesPart(std::string_view mask, std::string_view part) {
  std::size_t j = 0;
  for (char m : mask) {
    // Whatever follows the star in this part of the mask is ignored, so "A*B" also matches "AXC".
    if (m == '*') return true;
    if (m == '?') {
      if (j < part.size()) ++j;
      continue;
    }
    if (j >= part.size() || Fold(m) != Fold(part[j])) return false;
    ++j;
  }
  // Left-over characters mean no match: "AB?" takes "AB" and "ABC", but with "ABCD" j stops at 3
  // of 4.
  return j == part.size();
}

// Reads the text SetFileAttributes stores: "0x02" gives 2. Text without the 0x prefix, or with
// nothing after it, counts as no marks.
int ParseDosAttrib(const std::string& text) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
  return static_cast<int>(std::strtol(text.c_str() + 2, nullptr, 16)) & 0xFF;
}

// The hidden and system marks kept on a file, 0 when it has none.
int StoredMarks(const std::string& path) {
  char buffer[32] = {};
  // A value too long for the buffer makes getxattr fail, and the file then counts as unmarked.
  const ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", buffer, sizeof buffer - 1);
  if (n <= 0) return 0;
  // Other bits in the stored text are dropped; read-only comes from the permission bits instead.
  return ParseDosAttrib(std::string(buffer, static_cast<std::size_t>(n))) & (dos::kHidden | dos::kSystem);
}

std::string JoinPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

FoundEntry MakeEntry(const std::string& directory, const std::string& name) {
  FoundEntry entry;
  entry.hostName = name;
  entry.shownName = ShownName(name);
  const std::string path = JoinPath(directory, name);
  struct stat st {};
  // stat comes first so that a link to a directory is listed as a directory; lstat still describes
  // a link that leads nowhere. If both fail, the entry stays listed with zero time and size.
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) {
    entry.attribute = dos::kArchive;
    return entry;
  }
  int attribute = S_ISDIR(st.st_mode) ? dos::kDirectory : dos::kArchive;
  if (!(st.st_mode & S_IWUSR)) attribute |= dos::kReadOnly;
  // Host dot files are shown as hidden, but "." and ".." are not.
  if (name.size() > 1 && name[0] == '.' && name != "..") attribute |= dos::kHidden;
  attribute |= StoredMarks(path);
  entry.attribute = attribute;
  entry.mtime = static_cast<std::int64_t>(st.st_mtime);
  entry.size = static_cast<std::uint32_t>(st.st_size);
  return entry;
}

// Compares device and inode rather than text, so "." is recognised as the root when the root is
// the current directory.
bool IsRootDirectory(const std::string& path) {
  struct stat here {}, root {};
  return stat(path.c_str(), &here) == 0 && stat("/", &root) == 0 && here.st_dev == root.st_dev &&
         here.st_ino == root.st_ino;
}

// The host path of a name that must exist; sets errno when it cannot.
std::optional<std::string> ExistingPath(std::string_view name) {
  // Only the drive can fail here; RenameFile and DeleteFile check with lstat whether the entry is
  // there.
  const std::optional<std::string> path = HostPath(name);
  if (!path) {
    errno = ENODEV;
    return std::nullopt;
  }
  return path;
}

}  // namespace

bool MatchesDosMask(std::string_view mask, std::string_view name) {
  const auto [maskName, maskExtension] = SplitExtension(mask);
  const auto [baseName, extension] = SplitExtension(name);
  // For "*.*" and "README" the extension is empty, and a star matches that too. A lone "*" has an
  // empty extension mask, so it takes README but not A.TXT.
  return MatchesPart(maskName, baseName) && MatchesPart(maskExtension, extension);
}

std::string ShownName(std::string_view hostName) {
  if (hostName.size() <= dos::kFoundNameLength) return std::string(hostName);
  // "DRAWING12.ANS" has 13 characters and shows as "DRAWING12.A~". Two long names can look alike
  // this way, so the host name is kept beside the shown one.
  return std::string(hostName.substr(0, dos::kFoundNameLength - 1)) + "~";
}

// Takes in the whole directory before the first entry is handed out, so deleting or renaming files
// between FindNext calls does not disturb the search.
int FindFirst(SearchRecord& search, std::string_view pattern, int attributeMask) {
  pattern = ServiceName(pattern, dos::kNameLimit);
  if (pattern.empty()) return dos::kFileNotFound;
  std::string_view rest = pattern;
  std::string drive;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (Fold(rest[0]) != 'C') return dos::kPathNotFound;
    drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  const std::size_t separator = rest.find_last_of("\\/");
  // The separator stays with the directory part, so "\*.ANS" searches the root and not the current
  // directory.
  const std::string_view directoryPart =
      separator == std::string_view::npos ? std::string_view{} : rest.substr(0, separator + 1);
  const std::string_view mask = separator == std::string_view::npos ? rest : rest.substr(separator + 1);

  const std::optional<std::string> directory =
      directoryPart.empty() ? std::optional<std::string>(".") : HostPath(drive + std::string(directoryPart));
  if (!directory) return dos::kPathNotFound;
  DIR* dir = opendir(directory->c_str());
  if (!dir) {
    const int error = errno;
    return error == ENOENT ? dos::kPathNotFound : DosErrorCode(error);
  }
  // Read-only and archive bits are left out of the test, so they never exclude an entry.
  const int allowed = attributeMask & (dos::kHidden | dos::kSystem | dos::kDirectory);
  auto admitted = [&](const FoundEntry& entry) {
    // Each special bit must be allowed by itself: a hidden directory (12h) searched with mask 10h
    // leaves 02h over and is skipped.
    return (entry.attribute & (dos::kHidden | dos::kSystem | dos::kDirectory) & ~allowed) == 0;
  };
  std::vector<FoundEntry> entries;
  // The dot entries are put in first, ahead of what readdir returns, and left out at the root,
  // which has no parent. The loop below skips them so that they do not appear twice.
  if (!IsRootDirectory(*directory)) {
    for (const char* dots : {".", ".."}) {
      if (!MatchesDosMask(mask, dots)) continue;
      FoundEntry entry = MakeEntry(*directory, dots);
      if (admitted(entry)) entries.push_back(entry);
    }
  }
  while (dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == ".." || !MatchesDosMask(mask, name)) continue;
    FoundEntry entry = MakeEntry(*directory, name);
    if (admitted(entry)) entries.push_back(std::move(entry));
  }
  closedir(dir);
  // The record changes only from here on, so the failure returns above leave an earlier search
  // intact. With no match it becomes empty and FindNext gives 18.
  search.entries = std::move(entries);
  search.next = 0;
  search.found = FoundEntry{};
  return FindNext(search);
}

int FindNext(SearchRecord& search) {
  // At the end the last entry stays in found, so the Found readers still describe it.
  if (search.next >= search.entries.size()) return dos::kNoMoreFiles;
  search.found = search.entries[search.next++];
  return dos::kOk;
}

// The entries MakeEntry builds carry no bit above 20h, so for them the result is not negative.
int FoundAttribute(const SearchRecord& search) { return static_cast<std::int8_t>(search.found.attribute & 0xFF); }

int FoundName(const SearchRecord& search, std::string& destination) {
  if (destination.size() < dos::kFoundNameLength) return -1;
  const std::string& name = search.found.shownName;
  // Characters after the name keep their old values, so the caller needs the returned length to
  // know where it ends.
  destination.replace(0, name.size(), name);
  return static_cast<int>(name.size());
}

void FoundDate(const SearchRecord& search, int& month, int& day, int& year) {
  const std::time_t t = static_cast<std::time_t>(search.found.mtime);
  std::tm local{};
  localtime_r(&t, &local);
  // A DOS date counts years from 1980 in seven bits, hence 1980 to 2107. Only the year is clamped;
  // month and day stay as they are.
  year = std::clamp(local.tm_year + 1900, 1980, 1980 + 127);
  month = local.tm_mon + 1;
  day = local.tm_mday;
}

void FoundTime(const SearchRecord& search, int& hour, int& minute, int& second) {
  const std::time_t t = static_cast<std::time_t>(search.found.mtime);
  std::tm local{};
  localtime_r(&t, &local);
  hour = local.tm_hour;
  minute = local.tm_min;
  // DOS times have two-second steps: 37 gives 36. A leap second of 60 is first cut to 59 and gives
  // 58.
  second = (std::min(local.tm_sec, 59) / 2) * 2;
}

void FoundSize(const SearchRecord& search, std::uint32_t& size) { size = search.found.size; }

void FoundSizeWords(const SearchRecord& search, int& low, int& high) {
  // The words are signed 16-bit values: a size of 40000 gives low -25536 and high 0, and 70000
  // gives 4464 and 1.
  low = static_cast<std::int16_t>(search.found.size & 0xFFFF);
  high = static_cast<std::int16_t>(search.found.size >> 16);
}

std::string CurrentDrive() { return "C"; }

std::string CurrentDirectory(std::string_view drive) {
  if (!drive.empty() && Fold(drive[0]) != 'C') return {};
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    // ERANGE means only that the buffer is too small, so it is doubled and tried again; any other
    // error gives the empty text.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  std::string directory = buffer.data();
  for (char& c : directory) {
    if (c == '/') c = '\\';
  }
  return directory.empty() ? "\\" : directory;
}

void SelectDrive(std::string_view) {}

int ChangeDirectory(std::string_view directory) {
  directory = ServiceName(directory, dos::kDirectoryLimit);
  if (directory.empty()) return dos::kFileNotFound;
  const std::optional<std::string> path = HostPath(directory);
  if (!path) return dos::kPathNotFound;
  if (chdir(path->c_str()) == 0) return dos::kOk;
  const int error = errno;
  // A missing directory is code 3 here, where DosErrorCode alone would give 2.
  return error == ENOENT ? dos::kPathNotFound : DosErrorCode(error);
}

void SetFileAttributes(std::string_view name, int attribute) {
  name = ServiceName(name, dos::kNameLimit);
  if (name.empty()) return;
  const std::optional<std::string> path = HostPath(name);
  if (!path) return;
  struct stat st {};
  if (stat(path->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  // Only the owner's write bit changes: read-only turns 0644 into 0444, and a value without that
  // bit turns it back.
  const mode_t mode = (attribute & dos::kReadOnly) ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
  if (chmod(path->c_str(), mode & 07777) != 0) return;
  const int marks = attribute & (dos::kHidden | dos::kSystem);
  // With neither mark wanted the attribute is removed, so marks from an earlier call do not
  // linger.
  if (marks == 0) {
    removexattr(path->c_str(), "user.DOSATTRIB");
    return;
  }
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", marks);
  // Stored without the closing NUL; StoredMarks goes by the length it gets back.
  setxattr(path->c_str(), "user.DOSATTRIB", text, std::char_traits<char>::length(text), 0);
}

int RenameFile(std::string_view oldName, std::string_view newName) {
  oldName = ServiceName(oldName, dos::kNameLimit);
  newName = ServiceName(newName, dos::kNameLimit);
  if (oldName.empty() || newName.empty()) return dos::kFileNotFound;
  const std::optional<std::string> from = ExistingPath(oldName);
  const std::optional<std::string> to = HostPath(newName);
  if (!from || !to) return dos::kPathNotFound;
  struct stat st {};
  if (lstat(from->c_str(), &st) != 0) return DosErrorCode(errno);
  // HostPath ignores case, so a new name that matches an existing entry but for case is refused as
  // well.
  if (lstat(to->c_str(), &st) == 0) return dos::kAccessDenied;  // never replace
  // RENAME_NOREPLACE covers the moment after the check above, in which another process could
  // create the name.
  if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) == 0) return dos::kOk;
  // Only these two errors mean the no-replace rename is not supported; any other is a real failure
  // and ends the operation.
  if (errno != EINVAL && errno != ENOSYS) return DosErrorCode(errno);
  // A file system without the no-replace rename: a new link cannot replace.
  if (link(from->c_str(), to->c_str()) != 0) return DosErrorCode(errno);
  if (unlink(from->c_str()) != 0) {
    const int error = errno;
    // Takes the new link away again so that the file keeps just its old name; the error was saved
    // first because this call may change errno.
    unlink(to->c_str());
    return DosErrorCode(error);
  }
  return dos::kOk;
}

int DeleteFile(std::string_view name) {
  name = ServiceName(name, dos::kNameLimit);
  if (name.empty()) return dos::kFileNotFound;
  const std::optional<std::string> path = ExistingPath(name);
  if (!path) return dos::kPathNotFound;
  struct stat st {};
  if (lstat(path->c_str(), &st) != 0) return DosErrorCode(errno);
  // unlink asks for write permission on the directory, not the file, so the read-only rule has to
  // be applied here. A link is exempt, since its own mode bits say nothing, and only the link is
  // removed.
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))) return dos::kAccessDenied;
  return unlink(path->c_str()) == 0 ? dos::kOk : DosErrorCode(errno);
}

int CopyFile(std::string_view source, std::string_view destination) {
  if (source.empty() || destination.empty()) return dos::kFileNotFound;
  const std::optional<std::string> from = HostPath(source);
  std::optional<std::string> to = HostPath(destination);
  if (!from || !to) return dos::kPathNotFound;
  const int in = open(from->c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return DosErrorCode(errno);
  struct stat st {};
  if (fstat(in, &st) != 0 || S_ISDIR(st.st_mode)) {
    close(in);
    return dos::kAccessDenied;
  }
  struct stat target {};
  // The file name is added before the exclusive create, so an existing file of that name inside
  // the directory is protected too.
  if (stat(to->c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    const std::size_t slash = from->rfind('/');
    *to = JoinPath(*to, slash == std::string::npos ? *from : from->substr(slash + 1));
  }
  // O_EXCL makes an existing destination fail with code 5 before anything is written, which also
  // keeps a file from being copied onto itself. The copy gets the usual mode, not the source's.
  const int out = open(to->c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (out < 0) {
    const int error = errno;
    close(in);
    return DosErrorCode(error);
  }
  char buffer[65536];
  int code = dos::kOk;
  for (;;) {
    const ssize_t n = read(in, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      code = DosErrorCode(errno);
      break;
    }
    for (ssize_t done = 0; done < n;) {
      // write may take fewer bytes than offered, so the rest is offered again until the block is
      // done.
      const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        code = DosErrorCode(errno);
        break;
      }
      done += w;
    }
    // The break on a write error leaves only the inner loop; this one ends the copy.
    if (code != dos::kOk) break;
  }
  // Some write errors show up only at close, so its result counts, but an earlier error is kept.
  if (close(out) != 0 && code == dos::kOk) code = DosErrorCode(errno);
  close(in);
  // A copy that could not be finished is not left behind half made.
  if (code != dos::kOk) unlink(to->c_str());
  return code;
}

}  // namespace kelip

namespace kelip {
namespace {

FileWriteResult Failed(int error) { return {false, std::strerror(error)}; }

// "a.ans" gives ".", "/a.ans" gives "/" and "/art/a.ans" gives "/art".
std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The file a path finally names, following symbolic links (also one that
// points to a file not yet made); nothing when the links go round in a circle.
std::optional<std::string> FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    // A path that does not exist is a valid end, so a new file can be created where a link points.
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    // The size can be reported as 0, so 255 stands in for it. readlink adds no NUL, and the resize
    // below cuts the text to what was read.
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<std::size_t>(n));
    // A relative target counts from the directory holding the link: /art/a pointing to ../b
    // becomes /art/../b.
    path = (!target.empty() && target[0] == '/') ? target : DirectoryOf(path) + "/" + target;
  }
  return std::nullopt;
}

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // A write that returns 0 sets no errno, yet the caller reports errno as the reason, so one
      // is supplied.
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

FileWriteResult ReplaceFileContents(std::string_view dosName, std::string_view bytes) {
  if (dosName.empty()) return Failed(ENOENT);
  const std::optional<std::string> named = HostPath(dosName);
  if (!named) return {false, "Drive not found"};
  // Links are resolved before the temporary file is made, since a rename onto the link would
  // replace the link and leave its target unchanged.
  const std::optional<std::string> target = FollowLinks(*named);
  if (!target) return Failed(ELOOP);

  struct stat old {};
  const bool replacing = stat(target->c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return Failed(EISDIR);
  // A device or FIFO would otherwise be replaced by a plain file.
  if (replacing && !S_ISREG(old.st_mode)) return {false, "Not a plain file"};
  // The rename needs permission only on the directory, so write permission on the old file has to
  // be asked for separately.
  if (replacing && access(target->c_str(), W_OK) != 0) return Failed(errno);

  // A new name in the target's directory; O_EXCL makes sure it is ours. A new
  // file gets the usual mode (0666 less the umask) from open itself.
  const std::string directory = DirectoryOf(*target);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    // The temporary file sits beside the target because a rename cannot cross file systems.
    temporary = directory + "/.kelip-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name already in use is worth another attempt; other errors end the save at once.
    if (fd < 0 && errno != EEXIST) return Failed(errno);
  }
  if (fd < 0) return Failed(EEXIST);

  // The errno value is passed in before close and unlink run, as either could change it. Once fd
  // is -1, only the unlink is left to do.
  auto abandon = [&](int error) {
    if (fd >= 0) close(fd);
    unlink(temporary.c_str());
    return Failed(error);
  };
  // Where the file system has no permission bits of its own (a FAT disk) this
  // fails harmlessly; the saved drawing matters more than the bits.
  if (replacing) {
    (void)fchmod(fd, old.st_mode & 07777);
    // The hidden and system marks, and the owner where we may set it, stay
    // with the file; neither matters more than the drawing, so a failure
    // here is let pass.
    char marks[16];
    // The marks belong to the old file, not its name, so the rename would lose them unless they
    // are copied first.
    const ssize_t n = getxattr(target->c_str(), "user.DOSATTRIB", marks, sizeof marks);
    if (n > 0) (void)fsetxattr(fd, "user.DOSATTRIB", marks, static_cast<std::size_t>(n), 0);
    [[maybe_unused]] const int owned = fchown(fd, old.st_uid, old.st_gid);
  }
  if (!WriteAll(fd, bytes)) return abandon(errno);
  // The data must reach the disk before the rename, or a crash could leave the name on an
  // incomplete file.
  if (fsync(fd) != 0) return abandon(errno);
  const int closed = close(fd);
  // Cleared even when close failed, so that abandon does not close the same descriptor twice.
  fd = -1;
  if (closed != 0) return abandon(errno);
  if (rename(temporary.c_str(), target->c_str()) != 0) return abandon(errno);

  // The rename itself lasts only once the directory is on disk too.
  const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // The new content is already in place by now, so a failure to open or sync the directory is not
  // reported.
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return {true, {}};
}

}  // namespace kelip
