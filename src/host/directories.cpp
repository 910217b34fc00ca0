#include "host/directories.h"

#include <unistd.h>

#include <cerrno>
#include <vector>

#include "console/text.h"
#include "host/dos_codes.h"
#include "host/names.h"

namespace kelip {

std::string CurrentDrive() { return "C"; }

std::string CurrentDirectory(std::string_view drive) {
  if (!drive.empty() && AsciiUpper(drive[0]) != 'C') return {};
  std::vector<char> buffer(4096);
  while (!getcwd(buffer.data(), buffer.size())) {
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
  return error == ENOENT ? dos::kPathNotFound : DosErrorCode(error);
}

}  // namespace kelip
