#include "host/replace_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/names.h"

namespace kelip {
namespace {

FileWriteResult Failed(int error) { return {false, std::strerror(error)}; }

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
    if (lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), target.data(), target.size());
    if (n < 0) return path;
    target.resize(static_cast<std::size_t>(n));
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
  const std::optional<std::string> target = FollowLinks(*named);
  if (!target) return Failed(ELOOP);

  struct stat old {};
  const bool replacing = stat(target->c_str(), &old) == 0;
  if (replacing && S_ISDIR(old.st_mode)) return Failed(EISDIR);
  if (replacing && !S_ISREG(old.st_mode)) return {false, "Not a plain file"};
  if (replacing && access(target->c_str(), W_OK) != 0) return Failed(errno);

  // A new name in the target's directory; O_EXCL makes sure it is ours. A new
  // file gets the usual mode (0666 less the umask) from open itself.
  const std::string directory = DirectoryOf(*target);
  std::string temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0 && attempt < 100; ++attempt) {
    temporary = directory + "/.kelip-" + std::to_string(getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return Failed(errno);
  }
  if (fd < 0) return Failed(EEXIST);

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
    const ssize_t n = getxattr(target->c_str(), "user.DOSATTRIB", marks, sizeof marks);
    if (n > 0) (void)fsetxattr(fd, "user.DOSATTRIB", marks, static_cast<std::size_t>(n), 0);
    [[maybe_unused]] const int owned = fchown(fd, old.st_uid, old.st_gid);
  }
  if (!WriteAll(fd, bytes)) return abandon(errno);
  if (fsync(fd) != 0) return abandon(errno);
  const int closed = close(fd);
  fd = -1;
  if (closed != 0) return abandon(errno);
  if (rename(temporary.c_str(), target->c_str()) != 0) return abandon(errno);

  // The rename itself lasts only once the directory is on disk too.
  const int dirFd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    fsync(dirFd);
    close(dirFd);
  }
  return {true, {}};
}

}  // namespace kelip
