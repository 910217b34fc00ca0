#include "host/directories.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "page/text.h"
#include "host/dos_codes.h"
#include "host/dos_names.h"

namespace kelip {

std::string CurrentDrive() { return "C"; }

std::string CurrentDirectory(std::string_view drive) {
  if (!drive.empty() && AsciiUpper(drive[0]) != 'C') return {};
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
    // ERANGE means the path did not fit, so the buffer doubles, from 4096 to 8192 and on; another
    // failure gives the empty text.
    if (errno != ERANGE) return {};
    buffer.resize(buffer.size() * 2);
  }
  // Each part as the listing of its parent shows it: its code page 437
  // spelling, or its shown form where that spelling would not lead back to
  // it (a stand-in glyph, a backslash).
  const std::string host = buffer.data();
  std::string directory;
  std::string parent = "/";
  std::size_t start = 1;
  while (start < host.size()) {
    std::size_t end = host.find('/', start);
    if (end == std::string::npos) end = host.size();
    const std::string part = host.substr(start, end - start);
    bool exact = false;
    std::string shown = DosSpelling(part, &exact);
    if (!exact || shown.find_first_of("\\:") != std::string::npos) {
      const std::vector<std::string> names = DirectoryNames(parent);
      const std::vector<std::string> forms = ShownNames(names);
      for (std::size_t i = 0; i < names.size(); ++i) {
        // When the listing lacks the part, as when the parent cannot be read, the plain spelling
        // stays.
        if (names[i] == part) shown = forms[i];
      }
    }
    directory += "\\" + shown;
    // The parent grows by the host name, not the shown one, because DirectoryNames opens it on the
    // host.
    parent = JoinHostPath(parent, part);
    start = end + 1;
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
  // DosErrorCode turns ENOENT into 2, which this function gives for the empty name, so a missing
  // directory is made 3.
  return error == ENOENT ? dos::kPathNotFound : DosErrorCode(error);
}

bool ChangeHostDirectory(const std::string& path) { return chdir(path.c_str()) == 0; }

bool IsDirectoryName(std::string_view dosName) {
  dosName = ServiceName(dosName, dos::kDirectoryLimit);
  if (dosName.empty()) return false;
  const std::optional<std::string> path = HostPath(dosName);
  struct stat st {};
  return path && stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace kelip
