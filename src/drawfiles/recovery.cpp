/*
 * Writes a picture, with its undo history when one is given, into the first directory that accepts
 * a new file, and later reads that history back or deletes the pair. The picture is turned into
 * bytes once, then the directories are tried in order, and within each one numbered names are
 * tried until one is free. The two files are tied by name, through HistoryFileName, and by
 * content, since the history is written and checked against the drawing file's bytes.
 */
#include "drawfiles/recovery.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "host/own_files.h"
#include "picture/reader.h"
#include "picture/recovery_bytes.h"

namespace kelip {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  std::size_t done = 0;
  // write may take fewer bytes than asked, so each pass resumes at done; a call interrupted by a
  // signal is simply repeated.
  while (done < bytes.size()) {
    const ssize_t w = write(fd, bytes.data() + done, bytes.size() - done);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return false;
    done += static_cast<std::size_t>(w);
  }
  const bool synced = fsync(fd) == 0;
  // close stands first in the condition so that the descriptor is closed even when fsync failed.
  return close(fd) == 0 && synced;
}

// O_EXCL makes the call fail with EEXIST when the name is taken, so an existing file is neither
// opened nor truncated.
int CreateNew(const std::string& name) { return open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644); }

// The files in one directory; nothing when none can be made there.
std::optional<std::string> WriteIn(const std::string& directory, const std::string& bytes, std::string_view history) {
  const std::string prefix = directory.empty() || directory.back() == '/' ? directory : directory + "/";
  for (int n = 0; n < 1000; ++n) {
    const std::string name = prefix + (n == 0 ? "KELIP.SAV" : "KELIP" + std::to_string(n) + ".SAV");
    const int fd = CreateNew(name);
    if (fd < 0) {
      // Only a taken name moves on to the next number, up to KELIP999.SAV; another error gives up
      // this directory and lets the caller try the next.
      if (errno == EEXIST) continue;
      return std::nullopt;
    }
    int historyFd = -1;
    if (!history.empty()) {
      historyFd = CreateNew(HistoryFileName(name));
      if (historyFd < 0 && errno == EEXIST) {
        // Both names must be free: an older history never meets this drawing.
        close(fd);
        unlink(name.c_str());
        continue;
      }
    }
    if (!WriteAll(fd, bytes)) {
      if (historyFd >= 0) {
        close(historyFd);
        unlink(HistoryFileName(name).c_str());
      }
      // A partly written drawing is removed, so a name is returned only for a complete file.
      unlink(name.c_str());
      return std::nullopt;
    }
    // The drawing is what counts; a history that cannot be written is left out.
    if (historyFd >= 0 && !WriteAll(historyFd, HistoryFileBytes(bytes, history))) {
      unlink(HistoryFileName(name).c_str());
    }
    return name;
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> RecoveryDirectories() {
  std::vector<std::string> directories;
  std::string here(4096, '\0');
  // getcwd ends the path with a null byte, and c_str() cuts the 4096-character buffer there.
  if (getcwd(here.data(), here.size())) directories.push_back(here.c_str());
  if (const char* home = std::getenv("HOME"); home && home[0] == '/') directories.emplace_back(home);
  directories.emplace_back("/tmp");
  return directories;
}

std::optional<std::string> WriteRecoveryFile(const Picture& picture, const std::vector<std::string>& directories,
                                             std::string_view history) {
  const std::string bytes = RecoveryFileBytes(picture);
  for (const std::string& directory : directories) {
    if (std::optional<std::string> written = WriteIn(directory, bytes, history)) return written;
  }
  return std::nullopt;
}

std::optional<std::string> WriteRecoveryFile(const PageImage& page, const std::vector<std::string>& directories,
                                             std::string_view history) {
  return WriteRecoveryFile(PictureOf(page), directories, history);
}

RecoveryHistoryRead ReadRecoveryHistory(const std::string& recoveryFile) {
  RecoveryHistoryRead result;
  const std::string historyName = HistoryFileName(recoveryFile);
  if (historyName.empty()) return result;
  // Either may be anything by now: a pipe, a device, a giant.
  const OwnFileRead drawing = ReadOwnFile(recoveryFile, kReadLimit);
  // The history is read only once the drawing's bytes are in hand, which HistoryBelongingTo needs
  // for its check below.
  const OwnFileRead history = drawing.bytes ? ReadOwnFile(historyName, HistoryFileLimit()) : OwnFileRead{};
  if (!drawing.refused.empty() || !history.refused.empty()) {
    result.refusedFile = drawing.refused.empty() ? historyName : recoveryFile;
    result.refused = drawing.refused.empty() ? history.refused : drawing.refused;
  }
  if (history.bytes) result.history = HistoryBelongingTo(*drawing.bytes, *history.bytes);
  return result;
}

void RemoveRecoveryPair(const std::string& recoveryFile, bool keepDrawingFile) {
  const std::string historyName = HistoryFileName(recoveryFile);
  if (!historyName.empty()) unlink(historyName.c_str());
  if (!keepDrawingFile) unlink(recoveryFile.c_str());
}

}  // namespace kelip
