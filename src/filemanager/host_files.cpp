#include "filemanager/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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
