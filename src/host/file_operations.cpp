#include "host/file_operations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "page/text.h"
#include "host/replace_file.h"

#include "host/dos_codes.h"
#include "host/dos_names.h"

namespace kelip {
namespace {

// The host path of a name that must exist; sets errno when it cannot.
std::optional<std::string> ExistingPath(std::string_view name) {
  // HostPath gives nothing only for a drive other than C. A path that comes back may still lead
  // nowhere, so the callers lstat it before they act.
  const std::optional<std::string> path = HostPath(name);
  if (!path) {
    errno = ENODEV;
    return std::nullopt;
  }
  return path;
}

}  // namespace

bool NameTaken(std::string_view dosName) {
  if (dosName.empty()) return false;
  const std::optional<std::string> path = HostPath(dosName);
  struct stat st {};
  return path && stat(path->c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool FileExists(std::string_view dosName) {
  dosName = ServiceName(dosName, dos::kNameLimit);
  if (dosName.empty()) return false;
  const std::optional<std::string> path = HostPath(dosName);
  if (!path) return false;
  // O_NONBLOCK keeps the open of a named pipe from waiting for a writer. A directory opens for
  // reading too, hence the check on the descriptor.
  const int fd = open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  const bool isDirectory = fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
  close(fd);
  return !isDirectory;
}

std::optional<std::uint64_t> FileSize(std::string_view dosName) {
  dosName = ServiceName(dosName, dos::kNameLimit);
  if (dosName.empty()) return std::nullopt;
  const std::optional<std::string> path = HostPath(dosName);
  struct stat st {};
  if (!path || stat(path->c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

int RenameFile(std::string_view oldName, std::string_view newName) {
  oldName = ServiceName(oldName, dos::kNameLimit);
  newName = ServiceName(newName, dos::kNameLimit);
  if (oldName.empty() || newName.empty()) return dos::kFileNotFound;
  if (IsDosDevice(newName)) return dos::kAccessDenied;
  const std::optional<std::string> from = ExistingPath(oldName);
  const std::optional<std::string> to = HostPath(newName);
  if (!from || !to) return dos::kPathNotFound;
  struct stat st {};
  if (lstat(from->c_str(), &st) != 0) return DosErrorCode(errno);
  // lstat also sees a link whose target is gone, so such a link counts as taken. HostPath matches
  // without regard to case, so B.TXT is refused while b.txt is there.
  if (lstat(to->c_str(), &st) == 0) return dos::kAccessDenied;  // never replace
  // The flag covers the gap after the check above, in which another process could create the new
  // name.
  if (renameat2(AT_FDCWD, from->c_str(), AT_FDCWD, to->c_str(), RENAME_NOREPLACE) == 0) return dos::kOk;
  if (errno != EINVAL && errno != ENOSYS) return DosErrorCode(errno);
  // A file system without the no-replace rename: a new link cannot replace.
  if (link(from->c_str(), to->c_str()) != 0) return DosErrorCode(errno);
  // Both names lead to the file at this point. If the old one cannot be removed, the new one is
  // taken away again; errno is saved first because that second unlink may change it.
  if (unlink(from->c_str()) != 0) {
    const int error = errno;
    unlink(to->c_str());
    return DosErrorCode(error);
  }
  return dos::kOk;
}

int DeleteFile(std::string_view name) {
  name = ServiceName(name, dos::kNameLimit);
  if (name.empty()) return dos::kFileNotFound;
  const std::optional<std::string> path = ExistingPath(name);
  if (!path) return dos::kPathNotFound;
  struct stat st {};
  if (lstat(path->c_str(), &st) != 0) return DosErrorCode(errno);
  // unlink needs write permission on the directory, not on the file, so the read-only bit must be
  // tested here. A link is exempt, since its own mode says nothing of its target, and unlink
  // removes just the link.
  if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))) return dos::kAccessDenied;
  return unlink(path->c_str()) == 0 ? dos::kOk : DosErrorCode(errno);
}

namespace {

// What kind of entry a mode is, for a refusal.
std::string NotPlainReason(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory is not copied";
  if (S_ISFIFO(mode)) return "a named pipe is not copied";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device is not copied";
  if (S_ISSOCK(mode)) return "a socket is not copied";
  return "only plain files are copied";
}

// One part of a name through one part of a COPY pattern: a ? takes the
// source's character at its place, a * all the rest, any other character
// stands in place of the source's.
std::string ThroughPatternPart(std::string_view pattern, std::string_view source) {
  std::string out;
  std::size_t i = 0;
  for (char c : pattern) {
    if (c == '*') {
      if (i < source.size()) out += source.substr(i);
      break;
    }
    if (c == '?') {
      if (i < source.size()) out += source[i];
    } else {
      out += c;
    }
    // A literal uses up a source character as well: B?* through "pic" gives B, then i, then c.
    // Past the source's end, ? and * add nothing.
    ++i;
  }
  return out;
}

std::string ThroughPattern(std::string_view pattern, std::string_view source) {
  const std::size_t patternDot = pattern.rfind('.');
  // Without a dot the pattern runs over the whole name, so X* makes Xic.ans of pic.ans. With one,
  // name and extension go through separately, and an empty extension loses its dot: "*." makes
  // pic.
  if (patternDot == std::string_view::npos) return ThroughPatternPart(pattern, source);
  const std::size_t sourceDot = source.rfind('.');
  const std::string_view sourceName = sourceDot == std::string_view::npos ? source : source.substr(0, sourceDot);
  const std::string_view sourceExtension =
      sourceDot == std::string_view::npos ? std::string_view{} : source.substr(sourceDot + 1);
  const std::string name = ThroughPatternPart(pattern.substr(0, patternDot), sourceName);
  const std::string extension = ThroughPatternPart(pattern.substr(patternDot + 1), sourceExtension);
  return extension.empty() ? name : name + "." + extension;
}

std::string LastPart(std::string_view name) {
  const std::size_t separator = name.find_last_of("\\/");
  return std::string(separator == std::string_view::npos ? name : name.substr(separator + 1));
}

CopyPlan Refused(int code, std::string reason) {
  CopyPlan plan;
  plan.code = code;
  plan.reason = std::move(reason);
  return plan;
}

}  // namespace

CopyPlan PlanCopy(std::string_view source, std::string_view destination) {
  source = ServiceName(source, dos::kNameLimit);
  destination = ServiceName(destination, dos::kNameLimit);
  if (source.empty() || destination.empty()) return Refused(dos::kFileNotFound, std::strerror(ENOENT));
  const std::optional<std::string> from = HostPath(source);
  if (!from) return Refused(dos::kPathNotFound, "Drive not found");
  struct stat in {};
  if (stat(from->c_str(), &in) != 0) return Refused(DosErrorCode(errno), std::strerror(errno));
  if (!S_ISREG(in.st_mode)) return Refused(dos::kAccessDenied, NotPlainReason(in.st_mode));

  CopyPlan plan;
  // NUL must be tested first, since IsDosDevice is true for it as well and would refuse the copy.
  if (IsNullDevice(destination)) {
    plan.shownName = "NUL";
    plan.nullDevice = true;
    return plan;
  }
  if (IsDosDevice(destination)) return Refused(dos::kAccessDenied, "the name is a DOS device");

  const std::string sourceName = LastPart(*from);
  std::string target;
  const std::string typedLast = LastPart(destination);
  if (typedLast.find_first_of("*?") != std::string::npos) {
    // The name the pattern makes, in the directory the destination names.
    std::string made;
    for (char c : ThroughPattern(typedLast, DosSpelling(sourceName))) made.push_back(AsciiUpper(c));
    // The typed pattern passed the device test, but its result may not: C* over xon.txt makes
    // CON.TXT, which is a device whatever its extension.
    if (made.empty() || IsDosDevice(made)) return Refused(dos::kAccessDenied, "the pattern makes no usable name");
    const std::string dosTarget = std::string(destination.substr(0, destination.size() - typedLast.size())) + made;
    const std::optional<std::string> to = HostPath(dosTarget);
    if (!to) return Refused(dos::kPathNotFound, "Drive not found");
    target = *to;
    plan.shownName = made;
  } else {
    const std::optional<std::string> to = HostPath(destination);
    if (!to) return Refused(dos::kPathNotFound, "Drive not found");
    struct stat st {};
    if (stat(to->c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      target = JoinHostPath(*to, sourceName);
      plan.shownName = ShownName(sourceName);
    } else {
      target = *to;
      plan.shownName = AsciiUpper(std::string_view(typedLast));
    }
  }
  // The finished copy is renamed into place, which would replace a link instead of the file it
  // points to, so the plan names the end of the chain.
  const std::optional<std::string> followed = FollowLinks(target);
  if (!followed) return Refused(dos::kPathNotFound, std::strerror(ELOOP));
  plan.hostPath = *followed;
  struct stat out {};
  if (stat(plan.hostPath.c_str(), &out) == 0) {
    if (!S_ISREG(out.st_mode)) return Refused(dos::kAccessDenied, "the destination is not a plain file");
    // Device and inode together identify a file, so a hard link to the source is caught as well as
    // another spelling of its name.
    if (out.st_dev == in.st_dev && out.st_ino == in.st_ino) {
      return Refused(dos::kAccessDenied, "a file cannot be copied onto itself");
    }
    plan.exists = true;
  }
  return plan;
}

int CopyFile(std::string_view source, std::string_view destination, bool replace, std::string* reason) {
  auto failed = [&](int code, std::string why) {
    if (reason) *reason = std::move(why);
    return code;
  };
  if (source.empty() || destination.empty()) return failed(dos::kFileNotFound, std::strerror(ENOENT));
  const CopyPlan plan = PlanCopy(source, destination);
  if (plan.code != dos::kOk) return failed(plan.code, plan.reason);
  if (plan.exists && !replace) return failed(dos::kAccessDenied, std::strerror(EEXIST));
  if (plan.exists) {
    struct stat st {};
    // Renaming over a file needs no write permission on it, so a read-only destination has to be
    // refused here.
    if (stat(plan.hostPath.c_str(), &st) == 0 && !(st.st_mode & S_IWUSR)) {
      return failed(dos::kAccessDenied, "the file is read-only");
    }
  }
  // Opened without waiting (a pipe put in its place meanwhile would block
  // the open) and checked again on the descriptor itself.
  const std::optional<std::string> from = HostPath(ServiceName(source, dos::kNameLimit));
  const int in = from ? open(from->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC) : -1;
  if (in < 0) return failed(DosErrorCode(errno), std::strerror(errno));
  struct stat st {};
  if (fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(in);
    return failed(dos::kAccessDenied, NotPlainReason(st.st_mode));
  }
  // The source has been opened and checked by now, so a copy to NUL still fails when the source
  // cannot be opened.
  if (plan.nullDevice) {
    close(in);
    return dos::kOk;
  }
  char buffer[65536];
  const auto copy = [&](int out) {
    for (;;) {
      const ssize_t n = read(in, buffer, sizeof buffer);
      if (n == 0) return true;
      if (n < 0) {
        if (errno == EINTR || errno == EAGAIN) continue;
        return false;
      }
      // write may take less than it was given: after 40000 of 65536 bytes, the next round sends
      // the other 25536.
      for (ssize_t done = 0; done < n;) {
        const ssize_t w = write(out, buffer + done, static_cast<std::size_t>(n - done));
        if (w < 0) {
          if (errno == EINTR) continue;
          return false;
        }
        done += w;
      }
    }
  };
  const FileWriteResult result = WriteBeside(plan.hostPath, copy, replace);
  close(in);
  if (!result.written) {
    // The cause is read from the result's text: the EEXIST message means the destination exists
    // and gives code 5, while other failures give 31.
    const int error = result.reason == std::strerror(EEXIST) ? EEXIST : EIO;
    return failed(error == EEXIST ? dos::kAccessDenied : dos::kGeneralFailure, result.reason);
  }
  return dos::kOk;
}

}  // namespace kelip
