#include "drawfiles/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "drawfiles/formats.h"

namespace kelip {
namespace {

// The file in one directory; nothing when none can be made there.
std::optional<std::string> WriteIn(const std::string& directory, const std::string& bytes) {
  const std::string prefix = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  for (int n = 0; n < 1000; ++n) {
    const std::string name = prefix + (n == 0 ? "KELIP.SAV" : "KELIP" + std::to_string(n) + ".SAV");
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    std::size_t done = 0;
    bool ok = true;
    while (done < bytes.size()) {
      const ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) {
        ok = false;
        break;
      }
      done += static_cast<std::size_t>(w);
    }
    ok = fsync(fd) == 0 && ok;
    ok = close(fd) == 0 && ok;
    if (ok) return name;
    unlink(name.c_str());
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> RecoveryDirectories() {
  std::vector<std::string> directories;
  std::string here(4096, '\0');
  if (getcwd(here.data(), here.size())) directories.push_back(here.c_str());
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') directories.emplace_back(home);
  directories.emplace_back("/tmp");
  return directories;
}

std::optional<std::string> WriteRecoveryFile(const PageImage& page, const std::vector<std::string>& directories) {
  const std::string bytes = PictureFileBytes(PictureOf(page), DrawingFormat::Ansi, kDrawingRows, kColumns);
  for (const std::string& directory : directories) {
    if (std::optional<std::string> written = WriteIn(directory, bytes)) return written;
  }
  return std::nullopt;
}

}  // namespace kelip
