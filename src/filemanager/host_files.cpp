#include "filemanager/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace kelip {
namespace {

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c; }

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (Fold(a[i]) != Fold(b[i])) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The entry of the directory whose name is this one but for case; the name
// itself when it exists as spelled or nothing matches.
std::string MatchInDirectory(const std::string& directory, const std::string& name) {
  const std::string prefix = directory.empty() ? "" : (directory == "/" ? "/" : directory + "/");
  if (name == "." || name == ".." || Exists(prefix + name)) return name;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (SameIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

std::optional<std::string> HostPath(std::string_view dosName) {
  std::string_view rest = dosName;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (Fold(rest[0]) != 'C') return std::nullopt;
    rest.remove_prefix(2);
  }
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  std::vector<std::string> parts;
  std::string part;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);

  std::string path = absolute ? "/" : "";
  for (const std::string& p : parts) {
    const std::string matched = MatchInDirectory(path, p);
    if (!path.empty() && path != "/") path += '/';
    path += matched;
  }
  if (path.empty()) path = absolute ? "/" : ".";
  return path;
}

bool FileExists(std::string_view dosName) {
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

}  // namespace kelip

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
  if (replacing) (void)fchmod(fd, old.st_mode & 07777);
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
