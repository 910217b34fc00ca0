#pragma once
// The scripted drawing session of the benchmarks: the keys of session.keys,
// each with the kind of key it is, and a run of the real editor over them that
// records every page the console presents.

#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "page/keycode.h"
#include "console/memory_backend.h"
#include "terminal/renderer.h"
#include "editor/editor.h"

namespace kelip::bench {

enum class KeyKind : int {
  StartUp,   // no key yet: the first screen
  Typed,     // a printable character
  Arrow,     // the four arrow keys
  Jump,      // Home, End, CTRL-Home, Tab, Enter
  FKey,      // F1 to F10: a template character
  Template,  // SHIFT-F1 to SHIFT-F10
  Colour,    // PgUp, PgDn
  Rows,      // ALT-plus, ALT-minus
  Scroll,    // the four picture scrolls
  Edit,      // Backspace, Del, Ins
  Help,      // ALT-H and the key that leaves the help
  Dialog,    // the keys that open a dialog (DialogFrames)
  Return,    // the keys that leave it
  Count,
};

std::string_view KindName(KeyKind kind);

struct SessionKey {
  KeyCode key;
  KeyKind kind;
};

// The session file committed beside this header.
std::string DefaultSessionPath();
// Reads a session file; throws std::runtime_error on a line it cannot read.
std::vector<SessionKey> LoadSession(const std::string& path);

// A page as one Present showed it, with the kind of the key whose handling
// led to it.
struct Frame {
  PageImage page;
  CursorState cursor;
  KeyKind kind;
  // Which key of the script (0 the first), -1 before the first.
  int key = -1;
};

// The in-memory backend with the session's keys in its script; it knows the
// kind of the key last handed out.
class SessionBackend : public MemoryBackend {
 public:
  explicit SessionBackend(const std::vector<SessionKey>& keys);
  KeyCode PollKey() override;
  KeyCode WaitKey() override;
  KeyKind CurrentKind() const { return current_; }
  int CurrentKey() const { return static_cast<int>(next_) - 1; }

 private:
  void Took(const KeyCode& key);
  const std::vector<SessionKey>& keys_;
  std::size_t next_ = 0;
  KeyKind current_ = KeyKind::StartUp;
};

// Keeps every presented page.
class RecordingBackend : public SessionBackend {
 public:
  using SessionBackend::SessionBackend;
  void Present(const PageImage& page, const CursorState& cursor) override;
  std::vector<Frame> frames;
};

// The terminal Renderer behind every Present of a backend, as the terminal
// backend has it on xterm (16 colours, erases), counting the bytes it would
// send.
template <class Backend>
class Rendering : public Backend {
 public:
  using Backend::Backend;
  void Present(const PageImage& page, const CursorState& cursor) override {
    out_.clear();
    renderer_.Render(page, cursor, out_);
    bytes += out_.size();
  }
  std::size_t bytes = 0;

 private:
  Renderer renderer_{ColourMode::Sgr16, true};
  std::string out_;
};
using RenderingBackend = Rendering<SessionBackend>;

// Start-up and the key loop over every key of the script, on a fresh editor.
void RunEditor(MemoryBackend& backend);

std::vector<Frame> RecordSession(const std::vector<SessionKey>& keys);

// A fresh editor past its title, its drawing rows set to the picture's (when
// given), and then the keys: the frames from the one that shows the picture
// on (kind StartUp) .
std::vector<Frame> RecordOnPicture(const std::vector<SessionKey>& keys, const PageImage* picture);

}  // namespace kelip::bench
