#pragma once
// The real terminal: raw mode, the alternate screen, UTF-8 glyphs of code page
// 437 in SGR colours, keys decoded from the terminal's escape sequences. Every
// way out of the program gives the terminal back as it was.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "page/backend.h"
#include "terminal/key_decoder.h"
#include "terminal/renderer.h"
#include "terminal/terminal_capabilities.h"

namespace kelip {

class TerminalBackend : public ConsoleBackend {
 public:
  // The time one keyboard poll asks to wait; the title animation counts polls.
  // The kernel's timer slack (50 us by default on Linux) comes on top, so a
  // poll lasts about 100 us: the title's first lines slide in within about a
  // twentieth of a second and the slow lines cross in three to five seconds.
  static constexpr std::chrono::microseconds kPollDuration{45};
  // What a poll takes in all, timer slack and the frame before it included,
  // as measured: PollKeys waits this long per poll, once.
  static constexpr std::chrono::microseconds kPollTime{120};
  // Frames of an animation go out no closer together than this (60 a
  // second, what terminals show), and not while the output queue holds bytes.
  static constexpr std::chrono::microseconds kAnimationFrameEvery{16667};
  // Where the program blinks cells itself, their glyphs are shown and
  // blanked in turn at the PC's rate, about 1.9 times a second.
  static constexpr std::chrono::milliseconds kBlinkPhase{267};

  // Takes over the terminal on the given descriptors; nothing when they are
  // not a terminal.
  static std::optional<std::string> CannotStart(int inputFd, int outputFd);
  // The terminal as its terminfo entry (read once, by the caller) says.
  // Blinking cells are drawn by the terminal or by the program, as `blink`
  // asks or, for Auto, as the terminal is known to show them. With mouse
  // false the mouse stays the terminal's own (--no-mouse, and by default
  // inside GNU screen).
  TerminalBackend(int inputFd, int outputFd, const TerminalCapabilities& terminal,
                  BlinkChoice blink = BlinkChoice::Auto, bool mouse = true);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void RowsWrittenSincePresent(std::uint32_t rows) override { rowsWritten_ = rows; }
  void Present(const PageImage& page, const CursorState& cursor) override;
  KeyCode PollKey() override;
  KeyCode WaitKey() override;
  void WaitForKey(double seconds) override;
  KeyCode PollKeys(int polls) override;
  bool InputWaiting() override;
  bool PresentIfDrained(const PageImage& page, const CursorState& cursor) override;
  void Tone(int hertz, double ticks) override;
  void SetKeyRepeat(int, int) override {}  // a terminal's key repeat cannot be set
  int RunShell(const std::string& command, const PageImage& page, const CursorState& cursor) override;
  void EndSession(const PageImage& page, const CursorState& cursor) override;
  void SetIceColours(bool ice) override;
  // OSC 52: terminals that do not take it ignore it.
  void CopyToSystemClipboard(const std::string& utf8) override;

  // Gives the terminal back: modes, cursor style, the normal screen. Restore
  // is the way out, within its one deadline; Lend gives it back for a while
  // (a shell, a stop), and Enter takes it again.
  void Restore();
  void Lend();

  // The bytes that take the terminal over, sent with the first frame.
  static std::string_view TakeOverSequence();

  // Writes a line for the user to standard error; a terminal there that is
  // not being read is waited for only within the way out's one deadline
  // (a second from when the terminal began to be given back), so that the
  // program ends.
  static void Report(const std::string& line);

 private:
  // Takes the terminal: raw modes, the alternate screen, the page drawn whole.
  void Enter();
  void CheckSignals();
  // Job control: the terminal given back as on the way out and the program
  // stopped; on being continued, the terminal taken again.
  void Suspend();
  void TakeTerminalAgain();
  // Reads what the terminal sent within the timeout (negative: no limit) into
  // the decoder; false when nothing came.
  bool ReadInput(std::chrono::microseconds timeout);
  bool NextKey(KeyCode& key);
  std::chrono::microseconds EscapeWaitLeft() const;
  void CheckSize();
  void Write(const std::string& bytes);
  // Rows of the page onto the normal screen; on the way out within its deadline.
  void WriteRows(const PageImage& page, int rows, bool leaving);
  // The blinking glyphs shown or blanked when their phase is over; the wait
  // left until then (negative: nothing blinks, no wait ends for it).
  void BlinkIfDue();
  std::chrono::microseconds BlinkWaitLeft() const;
  // The shorter of a wait and the blink's (negative: no limit).
  std::chrono::microseconds WithBlink(std::chrono::microseconds wait) const;

  int in_;
  bool mouse_ = true;
  int out_;
  bool ownOut_ = false;  // out_ was opened for writing here
  bool active_ = false;
  bool tooSmall_ = false;
  Renderer renderer_;
  // The console's word on the rows it wrote since its last Present, for the
  // next one only.
  std::uint32_t rowsWritten_ = Renderer::kAllRows;
  KeyDecoder decoder_;
  std::chrono::steady_clock::time_point lastByte_{};
  PageImage page_{};
  CursorState cursor_{};
  bool havePage_ = false;
  std::string output_;
  // What takes the terminal, held back to go out with the first frame.
  std::string entering_;
  std::chrono::steady_clock::time_point lastAnimationFrame_{};
  std::string keypadTransmit_;
  bool blinking_ = false;  // the page shown has glyphs the program blinks
  bool blinkHidden_ = false;
  std::chrono::steady_clock::time_point nextBlink_{};
};

}  // namespace kelip
