#include "terminal/terminal_backend.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <utility>

#include "page/attribute.h"
#include "page/cp437.h"
#include "terminal/terminal_capabilities.h"

namespace kelip {
namespace {

// What takes the terminal: the alternate screen; the terminal's cursor blink
// (mode 12) and xterm's metaSendsEscape (mode 1036) saved (XTSAVE), the latter
// set so that ALT and a letter send ESC and the letter rather than an 8-bit
// character; no autowrap. Terminals that do not know a mode or XTSAVE ignore
// them. The first frame, written with it, clears the screen and sets the
// colours and the cursor.
constexpr char kEnterSequence[] = "\x1b[?1049h\x1b[?12s\x1b[?1036s\x1b[?1036h\x1b[?7l";
// What gives the terminal back: plain colours, autowrap, the terminal's own
// cursor style and its own blink (xterm takes style 0 for a blinking block:
// XTRESTORE of mode 12 brings back a steady one), a visible cursor, its own
// metaSendsEscape, the normal screen.
// The mouse reported in SGR form while a button is held (modes 1002, 1006),
// the terminal's own settings saved; given back off, then as they were where
// the terminal restores saved modes (tmux does not: off is what it had).
constexpr char kMouseEnterSequence[] = "\x1b[?1002s\x1b[?1006s\x1b[?1002h\x1b[?1006h";
constexpr char kMouseLeaveSequence[] = "\x1b[?1006l\x1b[?1002l\x1b[?1002r\x1b[?1006r";
constexpr char kLeaveSequence[] = "\x1b[0m\x1b[?7h\x1b[0 q\x1b[?12r\x1b[?25h\x1b[?1036r\x1b[?1049l";

// The terminal's keypad-transmit mode off (terminfo's rmkx), then
// kLeaveSequence, without the cursor style where none was set: built before
// the screen is taken, for the signal handlers.
char gLeaveBytes[sizeof kLeaveSequence + 64];
std::size_t gLeaveSize = 0;

void SetLeaveBytes(const std::string& keypadLocal, bool cursorShapes) {
  std::string bytes = keypadLocal + kLeaveSequence;
  if (!cursorShapes) {
    for (const char* style : {"\x1b[0 q", "\x1b[?12r"}) bytes.erase(bytes.find(style), std::strlen(style));
  }
  gLeaveSize = std::min(bytes.size(), sizeof gLeaveBytes);
  std::memcpy(gLeaveBytes, bytes.data(), gLeaveSize);
}

// The signal handlers may only touch these.
volatile sig_atomic_t gStopSignal = 0;
volatile sig_atomic_t gResized = 0;
int gTerminalFd = -1;
termios gSavedModes;
volatile sig_atomic_t gModesSaved = 0;
volatile sig_atomic_t gScreenTaken = 0;
volatile sig_atomic_t gMouseTaken = 0;

// How long the whole way out waits for a terminal that takes no output (one
// not being read, such as a stopped SSH session) before it leaves without
// it: one deadline, set when the way out begins, for the modes, the rows
// left on the normal screen and every message after them.
constexpr int kLeavingWaitMilliseconds = 1000;
constexpr int kWriteStepMilliseconds = 100;
volatile sig_atomic_t gLeavingStarted = 0;
timespec gLeavingDeadline{};

long long MillisecondsOf(const timespec& t) { return static_cast<long long>(t.tv_sec) * 1000 + t.tv_nsec / 1000000; }

// What is left of the way out's deadline, which starts with the first call.
// Safe in a signal handler.
int LeavingMillisecondsLeft() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  if (!gLeavingStarted) {
    gLeavingDeadline = now;
    gLeavingDeadline.tv_sec += kLeavingWaitMilliseconds / 1000;
    gLeavingStarted = 1;
  }
  const long long left = MillisecondsOf(gLeavingDeadline) - MillisecondsOf(now);
  return left > 0 ? static_cast<int>(left) : 0;
}

bool WriteAllAsItIs(int fd, const char* data, std::size_t size, bool stopOnSignal, int limitMilliseconds) {
  std::size_t done = 0;
  int waited = 0;
  while (done < size) {
    if (stopOnSignal && gStopSignal) return false;
    const ssize_t n = write(fd, data + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN) return false;  // the terminal is gone
    if (stopOnSignal && gStopSignal) return false;
    if (limitMilliseconds >= 0 && waited >= limitMilliseconds) return false;
    const int step = limitMilliseconds >= 0 ? std::min(kWriteStepMilliseconds, limitMilliseconds - waited)
                                            : kWriteStepMilliseconds;
    pollfd p{fd, POLLOUT, 0};
    poll(&p, 1, step);  // a signal ends the wait early
    waited += step;
  }
  return true;
}

// Writes the bytes. While the terminal takes nothing it waits for
// writability in short steps; it gives up when a stop signal is pending
// (stopOnSignal) or, with a limit, when the time is up, and says whether
// everything was written. A descriptor that blocks is made not to for a
// write with a limit, and a signal interrupts its other writes. Safe in a
// signal handler.
bool WriteAll(int fd, const char* data, std::size_t size, bool stopOnSignal, int limitMilliseconds) {
  const int flags = limitMilliseconds >= 0 ? fcntl(fd, F_GETFL) : -1;
  const bool setNonBlocking = flags >= 0 && !(flags & O_NONBLOCK);
  if (setNonBlocking) fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  const bool written = WriteAllAsItIs(fd, data, size, stopOnSignal, limitMilliseconds);
  if (setNonBlocking) fcntl(fd, F_SETFL, flags);
  return written;
}

// The terminal on fd opened once more, for writing on a file description of
// its own that does not block (the shell's stays as it was); fd itself where
// that cannot be done, whose blocked writes a signal still interrupts.
int OpenForWriting(int fd) {
  const char* name = ttyname(fd);
  const int own = name ? open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC) : -1;
  return own >= 0 ? own : fd;
}

// Gives the terminal back as it was: the normal screen and its modes, then
// the line mode the shell had. On the way out within the way out's deadline;
// before a stop (job control) within a deadline of its own, so that a later
// way out still has its whole second. Safe in a signal handler.
void GiveBackTerminal(int limitMilliseconds) {
  if (gScreenTaken) {
    // One write, so that a terminal taking nothing costs the deadline once.
    char bytes[sizeof kMouseLeaveSequence + sizeof gLeaveBytes];
    std::size_t size = 0;
    if (gMouseTaken) {
      std::memcpy(bytes, kMouseLeaveSequence, sizeof kMouseLeaveSequence - 1);
      size = sizeof kMouseLeaveSequence - 1;
    }
    std::memcpy(bytes + size, gLeaveBytes, gLeaveSize);
    size += gLeaveSize;
    WriteAll(gTerminalFd, bytes, size, false, limitMilliseconds);
    gMouseTaken = 0;
    gScreenTaken = 0;
  }
  // Keys typed for the editor do not go to the shell. The modes are set at
  // once, not after the output drains, which may be never.
  if (gModesSaved) {
    tcflush(gTerminalFd, TCIFLUSH);
    tcsetattr(gTerminalFd, TCSANOW, &gSavedModes);
  }
}
void GiveBackTerminal() { GiveBackTerminal(LeavingMillisecondsLeft()); }

void OnStopSignal(int signal) { gStopSignal = signal; }
void OnResize(int) { gResized = 1; }

// Job control: SIGTSTP, SIGTTIN and SIGTTOU ask for the terminal to be
// given back and the program stopped by that signal; SIGCONT (after that stop, or after a SIGSTOP that could
// not be seen) for the terminal to be taken again and drawn whole. Both are
// done by the key loop's next look at the signals, between two frames.
volatile sig_atomic_t gSuspendRequested = 0;  // the stop signal asked for; 0 for none
volatile sig_atomic_t gContinued = 0;
void OnSuspend(int signal) { gSuspendRequested = signal; }
void OnContinue(int) { gContinued = 1; }

// The faults, and SIGTRAP: raised by the program itself (a crash, abort, a
// breakpoint) the terminal is given back before the default action runs;
// sent by another process (kill -SEGV) they end the session as a hangup does,
// with the drawing kept.
bool SentByAnotherProcess(const siginfo_t* info) {
  return info && (info->si_code == SI_USER || info->si_code == SI_QUEUE) && info->si_pid != getpid();
}

// SIGTTIN and SIGTTOU sent by someone stop the program as SIGTSTP does,
// the terminal given back first. The terminal's own (a read or a change of
// modes while in the background, where the terminal is the shell's) stop it
// at once, as their default does, with nothing written.
void OnTerminalStop(int signal, siginfo_t* info, void*) {
  if (SentByAnotherProcess(info)) {
    gSuspendRequested = signal;
    return;
  }
  struct sigaction plain {}, ours {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, &ours);
  sigset_t one;
  sigemptyset(&one);
  sigaddset(&one, signal);
  sigprocmask(SIG_UNBLOCK, &one, nullptr);
  raise(signal);
  sigaction(signal, &ours, nullptr);
}

// A file-size limit (RLIMIT_FSIZE) reached by a write of this process sends
// SIGXFSZ from the process itself: the write fails with EFBIG and the save
// says so. SIGXFSZ from anyone else ends the session as a hangup does.
void OnFileSizeSignal(int signal, siginfo_t* info, void*) {
  if (info && info->si_code == SI_USER && info->si_pid == getpid()) return;
  gStopSignal = signal;
}

// A crash gives the terminal back before the default action runs.
void OnFatalSignal(int signal, siginfo_t* info, void*) {
  if (SentByAnotherProcess(info)) {
    gStopSignal = signal;
    return;
  }
  GiveBackTerminal();
  struct sigaction plain {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(signal, &plain, nullptr);
  raise(signal);
}

std::terminate_handler gPreviousTerminate = nullptr;
void OnTerminate() {
  GiveBackTerminal();
  if (gPreviousTerminate) gPreviousTerminate();
  std::abort();
}

void Handle(int signal, void (*handler)(int), int flags = 0) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void HandleWithInfo(int signal, void (*handler)(int, siginfo_t*, void*), int flags = 0) {
  struct sigaction action {};
  action.sa_sigaction = handler;
  action.sa_flags = SA_SIGINFO | flags;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

// What the program does with each signal. Every signal whose default ends
// the process is here: none leaves the terminal raw or the drawing unkept.
// Not here: SIGKILL and SIGSTOP, which no program can catch; SIGCHLD, SIGURG
// and SIGWINCH's default, which is to ignore. SIGTTIN and SIGTTOU stop the
// program as SIGTSTP does, the terminal given back first, whether the
// terminal sent them to a program in the background or someone sent them
// by hand to one in the foreground (SIGCONT then draws everything again).
enum class SignalRole {
  EndsSession,  // given back, drawing kept in a recovery file, status 128 + n
  Fault,        // from the program itself: given back, then the default; from outside: EndsSession
  FileSize,     // a write of the program's own over the size limit fails; from outside: EndsSession
  Suspend,      // SIGTSTP
  TerminalStop,  // SIGTTIN, SIGTTOU
  Continue,     // SIGCONT
  Resize,       // SIGWINCH
  Ignore,       // SIGPIPE: a terminal that is gone shows in the failed writes
};
struct SignalHandling {
  int signal;
  SignalRole role;
};
constexpr SignalHandling kSignalHandling[] = {
    {SIGHUP, SignalRole::EndsSession},    {SIGINT, SignalRole::EndsSession},   {SIGQUIT, SignalRole::EndsSession},
    {SIGTERM, SignalRole::EndsSession},   {SIGUSR1, SignalRole::EndsSession},  {SIGUSR2, SignalRole::EndsSession},
    {SIGALRM, SignalRole::EndsSession},   {SIGXCPU, SignalRole::EndsSession},  {SIGVTALRM, SignalRole::EndsSession},
    {SIGPROF, SignalRole::EndsSession},   {SIGIO, SignalRole::EndsSession},
#ifdef SIGPWR
    {SIGPWR, SignalRole::EndsSession},
#endif
#ifdef SIGSTKFLT
    {SIGSTKFLT, SignalRole::EndsSession},
#endif
    {SIGTRAP, SignalRole::Fault},         {SIGSEGV, SignalRole::Fault},        {SIGBUS, SignalRole::Fault},
    {SIGFPE, SignalRole::Fault},          {SIGILL, SignalRole::Fault},         {SIGABRT, SignalRole::Fault},
    {SIGSYS, SignalRole::Fault},          {SIGXFSZ, SignalRole::FileSize},     {SIGTSTP, SignalRole::Suspend},
    {SIGTTIN, SignalRole::TerminalStop},  {SIGTTOU, SignalRole::TerminalStop},
    {SIGCONT, SignalRole::Continue},      {SIGWINCH, SignalRole::Resize},      {SIGPIPE, SignalRole::Ignore},
};

void InstallHandlers() {
  for (const SignalHandling& h : kSignalHandling) {
    switch (h.role) {
      case SignalRole::EndsSession: Handle(h.signal, OnStopSignal); break;
      case SignalRole::Fault: HandleWithInfo(h.signal, OnFatalSignal); break;
      case SignalRole::FileSize: HandleWithInfo(h.signal, OnFileSizeSignal); break;
      case SignalRole::Suspend: Handle(h.signal, OnSuspend); break;
      case SignalRole::TerminalStop: HandleWithInfo(h.signal, OnTerminalStop); break;
      case SignalRole::Continue: Handle(h.signal, OnContinue); break;
      case SignalRole::Resize: Handle(h.signal, OnResize); break;
      case SignalRole::Ignore: Handle(h.signal, SIG_IGN); break;
    }
  }
  // The real-time signals all end the process by default.
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) Handle(s, OnStopSignal);
  gPreviousTerminate = std::set_terminate(OnTerminate);
}

void RawModes() {
  termios raw = gSavedModes;
  raw.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INPCK | ISTRIP | IXON | IXOFF | INLCR | IGNCR);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag |= CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN | ISIG);
  raw.c_cc[VMIN] = 0;
  raw.c_cc[VTIME] = 0;
  // Keys typed before the program took the terminal stay waiting.
  tcsetattr(gTerminalFd, TCSANOW, &raw);
}

struct Size {
  int columns = 80;
  int rows = 25;
};

Size TerminalSize(int fd) {
  winsize ws{};
  if (ioctl(fd, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) return {ws.ws_col, ws.ws_row};
  return {};
}

// The Renderer for the user's terminal, whose terminfo entry is read once:
// erases stand for blanks only where erased cells take the current
// background (not, for one, in GNU screen), REP only where the entry has it
// and no multiplexer draws (tmux repeats no glyph outside ASCII, whatever
// TERM its panes are given).
Renderer RendererFor(const TerminalCapabilities& terminal) {
  const bool multiplexer = std::getenv("TMUX") != nullptr || std::getenv("STY") != nullptr;
  return Renderer(ChooseColourMode(terminal, [](const char* name) { return std::getenv(name); }),
                  terminal.EraseShowsBackground(), terminal.repeat && !multiplexer);
}

// The words of the text in lines of at most `width` columns, as many as
// `rows` holds; a word longer than a line is cut.
std::string Wrapped(const std::string& text, int width, int rows) {
  std::string out, line;
  int lines = 0;
  std::size_t at = 0;
  const auto endLine = [&] {
    if (lines < rows) out += (lines > 0 ? "\r\n" : "") + line;
    ++lines;
    line.clear();
  };
  while (at < text.size()) {
    std::size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(at, end - at).substr(0, static_cast<std::size_t>(width));
    at = end + 1;
    if (!line.empty() && line.size() + 1 + word.size() > static_cast<std::size_t>(width)) endLine();
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) endLine();
  return out;
}

}  // namespace

std::optional<std::string> TerminalBackend::CannotStart(int inputFd, int outputFd) {
  if (!isatty(inputFd) || !isatty(outputFd)) {
    return std::string("kelip: standard input and output must be a terminal");
  }
  return std::nullopt;
}

TerminalBackend::TerminalBackend(int inputFd, int outputFd, const TerminalCapabilities& terminal, BlinkChoice blink,
                                 bool mouse)
    : in_(inputFd), mouse_(mouse), out_(OpenForWriting(outputFd)), renderer_(RendererFor(terminal)) {
  decoder_ = KeyDecoder(terminal.keyProfile);
  keypadTransmit_ = terminal.keypadTransmit;
  // In GNU screen the cursor keeps the shape the terminal gave it: the
  // terminal's own cursor blink could not be given back through it.
  const bool cursorShapes = !InsideGnuScreen();
  renderer_.SetCursorShapes(cursorShapes);
  SetLeaveBytes(terminal.keypadLocal, cursorShapes);
  renderer_.SetBlinkDrawnHere(ChooseBlink(blink, terminal) == BlinkChoice::Self);
  ownOut_ = out_ != outputFd;
  gTerminalFd = out_;
  if (tcgetattr(in_, &gSavedModes) == 0) gModesSaved = 1;
  InstallHandlers();
  Enter();
}

TerminalBackend::~TerminalBackend() {
  Restore();
  if (ownOut_) {
    gTerminalFd = -1;
    close(out_);
  }
}

void TerminalBackend::Enter() {
  RawModes();
  // Sent with the first frame, in one write; the screen counts as taken
  // (to be given back) from then on.
  entering_ = kEnterSequence + keypadTransmit_;
  if (mouse_) entering_ += kMouseEnterSequence;
  active_ = true;
  renderer_.Invalidate();
  CheckSize();
}

std::string_view TerminalBackend::TakeOverSequence() { return kEnterSequence; }

void TerminalBackend::Restore() {
  if (!active_) return;
  active_ = false;
  entering_.clear();  // never sent: nothing to give back but the modes
  GiveBackTerminal();
}

// For a while only (a shell, a stop): within a wait of its own, so that the
// way out's deadline is not begun.
void TerminalBackend::Lend() {
  if (!active_) return;
  active_ = false;
  GiveBackTerminal(kLeavingWaitMilliseconds);
}

// A terminal that takes no output is waited for as long as it takes, but a
// stop signal ends the wait: the rest is dropped and the next look at the
// signals ends the session.
void TerminalBackend::Write(const std::string& bytes) {
  if (!entering_.empty()) {
    entering_ += bytes;
    gScreenTaken = 1;
    if (mouse_) gMouseTaken = 1;
    WriteAll(out_, entering_.data(), entering_.size(), true, -1);
    entering_.clear();
    return;
  }
  WriteAll(out_, bytes.data(), bytes.size(), true, -1);
}

void TerminalBackend::Report(const std::string& line) {
  const std::string text = line + "\n";
  const int fd = isatty(STDERR_FILENO) ? OpenForWriting(STDERR_FILENO) : STDERR_FILENO;
  WriteAll(fd, text.data(), text.size(), false, LeavingMillisecondsLeft());
  if (fd != STDERR_FILENO) close(fd);
}

void TerminalBackend::CheckSize() {
  gResized = 0;
  const Size size = TerminalSize(out_);
  const bool small = size.columns < kColumns || size.rows < kRows;
  if (small) {
    const std::string text = "KELIP needs a terminal of 80x25 or more; this one is " + std::to_string(size.columns) +
                             "x" + std::to_string(size.rows) + ".";
    Write("\x1b[0m\x1b[2J\x1b[H\x1b[?25l" + Wrapped(text, size.columns, size.rows));
    renderer_.Invalidate();
    tooSmall_ = true;
    return;
  }
  // Whatever the terminal did with its screen on the resize, the Renderer
  // clears and draws it all.
  tooSmall_ = false;
  renderer_.Invalidate();
  if (havePage_) {
    std::string frame;
    renderer_.Render(page_, cursor_, frame);
    Write(frame);
  }
}

void TerminalBackend::Present(const PageImage& page, const CursorState& cursor) {
  const std::uint32_t rows = std::exchange(rowsWritten_, Renderer::kAllRows);
  // The copy kept for drawing the page again: only the rows written since.
  for (int r = 1; r <= kRows && &page != &page_; ++r) {
    if (rows & (std::uint32_t{1} << r)) std::memcpy(page_.data() + CellOffset(r, 1), page.data() + CellOffset(r, 1), kRowBytes);
  }
  cursor_ = cursor;
  havePage_ = true;
  if (gResized) CheckSize();
  if (tooSmall_) return;
  output_.clear();
  renderer_.Render(page, cursor, output_, rows);
  if (!output_.empty()) Write(output_);
  const bool blinking = renderer_.HasBlinkingGlyphs(page);
  if (blinking && !blinking_) nextBlink_ = std::chrono::steady_clock::now() + kBlinkPhase;
  if (!blinking && blinkHidden_) {
    // Nothing blinks now: the next blinking glyph starts shown.
    blinkHidden_ = false;
    output_.clear();
    renderer_.RenderBlinkPhase(page, cursor, false, output_);
  }
  blinking_ = blinking;
}

void TerminalBackend::SetIceColours(bool ice) {
  renderer_.SetIceColours(ice);
  if (havePage_) Present(page_, cursor_);
}

void TerminalBackend::BlinkIfDue() {
  if (!blinking_ || tooSmall_ || !active_) return;
  const auto now = std::chrono::steady_clock::now();
  if (now < nextBlink_) return;
  blinkHidden_ = !blinkHidden_;
  nextBlink_ = std::max(nextBlink_ + kBlinkPhase, now);
  output_.clear();
  renderer_.RenderBlinkPhase(page_, cursor_, blinkHidden_, output_);
  if (!output_.empty()) Write(output_);
}

std::chrono::microseconds TerminalBackend::BlinkWaitLeft() const {
  if (!blinking_ || tooSmall_) return std::chrono::microseconds(-1);
  const auto left = std::chrono::duration_cast<std::chrono::microseconds>(nextBlink_ - std::chrono::steady_clock::now());
  return std::max(left, std::chrono::microseconds(0));
}

std::chrono::microseconds TerminalBackend::WithBlink(std::chrono::microseconds wait) const {
  const std::chrono::microseconds blink = BlinkWaitLeft();
  if (blink.count() < 0) return wait;
  return wait.count() < 0 ? blink : std::min(wait, blink);
}

void TerminalBackend::CheckSignals() {
  if (gStopSignal) throw SessionEnd{gStopSignal};
  if (gSuspendRequested) Suspend();
  if (gContinued) {
    gContinued = 0;
    if (active_) TakeTerminalAgain();
  }
  if (gResized) CheckSize();
  if (gStopSignal) throw SessionEnd{gStopSignal};
}

void TerminalBackend::Suspend() {
  const int stop = gSuspendRequested;
  gSuspendRequested = 0;
  const bool wasActive = active_;
  Lend();
  // The stop itself is the signal's own default action, so that the shell
  // sees a job stopped as by CTRL-Z in any other program.
  struct sigaction plain {}, ours {};
  plain.sa_handler = SIG_DFL;
  sigemptyset(&plain.sa_mask);
  sigaction(stop, &plain, &ours);
  sigset_t one, before;
  sigemptyset(&one);
  sigaddset(&one, stop);
  sigprocmask(SIG_UNBLOCK, &one, &before);
  raise(stop);
  sigprocmask(SIG_SETMASK, &before, nullptr);
  sigaction(stop, &ours, nullptr);
  // Continued (or never stopped, in a process group with no shell to stop
  // it for): the terminal is ours again. A stop signal that giving the
  // terminal back raised meanwhile is over with this one.
  gContinued = 0;
  gSuspendRequested = 0;
  if (wasActive) TakeTerminalAgain();
}

// The modes, the screen and every cell again: whatever the shell or other
// programs did to the terminal meanwhile, the page shows as it was. The
// modes to give back stay the ones found at the start (after a SIGSTOP the
// terminal may still be raw now).
void TerminalBackend::TakeTerminalAgain() { Enter(); }

bool TerminalBackend::ReadInput(std::chrono::microseconds timeout) {
  pollfd p{in_, POLLIN, 0};
  timespec ts{};
  timespec* tsp = nullptr;
  if (timeout.count() >= 0) {
    ts.tv_sec = static_cast<time_t>(timeout.count() / 1000000);
    ts.tv_nsec = static_cast<long>((timeout.count() % 1000000) * 1000);
    tsp = &ts;
  }
  const int ready = ppoll(&p, 1, tsp, nullptr);
  if (ready <= 0) return false;
  if (p.revents & (POLLHUP | POLLERR | POLLNVAL)) {
    if (!(p.revents & POLLIN)) {
      gStopSignal = SIGHUP;  // the terminal went away
      return false;
    }
  }
  char buffer[4096];
  const ssize_t n = read(in_, buffer, sizeof buffer);
  if (n == 0) {
    gStopSignal = SIGHUP;
    return false;
  }
  if (n < 0) return false;
  decoder_.Feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  lastByte_ = std::chrono::steady_clock::now();
  return true;
}

std::chrono::microseconds TerminalBackend::EscapeWaitLeft() const {
  const auto waited = std::chrono::steady_clock::now() - lastByte_;
  const auto left = std::chrono::milliseconds(KeyDecoder::kEscapeWaitMilliseconds) - waited;
  return std::max(std::chrono::duration_cast<std::chrono::microseconds>(left), std::chrono::microseconds(0));
}

// Keys wait while the terminal is too small to show the page.
bool TerminalBackend::NextKey(KeyCode& key) {
  if (tooSmall_ || !decoder_.HasKey()) return false;
  key = decoder_.NextKey();
  return true;
}

KeyCode TerminalBackend::PollKey() {
  CheckSignals();
  BlinkIfDue();
  KeyCode key;
  if (NextKey(key)) return key;
  ReadInput(kPollDuration);
  if (decoder_.Pending() && EscapeWaitLeft().count() == 0) decoder_.Timeout();
  CheckSignals();
  NextKey(key);
  return key;
}

KeyCode TerminalBackend::WaitKey() {
  for (;;) {
    CheckSignals();
    KeyCode key;
    if (NextKey(key)) return key;
    const bool pending = decoder_.Pending();
    // No wake-up while nothing blinks: the wait ends only for a key then.
    if (!ReadInput(WithBlink(pending ? EscapeWaitLeft() : std::chrono::microseconds(-1))) && pending &&
        EscapeWaitLeft().count() == 0) {
      decoder_.Timeout();
    }
    BlinkIfDue();
  }
}

void TerminalBackend::WaitForKey(double seconds) {
  const auto deadline = std::chrono::steady_clock::now() +
                        std::chrono::microseconds(static_cast<long long>(seconds * 1e6));
  for (;;) {
    CheckSignals();
    if (!tooSmall_ && decoder_.HasKey()) return;
    const auto now = std::chrono::steady_clock::now();
    if (now >= deadline) return;
    auto wait = std::chrono::duration_cast<std::chrono::microseconds>(deadline - now);
    if (decoder_.Pending()) wait = std::min(wait, EscapeWaitLeft());
    if (!ReadInput(WithBlink(wait)) && decoder_.Pending() && EscapeWaitLeft().count() == 0) decoder_.Timeout();
    BlinkIfDue();
  }
}

KeyCode TerminalBackend::PollKeys(int polls) {
  WaitForKey(static_cast<double>(polls) * static_cast<double>(kPollTime.count()) * 1e-6);
  CheckSignals();
  KeyCode key;
  NextKey(key);
  return key;
}

bool TerminalBackend::InputWaiting() {
  if (!tooSmall_ && decoder_.HasKey()) return true;
  pollfd p{in_, POLLIN, 0};
  return poll(&p, 1, 0) > 0 && (p.revents & POLLIN);
}

// A frame waits while the terminal's output queue still holds bytes of the
// frames before it: on a slow serial line the newest frame then goes out, not
// a backlog of old ones. A pseudo-terminal's queue always reads empty, so the
// frames are also spaced out in time.
bool TerminalBackend::PresentIfDrained(const PageImage& page, const CursorState& cursor) {
  const auto now = std::chrono::steady_clock::now();
  const std::uint32_t rows = std::exchange(rowsWritten_, Renderer::kAllRows);
  if (now - lastAnimationFrame_ < kAnimationFrameEvery) return false;
  int queued = 0;
  if (ioctl(out_, TIOCOUTQ, &queued) == 0 && queued > 0) return false;
  rowsWritten_ = rows;
  Present(page, cursor);
  lastAnimationFrame_ = now;
  return true;
}

void TerminalBackend::Tone(int, double) { Write("\a"); }

// The page rows above the cursor, as lines of the normal screen in their
// colours, trailing blanks in light grey on black left off.
void TerminalBackend::WriteRows(const PageImage& page, int rows, bool leaving) {
  std::string text;
  for (int row = 1; row <= rows && row <= kRows; ++row) {
    int last = kColumns;
    while (last >= 1) {
      if (!(ShowsAsBlank(CharAt(page, row, last)) && (AttrAt(page, row, last) & 0x70) == 0)) break;
      --last;
    }
    int attribute = -1;
    for (int column = 1; column <= last; ++column) {
      const std::uint8_t a = AttrAt(page, row, column);
      if (a != attribute) {
        text += renderer_.FullSgr(a);
        attribute = a;
      }
      text += Cp437Utf8(CharAt(page, row, column));
    }
    text += "\x1b[0m\r\n";
  }
  if (leaving) {
    WriteAll(out_, text.data(), text.size(), false, LeavingMillisecondsLeft());
  } else {
    Write(text);
  }
}

int TerminalBackend::RunShell(const std::string& command, const PageImage& page, const CursorState& cursor) {
  Lend();
  if (command.empty()) WriteRows(page, cursor.row - 1, false);

  // A pipe that closes on exec tells a failed exec from a shell's own status.
  int report[2];
  if (pipe2(report, O_CLOEXEC) != 0) report[0] = report[1] = -1;
  struct sigaction ignore {}, oldInt {}, oldQuit {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGINT, &ignore, &oldInt);
  sigaction(SIGQUIT, &ignore, &oldQuit);

  const char* shell = std::getenv("SHELL");
  if (!shell || !*shell) shell = "/bin/sh";
  const pid_t child = fork();
  if (child == 0) {
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    for (int s : {SIGINT, SIGQUIT, SIGTERM, SIGHUP, SIGWINCH, SIGPIPE}) sigaction(s, &plain, nullptr);
    if (command.empty()) {
      execl(shell, shell, static_cast<char*>(nullptr));
      execl("/bin/sh", "sh", static_cast<char*>(nullptr));
    } else {
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
    }
    const int error = errno;
    if (report[1] >= 0) {
      ssize_t ignored = write(report[1], &error, sizeof error);
      (void)ignored;
    }
    _exit(127);
  }
  if (report[1] >= 0) close(report[1]);
  int status = -1;
  bool started = child > 0;
  if (child > 0) {
    int error = 0;
    if (report[0] >= 0 && read(report[0], &error, sizeof error) == static_cast<ssize_t>(sizeof error)) {
      started = false;
    }
    int raw = 0;
    while (waitpid(child, &raw, 0) < 0 && errno == EINTR) {
    }
    status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  if (report[0] >= 0) close(report[0]);
  sigaction(SIGINT, &oldInt, nullptr);
  sigaction(SIGQUIT, &oldQuit, nullptr);

  Enter();
  Present(page, cursor);
  return started ? status : -1;
}

void TerminalBackend::EndSession(const PageImage& page, const CursorState& cursor) {
  Restore();
  WriteRows(page, cursor.row - 1, true);
}

}  // namespace kelip

namespace kelip {

void TerminalBackend::CopyToSystemClipboard(const std::string& utf8) {
  // The Linux console prints what it does not know of an OSC.
  const char* term = std::getenv("TERM");
  if (!active_ || (term && std::string_view(term).starts_with("linux"))) return;
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string sequence = "\x1b]52;c;";
  for (std::size_t i = 0; i < utf8.size(); i += 3) {
    const std::size_t n = std::min<std::size_t>(3, utf8.size() - i);
    unsigned value = 0;
    for (std::size_t j = 0; j < 3; ++j) value = value << 8 | (j < n ? static_cast<unsigned char>(utf8[i + j]) : 0u);
    for (std::size_t j = 0; j < 4; ++j) sequence.push_back(j <= n ? kDigits[(value >> (18 - 6 * j)) & 63] : '=');
  }
  sequence += "\x07";
  Write(sequence);
}

}  // namespace kelip
