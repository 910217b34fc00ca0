/*
 * Keeps DOS attributes on a host file: read-only lives in the owner's write permission bit, hidden
 * and system in the extended attribute user.DOSATTRIB. Setting replaces both stores, and the
 * reading side returns only the hidden and system bits. Failures come back as text, empty meaning
 * nothing to report.
 */
#include "host/attributes.h"

#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cstdlib>

#include "host/dos_codes.h"
#include "host/dos_names.h"

namespace kelip {
namespace {

// Text without a 0x prefix and at least one more character counts as no marks; "0x12" gives 18,
// which the caller's mask cuts to 2 (hidden).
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

void SetFileAttributes(std::string_view name, int attribute) { (void)SetFileAttributesSaying(name, attribute); }

// An empty name also returns the empty text, although nothing was changed.
std::string SetFileAttributesSaying(std::string_view name, int attribute) {
  name = ServiceName(name, dos::kNameLimit);
  if (name.empty()) return {};
  const std::optional<std::string> path = HostPath(name);
  if (!path) return "Drive not found";
  struct stat st {};
  if (stat(path->c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISDIR(st.st_mode)) return "a directory keeps its attributes";
  // The marks are changed while the file may be written to: for anyone but
  // the superuser, a read-only file's extended attributes stay as they are.
  const mode_t writable = (st.st_mode | S_IWUSR) & 07777;
  if (chmod(path->c_str(), writable) != 0) return std::strerror(errno);
  const int marks = attribute & (dos::kHidden | dos::kSystem);
  std::string refusal;
  if (marks == 0) {
    // A mark that was never there, or cannot be stored here, already counts as cleared.
    if (removexattr(path->c_str(), "user.DOSATTRIB") != 0 && errno != ENODATA && errno != ENOTSUP) {
      refusal = std::strerror(errno);
    }
  } else {
    char text[8];
    std::snprintf(text, sizeof text, "0x%02x", marks);
    if (setxattr(path->c_str(), "user.DOSATTRIB", text, std::char_traits<char>::length(text), 0) != 0) {
      refusal = errno == ENOTSUP ? "this disk keeps no hidden or system marks" : std::strerror(errno);
    }
  }
  // Runs even after a refused mark, so read-only still takes effect; the earlier refusal is the
  // one reported.
  if ((attribute & dos::kReadOnly) && chmod(path->c_str(), writable & ~S_IWUSR) != 0 && refusal.empty()) {
    refusal = std::strerror(errno);
  }
  if (!refusal.empty()) return refusal;
  // The listing counts a dot name as hidden whatever its marks say.
  const std::size_t slash = path->rfind('/');
  const std::string_view last = slash == std::string::npos ? std::string_view(*path) : std::string_view(*path).substr(slash + 1);
  // By now the change has been made; the text only explains why the file stays hidden.
  if (!(attribute & dos::kHidden) && last.size() > 1 && last[0] == '.') return "a name that begins with a dot is always hidden";
  return {};
}

}  // namespace kelip
