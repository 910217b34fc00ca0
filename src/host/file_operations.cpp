#include "host/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/dos_codes.h"
#include "host/names.h"

namespace kelip {
namespace {

// The host path of a name that must exist; sets errno when it cannot.
std::optional<std::string> ExistingPath(std::string_view name) {
  const std::optional<std::string> path = HostPath(name);
  if (!path) {
    errno = ENODEV;
    return std::nullopt;
  }
  return path;
}

}  // namespace

bool NameTaken(std::string_view dosName) {
  if (dosName.empty()) return false;
  const std::optional<std::string> path = HostPath(dosName);
  struct stat st {};
  return path && stat(path->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileExists(std::string_view dosName) {
  dosName = ServiceName(dosName, dos::kNameLimit);
  if (dosName.empty()) return false;
  const std::optional<std::string> path = HostPath(dosName);
  if (!path) return false;
  const int fd = open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool isDirectory = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  close(fd);
  return !isDirectory;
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
  if (lstat(to->c_str(), &st) == 0) return dos::kAccessDenied;  // never replace
  if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) == 0) return dos::kOk;
  if (errno != EINVAL && errno != ENOSYS) return DosErrorCode(errno);
  // A file system without the no-replace rename: a new link cannot replace.
  if (link(from->c_str(), to->c_str()) != 0) return DosErrorCode(errno);
  if (unlink(from->c_str()) != 0) {
    const int error = errno;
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
  if (stat(to->c_str(), &target) == 0 && S_ISDIR(target.st_mode)) {
    const std::size_t slash = from->rfind('/');
    *to = JoinHostPath(*to, slash == std::string::npos ? *from : from->substr(slash + 1));
  }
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
      const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        code = DosErrorCode(errno);
        break;
      }
      done += w;
    }
    if (code != dos::kOk) break;
  }
  if (close(out) != 0 && code == dos::kOk) code = DosErrorCode(errno);
  close(in);
  // A copy that could not be finished is not left behind half made.
  if (code != dos::kOk) unlink(to->c_str());
  return code;
}

}  // namespace kelip
