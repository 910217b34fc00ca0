/*
 * Turns a session file into keys, plays them to the real editor on an in-memory backend, and
 * records the pages it presents. Each key carries a kind, and SessionBackend keeps a count of the
 * keys handed out, so that RecordingBackend can mark every page with the key that led to it. That
 * holds only while the backend's key script and the list behind keys_ stay in step. A run normally
 * ends with the SessionEnd exception, which is caught here.
 */
#include "session.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

namespace kelip::bench {
namespace {

// The kind goes with the name and not with the key code: a space is Help as HelpExit but Typed in
// a "type" line.
struct NamedKey {
  KeyCode key;
  KeyKind kind;
};

const std::map<std::string, NamedKey>& KeyNames() {
  static const std::map<std::string, NamedKey> names = [] {
    std::map<std::string, NamedKey> m = {
        {"Left", {keys::Left, KeyKind::Arrow}},
        {"Right", {keys::Right, KeyKind::Arrow}},
        {"Up", {keys::Up, KeyKind::Arrow}},
        {"Down", {keys::Down, KeyKind::Arrow}},
        {"Home", {keys::Home, KeyKind::Jump}},
        {"End", {keys::End, KeyKind::Jump}},
        {"CtrlHome", {keys::CtrlHome, KeyKind::Jump}},
        {"Tab", {keys::Tab, KeyKind::Jump}},
        {"Enter", {keys::Enter, KeyKind::Jump}},
        {"Backspace", {keys::Backspace, KeyKind::Edit}},
        {"Del", {keys::Del, KeyKind::Edit}},
        {"Ins", {keys::Ins, KeyKind::Edit}},
        {"PgUp", {keys::PgUp, KeyKind::Colour}},
        {"PgDn", {keys::PgDn, KeyKind::Colour}},
        {"AltPlus", {keys::AltPlus, KeyKind::Rows}},
        {"AltMinus", {keys::AltMinus, KeyKind::Rows}},
        {"CtrlLeft", {keys::CtrlLeft, KeyKind::Scroll}},
        {"CtrlRight", {keys::CtrlRight, KeyKind::Scroll}},
        {"CtrlPgUp", {keys::CtrlPgUp, KeyKind::Scroll}},
        {"CtrlPgDn", {keys::CtrlPgDn, KeyKind::Scroll}},
        {"AltH", {keys::Alt('H'), KeyKind::Help}},
        {"HelpExit", {KeyCode::Char(' '), KeyKind::Help}},
    };
    for (int n = 1; n <= 10; ++n) {
      const std::string number = std::to_string(n);
      m[std::string("F").append(number)] = {keys::F(n), KeyKind::FKey};
      m[std::string("ShiftF").append(number)] = {keys::ShiftF(n), KeyKind::Template};
    }
    return m;
  }();
  return names;
}

}  // namespace

std::string_view KindName(KeyKind kind) {
  switch (kind) {
    case KeyKind::StartUp: return "start-up screen";
    case KeyKind::Typed: return "typed character";
    case KeyKind::Arrow: return "arrow key";
    case KeyKind::Jump: return "Home, End, CTRL-Home, Tab, Enter";
    case KeyKind::FKey: return "F-key character";
    case KeyKind::Template: return "template (SHIFT-Fn)";
    case KeyKind::Colour: return "colour step (PgUp/PgDn)";
    case KeyKind::Rows: return "row insert/delete (ALT+/-)";
    case KeyKind::Scroll: return "picture scroll (CTRL)";
    case KeyKind::Edit: return "Backspace, Del, Ins";
    case KeyKind::Help: return "help screen and back";
    case KeyKind::Dialog: return "dialog";
    case KeyKind::Return: return "back from the dialog";
    case KeyKind::Count: break;
  }
  // Reached for Count and for values outside the enum; with no default above, a compiler's switch
  // warning can point out a kind without a name.
  return "?";
}

std::string DefaultSessionPath() { return KELIP_SESSION_FILE; }

std::vector<SessionKey> LoadSession(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot open " + path);
  std::vector<SessionKey> keys;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counted before blank and comment lines are skipped, so that the error below gives the true
    // line of the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    // The rest of such a line is typed as it stands: spaces, # and * have no special meaning
    // there.
    if (line.rfind("type ", 0) == 0) {
      for (char c : line.substr(5)) keys.push_back({KeyCode::Char(static_cast<std::uint8_t>(c)), KeyKind::Typed});
      continue;
    }
    std::istringstream words(line);
    std::string word;
    while (words >> word) {
      int count = 1;
      // "Right*10" gives ten Rights; the count must be read before resize cuts it off the name.
      if (const auto star = word.find('*'); star != std::string::npos) {
        count = std::stoi(word.substr(star + 1));
        word.resize(star);
      }
      const auto found = KeyNames().find(word);
      if (found == KeyNames().end() || count < 1) {
        throw std::runtime_error(path + ":" + std::to_string(number) + ": unknown key " + word);
      }
      for (int i = 0; i < count; ++i) keys.push_back({found->second.key, found->second.kind});
    }
  }
  return keys;
}

// keys_ is a reference, so the caller's vector must outlive the backend. It serves only to look up
// kinds; the keys handed out come from AddKey.
SessionBackend::SessionBackend(const std::vector<SessionKey>& keys) : keys_(keys) {
  for (const SessionKey& k : keys) AddKey(k.key);
}

void SessionBackend::Took(const KeyCode& key) {
  // An empty key means that nothing was taken; counting it would shift the kinds of the keys after
  // it.
  if (key.empty()) return;
  current_ = next_ < keys_.size() ? keys_[next_].kind : KeyKind::Typed;
  ++next_;
}

// PollKey and WaitKey both report to Took, since a key taken past it would leave next_ behind.
KeyCode SessionBackend::PollKey() {
  const KeyCode key = MemoryBackend::PollKey();
  Took(key);
  return key;
}

KeyCode SessionBackend::WaitKey() {
  const KeyCode key = MemoryBackend::WaitKey();
  Took(key);
  return key;
}

void RecordingBackend::Present(const PageImage& page, const CursorState& cursor) {
  MemoryBackend::Present(page, cursor);
  // Stores a copy of the page; several frames in a row can carry the same key.
  frames.push_back({page, cursor, CurrentKind(), CurrentKey()});
}

void RunEditor(MemoryBackend& backend) {
  Console console(backend);
  Editor state;
  try {
    StartEditor(console, state);
  } catch (const SessionEnd&) {
  }
}

std::vector<Frame> RecordSession(const std::vector<SessionKey>& keys) {
  RecordingBackend backend(keys);
  RunEditor(backend);
  // A member of a local is not moved by a plain return; without std::move all the pages would be
  // copied.
  return std::move(backend.frames);
}

std::vector<Frame> RecordOnPicture(const std::vector<SessionKey>& keys, const PageImage* picture) {
  // Holds just this key at first, so that StartEditor runs out of keys once the title is gone and
  // leaves state ready for the picture.
  std::vector<SessionKey> all = {{KeyCode::Char(' '), KeyKind::StartUp}};  // the key that ends the title
  RecordingBackend backend(all);
  Console console(backend);
  Editor state;
  try {
    StartEditor(console, state);
  } catch (const SessionEnd&) {
  }
  const std::size_t first = backend.frames.size();
  // Grows the very vector that the backend refers to, together with its script; without this the
  // new keys would all count as Typed.
  all.insert(all.end(), keys.begin(), keys.end());
  for (const SessionKey& k : keys) backend.AddKey(k.key);
  if (picture) {
    // Only the drawing rows are replaced; the status line stays the editor's.
    std::copy_n(picture->begin(), kDrawingRows * kRowBytes, console.Page().begin());
  } else {
    console.Page();  // shown again all the same
  }
  try {
    while (!state.QuitRequested) KeyLoopTurn(console, state);
  } catch (const SessionEnd&) {
  }
  // Drops the frames of the title and start-up.
  return std::vector<Frame>(backend.frames.begin() + static_cast<std::ptrdiff_t>(first), backend.frames.end());
}

}  // namespace kelip::bench
