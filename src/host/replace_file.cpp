#include "host/replace_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "host/names.h"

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

// Writes the bytes over the file's own, keeping the old ones to put back.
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
  if (WriteAllAt(fd, bytes, 0) && ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && fsync(fd) == 0) {
    if (close(fd) != 0) return Failed(errno);
    return {true, {}, true};
  }
  const int error = errno;
  // The old bytes back where they were; they fitted there before.
  (void)WriteAllAt(fd, old, 0);
  (void)ftruncate(fd, static_cast<off_t>(old.size()));
  (void)fsync(fd);
  return fail(error);
}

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

static void SyncDirectory(const std::string& directory) {
  const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
}

void WriteBatch::Finish() {
  for (const std::string& directory : unsynced_) SyncDirectory(directory);
  unsynced_.clear();
}

FileWriteResult WriteBeside(const std::string& target, const std::function<bool(int fd)>& fill, bool replace,
                            bool* noTemporary, WriteBatch* batch) {
  if (noTemporary) *noTemporary = false;
  struct stat old {};
  const bool replacing = lstat(target.c_str(), &old) == 0;
  if (replacing && !replace) return Failed(EEXIST);

  // A new name in the target's directory; O_EXCL makes sure it is ours. A new
  // file gets the usual mode (0666 less the umask) from open itself.
  const std::string directory = HostDirectoryOf(target);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = directory + "/" + std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-" +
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

namespace {

// In a batch the name is a host path already: no directory is read to
// match it.
FileWriteResult Replace(std::string_view dosName, std::string_view bytes, WriteBatch* batch) {
  if (dosName.empty()) return Failed(ENOENT);
  const std::optional<std::string> named = batch ? std::optional<std::string>(std::string(dosName)) : HostPath(dosName);
  if (!named) return {false, "Drive not found"};
  const std::optional<std::string> target = FollowLinks(*named);
  if (!target) return Failed(ELOOP);

  struct stat old {};
  const bool replacing = stat(target->c_str(), &old) == 0;
  if (!replacing && IsDosDevice(dosName)) return {false, "the name is a DOS device"};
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

}  // namespace

FileWriteResult ReplaceFileContents(std::string_view dosName, std::string_view bytes) {
  return Replace(dosName, bytes, nullptr);
}

FileWriteResult ReplaceFileInBatch(const std::string& hostPath, std::string_view bytes, WriteBatch& batch) {
  return Replace(hostPath, bytes, &batch);
}

}  // namespace kelip
