#include "terminal/key_decoder.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "page/cp437.h"
#include "terminal/mouse_report.h"

namespace kelip {
namespace {

constexpr std::size_t kLongestSequence = 64;

// Modifier parameter of an xterm-style sequence: 1 + shift 1, alt 2, ctrl 4.
struct Modifiers {
  bool shift = false;
  bool alt = false;
  bool ctrl = false;
};

Modifiers ReadModifiers(int parameter) {
  if (parameter < 2) return {};
  const int bits = parameter - 1;
  return {(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0};
}

std::vector<int> ReadParameters(std::string_view text) {
  std::vector<int> values;
  int value = -1;
  for (char c : text) {
    if (c >= '0' && c <= '9') {
      value = (value < 0 ? 0 : value) * 10 + (c - '0');
      if (value > 100000) value = 100000;
    } else if (c == ';' || c == ':') {
      values.push_back(value);
      value = -1;
    } else {
      return {-2};  // private markers and the like: not a key we know
    }
  }
  values.push_back(value);
  return values;
}

int Parameter(const std::vector<int>& values, std::size_t i, int fallback) {
  return i < values.size() && values[i] >= 0 ? values[i] : fallback;
}

// The function key Fn with its modifiers, as the PC keyboard numbers them.
KeyCode FunctionKey(int n, Modifiers m) {
  if (m.shift) return keys::ShiftF(n);
  if (m.ctrl) return KeyCode::Extended(static_cast<std::uint8_t>(93 + n));
  if (m.alt) return KeyCode::Extended(static_cast<std::uint8_t>(103 + n));
  return keys::F(n);
}

// A character key with ALT: letters give their scan codes, the top-row minus
// and plus keys theirs; no other key has a KeyCode with ALT.
KeyCode AltCharacter(int c) {
  if (c >= 'a' && c <= 'z') return keys::Alt(static_cast<char>(c));
  if (c >= 'A' && c <= 'Z') return keys::Alt(static_cast<char>(c));
  if (c == '-') return keys::AltMinus;
  if (c == '=' || c == '+') return keys::AltPlus;
  return {};
}

// The cursor-pad keys by the final letter of their CSI or SS3 form.
KeyCode CursorKey(char final, Modifiers m) {
  const bool shift = m.shift && !m.ctrl;
  switch (final) {
    case 'A': return m.ctrl ? keys::CtrlPgUp : shift ? keys::ShiftUp : keys::Up;
    case 'B': return m.ctrl ? keys::CtrlPgDn : shift ? keys::ShiftDown : keys::Down;
    case 'C': return m.ctrl ? keys::CtrlRight : shift ? keys::ShiftRight : keys::Right;
    case 'D': return m.ctrl ? keys::CtrlLeft : shift ? keys::ShiftLeft : keys::Left;
    case 'H': return m.ctrl ? keys::CtrlHome : keys::Home;
    case 'F': return keys::End;
    case 'P': return FunctionKey(1, m);
    case 'Q': return FunctionKey(2, m);
    case 'R': return FunctionKey(3, m);
    case 'S': return FunctionKey(4, m);
    default: return {};
  }
}

// The "ESC [ n ~" keys of xterm, VTE, tmux, rxvt and the Linux console.
KeyCode TildeKey(int n, Modifiers m, KeyProfile profile) {
  if (profile == KeyProfile::LinuxConsole && n >= 23 && n <= 34) {
    switch (n) {
      // F13 to F20 of the console's keymap, which SHIFT-F1 to SHIFT-F8 send.
      case 25: case 26: return keys::ShiftF(n - 24);
      case 28: case 29: return keys::ShiftF(n - 25);
      case 31: case 32: case 33: case 34: return keys::ShiftF(n - 26);
      default: return {};  // F11 and F12: no key of the program
    }
  }
  switch (n) {
    case 1:
    case 7: return m.ctrl ? keys::CtrlHome : keys::Home;
    case 2: return keys::Ins;
    case 3: return keys::Del;
    case 4:
    case 8: return keys::End;
    case 5: return m.ctrl ? keys::CtrlPgUp : keys::PgUp;
    case 6: return m.ctrl ? keys::CtrlPgDn : keys::PgDn;
    case 11: case 12: case 13: case 14: case 15: return FunctionKey(n - 10, m);
    case 17: case 18: case 19: case 20: case 21: return FunctionKey(n - 11, m);
    // rxvt sends SHIFT-F1 to SHIFT-F10 as F11 to F20.
    case 23: case 24: case 25: case 26: return keys::ShiftF(n - 22);
    case 28: case 29: return keys::ShiftF(n - 23);
    case 31: case 32: case 33: case 34: return keys::ShiftF(n - 24);
    default: return {};
  }
}

// A key reported by its character code (CSI u, and xterm's modifyOtherKeys).
KeyCode CodedKey(int code, Modifiers m) {
  if (m.alt) return AltCharacter(code);
  switch (code) {
    case 8:
    case 127: return keys::Backspace;
    case 9: return keys::Tab;
    case 13: return keys::Enter;
    case 27: return keys::Esc;
    default: break;
  }
  if (m.ctrl && ((code >= 'a' && code <= 'z') || (code >= '@' && code <= '_'))) {
    return KeyCode::Char(static_cast<std::uint8_t>(code & 0x1F));
  }
  const int byte = code >= 32 ? UnicodeToCp437(static_cast<char32_t>(code)) : code;
  return byte > 0 ? KeyCode::Char(static_cast<std::uint8_t>(byte)) : KeyCode{};
}

KeyCode ControlSequenceKey(std::string_view parameters, char final, KeyProfile profile) {
  const std::vector<int> values = ReadParameters(parameters);
  if (!values.empty() && values[0] == -2) return {};
  switch (final) {
    case '~': {
      const int n = Parameter(values, 0, 0);
      const Modifiers m = ReadModifiers(Parameter(values, 1, 1));
      if (n == 27) return CodedKey(Parameter(values, 2, 0), m);  // modifyOtherKeys
      return TildeKey(n, m, profile);
    }
    case '^':  // rxvt's CTRL forms
      return TildeKey(Parameter(values, 0, 0), Modifiers{false, false, true}, profile);
    case '$':  // rxvt's SHIFT forms
      return TildeKey(Parameter(values, 0, 0), Modifiers{true, false, false}, profile);
    case 'u': return CodedKey(Parameter(values, 0, 0), ReadModifiers(Parameter(values, 1, 1)));
    case 'Z': return KeyCode::Extended(15);  // SHIFT-Tab
    case 'a': return keys::ShiftUp;  // rxvt's SHIFT arrows
    case 'b': return keys::ShiftDown;
    case 'c': return keys::ShiftRight;
    case 'd': return keys::ShiftLeft;
    default: return CursorKey(final, ReadModifiers(Parameter(values, 1, 1)));
  }
}

KeyCode Ss3Key(std::string_view parameters, char final) {
  const Modifiers m = ReadModifiers(Parameter(ReadParameters(parameters), 0, 1));
  switch (final) {
    // rxvt's CTRL cursor keys.
    case 'a': return keys::CtrlPgUp;
    case 'b': return keys::CtrlPgDn;
    case 'c': return keys::CtrlRight;
    case 'd': return keys::CtrlLeft;
    case 'M': return keys::Enter;
    default: break;
  }
  if (final >= 'j' && final <= 'y') {  // the keypad in application mode
    static constexpr char kKeypad[] = "*+,-./0123456789";
    return KeyCode::Char(static_cast<std::uint8_t>(kKeypad[final - 'j']));
  }
  return CursorKey(final, m);
}

bool IsFinalByte(unsigned char c) { return c >= 0x40 && c <= 0x7E; }
bool IsParameterByte(unsigned char c) { return c >= 0x20 && c <= 0x3F; }

}  // namespace

void KeyDecoder::Feed(std::string_view bytes) {
  pending_.append(bytes);
  while (!pending_.empty() && DecodeOne()) {
  }
}

void KeyDecoder::Timeout() {
  if (mouseTail_) {  // the rest of a report did not all come: what did is dropped
    mouseTail_ = false;
    Drop(std::min(pending_.size(), pending_.find_first_not_of("<0123456789;")));
  }
  // What follows a mouse report's dropped start is its rest, not keys.
  const bool mouseStart = pending_.starts_with("\x1b[<") || pending_ == "\x1b[";
  while (!pending_.empty()) {
    if (DecodeOne()) continue;
    if (pending_[0] == '\x1b' && pending_.size() == 1) {
      Emit(keys::Esc);
      pending_.clear();
    } else if (pending_.size() == 2 && pending_[0] == '\x1b' && pending_[1] == 'O') {
      Emit(keys::Alt('O'));  // ALT-O looks like the start of an SS3 sequence
      pending_.clear();
    } else {
      pending_.clear();
    }
  }
  mouseTail_ = mouseStart;
}

KeyCode KeyDecoder::NextKey() {
  if (keys_.empty()) return {};
  const KeyCode key = keys_.front();
  keys_.pop_front();
  return key;
}

bool KeyDecoder::DecodeOne() {
  if (mouseTail_) {
    mouseTail_ = false;
    if (const std::size_t tail = MouseReportTail(pending_)) {
      Drop(tail);
      return true;
    }
    if (pending_.find_first_not_of("<0123456789;") == std::string::npos) {
      mouseTail_ = true;  // the rest has not all come yet
      return false;
    }
  }
  const auto byte = static_cast<unsigned char>(pending_[0]);
  if (byte == 0x1B) return DecodeEscape();
  if (byte >= 0x80) return DecodeUtf8();
  if (byte == 0x7F || byte == 0x08) {
    Emit(keys::Backspace);
  } else if (byte == 0) {
    Emit(KeyCode::Extended(3));  // CTRL-@
  } else {
    Emit(KeyCode::Char(byte));
  }
  Drop(1);
  return true;
}

bool KeyDecoder::DecodeEscape() {
  if (pending_.size() < 2) return false;
  const auto second = static_cast<unsigned char>(pending_[1]);
  if (second == '[' || second == 'O') {
    std::size_t i = 2;
    if (second == '[' && pending_.size() >= 3) {
      const MouseParse mouse = ParseMouseReport(pending_);
      if (mouse.result == MouseParse::NeedMore) return false;
      if (mouse.result == MouseParse::Taken) {
        if (mouse.event) Emit(KeyCode::Mouse(*mouse.event));
        Drop(mouse.length);
        return true;
      }
    }
    // The Linux console's F1 to F5: ESC [ [ A to ESC [ [ E.
    if (second == '[' && pending_.size() >= 3 && pending_[2] == '[') {
      if (pending_.size() < 4) return false;
      const char final = pending_[3];
      if (final >= 'A' && final <= 'E') Emit(keys::F(final - 'A' + 1));
      Drop(4);
      return true;
    }
    // rxvt ends its SHIFT forms with '$', which would otherwise be an
    // intermediate byte waiting for a final one.
    while (i < pending_.size() && pending_[i] != '$' && IsParameterByte(static_cast<unsigned char>(pending_[i]))) ++i;
    if (i >= pending_.size()) {
      if (i > kLongestSequence) Drop(i);
      return i > kLongestSequence;
    }
    const auto final = static_cast<unsigned char>(pending_[i]);
    if (!IsFinalByte(final) && final != '$') {
      Drop(i);  // broken off by a byte that cannot end it: drop what came so far
      return true;
    }
    const std::string_view parameters(pending_.data() + 2, i - 2);
    const KeyCode key = second == '[' ? ControlSequenceKey(parameters, static_cast<char>(final), profile_)
                                      : Ss3Key(parameters, static_cast<char>(final));
    if (!key.empty()) Emit(key);
    Drop(i + 1);
    return true;
  }
  if (second == 0x1B) {  // ESC pressed, then something else began
    Emit(keys::Esc);
    Drop(1);
    return true;
  }
  if (second >= '0' && second <= '9') {  // ESC and a digit stand for F1 to F10
    Emit(keys::F(second == '0' ? 10 : second - '0'));
    Drop(2);
    return true;
  }
  const KeyCode alt = AltCharacter(second);
  if (!alt.empty()) Emit(alt);
  Drop(second >= 0x80 ? 1 : 2);  // ESC before a UTF-8 character: drop the ESC only
  return true;
}

bool KeyDecoder::DecodeUtf8() {
  const auto lead = static_cast<unsigned char>(pending_[0]);
  std::size_t length = 0;
  char32_t value = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
  } else {
    Drop(1);
    return true;
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i >= pending_.size()) return false;
    const auto next = static_cast<unsigned char>(pending_[i]);
    if ((next & 0xC0) != 0x80) {
      Drop(i);
      return true;
    }
    value = (value << 6) | (next & 0x3F);
  }
  Drop(length);
  const int byte = UnicodeToCp437(value);
  if (byte > 0) Emit(KeyCode::Char(static_cast<std::uint8_t>(byte)));
  return true;
}

}  // namespace kelip
