#include "host/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "host/dos_names.h"
#include "host/own_files.h"
#include "host/state_directory.h"

namespace kelip {
namespace {

FileWriteResult Failed(int error) { return {false, std::strerror(error)}; }

constexpr std::string_view kTemporaryPrefix = ".kelip-";
constexpr std::string_view kTemporarySuffix = ".tmp";
// The most old bytes an in-place save keeps in memory to put back; a larger
// file is no drawing and is not written over in place.
constexpr off_t kLongestInPlaceFile = 64 << 20;

bool WriteAllAt(int fd, std::string_view bytes, off_t offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = pwrite(fd, bytes.data() + done, bytes.size() - done, offset + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = EIO;
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// The process id in a name of our temporary files, or 0 for any other name.
pid_t TemporaryOwner(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  name.remove_suffix(kTemporarySuffix.size());
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash + 1 == name.size()) return 0;
  for (char c : name) {
    if (c != '-' && (c < '0' || c > '9')) return 0;
  }
  pid_t pid = 0;
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  return error == std::errc() && end == name.data() + dash ? pid : 0;
}

constexpr std::string_view kOldCopySuffix = ".kelip-old";
constexpr std::string_view kWhereSuffix = ".where";
constexpr std::size_t kWhereLimit = 4096;  // a path

bool SyncDirectory(const std::string& directory) {
  const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced;
}

std::string BaseNameOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The whole bytes into a new file of that name (never over another), synced
// with its directory.
bool WriteNewFileSynced(const std::string& path, std::string_view bytes) {
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  const bool written = WriteAllAt(fd, bytes, 0) && fsync(fd) == 0;
  if (close(fd) != 0 || !written) {
    unlink(path.c_str());
    return false;
  }
  return SyncDirectory(HostDirectoryOf(path));
}

std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char here[4096];
  if (!getcwd(here, sizeof here)) return path;
  return JoinHostPath(here, path);
}

// A copy of the old bytes where it can be found again: beside the file as
// ".NAME.PID.kelip-old" when the directory may be written, else in the
// state directory with a ".where" file that names the file it belongs to.
// Nothing when no copy could be made and synced.
struct OldCopy {
  std::string path;
  std::string where;  // the record of the file's name, for a copy in the state directory
};
std::optional<OldCopy> KeepOldCopy(const std::string& target, std::string_view old) {
  const std::string tag = "." + std::to_string(getpid()) + std::string(kOldCopySuffix);
  const std::string beside = JoinHostPath(HostDirectoryOf(target), "." + BaseNameOf(target) + tag);
  if (WriteNewFileSynced(beside, old)) return OldCopy{beside, {}};
  const std::optional<std::string> state = UserStateDirectory(true);
  if (!state) return std::nullopt;
  for (int n = 0; n < 100; ++n) {
    const std::string copy = *state + "/" + std::to_string(n) + tag;
    if (!WriteNewFileSynced(copy, old)) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    const std::string where = copy + std::string(kWhereSuffix);
    if (!WriteNewFileSynced(where, AbsolutePath(target))) {
      unlink(copy.c_str());
      return std::nullopt;
    }
    return OldCopy{copy, where};
  }
  return std::nullopt;
}

void RemoveOldCopy(const OldCopy& copy) {
  // The record first: a record without its copy is never told of.
  if (!copy.where.empty()) unlink(copy.where.c_str());
  unlink(copy.path.c_str());
  SyncDirectory(HostDirectoryOf(copy.path));
}

// Writes the bytes over the file's own. The old ones are kept in memory, to
// put back when a write fails, and on disk, synced, until the new ones are
// whole and synced: a crash in between leaves the old file in the copy.
FileWriteResult WriteInPlace(const std::string& target, std::string_view bytes) {
  const int fd = open(target.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) return Failed(errno);
  auto fail = [&](int error) {
    close(fd);
    return Failed(error);
  };
  struct stat st {};
  if (fstat(fd, &st) != 0) return fail(errno);
  if (!S_ISREG(st.st_mode)) {
    close(fd);
    return {false, "Not a plain file"};
  }
  if (st.st_size > kLongestInPlaceFile) {
    close(fd);
    return {false, "the old file is too large to write over in place"};
  }
  std::string old(static_cast<std::size_t>(st.st_size), '\0');
  std::size_t got = 0;
  while (got < old.size()) {
    const ssize_t n = pread(fd, old.data() + got, old.size() - got, static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return fail(errno);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  old.resize(got);
  const std::optional<OldCopy> copy = KeepOldCopy(target, old);
  if (!copy) {
    close(fd);
    return {false, "no copy of the old file could be kept"};
  }
  if (WriteAllAt(fd, bytes, 0) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0) {
    if (close(fd) != 0) {
      const int error = errno;
      return Failed(error);  // the copy stays: the new bytes may not be whole
    }
    RemoveOldCopy(*copy);
    return {true, {}, true};
  }
  const int error = errno;
  // The old bytes back where they were; they fitted there before.
  const bool putBack = WriteAllAt(fd, old, 0) && ftruncate(fd, static_cast<off_t>(old.size())) == 0 && fsync(fd) == 0;
  if (putBack) RemoveOldCopy(*copy);
  return fail(error);
}

}  // namespace

std::vector<KeptOldFile> KeptOldFiles(const std::string& directory) {
  std::vector<KeptOldFile> kept;
  auto isCopy = [](std::string_view name) { return name.ends_with(kOldCopySuffix); };
  for (const std::string& name : DirectoryNames(directory)) {
    if (!isCopy(name) || !name.starts_with('.')) continue;
    // ".NAME.PID.kelip-old": NAME is the file.
    std::string_view rest = std::string_view(name).substr(1, name.size() - 1 - kOldCopySuffix.size());
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos) continue;
    kept.push_back({JoinHostPath(directory, std::string(rest.substr(0, dot))), JoinHostPath(directory, name), {}});
  }
  const std::optional<std::string> state = UserStateDirectory(false);
  if (!state) return kept;
  char here[4096];
  const std::string absolute = directory == "." && getcwd(here, sizeof here) ? std::string(here) : directory;
  for (const std::string& name : DirectoryNames(*state)) {
    if (!isCopy(name)) continue;
    const std::string copy = *state + "/" + name;
    const std::string where = copy + std::string(kWhereSuffix);
    const OwnFileRead record = ReadOwnFile(where, kWhereLimit, false);
    if (!record.refused.empty()) {
      kept.push_back({{}, copy, where + " not read: " + record.refused});
      continue;
    }
    if (!record.bytes || record.bytes->empty()) continue;
    if (HostDirectoryOf(*record.bytes) == absolute) kept.push_back({*record.bytes, copy, {}});
  }
  return kept;
}

namespace {

}  // namespace

std::string HostDirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::optional<std::string> FollowLinks(std::string path) {
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st {};
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<std::size_t>(n));
    path = (!target.empty() && target[0] == '/') ? target : HostDirectoryOf(path) + "/" + target;
  }
  return std::nullopt;
}

void RemoveStaleTemporaries(const std::string& directory) {
  for (const std::string& name : DirectoryNames(directory)) {
    const pid_t pid = TemporaryOwner(name);
    if (pid <= 0 || pid == getpid()) continue;
    if (kill(pid, 0) == 0 || errno != ESRCH) continue;  // alive, or not ours to judge
    const std::string path = JoinHostPath(directory, name);
    struct stat st {};
    if (lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == geteuid()) unlink(path.c_str());
  }
}

WriteBatch::WriteBatch(Renames renames) : renames_(renames), pid_(static_cast<int>(getpid())) {}

void WriteBatch::Finish() {
  for (const std::string& directory : unsynced_) SyncDirectory(directory);
  unsynced_.clear();
}

namespace {

// WriteBeside once the target's status is known: old is the file replaced,
// null for a new file.
FileWriteResult WriteBesideOf(const std::string& target, const std::function<bool(int fd)>& fill,
                              const struct stat* replaced, bool* noTemporary, WriteBatch* batch) {
  const bool replacing = replaced != nullptr;
  struct stat old {};
  if (replacing) old = *replaced;
  const int pid = batch ? batch->Pid() : static_cast<int>(getpid());

  // A new name in the target's directory; O_EXCL makes sure it is ours. A new
  // file gets the usual mode (0666 less the umask) from open itself.
  const std::string directory = HostDirectoryOf(target);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = directory + "/" + std::string(kTemporaryPrefix) + std::to_string(pid) + "-" +
                std::to_string(attempt) + std::string(kTemporarySuffix);
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) {
      const int error = errno;
      if (noTemporary) *noTemporary = true;
      return Failed(error);
    }
  }
  if (fd < 0) {
    if (noTemporary) *noTemporary = true;
    return Failed(EEXIST);
  }
  if (!batch || batch->FirstIn(directory)) RemoveStaleTemporaries(directory);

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
    const ssize_t n = getxattr(target.c_str(), "user.DOSATTRIB", marks, sizeof marks);
    if (n > 0) (void)fsetxattr(fd, "user.DOSATTRIB", marks, static_cast<std::size_t>(n), 0);
    [[maybe_unused]] const int owned = fchown(fd, old.st_uid, old.st_gid);
  }
  if (!fill(fd)) return abandon(errno);
  if (fsync(fd) != 0) return abandon(errno);
  const int closed = close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno);
  if (replacing) {
    if (rename(temporary.c_str(), target.c_str()) != 0) return abandon(errno);
  } else if (renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    if (errno != EINVAL && errno != ENOSYS) return abandon(errno);
    // A file system without the no-replace rename: a new link cannot replace.
    if (link(temporary.c_str(), target.c_str()) != 0) return abandon(errno);
    unlink(temporary.c_str());
  }

  // The rename itself lasts only once the directory is on disk too.
  if (batch) batch->Renamed(directory);
  else SyncDirectory(directory);
  return {true, {}};
}

}  // namespace

FileWriteResult WriteBeside(const std::string& target, const std::function<bool(int fd)>& fill, bool replace,
                            bool* noTemporary, WriteBatch* batch) {
  if (noTemporary) *noTemporary = false;
  struct stat old {};
  const bool replacing = lstat(target.c_str(), &old) == 0;
  if (replacing && !replace) return Failed(EEXIST);
  return WriteBesideOf(target, fill, replacing ? &old : nullptr, noTemporary, batch);
}

FileWriteResult WriteNewFileInBatch(const std::string& hostPath, std::string_view bytes, WriteBatch& batch) {
  if (hostPath.empty()) return Failed(ENOENT);
  return WriteBesideOf(hostPath, [&](int fd) { return WriteAllAt(fd, bytes, 0); }, nullptr, nullptr, &batch);
}

namespace {

// In a batch the name is a host path already: no directory is read to
// match it.
// A file at a host path taken as it stands; in a batch, the directory's
// sweep and sync are the batch's.
FileWriteResult ReplaceAtHostPath(const std::string& hostPath, std::string_view bytes, WriteBatch* batch) {
  if (hostPath.empty()) return Failed(ENOENT);
  const std::optional<std::string> target = FollowLinks(hostPath);
  if (!target) return Failed(ELOOP);

  struct stat old {};
  const bool replacing = stat(target->c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return Failed(EISDIR);
  if (replacing && !S_ISREG(old.st_mode)) return {false, "Not a plain file"};
  if (replacing && !(old.st_mode & S_IWUSR)) return {false, "the file is read-only"};
  if (replacing && access(target->c_str(), W_OK) != 0) return Failed(errno);
  if (replacing && old.st_nlink > 1) return WriteInPlace(*target, bytes);

  bool noTemporary = false;
  const FileWriteResult result =
      WriteBeside(*target, [&](int fd) { return WriteAllAt(fd, bytes, 0); }, true, &noTemporary, batch);
  if (!result.written && noTemporary && replacing) return WriteInPlace(*target, bytes);
  return result;
}

FileWriteResult Replace(std::string_view dosName, std::string_view bytes) {
  if (dosName.empty()) return Failed(ENOENT);
  const std::optional<std::string> named = HostPath(dosName);
  if (!named) return {false, "Drive not found"};
  const std::optional<std::string> target = FollowLinks(*named);
  if (!target) return Failed(ELOOP);
  struct stat old {};
  if (stat(target->c_str(), &old) != 0 && IsDosDevice(dosName)) return {false, "the name is a DOS device"};
  return ReplaceAtHostPath(*named, bytes, nullptr);
}

}  // namespace

FileWriteResult ReplaceFileContents(std::string_view dosName, std::string_view bytes) { return Replace(dosName, bytes); }

FileWriteResult ReplaceHostFile(const std::string& hostPath, std::string_view bytes) {
  return ReplaceAtHostPath(hostPath, bytes, nullptr);
}

FileWriteResult ReplaceFileInBatch(const std::string& hostPath, std::string_view bytes, WriteBatch& batch) {
  return ReplaceAtHostPath(hostPath, bytes, &batch);
}

}  // namespace kelip
