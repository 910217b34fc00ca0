#pragma once
// The narrow interface between the Console and what shows its page and
// delivers its keys: the real terminal, or the in-memory backend of the tests.

#include <cstdint>
#include <string>

#include "page/keycode.h"
#include "page/page.h"

namespace kelip {

// Scan lines of the cursor; -1 for both means the shape the terminal had
// before the program changed it.
struct CursorState {
  int row = 1;
  int column = 1;
  bool visible = true;
  int firstLine = -1;
  int lastLine = -1;
  friend bool operator==(const CursorState&, const CursorState&) = default;
};

// Thrown out of a key wait when the session must end without the user's say:
// by the terminal when a signal asks the program to stop (or the terminal
// went away), by the in-memory backend when its script of keys has run out
// (signal 0).
struct SessionEnd {
  int signal = 0;
};

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;

  // Shows the page and the cursor as they are now.
  virtual void Present(const PageImage& page, const CursorState& cursor) = 0;
  // Told by the console just before it presents its page: the rows (bit r
  // for row r) written since the page it presented last; the others are as
  // they were. Only for that one Present (or PresentIfDrained).
  virtual void RowsWrittenSincePresent(std::uint32_t /*rows*/) {}
  // One keyboard poll: the next key if one is waiting or arrives within the
  // poll duration, else an empty KeyCode.
  virtual KeyCode PollKey() = 0;
  // Blocks until a key arrives.
  virtual KeyCode WaitKey() = 0;
  // Waits up to the given seconds, returning early when a key is waiting; the
  // key stays waiting.
  virtual void WaitForKey(double seconds) = 0;
  // Up to `polls` keyboard polls in a row: the first key found, else an empty
  // KeyCode. A backend that can waits once, for the time the polls take.
  virtual KeyCode PollKeys(int polls) {
    for (int i = 0; i < polls; ++i) {
      const KeyCode key = PollKey();
      if (!key.empty()) return key;
    }
    return {};
  }
  // Input is already waiting (keys typed ahead, a paste): a frame presented
  // now would be out of date at once.
  virtual bool InputWaiting() { return false; }
  // Present for a frame of an animation, which may be left out while the
  // terminal has not yet taken the frames before it (a slow link); false
  // when it was left out.
  virtual bool PresentIfDrained(const PageImage& page, const CursorState& cursor) {
    Present(page, cursor);
    return true;
  }
  virtual void Tone(int hertz, double ticks) = 0;
  virtual void SetKeyRepeat(int delayCode, int rateCode) = 0;
  // Runs a command line, or an interactive shell for an empty one, with the
  // screen handed over; afterwards the page is shown again. Returns the exit
  // status, or -1 when nothing could be started.
  virtual int RunShell(const std::string& command, const PageImage& page, const CursorState& cursor) = 0;
  // The program is ending: give the screen back, leaving on it the page rows
  // above the cursor, with the cursor below them.
  virtual void EndSession(const PageImage& page, const CursorState& cursor) = 0;
  virtual bool IsColour() const { return true; }
  // Text for the system clipboard, where the terminal takes it (OSC 52).
  virtual void CopyToSystemClipboard(const std::string& /*utf8*/) {}
  // Told each time the program sets the cursor shape (Present shows it).
  virtual void CursorShapeSet(const CursorState&) {}
  // iCE colours: the attribute's bit 7 shows as a bright background (colours
  // 8-15) instead of blink, for pictures made that way. Off at start.
  virtual void SetIceColours(bool) {}
};

}  // namespace kelip
