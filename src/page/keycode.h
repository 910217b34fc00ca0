#pragma once
// A KeyCode is what one key press delivers: one byte for a key that produces a
// character, or NUL and the PC scan code for one that does not.

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

#include "page/text.h"

namespace kelip {

// What the terminal reported of the mouse: a button pressed or let go, or the
// mouse moved with a button held, at a cell of the page (1-based).
struct MouseEvent {
  enum Action : std::uint8_t { Press, Drag, Release };
  Action action = Press;
  std::uint8_t button = 0;  // 0 left, 1 middle, 2 right, 3 none, 4 and 5 the wheel
  std::uint8_t row = 0;
  std::uint8_t column = 0;
  friend constexpr bool operator==(const MouseEvent&, const MouseEvent&) = default;
};

// The scan codes of keys that the PC keyboard has none for: a mouse report,
// and the arrows with SHIFT where the terminal sends them as keys of their own.
inline constexpr std::uint8_t kMouseScan = 0xF0;
inline constexpr std::uint8_t kShiftUpScan = 0xF1;
inline constexpr std::uint8_t kShiftDownScan = 0xF2;
inline constexpr std::uint8_t kShiftLeftScan = 0xF3;
inline constexpr std::uint8_t kShiftRightScan = 0xF4;

class KeyCode {
 public:
  constexpr KeyCode() = default;

  static constexpr KeyCode Char(std::uint8_t byte) { return KeyCode(byte, 0, 1); }
  static constexpr KeyCode Extended(std::uint8_t scan) { return KeyCode(0, scan, 2); }
  // A mouse report travels as the two-byte KeyCode NUL kMouseScan, which
  // compares equal to every other mouse report, with the report beside it.
  static constexpr KeyCode Mouse(MouseEvent event) {
    KeyCode key(0, kMouseScan, 2);
    key.mouse_ = event;
    return key;
  }
  constexpr bool IsMouse() const { return size_ == 2 && bytes_[0] == 0 && bytes_[1] == kMouseScan; }
  constexpr const MouseEvent& mouse() const { return mouse_; }

  constexpr bool empty() const { return size_ == 0; }
  constexpr std::size_t size() const { return size_; }
  constexpr bool IsExtended() const { return size_ == 2; }
  constexpr std::uint8_t first() const { return bytes_[0]; }
  constexpr std::uint8_t second() const { return bytes_[1]; }
  // The scan code of a two-byte KeyCode; 0 for any other.
  constexpr std::uint8_t scan() const { return size_ == 2 ? bytes_[1] : 0; }
  std::string bytes() const { return std::string(reinterpret_cast<const char*>(bytes_), size_); }

  // KeyCodes compare as byte strings: first byte first, then the second, a
  // shorter string before a longer one it begins.
  friend constexpr std::strong_ordering operator<=>(const KeyCode& a, const KeyCode& b) {
    for (std::size_t i = 0; i < a.size_ && i < b.size_; ++i) {
      if (a.bytes_[i] != b.bytes_[i]) return a.bytes_[i] <=> b.bytes_[i];
    }
    return a.size_ <=> b.size_;
  }
  friend constexpr bool operator==(const KeyCode& a, const KeyCode& b) {
    return (a <=> b) == std::strong_ordering::equal;
  }

 private:
  constexpr KeyCode(std::uint8_t b0, std::uint8_t b1, std::uint8_t n) : bytes_{b0, b1}, size_(n) {}
  std::uint8_t bytes_[2] = {0, 0};
  std::uint8_t size_ = 0;
  MouseEvent mouse_{};
};

// The KeyCodes the program tests.
namespace keys {
inline constexpr KeyCode CtrlC = KeyCode::Char(3);
inline constexpr KeyCode Backspace = KeyCode::Char(8);
inline constexpr KeyCode Tab = KeyCode::Char(9);
inline constexpr KeyCode Enter = KeyCode::Char(13);
inline constexpr KeyCode Esc = KeyCode::Char(27);
inline constexpr KeyCode Home = KeyCode::Extended(71);
inline constexpr KeyCode Up = KeyCode::Extended(72);
inline constexpr KeyCode PgUp = KeyCode::Extended(73);
inline constexpr KeyCode Left = KeyCode::Extended(75);
inline constexpr KeyCode Right = KeyCode::Extended(77);
inline constexpr KeyCode End = KeyCode::Extended(79);
inline constexpr KeyCode Down = KeyCode::Extended(80);
inline constexpr KeyCode PgDn = KeyCode::Extended(81);
inline constexpr KeyCode Ins = KeyCode::Extended(82);
inline constexpr KeyCode Del = KeyCode::Extended(83);
inline constexpr KeyCode CtrlF1 = KeyCode::Extended(94);
inline constexpr KeyCode CtrlLeft = KeyCode::Extended(115);
inline constexpr KeyCode CtrlRight = KeyCode::Extended(116);
inline constexpr KeyCode CtrlEnd = KeyCode::Extended(117);
inline constexpr KeyCode CtrlPgDn = KeyCode::Extended(118);
inline constexpr KeyCode CtrlHome = KeyCode::Extended(119);
inline constexpr KeyCode AltMinus = KeyCode::Extended(130);
inline constexpr KeyCode AltPlus = KeyCode::Extended(131);
inline constexpr KeyCode CtrlPgUp = KeyCode::Extended(132);
// The cursor pad with ALT, as the PC keyboard numbers it.
inline constexpr KeyCode AltHome = KeyCode::Extended(151);
inline constexpr KeyCode AltUp = KeyCode::Extended(152);
inline constexpr KeyCode AltPgUp = KeyCode::Extended(153);
inline constexpr KeyCode AltLeft = KeyCode::Extended(155);
inline constexpr KeyCode AltRight = KeyCode::Extended(157);
inline constexpr KeyCode AltEnd = KeyCode::Extended(159);
inline constexpr KeyCode AltDown = KeyCode::Extended(160);
inline constexpr KeyCode AltPgDn = KeyCode::Extended(161);
inline constexpr KeyCode Mouse = KeyCode::Extended(kMouseScan);
inline constexpr KeyCode ShiftUp = KeyCode::Extended(kShiftUpScan);
inline constexpr KeyCode ShiftDown = KeyCode::Extended(kShiftDownScan);
inline constexpr KeyCode ShiftLeft = KeyCode::Extended(kShiftLeftScan);
inline constexpr KeyCode ShiftRight = KeyCode::Extended(kShiftRightScan);

// F1 to F10 are NUL 59 to NUL 68; SHIFT-F1 to SHIFT-F10 are NUL 84 to NUL 93.
constexpr KeyCode F(int n) { return KeyCode::Extended(static_cast<std::uint8_t>(58 + n)); }
constexpr KeyCode ShiftF(int n) { return KeyCode::Extended(static_cast<std::uint8_t>(83 + n)); }

// The PC scan code of each letter key, A to Z.
inline constexpr std::uint8_t kLetterScanCodes[26] = {
    30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,  // A..M
    49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44,  // N..Z
};
// ALT with a letter, either case: NUL and the letter key's scan code.
constexpr KeyCode Alt(char letter) {
  return KeyCode::Extended(kLetterScanCodes[AsciiUpper(letter) - 'A']);
}
}  // namespace keys

// A letter answer in upper case; any other key as it is.
constexpr KeyCode UpperCaseKey(KeyCode key) {
  return key.empty() || key.IsExtended() ? key : KeyCode::Char(static_cast<std::uint8_t>(AsciiUpper(static_cast<char>(key.first()))));
}

}  // namespace kelip
