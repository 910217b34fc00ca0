// Any stream of keys: the whole editor on the in-memory backend, from the
// title screen through the key loop and every dialog it opens (save, the
// browser and its file operations, colours, recolour, fill, file name, tab
// space, cursor speed, quit, help, info, the alternate screen, the shell,
// which the in-memory backend records and never runs). A quit starts a new
// session with the keys that are left. Checked at every key the program asks
// for: the cursor and the state's numbers stay in their ranges; between two
// keys of the key loop also that text output is back on rows 1 to 25 (1 to
// 24 at start-up) and no dialog still covers the drawing; at the end that
// every key was read. KELIP_FUZZ_SHOW=1 prints after each input what the
// scratch directory holds and the shell commands asked for.
//
// The editor writes files (saves, copies, renames, attributes, deletes) and
// the keys can name any place. So the whole process runs in a mount
// namespace of its own in which every file system is read-only and without
// devices, except for a fresh small tmpfs that holds the scratch directory
// (made afresh for each input) and the output directories named on
// libFuzzer's command line. Where no such namespace can be made, the target
// says so and runs nothing.
//
// Input bytes: 00-3F one of the keys below; 40-FC the character 20-DC;
// FD n: n%8+1 polls that find no key; FE c: the character c; FF s: the
// extended key with scan code s.

#include <fcntl.h>
#include <ftw.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_backend.h"
#include "editor/editor.h"
#include "host/attributes.h"

namespace {

using kelip::KeyCode;
namespace keys = kelip::keys;

// The keys that open the dialogs and move about in them, and the answers
// the dialogs wait for.
constexpr KeyCode kKeys[64] = {
    keys::Left,         keys::Right,        keys::Up,           keys::Down,
    keys::Tab,          keys::Backspace,    keys::Del,          keys::Ins,
    keys::Home,         keys::End,          keys::PgUp,         keys::PgDn,
    keys::CtrlHome,     keys::CtrlLeft,     keys::CtrlRight,    keys::CtrlPgDn,
    keys::CtrlPgUp,     keys::AltMinus,     keys::AltPlus,      keys::Enter,
    keys::Esc,          keys::CtrlC,        keys::CtrlF1,       keys::Alt('S'),
    keys::Alt('L'),     keys::Alt('A'),     keys::Alt('R'),     keys::Alt('F'),
    keys::Alt('T'),     keys::Alt('N'),     keys::Alt('H'),     keys::Alt('I'),
    keys::Alt('D'),     keys::Alt('Y'),     keys::Alt('C'),     keys::Alt('V'),
    keys::F(1),         keys::F(2),         keys::F(3),         keys::F(4),
    keys::F(5),         keys::F(6),         keys::F(7),         keys::F(8),
    keys::F(9),         keys::F(10),        keys::ShiftF(1),    keys::ShiftF(2),
    keys::ShiftF(3),    keys::ShiftF(4),    keys::ShiftF(5),    keys::ShiftF(6),
    keys::ShiftF(7),    keys::ShiftF(8),    keys::ShiftF(9),    keys::ShiftF(10),
    KeyCode::Char('Y'), KeyCode::Char('N'), KeyCode::Char('.'), KeyCode::Char('*'),
    KeyCode::Char('\\'), KeyCode::Char('1'), KeyCode::Char(' '), KeyCode::Char(0xDB),
};

constexpr const char* kScratch = "/tmp/kelip-fuzz-key-loop";
constexpr const char* kDefaultArtifacts = "/tmp/kelip-fuzz-key-loop-artifacts";

// For the report of a broken promise: the keys read so far, and the last.
std::size_t keysRead = 0;
KeyCode lastKey;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "fuzz_key_loop: broken: %s, after key %zu (%02x %02x)\n", what, keysRead,
               lastKey.first(), lastKey.second());
  std::abort();
}

// --- The confinement ------------------------------------------------------

std::string Absolute(const std::string& path, const std::string& cwd) {
  return path.empty() || path[0] == '/' ? path : cwd + "/" + path;
}

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsDirectory(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool WriteSmallFile(const char* path, const std::string& text) {
  const int fd = open(path, O_WRONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  return close(fd) == 0 && ok;
}

bool EnterOwnNamespace() {
  if (unshare(CLONE_NEWNS) == 0) return true;
  // Not allowed to: an ordinary user may still make a user namespace.
  const uid_t uid = getuid();
  const gid_t gid = getgid();
  if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
  WriteSmallFile("/proc/self/setgroups", "deny");
  return WriteSmallFile("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") &&
         WriteSmallFile("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1");
}

// Everything read-only and without devices but the scratch tmpfs and the
// writable directories.
bool Confine(const std::vector<std::string>& writable) {
  mkdir(kScratch, 0755);  // the mount point; stays, empty, on the real file system
  if (!IsDirectory(kScratch) || !EnterOwnNamespace()) return false;
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return false;
  // Each writable directory a mount of its own, an outer one before one
  // inside it, and the scratch tmpfs last, so that none hides another.
  for (const std::string& directory : writable) {
    if (mount(directory.c_str(), directory.c_str(), nullptr, MS_BIND | MS_REC, nullptr) != 0) return false;
  }
  if (mount("kelip-fuzz", kScratch, "tmpfs", MS_NOSUID | MS_NODEV, "size=8m,mode=0755") != 0) return false;
  mount_attr readOnly{};
  readOnly.attr_set = MOUNT_ATTR_RDONLY | MOUNT_ATTR_NODEV;
  if (mount_setattr(AT_FDCWD, "/", AT_RECURSIVE, &readOnly, sizeof readOnly) != 0) return false;
  mount_attr readWrite{};
  readWrite.attr_clr = MOUNT_ATTR_RDONLY;
  if (mount_setattr(AT_FDCWD, kScratch, 0, &readWrite, sizeof readWrite) != 0) return false;
  for (const std::string& directory : writable) {
    if (mount_setattr(AT_FDCWD, directory.c_str(), 0, &readWrite, sizeof readWrite) != 0) return false;
  }
  // Proof: the root may not be written to, the scratch directory may.
  const int outside = open("/.kelip-fuzz-probe", O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (outside >= 0) {
    close(outside);
    unlink("/.kelip-fuzz-probe");
    return false;
  }
  return errno == EROFS;
}

// libFuzzer's paths made absolute (the program changes directory), an
// artifact prefix given where there is none (kDefaultArtifacts), and the
// directories libFuzzer writes to: the first corpus directory and the
// artifacts' directory.
std::vector<std::string> TakeFuzzerArguments(int* argc, char*** argv) {
  static std::vector<std::string> kept;
  static std::vector<char*> pointers;
  char here[PATH_MAX];
  if (!getcwd(here, sizeof here)) std::abort();
  const std::string cwd = here;
  std::vector<std::string> writable;
  bool corpusSeen = false;
  bool artifactsNamed = false;
  for (int i = 0; i < *argc; ++i) {
    std::string argument = (*argv)[i];
    for (const char* flag : {"-artifact_prefix=", "-exact_artifact_path="}) {
      const std::size_t n = std::strlen(flag);
      if (argument.compare(0, n, flag) == 0) {
        const std::string path = Absolute(argument.substr(n), cwd);
        argument = flag + path;
        writable.push_back(path.back() == '/' ? path.substr(0, path.size() - 1) : DirectoryOf(path));
        artifactsNamed = true;
      }
    }
    if (i > 0 && !argument.empty() && argument[0] != '-') {
      argument = Absolute(argument, cwd);
      if (!corpusSeen && IsDirectory(argument)) {
        writable.push_back(argument);
        corpusSeen = true;
      }
    }
    kept.push_back(argument);
  }
  if (!artifactsNamed) {
    // Not the working directory, which would then be open to the editor too.
    mkdir(kDefaultArtifacts, 0755);
    kept.push_back(std::string("-artifact_prefix=") + kDefaultArtifacts + "/");
    writable.push_back(kDefaultArtifacts);
  }
  std::sort(writable.begin(), writable.end(),
            [](const std::string& a, const std::string& b) { return a.size() != b.size() ? a.size() < b.size() : a < b; });
  writable.erase(std::unique(writable.begin(), writable.end()), writable.end());
  for (std::string& argument : kept) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  *argc = static_cast<int>(kept.size());
  *argv = pointers.data();
  return writable;
}

// --- The scratch directory ------------------------------------------------

int RemoveEntry(const char* path, const struct stat*, int, struct FTW* ftw) {
  if (ftw->level > 0) remove(path);
  return 0;
}

void PutFile(const char* name, const std::string& bytes, mode_t mode = 0644) {
  const int fd = open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  Check(fd >= 0, "a scratch file could not be made");
  Check(write(fd, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()), "a scratch file write");
  close(fd);
}

// The same few files for every input: drawings in the three formats, one
// read-only, one hidden, a subdirectory and a link.
void ResetScratch() {
  Check(chdir(kScratch) == 0, "the scratch directory");
  nftw(kScratch, RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
  PutFile("FUZZ.ANS", "\x1b[0;1;33;44mKELIP\x1b[5C\x1b[31;5mfuzz\x1b[0m\r\n\x1b[2;10H\xdb\xb2\xb1\xb0\x1b[s\x1b[u\r\n");
  PutFile("PLAIN.ASC", "An Ascii drawing\r\n\twith a tab\r\n");
  PutFile("MENU.MNU", "\x03" "14Heart \x03" "71colours\r\n");
  PutFile("LOCKED.ANS", "\x1b[32mread only\r\n", 0444);
  PutFile("SECRET.ANS", "\x1b[35mhidden\r\n");
  kelip::SetFileAttributes("SECRET.ANS", 2);
  Check(mkdir("ART", 0755) == 0, "a scratch subdirectory");
  PutFile("ART/INNER.ANS", "\x1b[1;36minside\r\n");
  symlink("FUZZ.ANS", "LINK.ANS");
}

// --- The keys -------------------------------------------------------------

// The in-memory backend, checking the state at every key asked for; during
// the title screen it hands out only the title's key.
class KeyLoopBackend final : public kelip::MemoryBackend {
 public:
  const kelip::Editor* state = nullptr;
  const kelip::Console* console = nullptr;
  bool titleOnly = false;
  bool titleKeyTaken = false;

  KeyCode PollKey() override {
    BeforeKey();
    return Took(MemoryBackend::PollKey());
  }
  KeyCode WaitKey() override {
    BeforeKey();
    return Took(MemoryBackend::WaitKey());
  }

 private:
  void BeforeKey();
  KeyCode Took(KeyCode key) {
    if (key.empty()) return key;
    titleKeyTaken = true;
    ++keysRead;
    lastKey = key;
    return key;
  }
};

void CheckState(const kelip::Editor& s, const kelip::Console& console) {
  Check(s.Row >= 1 && s.Row <= 24, "Row");
  Check(s.Column >= 1 && s.Column <= 80, "Column");
  Check(s.CursorOffset == kelip::CellOffset(s.Row, s.Column), "CursorOffset");
  Check(s.CurrentAttribute >= 0 && s.CurrentAttribute <= 255, "CurrentAttribute");
  Check(s.TabSpace >= 1 && s.TabSpace <= 79, "TabSpace");
  Check(s.HeartIndex >= 1 && s.HeartIndex <= 36, "HeartIndex");
  Check(s.TemplateIndex >= 1 && s.TemplateIndex <= 10, "TemplateIndex");
  Check(s.FormatName <= kelip::DrawingFormat::XBin, "FormatName");
  Check(s.FormatCycle <= kelip::DrawingFormat::Heart, "FormatCycle");
  Check(console.CursorRow() >= 1 && console.CursorRow() <= 25, "the console's cursor row");
  Check(console.CursorColumn() >= 1 && console.CursorColumn() <= 81, "the console's cursor column");
  Check(console.WindowTop() >= 1 && console.WindowTop() <= console.WindowBottom() && console.WindowBottom() <= 25,
        "the text window");
}

void KeyLoopBackend::BeforeKey() {
  if (state && console) CheckState(*state, *console);
  if (titleOnly && titleKeyTaken) throw kelip::SessionEnd{};
}

void AddInputKeys(kelip::MemoryBackend& backend, const std::uint8_t* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    const std::uint8_t b = data[i];
    if (b < 0x40) {
      backend.AddKey(kKeys[b]);
    } else if (b == 0xFC && i + 2 < size) {
      // A mouse report anywhere on the page, and a little beyond it.
      const std::uint8_t how = data[++i];
      const std::uint8_t where = data[++i];
      backend.AddKey(KeyCode::Mouse({static_cast<kelip::MouseEvent::Action>(how % 3),
                                     static_cast<std::uint8_t>((how / 3) % 6), static_cast<std::uint8_t>(where % 27),
                                     static_cast<std::uint8_t>((where * 7) % 83)}));
    } else if (b < 0xFD) {
      backend.AddKey(KeyCode::Char(static_cast<std::uint8_t>(b - 0x40 + 0x20)));
    } else if (i + 1 < size) {
      const std::uint8_t n = data[++i];
      if (b == 0xFD) backend.AddIdlePolls(n % 8 + 1);
      if (b == 0xFE) backend.AddKey(KeyCode::Char(n));
      if (b == 0xFF) backend.AddKey(KeyCode::Extended(n));
    }
  }
}

bool confined = false;

int ShowEntry(const char* path, const struct stat* st, int, struct FTW* ftw) {
  if (ftw->level > 0) std::fprintf(stderr, "  %s %o\n", path + std::strlen(kScratch) + 1, st->st_mode & 07777);
  return 0;
}

void Show(const kelip::MemoryBackend& backend) {
  std::fprintf(stderr, "fuzz_key_loop: %zu keys; the scratch directory holds:\n", keysRead);
  nftw(kScratch, ShowEntry, 16, FTW_PHYS);
  for (const std::string& command : backend.shellCommands) std::fprintf(stderr, "  shell: \"%s\"\n", command.c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  const std::vector<std::string> writable = TakeFuzzerArguments(argc, argv);
  confined = Confine(writable);
  if (!confined) {
    std::fprintf(stderr,
                 "fuzz_key_loop: not run: no mount namespace here to keep the editor's writes in %s (%s)\n",
                 kScratch, std::strerror(errno));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!confined) return 0;
  ResetScratch();
  keysRead = 0;
  lastKey = {};
  KeyLoopBackend backend;
  AddInputKeys(backend, data, size);
  bool inputLeft = true;
  while (inputLeft) {
    // Heap objects of their own, so that AddressSanitizer sees a write past one.
    auto console = std::make_unique<kelip::Console>(backend);
    auto state = std::make_unique<kelip::Editor>();
    backend.console = console.get();
    backend.state = state.get();
    backend.titleOnly = true;
    backend.titleKeyTaken = false;
    backend.sessionEnded = false;
    try {
      kelip::StartEditor(*console, *state);
    } catch (const kelip::SessionEnd&) {
    }
    backend.titleOnly = false;
    // Without a key for the title, the keys have run out.
    if (!backend.titleKeyTaken) break;
    try {
      while (!state->QuitRequested) {
        CheckState(*state, *console);
        // Rows 1 to 24 at start-up, 1 to 25 after a dialog; never a dialog's
        // row 25 alone, or the browser's rows 2 to 24.
        Check(console->WindowTop() == 1 && console->WindowBottom() >= 24, "text output back on rows 1 to 25");
        Check(!state->DrawingCovered, "no dialog left covering the drawing");
        kelip::KeyLoopTurn(*console, *state);
      }
      Check(backend.sessionEnded, "a quit gives the screen back");
    } catch (const kelip::SessionEnd&) {
      inputLeft = false;
    }
    backend.state = nullptr;
    backend.console = nullptr;
  }
  Check(backend.KeysLeft() == 0, "every key read");
  if (std::getenv("KELIP_FUZZ_SHOW")) Show(backend);
  return 0;
}
