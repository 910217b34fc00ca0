#include "host/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cstdio>
#include <cstdlib>

#include "host/dos_codes.h"
#include "host/names.h"

namespace kelip {
namespace {

int ParseDosAttrib(const std::string& text) {
  if (text.size() < 3 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return 0;
  return static_cast<int>(std::strtol(text.c_str() + 2, nullptr, 16)) & 0xFF;
}

}  // namespace

int StoredMarks(const std::string& path) {
  char buffer[32] = {};
  const ssize_t n = getxattr(path.c_str(), "user.DOSATTRIB", buffer, sizeof buffer - 1);
  if (n <= 0) return 0;
  return ParseDosAttrib(std::string(buffer, static_cast<std::size_t>(n))) & (dos::kHidden | dos::kSystem);
}

void SetFileAttributes(std::string_view name, int attribute) {
  name = ServiceName(name, dos::kNameLimit);
  if (name.empty()) return;
  const std::optional<std::string> path = HostPath(name);
  if (!path) return;
  struct stat st {};
  if (stat(path->c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return;
  const mode_t mode = (attribute & dos::kReadOnly) ? (st.st_mode & ~S_IWUSR) : (st.st_mode | S_IWUSR);
  if (chmod(path->c_str(), mode & 07777) != 0) return;
  const int marks = attribute & (dos::kHidden | dos::kSystem);
  if (marks == 0) {
    removexattr(path->c_str(), "user.DOSATTRIB");
    return;
  }
  char text[8];
  std::snprintf(text, sizeof text, "0x%02x", marks);
  setxattr(path->c_str(), "user.DOSATTRIB", text, std::char_traits<char>::length(text), 0);
}

}  // namespace kelip
