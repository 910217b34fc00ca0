#pragma once
// Runs the program in a real terminal emulator (xterm, urxvt, st, sakura,
// kitty, alacritty) on a virtual X display of its own (Xvfb), presses real
// keys on it with xdotool, and reads what the program wrote from a log of
// every byte (script(1) between the terminal and the program), or runs it on
// the terminal's own tty where a hangup matters. After the program ends, the terminal itself is
// asked for its modes (DECRQM, DECRQSS), so that what it was given back is
// the terminal's own answer. What it shows is read from a dump of its
// window (xwd).

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace kelip::e2e {

// One Xvfb server on the first free display number from 90 on.
class VirtualDisplay {
 public:
  // Nothing when no X server could start here; the reason in `why`.
  static std::optional<VirtualDisplay> Start(std::string& why);
  ~VirtualDisplay();
  VirtualDisplay(VirtualDisplay&& other) noexcept;
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(VirtualDisplay&&) = delete;

  const std::string& Name() const { return name_; }  // ":93"

 private:
  VirtualDisplay() = default;
  pid_t pid_ = -1;
  std::string name_;
};

// A window's pixels as the X server shows them, 0xRRGGBB each.
struct WindowImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Reads an X window dump (xwd's format) of a 24-bit TrueColor display;
// nothing when the bytes are not one.
std::optional<WindowImage> ReadWindowDump(const std::string& bytes);

class XTerminalSession {
 public:
  // How the program is run in the terminal: under script(1), which logs its
  // output (and keeps the pty open when the window goes), or on the
  // terminal's own tty, whose hangup it then gets.
  enum class Run { UnderScript, OnTheTerminalsTty };
  // The terminal's command line up to its "-e", its size included (for
  // example {"xterm", "-geometry", "80x25+0+0", "-xrm", "XTerm*metaSendsEscape:
  // true"}); the program runs in directory. GL terminals get Mesa's software
  // rendering (LIBGL_ALWAYS_SOFTWARE).
  XTerminalSession(const VirtualDisplay& display, const std::vector<std::string>& terminal,
                   const std::string& program, const std::string& directory, Run run = Run::UnderScript);
  ~XTerminalSession();
  XTerminalSession(const XTerminalSession&) = delete;
  XTerminalSession& operator=(const XTerminalSession&) = delete;

  // Real key presses, as xdotool names them ("alt+h", "shift+F6", "ctrl+Next").
  void Keys(const std::string& keys);
  // Everything the program wrote so far.
  std::string Output() const;
  // Waits until the predicate holds on the output.
  template <typename Ready>
  bool WaitFor(Ready ready, std::chrono::milliseconds timeout = std::chrono::seconds(15)) const {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
      if (ready(Output())) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      Pause();
    }
  }
  // After the program ended: its exit status and the terminal's answers to
  // the mode questions asked before it started and after it ended.
  bool WaitForEnd(std::chrono::milliseconds timeout = std::chrono::seconds(15)) const;
  std::string Status() const;
  std::string ModesBefore() const;
  std::string ModesAfter() const;
  // The terminal's window as shown now (xwd); nothing when xwd could not
  // take it.
  std::optional<WindowImage> Picture() const;
  // The process id the program runs as (0 until it started).
  pid_t ProgramPid() const;
  // Closes the terminal's window as the X server does when its client is
  // killed: the terminal goes, and with it the program's tty.
  void CloseWindow() const;

 private:
  static void Pause();
  std::string display_;
  std::string directory_;
  pid_t pid_ = -1;
};

}  // namespace kelip::e2e
