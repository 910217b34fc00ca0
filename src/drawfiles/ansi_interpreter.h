#pragma once
// Our own interpretation of the ANSI escape sequences in a drawing file. It
// writes Cells into the page model only, from row 1, column 1; nothing of the
// file ever reaches the real terminal as a control sequence.
//
// It understands SGR 0, 1, 5, 7, 22, 25, 27, 30-37, 39, 40-47 and 49 (several
// in one sequence), CR, LF, BS, TAB, and CSI n A, B, C, D, H, f, J, K, s, u.
// The picture is as tall as the file makes it, but only rows 1 to 24 are
// kept: output below them is dropped. A character in column 80 wraps to the
// next row when the next character comes. Any other sequence, and one cut
// off by the end of the file, is consumed and ignored.

#include <cstdint>
#include <string_view>

#include "console/console.h"

namespace kelip {

class AnsiInterpreter {
 public:
  // Starts at row 1, column 1, in light grey on black.
  explicit AnsiInterpreter(Console& console);

  void Write(std::string_view bytes);
  void Put(std::uint8_t byte);

  int Row() const { return row_; }
  int Column() const { return column_; }
  // The attribute byte the next character gets.
  std::uint8_t Attribute() const;

  static constexpr int kLastRow = 24;

 private:
  // String: inside an OSC, DCS, SOS, PM or APC string, which is skipped
  // whole up to its terminator; StringEscape: an ESC inside one.
  enum class State : std::uint8_t { Text, Escape, Csi, String, StringEscape };
  void PutGlyph(std::uint8_t byte);
  void LineFeed();
  void RunSequence(char final);
  void SelectGraphicRendition();
  void EraseDisplay(int mode);
  void EraseLine(int mode);
  void Blank(int row, int firstColumn, int lastColumn);
  int Parameter(int index, int fallback) const;

  Console& console_;
  int row_ = 1;
  int column_ = 1;  // 81 after a character in column 80, until the next one
  int savedRow_ = 1;
  int savedColumn_ = 1;
  int foreground_ = 7;  // PC colour numbers 0-7
  int background_ = 0;
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;

  State state_ = State::Text;
  static constexpr int kMaxParameters = 16;
  int parameters_[kMaxParameters] = {};
  int parameterCount_ = 0;
  bool parameterStarted_ = false;
  bool privateSequence_ = false;
};

}  // namespace kelip
