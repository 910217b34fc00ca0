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

// Who sends a row's sequence with that meaning.
enum class Senders : std::uint8_t {
  All,
  // Every terminal but the Linux console.
  Common,
  LinuxConsole,
};

// One sequence a terminal sends for a key, written without its modifier
// parameter: "ESC [ 5 ~" stands for ESC [ 5 ; 5 ~ (CTRL-PgUp) too, "ESC [ D"
// for ESC [ 1 ; 5 D (CTRL-Left), "ESC O P" for ESC O 2 P (SHIFT-F1). An empty
// key: the sequence is known and stands for no key of the program.
struct RawKey {
  std::string_view sequence;
  Senders senders;
  KeyCode key;
};

// The first row whose sequence and senders fit is the key. Rows for one
// terminal come before the rows of all others that read the bytes otherwise.
constexpr RawKey kRawKeys[] = {
    // The Linux console (Debian's US keymap): its F13 to F20, which SHIFT-F1
    // to SHIFT-F8 send; its F11 and F12 are no key of the program. SHIFT-F9,
    // SHIFT-F10 and CTRL-F1 send nothing there.
    {"\x1b[23~", Senders::LinuxConsole, {}},
    {"\x1b[24~", Senders::LinuxConsole, {}},
    {"\x1b[25~", Senders::LinuxConsole, keys::ShiftF(1)},
    {"\x1b[26~", Senders::LinuxConsole, keys::ShiftF(2)},
    {"\x1b[28~", Senders::LinuxConsole, keys::ShiftF(3)},
    {"\x1b[29~", Senders::LinuxConsole, keys::ShiftF(4)},
    {"\x1b[31~", Senders::LinuxConsole, keys::ShiftF(5)},
    {"\x1b[32~", Senders::LinuxConsole, keys::ShiftF(6)},
    {"\x1b[33~", Senders::LinuxConsole, keys::ShiftF(7)},
    {"\x1b[34~", Senders::LinuxConsole, keys::ShiftF(8)},
    {"\x1b[[A", Senders::All, keys::F(1)},  // the Linux console's F1 to F5
    {"\x1b[[B", Senders::All, keys::F(2)},
    {"\x1b[[C", Senders::All, keys::F(3)},
    {"\x1b[[D", Senders::All, keys::F(4)},
    {"\x1b[[E", Senders::All, keys::F(5)},

    // The cursor pad: xterm, VTE, kitty, alacritty, tmux, st (CSI in normal
    // cursor mode, SS3 in the keypad-transmit mode that the program asks for).
    {"\x1b[A", Senders::All, keys::Up},
    {"\x1b[B", Senders::All, keys::Down},
    {"\x1b[C", Senders::All, keys::Right},
    {"\x1b[D", Senders::All, keys::Left},
    {"\x1b[H", Senders::All, keys::Home},
    {"\x1b[F", Senders::All, keys::End},
    {"\x1bOA", Senders::All, keys::Up},
    {"\x1bOB", Senders::All, keys::Down},
    {"\x1bOC", Senders::All, keys::Right},
    {"\x1bOD", Senders::All, keys::Left},
    {"\x1bOH", Senders::All, keys::Home},
    {"\x1bOF", Senders::All, keys::End},
    // The VT220 editing keys (and rxvt's Home and End, 7 and 8).
    {"\x1b[1~", Senders::All, keys::Home},
    {"\x1b[2~", Senders::All, keys::Ins},
    {"\x1b[3~", Senders::All, keys::Del},
    {"\x1b[4~", Senders::All, keys::End},
    {"\x1b[5~", Senders::All, keys::PgUp},
    {"\x1b[6~", Senders::All, keys::PgDn},
    {"\x1b[7~", Senders::All, keys::Home},
    {"\x1b[8~", Senders::All, keys::End},
    // st out of keypad-transmit mode: Ins sends "set insert mode".
    {"\x1b[4h", Senders::All, keys::Ins},
    // rxvt's CTRL cursor keys.
    {"\x1bOa", Senders::All, keys::CtrlPgUp},
    {"\x1bOb", Senders::All, keys::CtrlPgDn},
    {"\x1bOc", Senders::All, keys::CtrlRight},
    {"\x1bOd", Senders::All, keys::CtrlLeft},
    {"\x1b[Z", Senders::All, KeyCode::Extended(15)},  // SHIFT-Tab
    {"\x1b[a", Senders::All, keys::ShiftUp},  // rxvt's SHIFT arrows
    {"\x1b[b", Senders::All, keys::ShiftDown},
    {"\x1b[c", Senders::All, keys::ShiftRight},
    {"\x1b[d", Senders::All, keys::ShiftLeft},

    // The function keys: SS3 (and CSI with modifiers) for F1 to F4, VT220
    // numbers for F1 to F10.
    {"\x1bOP", Senders::All, keys::F(1)},
    {"\x1bOQ", Senders::All, keys::F(2)},
    {"\x1bOR", Senders::All, keys::F(3)},
    {"\x1bOS", Senders::All, keys::F(4)},
    {"\x1b[P", Senders::All, keys::F(1)},
    {"\x1b[Q", Senders::All, keys::F(2)},
    {"\x1b[R", Senders::All, keys::F(3)},
    {"\x1b[S", Senders::All, keys::F(4)},
    {"\x1b[11~", Senders::All, keys::F(1)},
    {"\x1b[12~", Senders::All, keys::F(2)},
    {"\x1b[13~", Senders::All, keys::F(3)},
    {"\x1b[14~", Senders::All, keys::F(4)},
    {"\x1b[15~", Senders::All, keys::F(5)},
    {"\x1b[17~", Senders::All, keys::F(6)},
    {"\x1b[18~", Senders::All, keys::F(7)},
    {"\x1b[19~", Senders::All, keys::F(8)},
    {"\x1b[20~", Senders::All, keys::F(9)},
    {"\x1b[21~", Senders::All, keys::F(10)},
    // rxvt sends SHIFT-F1 to SHIFT-F10 as F11 to F20.
    {"\x1b[23~", Senders::Common, keys::ShiftF(1)},
    {"\x1b[24~", Senders::Common, keys::ShiftF(2)},
    {"\x1b[25~", Senders::Common, keys::ShiftF(3)},
    {"\x1b[26~", Senders::Common, keys::ShiftF(4)},
    {"\x1b[28~", Senders::Common, keys::ShiftF(5)},
    {"\x1b[29~", Senders::Common, keys::ShiftF(6)},
    {"\x1b[31~", Senders::Common, keys::ShiftF(7)},
    {"\x1b[32~", Senders::Common, keys::ShiftF(8)},
    {"\x1b[33~", Senders::Common, keys::ShiftF(9)},
    {"\x1b[34~", Senders::Common, keys::ShiftF(10)},
    // ESC and a digit (what ALT-1 to ALT-0 send) stand for F1 to F10.
    {"\x1b" "1", Senders::All, keys::F(1)},
    {"\x1b" "2", Senders::All, keys::F(2)},
    {"\x1b" "3", Senders::All, keys::F(3)},
    {"\x1b" "4", Senders::All, keys::F(4)},
    {"\x1b" "5", Senders::All, keys::F(5)},
    {"\x1b" "6", Senders::All, keys::F(6)},
    {"\x1b" "7", Senders::All, keys::F(7)},
    {"\x1b" "8", Senders::All, keys::F(8)},
    {"\x1b" "9", Senders::All, keys::F(9)},
    {"\x1b" "0", Senders::All, keys::F(10)},

    // The keypad in application mode (keypad transmit): Enter and the
    // operators; and the keys of the digits, which urxvt and st send in this
    // form with NumLock off (as measured: KP_Home is ESC O w), as the PC's
    // keypad has them then: the cursor pad (5 is no key). With NumLock on they
    // send the digits themselves.
    {"\x1bOM", Senders::All, keys::Enter},
    {"\x1bOX", Senders::All, KeyCode::Char('=')},
    {"\x1bOj", Senders::All, KeyCode::Char('*')},
    {"\x1bOk", Senders::All, KeyCode::Char('+')},
    {"\x1bOl", Senders::All, KeyCode::Char(',')},
    {"\x1bOm", Senders::All, KeyCode::Char('-')},
    {"\x1bOo", Senders::All, KeyCode::Char('/')},
    {"\x1bOn", Senders::All, keys::Del},
    {"\x1bOp", Senders::All, keys::Ins},
    {"\x1bOq", Senders::All, keys::End},
    {"\x1bOr", Senders::All, keys::Down},
    {"\x1bOs", Senders::All, keys::PgDn},
    {"\x1bOt", Senders::All, keys::Left},
    {"\x1bOu", Senders::All, {}},
    {"\x1bOv", Senders::All, keys::Right},
    {"\x1bOw", Senders::All, keys::Home},
    {"\x1bOx", Senders::All, keys::Up},
    {"\x1bOy", Senders::All, keys::PgUp},
};

bool Sends(Senders senders, KeyProfile profile) {
  switch (senders) {
    case Senders::All: return true;
    case Senders::Common: return profile == KeyProfile::Common;
    case Senders::LinuxConsole: return profile == KeyProfile::LinuxConsole;
  }
  return false;
}

// The row for the sequence; nullptr when no row has it.
const RawKey* FindRawKey(std::string_view sequence, KeyProfile profile) {
  for (const RawKey& row : kRawKeys) {
    if (row.sequence == sequence && Sends(row.senders, profile)) return &row;
  }
  return nullptr;
}

// A key with the modifiers the terminal reported, as the PC keyboard numbers
// it: the function keys with SHIFT, CTRL or ALT, the cursor pad with CTRL
// (CTRL-Up and CTRL-Down stand for CTRL-PgUp and CTRL-PgDn), the arrows with
// SHIFT (which mark a block), PgUp, PgDn, Home, End and the arrows with ALT
// alone (which move the window on a tall drawing). Every other key is the
// same key with any modifier.
KeyCode WithModifiers(KeyCode key, Modifiers m) {
  if (key >= keys::F(1) && key <= keys::F(10)) {
    const int n = key.scan() - 58;
    if (m.shift) return keys::ShiftF(n);
    if (m.ctrl) return KeyCode::Extended(static_cast<std::uint8_t>(93 + n));
    if (m.alt) return KeyCode::Extended(static_cast<std::uint8_t>(103 + n));
    return key;
  }
  if (m.shift && !m.ctrl) {
    if (key == keys::Up) return keys::ShiftUp;
    if (key == keys::Down) return keys::ShiftDown;
    if (key == keys::Left) return keys::ShiftLeft;
    if (key == keys::Right) return keys::ShiftRight;
  }
  if (m.alt && !m.ctrl && !m.shift) {
    if (key == keys::PgUp) return keys::AltPgUp;
    if (key == keys::PgDn) return keys::AltPgDn;
    if (key == keys::Home) return keys::AltHome;
    if (key == keys::End) return keys::AltEnd;
    if (key == keys::Up) return keys::AltUp;
    if (key == keys::Down) return keys::AltDown;
    if (key == keys::Left) return keys::AltLeft;
    if (key == keys::Right) return keys::AltRight;
  }
  if (!m.ctrl) return key;
  if (key == keys::End) return keys::CtrlEnd;
  if (key == keys::Up || key == keys::PgUp) return keys::CtrlPgUp;
  if (key == keys::Down || key == keys::PgDn) return keys::CtrlPgDn;
  if (key == keys::Left) return keys::CtrlLeft;
  if (key == keys::Right) return keys::CtrlRight;
  if (key == keys::Home) return keys::CtrlHome;
  return key;
}

// The key of a row with the modifiers, or nothing for a sequence no row has.
KeyCode RawKeyWith(std::string_view sequence, KeyProfile profile, Modifiers m) {
  const RawKey* row = FindRawKey(sequence, profile);
  return row ? WithModifiers(row->key, m) : KeyCode{};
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

// A CSI sequence: "ESC [ n ~" by its number n, with the modifiers in the
// second parameter (or rxvt's '^' for CTRL and '$' for SHIFT); a letter
// sequence by its number and letter where a row has that ("ESC [ 4 h"), else
// by the letter alone, the number (xterm's 1 before modifiers) left out.
KeyCode ControlSequenceKey(std::string_view parameters, char final, KeyProfile profile) {
  const std::vector<int> values = ReadParameters(parameters);
  if (!values.empty() && values[0] == -2) return {};
  const int number = Parameter(values, 0, 0);
  const Modifiers m = ReadModifiers(Parameter(values, 1, 1));
  const auto tilde = [&](Modifiers with) {
    return RawKeyWith("\x1b[" + std::to_string(number) + "~", profile, with);
  };
  switch (final) {
    case '~':
      if (number == 27) return CodedKey(Parameter(values, 2, 0), m);  // modifyOtherKeys
      return tilde(m);
    case '^': return tilde(Modifiers{false, false, true});
    case '$': return tilde(Modifiers{true, false, false});
    case 'u': return CodedKey(number, ReadModifiers(Parameter(values, 1, 1)));
    default: break;
  }
  if (Parameter(values, 0, -1) >= 0) {
    if (const RawKey* row = FindRawKey("\x1b[" + std::to_string(number) + final, profile)) {
      return WithModifiers(row->key, m);
    }
  }
  return RawKeyWith(std::string("\x1b[") + final, profile, m);
}

// An SS3 sequence by its letter, with the modifiers in its one parameter.
KeyCode Ss3Key(std::string_view parameters, char final, KeyProfile profile) {
  const Modifiers m = ReadModifiers(Parameter(ReadParameters(parameters), 0, 1));
  return RawKeyWith(std::string("\x1bO") + final, profile, m);
}

// urxvt's PgUp, PgDn, Home and End (ESC [ 5 ~, 6, 7, 8) at the start of the
// bytes, as their ALT keys; nothing otherwise.
KeyCode UrxvtAltEditingKey(std::string_view bytes) {
  if (bytes.size() < 4 || !bytes.starts_with("\x1b[") || bytes[3] != '~') return {};
  switch (bytes[2]) {
    case '5': return keys::AltPgUp;
    case '6': return keys::AltPgDn;
    case '7': return keys::AltHome;
    case '8': return keys::AltEnd;
    default: return {};
  }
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
      const KeyCode key = RawKeyWith(std::string_view(pending_.data(), 4), profile_, {});
      if (!key.empty()) Emit(key);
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
                                      : Ss3Key(parameters, static_cast<char>(final), profile_);
    if (!key.empty()) Emit(key);
    Drop(i + 1);
    return true;
  }
  if (second == 0x1B) {
    // urxvt sends ALT with PgUp, PgDn, Home and End as an ESC before the key.
    if (const KeyCode alt = UrxvtAltEditingKey(std::string_view(pending_).substr(1)); !alt.empty()) {
      Emit(alt);
      Drop(5);
      return true;
    }
    Emit(keys::Esc);  // ESC pressed, then something else began
    Drop(1);
    return true;
  }
  if (const RawKey* row = FindRawKey(std::string_view(pending_.data(), 2), profile_)) {
    if (!row->key.empty()) Emit(row->key);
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
