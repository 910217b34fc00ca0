#pragma once
// Our own interpretation of the ANSI escape sequences in a drawing file. It
// writes Cells into a picture only; nothing of the file ever reaches the real
// terminal as a control sequence. Given the same bytes and
// the same start it always writes the same Cells.
//
// It understands SGR 0, 1, 5, 7, 22, 25, 27, 30-37, 39, 40-47, 49, the bright
// colours 90-97 and 100-107 and the 256-colour and 24-bit forms 38;5;n,
// 48;5;n, 38;2;r;g;b and 48;2;r;g;b (several in one sequence; colours the
// page cannot show become the nearest it can), the 24-bit form CSI 0;r;g;b t
// (background) and CSI 1;r;g;b t (foreground) that PabloDraw writes, again
// in the nearest colour, CR, LF, and CSI n A, B, C, D, H, f, J, K, s, u. Every
// other byte is printed as its glyph, 7, 8 and 9 included. The picture grows
// as tall as the file makes it, up to the rows it is told to keep: output
// below them is dropped. A character written in column
// 80 moves the cursor to column 1 of the next row at once, as the DOS
// console, BBS terminals and ansilove do, so a CR LF after a full row leaves
// an empty row; with the deferred wrap of Unix terminals (xterm, for art made
// on them with LF line ends) the cursor waits after column 80 and goes on to
// the next row only with the next character, so an LF after a full row
// leaves none. Any other sequence, and one cut off by the end of the file,
// is consumed and ignored.

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "page/attribute.h"
#include "page/page.h"
#include "picture/picture.h"

namespace kelip {

class AnsiInterpreter {
 public:
  enum class Wrap : std::uint8_t { Immediate, Deferred };

  // Starts at row 1, column 1, or where it is told (column 81: after a
  // character in column 80, which is column 1 of the next row, or with the
  // deferred wrap the place after column 80), in light grey on black. Text
  // on rows 1 to keptRows goes into the picture, which grows with blank rows
  // to hold it.
  explicit AnsiInterpreter(Picture& picture, int row = 1, int column = 1, int keptRows = kDrawingRows,
                           Wrap wrap = Wrap::Immediate);

  void Write(std::string_view bytes);
  void Put(std::uint8_t byte);

  int Row() const { return row_; }
  int Column() const { return column_; }
  // The attribute byte the next character gets.
  std::uint8_t Attribute() const;
  // Whether a character went below the kept rows.
  bool DroppedText() const { return droppedText_; }
  // The lowest row a character reached, kept or not (0: none yet): the
  // picture's height as viewers draw it.
  int LowestRow() const { return lowestRow_; }
  // How many 24-bit colours were none of the sixteen and became the nearest.
  int ApproximatedColours() const { return approximatedColours_; }

  // Far below every row the page shows; keeps a long file's row count small.
  static constexpr int kRowLimit = 1 << 20;

 private:
  // String: inside an OSC, DCS, SOS, PM or APC string, which is skipped
  // whole up to its terminator; StringEscape: an ESC inside one.
  enum class State : std::uint8_t { Text, Escape, Csi, String, StringEscape };
  void PutGlyph(std::uint8_t byte);
  void LineFeed();
  void RunSequence(char final);
  void SelectGraphicRendition();
  // CSI 0;r;g;b t and CSI 1;r;g;b t.
  void TrueColour();
  // The nearest of the first `count` colours, counted when it is not exact.
  int Nearest(Rgb colour, int count);
  // The colour of a 38 or 48 parameter at index i (5;n or 2;r;g;b after it);
  // moves i past what it used. Nothing when the form is not one of these.
  int ExtendedColour(int& i, bool background);
  void EraseDisplay(int mode);
  void EraseLine(int mode);
  void Blank(int row, int firstColumn, int lastColumn);
  int Parameter(int index, int fallback) const;

  // The column sequences act on: after column 80 (a wrap still to come) it
  // is column 80.
  int ActiveColumn() const { return std::min(column_, kColumns); }

  Picture& picture_;
  int keptRows_;
  Wrap wrap_;
  int row_ = 1;
  int column_ = 1;  // 1-80; 81 with the deferred wrap after a character in column 80
  int savedRow_ = 1;
  int savedColumn_ = 1;
  int foreground_ = 7;  // PC colour numbers 0-15 (8-15 intense)
  int background_ = 0;  // 0-7
  bool bold_ = false;
  bool blink_ = false;
  bool reverse_ = false;
  bool droppedText_ = false;
  int lowestRow_ = 0;
  int approximatedColours_ = 0;

  State state_ = State::Text;
  static constexpr int kMaxParameters = 16;
  int parameters_[kMaxParameters] = {};
  int parameterCount_ = 0;
  bool parameterStarted_ = false;
  bool privateSequence_ = false;
};

// An xterm 256-colour index (0-255) as red, green and blue.
Rgb XtermColour(int index);

}  // namespace kelip
