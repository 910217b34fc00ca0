#include "x_terminal.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

bool Exists(const std::string& path) {
  struct stat s {};
  return stat(path.c_str(), &s) == 0;
}

void EndProcess(pid_t& pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  for (int i = 0; i < 100; ++i) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
      pid = -1;
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  kill(pid, SIGKILL);
  int status = 0;
  waitpid(pid, &status, 0);
  pid = -1;
}

// Asks the terminal, in raw mode, whether metaSendsEscape (1036), the
// alternate screen (1049), autowrap (7), the cursor (25), its blink (12), the
// cursor keys' application mode (1), the keypad's (66) and the mouse reports
// (1002, 1006) are set, and which cursor style it has; keeps its answers in
// the file.
std::string AskModes(const std::string& file) {
  return "stty raw -echo min 0 time 10; "
         "printf '\\033[?1036$p\\033[?1049$p\\033[?7$p\\033[?25$p\\033[?12$p\\033[?1$p\\033[?66$p\\033[?1002$p\\033[?1006$p\\033P$q q\\033\\\\'; "
         "cat > " + file + ".part; stty sane; mv " + file + ".part " + file;
}

std::uint32_t BigEndianWord(const std::string& bytes, std::size_t at) {
  std::uint32_t word = 0;
  for (std::size_t i = 0; i < 4; ++i) word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
  return word;
}

// The value of the bits a mask selects, as 0..255.
std::uint32_t Channel(std::uint32_t pixel, std::uint32_t mask) {
  if (mask == 0) return 0;
  int shift = 0;
  while (((mask >> shift) & 1) == 0) ++shift;
  return (pixel & mask) >> shift;
}

}  // namespace

std::optional<WindowImage> ReadWindowDump(const std::string& bytes) {
  // The header: 25 big-endian words, then the window's name up to
  // header_size, then ncolors colour entries of 12 bytes, then the rows.
  constexpr std::size_t kHeaderWords = 25;
  if (bytes.size() < kHeaderWords * 4) return std::nullopt;
  const auto word = [&](std::size_t n) { return BigEndianWord(bytes, n * 4); };
  const std::uint32_t headerSize = word(0), version = word(1), format = word(2), width = word(4),
                      height = word(5), byteOrder = word(7), bitsPerPixel = word(11), bytesPerLine = word(12),
                      redMask = word(14), greenMask = word(15), blueMask = word(16), colours = word(19);
  constexpr std::uint32_t kZPixmap = 2;
  if (version != 7 || format != kZPixmap || bitsPerPixel != 32 || width == 0 || height == 0 || width > 10000 ||
      height > 10000 || bytesPerLine < width * 4 || headerSize < kHeaderWords * 4 || colours > 65536) {
    return std::nullopt;
  }
  const std::size_t start = headerSize + static_cast<std::size_t>(colours) * 12;
  if (bytes.size() < start + static_cast<std::size_t>(bytesPerLine) * height) return std::nullopt;
  WindowImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.reserve(static_cast<std::size_t>(width) * height);
  for (std::uint32_t y = 0; y < height; ++y) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::size_t at = start + static_cast<std::size_t>(y) * bytesPerLine + x * 4;
      std::uint32_t pixel = 0;
      for (std::size_t i = 0; i < 4; ++i) {
        const std::uint32_t byte = static_cast<unsigned char>(bytes[at + i]);
        pixel |= byteOrder == 0 ? byte << (8 * i) : byte << (8 * (3 - i));  // 0: least significant byte first
      }
      image.pixels.push_back(Channel(pixel, redMask) << 16 | Channel(pixel, greenMask) << 8 |
                             Channel(pixel, blueMask));
    }
  }
  return image;
}

std::optional<VirtualDisplay> VirtualDisplay::Start(std::string& why) {
  for (const char* program : {"Xvfb", "xdotool"}) {
    if (!Installed(program)) {
      why = std::string(program) + " is not installed";
      return std::nullopt;
    }
  }
  // A display number no other run holds: Xvfb refuses one that is taken (its
  // lock file names the server that holds it), and the next is tried.
  for (int number = 90; number < 160; ++number) {
    const std::string n = std::to_string(number);
    if (Exists("/tmp/.X" + n + "-lock") || Exists("/tmp/.X11-unix/X" + n)) continue;
    const pid_t pid = fork();
    if (pid < 0) break;
    if (pid == 0) {
      const int null = open("/dev/null", O_RDWR);
      dup2(null, 1);
      dup2(null, 2);
      execlp("Xvfb", "Xvfb", (":" + n).c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    for (int i = 0; i < 250; ++i) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;  // it could not take this number
      // Two runs may start a server on the same number at once: the display
      // is this run's only when the lock names its server.
      if (Exists("/tmp/.X11-unix/X" + n) && std::atoi(ReadFile("/tmp/.X" + n + "-lock").c_str()) == pid) {
        VirtualDisplay display;
        display.pid_ = pid;
        display.name_ = ":" + n;
        return display;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    pid_t running = pid;
    EndProcess(running);
  }
  why = "no X server (Xvfb) could start on displays :90 to :159";
  return std::nullopt;
}

VirtualDisplay::VirtualDisplay(VirtualDisplay&& other) noexcept : pid_(other.pid_), name_(std::move(other.name_)) {
  other.pid_ = -1;
}

VirtualDisplay::~VirtualDisplay() { EndProcess(pid_); }

XTerminalSession::XTerminalSession(const VirtualDisplay& display, const std::vector<std::string>& terminal,
                                   const std::string& program, const std::string& directory, Run run)
    : display_(display.Name()), directory_(directory) {
  const std::string script =
      run == Run::UnderScript
          ? "cd " + Quote(directory) + "\n" + AskModes("modes-before.txt") + "\n" + "script -q -f -O out.log -c " +
                Quote("echo $$ > program.pid; exec " + program) + "\n" + "echo $? > status.txt\n" +
                AskModes("modes-after.txt") + "\nsleep 120\n"
          : "cd " + Quote(directory) + "\necho $$ > program.pid\nexec " + program + "\n";
  std::ofstream(directory + "/run.sh") << script;
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("SHELL", "/bin/sh", 1);
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    for (const char* name : {"COLORTERM", "TMUX", "STY", "VTE_VERSION", "KITTY_WINDOW_ID", "XTERM_VERSION",
                             "ALACRITTY_WINDOW_ID", "ALACRITTY_LOG", "TERM_PROGRAM"}) {
      unsetenv(name);
    }
    if (chdir(directory.c_str()) != 0) _exit(126);
    const int log = open("terminal.log", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(log, 1);
    dup2(log, 2);
    std::vector<std::string> words = terminal;
    for (const char* word : {"-e", "/bin/sh"}) words.emplace_back(word);
    words.push_back(directory + "/run.sh");
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
}

XTerminalSession::~XTerminalSession() {
  // The program first: script(1) outlives the terminal it was started in.
  const std::string program = ReadFile(directory_ + "/program.pid");
  if (!program.empty() && !Exists(directory_ + "/status.txt")) kill(std::atoi(program.c_str()), SIGKILL);
  EndProcess(pid_);
}

void XTerminalSession::Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(50)); }

void XTerminalSession::Keys(const std::string& keys) {
  // No window manager runs: the keyboard goes to the window under the
  // pointer, which is put on the terminal each time.
  Shell("DISPLAY=" + display_ + " xdotool mousemove 200 150 key --delay 60 " + keys);
}

std::string XTerminalSession::Output() const {
  std::string log = ReadFile(directory_ + "/out.log");
  if (log.rfind("Script started", 0) == 0) {
    const auto end = log.find('\n');
    log.erase(0, end == std::string::npos ? log.size() : end + 1);
  }
  return log;
}

bool XTerminalSession::WaitForEnd(std::chrono::milliseconds timeout) const {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (std::chrono::steady_clock::now() < deadline) {
    if (Exists(directory_ + "/modes-after.txt")) return true;
    Pause();
  }
  return false;
}

std::string XTerminalSession::Status() const { return ReadFile(directory_ + "/status.txt"); }
std::string XTerminalSession::ModesBefore() const { return ReadFile(directory_ + "/modes-before.txt"); }
std::string XTerminalSession::ModesAfter() const { return ReadFile(directory_ + "/modes-after.txt"); }

pid_t XTerminalSession::ProgramPid() const { return std::atoi(ReadFile(directory_ + "/program.pid").c_str()); }

void XTerminalSession::CloseWindow() const {
  Shell("DISPLAY=" + display_ + " xdotool windowkill \"$(DISPLAY=" + display_ +
        " xwininfo -root -children | awk '/^ +0x/ {print $1; exit}')\" 2>/dev/null");
}

std::optional<WindowImage> XTerminalSession::Picture() const {
  // The only top-level window on this display is the terminal's.
  const std::string file = directory_ + "/picture.xwd";
  Shell("DISPLAY=" + display_ + " xwd -silent -id \"$(DISPLAY=" + display_ +
        " xwininfo -root -children | awk '/^ +0x/ {print $1; exit}')\" > " + Quote(file) + " 2>/dev/null");
  return ReadWindowDump(ReadFile(file));
}

}  // namespace kelip::e2e
