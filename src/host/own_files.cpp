/*
 * Reads whole files into memory under a size limit, and replaces files in a directory private to
 * the user. Both readers take the file's status first and pass it to ReadLookedAt with a callback
 * that opens the file, so the checks before and after the open sit in one place. The private
 * reader and the writer hold the directory open and reach files through that descriptor, so what
 * was checked is what is used. PrivateDirectoryFault goes by path and words the refusals; fstat on
 * the open directory has the last say.
 */
#include "host/own_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>

namespace kelip {
namespace {

std::string NotPlain(mode_t mode) {
  if (S_ISLNK(mode)) return "a symbolic link";
  if (S_ISDIR(mode)) return "a directory";
  return "not a plain file";
}

// Reads to the end or to one byte past the limit.
bool ReadUpTo(int fd, std::string& bytes, std::size_t limit) {
  char buffer[64 * 1024];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    bytes.append(buffer, static_cast<std::size_t>(n));
    // One read can add 65536 bytes, so the result may pass the limit by more than one byte: with a
    // limit of 4096 and 100000 bytes to read, it can stop at 65536. True means only that no read
    // failed; the caller compares the size.
    if (bytes.size() > limit) return true;
  }
}

std::string TooLarge(std::size_t limit) { return "larger than " + std::to_string(limit) + " bytes"; }

// The bytes of a file looked at (`st`) and then opened by `open`: refused
// unless both are one plain file within the limit.
OwnFileRead ReadLookedAt(struct stat st, const std::function<int()>& open, std::size_t limit) {
  OwnFileRead read;
  // Looked at before it is opened: opening a device can do things.
  if (!S_ISREG(st.st_mode)) {
    read.refused = NotPlain(st.st_mode);
    return read;
  }
  // Spares opening and reading a file already too large; the size is compared again after reading,
  // since the file may grow in between.
  if (static_cast<std::size_t>(st.st_size) > limit) {
    read.refused = TooLarge(limit);
    return read;
  }
  const int fd = open();
  if (fd < 0) {
    // With O_NOFOLLOW, open gives ELOOP when a link has taken the file's place since it was looked
    // at.
    read.refused = errno == ELOOP ? "a symbolic link" : std::strerror(errno);
    return read;
  }
  // The file looked at may have been replaced before the open.
  std::string bytes;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    read.refused = NotPlain(st.st_mode);
  } else if (!ReadUpTo(fd, bytes, limit)) {
    read.refused = std::strerror(errno);
  } else if (bytes.size() > limit) {
    read.refused = TooLarge(limit);
  } else {
    read.bytes = std::move(bytes);
  }
  close(fd);
  return read;
}

// O_NONBLOCK keeps the open from waiting for a writer if a named pipe was swapped in, and O_NOCTTY
// keeps a terminal from becoming the controlling one.
constexpr int kReadFlags = O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

}  // namespace

OwnFileRead ReadOwnFile(const std::string& path, std::size_t limit, bool followLinks) {
  struct stat st {};
  if ((followLinks ? stat(path.c_str(), &st) : lstat(path.c_str(), &st)) != 0) {
    OwnFileRead read;
    // ENOENT leaves both fields empty, which callers read as no such file rather than as a
    // refusal.
    if (errno != ENOENT) read.refused = std::strerror(errno);
    return read;
  }
  const int flags = kReadFlags | (followLinks ? 0 : O_NOFOLLOW);
  return ReadLookedAt(st, [&] { return open(path.c_str(), flags); }, limit);
}

OwnFileRead ReadPrivateFile(const std::string& directory, const std::string& name, std::size_t limit) {
  OwnFileRead read;
  const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) {
    // Saved because PrivateDirectoryFault makes system calls of its own that may change errno.
    const int error = errno;
    if (error == ENOENT) return read;  // nothing kept there yet
    read.refused = PrivateDirectoryFault(directory);
    if (read.refused.empty()) read.refused = std::strerror(error);
    return read;
  }
  struct stat st {};
  // The mask 077 covers all group and other bits: 0700 leaves 0 and passes, 0750 leaves 050 and is
  // refused.
  if (fstat(dir, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    close(dir);
    read.refused = PrivateDirectoryFault(directory);
    if (read.refused.empty()) read.refused = "its directory is not the user's own";
    return read;
  }
  if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
    if (errno != ENOENT) read.refused = std::strerror(errno);
  } else {
    // The callback uses dir, so the directory may be closed only after ReadLookedAt has returned.
    read = ReadLookedAt(st, [&] { return openat(dir, name.c_str(), kReadFlags | O_NOFOLLOW); }, limit);
  }
  close(dir);
  return read;
}

std::string PrivateDirectoryFault(const std::string& directory) {
  struct stat st {};
  if (lstat(directory.c_str(), &st) != 0) return std::strerror(errno);
  if (S_ISLNK(st.st_mode)) return "its directory is a symbolic link";
  if (!S_ISDIR(st.st_mode)) return "its directory is no directory";
  if (st.st_uid != geteuid()) return "its directory belongs to another user";
  if ((st.st_mode & 077) != 0) return "its directory is open to other users";
  return {};
}

std::string WritePrivateFile(const std::string& directory, const std::string& name, std::string_view bytes) {
  // The levels on the way as any directory; only the last one private.
  for (std::size_t at = 1; at < directory.size(); ++at) {
    // Starts at 1 to skip a leading slash: "/a/b/c" makes "/a" and "/a/b" here and leaves "c" to
    // the 0700 call below. Results are ignored, as these levels mostly exist; a level that is
    // really missing makes that last call fail.
    if (directory[at] == '/') mkdir(directory.substr(0, at).c_str(), 0755);
  }
  // EEXIST also comes back for a link or a plain file at that name, so the check that follows is
  // needed even then.
  if (mkdir(directory.c_str(), 0700) != 0 && errno != EEXIST) return std::strerror(errno);
  if (std::string fault = PrivateDirectoryFault(directory); !fault.empty()) return fault;
  // The directory checked is the one written into, whatever is renamed
  // around it meanwhile.
  const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (dir < 0) return std::strerror(errno);
  struct stat st {};
  if (fstat(dir, &st) != 0 || st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
    close(dir);
    return "its directory is not the user's own";
  }
  static std::atomic<unsigned> serial{0};
  std::string failure;
  // Another run may take a temporary name or rename between our steps: a
  // few tries before the failure is told.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The process id separates running programs and the atomic serial separates calls and tries
    // within one: name "clip" in process 812 gives ".clip.812.0.kelip-new", then
    // ".clip.812.1.kelip-new".
    const std::string temporary =
        "." + name + "." + std::to_string(getpid()) + "." + std::to_string(serial++) + ".kelip-new";
    const int fd = openat(dir, temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
      failure = std::strerror(errno);
      if (errno == EEXIST) continue;
      break;
    }
    std::size_t done = 0;
    bool written = true;
    while (written && done < bytes.size()) {
      const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      written = n > 0;
      if (written) done += static_cast<std::size_t>(n);
    }
    if (!written) failure = std::strerror(errno);
    // Synced before the rename, so that after a crash the final name does not stand for bytes that
    // never reached the disk.
    written = written && fsync(fd) == 0;
    if (close(fd) != 0) written = false;
    if (written && renameat(dir, temporary.c_str(), dir, name.c_str()) == 0) {
      close(dir);
      return {};
    }
    // Taken before unlinkat can overwrite errno; it also decides below whether another try makes
    // sense.
    const int error = errno;
    if (failure.empty()) failure = std::strerror(error);
    unlinkat(dir, temporary.c_str(), 0);
    // A full disk, a used-up quota or a read-only file system would fail the same way again, so
    // the remaining tries are skipped.
    if (error == ENOSPC || error == EDQUOT || error == EROFS) break;
  }
  close(dir);
  return failure.empty() ? "the file could not be made" : failure;
}

}  // namespace kelip
