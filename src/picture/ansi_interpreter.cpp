#include "picture/ansi_interpreter.h"

#include <algorithm>

namespace kelip {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr int kMaxParameterValue = 9999;

// The levels of xterm's 6 x 6 x 6 colour cube.
constexpr int kCubeLevels[6] = {0, 95, 135, 175, 215, 255};

}  // namespace

Rgb XtermColour(int index) {
  index = std::clamp(index, 0, 255);
  if (index < 16) {
    // The sixteen terminal colours, ANSI order (1 red), 8-15 intense.
    return kVgaPalette[static_cast<std::size_t>(AnsiToPcColour(index) + (index & 8))];
  }
  if (index < 232) {
    const int n = index - 16;
    return {kCubeLevels[n / 36], kCubeLevels[(n / 6) % 6], kCubeLevels[n % 6]};
  }
  const int grey = 8 + 10 * (index - 232);
  return {grey, grey, grey};
}

AnsiInterpreter::AnsiInterpreter(Picture& picture, int row, int column, int keptRows, Wrap wrap)
    : picture_(picture),
      keptRows_(std::clamp(keptRows, 1, kRowLimit)),
      wrap_(wrap),
      row_(std::clamp(row, 1, kRowLimit)),
      column_(std::clamp(column, 1, kColumns + 1)) {
  if (column_ > kColumns && wrap_ == Wrap::Immediate) LineFeed();
}

std::uint8_t AnsiInterpreter::Attribute() const {
  int foreground = foreground_ & 7;
  int background = background_ & 7;
  if (reverse_) std::swap(foreground, background);
  // Intensity stays with the foreground, whichever colour it shows.
  if (bold_ || (foreground_ & 8) != 0) foreground |= 8;
  if (blink_) background |= 8;
  return static_cast<std::uint8_t>(((background & 15) << 4) | (foreground & 15));
}

void AnsiInterpreter::Write(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<std::uint8_t>(c));
}

void AnsiInterpreter::Put(std::uint8_t byte) {
  switch (state_) {
    case State::Escape:
      if (byte == '[') {
        state_ = State::Csi;
        parameterCount_ = 0;
        parameterStarted_ = false;
        privateSequence_ = false;
        std::fill(std::begin(parameters_), std::end(parameters_), 0);
      } else if (byte == kEsc) {
        state_ = State::Escape;
      } else if (byte == ']' || byte == 'P' || byte == 'X' || byte == '^' || byte == '_') {
        state_ = State::String;  // a title, clipboard or device string: none of it is shown
      } else {
        state_ = State::Text;
        if (byte >= 0x20) return;  // a two-byte escape: consumed, ignored
        break;                     // a control byte does its work
      }
      return;
    case State::Csi:
      if (byte >= '0' && byte <= '9') {
        if (parameterCount_ == 0) parameterCount_ = 1;
        int& value = parameters_[std::min(parameterCount_, kMaxParameters) - 1];
        value = std::min(value * 10 + (byte - '0'), kMaxParameterValue);
        parameterStarted_ = true;
      } else if (byte == ';') {
        if (parameterCount_ == 0) parameterCount_ = 1;
        if (parameterCount_ < kMaxParameters) ++parameterCount_;
      } else if (byte >= 0x3C && byte <= 0x3F) {
        privateSequence_ = true;  // "?", "<", "=", ">": not ours
      } else if (byte >= 0x40 && byte <= 0x7E) {
        state_ = State::Text;
        if (!privateSequence_) RunSequence(static_cast<char>(byte));
      } else if (byte == kEsc) {
        state_ = State::Escape;  // a new sequence cuts the old one off
      } else if (byte < 0x20 || byte > 0x7E) {
        state_ = State::Text;  // not a sequence after all: the byte is text
        break;
      }
      return;
    case State::String:
      if (byte == kEsc) state_ = State::StringEscape;
      if (byte == 7) state_ = State::Text;  // BEL ends an OSC string
      return;
    case State::StringEscape:
      if (byte == '\\') {
        state_ = State::Text;  // the string terminator, ESC backslash
        return;
      }
      state_ = State::Escape;  // an ESC that begins something new
      Put(byte);
      return;
    case State::Text:
      break;
  }
  switch (byte) {
    case kEsc: state_ = State::Escape; return;
    case 13: column_ = 1; return;
    case 10: LineFeed(); return;
    default: PutGlyph(byte);  // 7, 8 and 9 too: a drawing holds their glyphs
  }
}

void AnsiInterpreter::LineFeed() {
  row_ = std::min(row_ + 1, kRowLimit);
  column_ = 1;
}

void AnsiInterpreter::PutGlyph(std::uint8_t byte) {
  if (column_ > kColumns) LineFeed();  // the deferred wrap, taken now
  lowestRow_ = std::max(lowestRow_, row_);
  if (row_ <= keptRows_) {
    picture_.GrowTo(row_);
    picture_.Char(row_, column_) = byte;
    picture_.Attr(row_, column_) = Attribute();
  } else {
    droppedText_ = true;
  }
  if (column_ == kColumns && wrap_ == Wrap::Immediate) {
    LineFeed();
  } else {
    ++column_;
  }
}

int AnsiInterpreter::Parameter(int index, int fallback) const {
  if (index >= parameterCount_) return fallback;
  return parameters_[index] == 0 ? fallback : parameters_[index];
}

void AnsiInterpreter::RunSequence(char final) {
  const int column = ActiveColumn();
  switch (final) {
    case 'm': SelectGraphicRendition(); break;
    case 't': TrueColour(); break;
    case 'A': row_ = std::max(1, row_ - Parameter(0, 1)); column_ = column; break;
    case 'B': row_ = std::min(row_ + Parameter(0, 1), kRowLimit); column_ = column; break;
    case 'C': column_ = std::min(kColumns, column + Parameter(0, 1)); break;
    case 'D': column_ = std::max(1, column - Parameter(0, 1)); break;
    case 'H':
    case 'f':
      row_ = std::min(Parameter(0, 1), kRowLimit);
      column_ = std::min(kColumns, Parameter(1, 1));
      break;
    case 'J': EraseDisplay(parameterCount_ > 0 ? parameters_[0] : 0); break;
    case 'K': EraseLine(parameterCount_ > 0 ? parameters_[0] : 0); break;
    case 's':
      savedRow_ = row_;
      savedColumn_ = column_;
      break;
    case 'u':
      row_ = savedRow_;
      column_ = savedColumn_;
      break;
    default: break;  // any other sequence: consumed, ignored
  }
}

int AnsiInterpreter::Nearest(Rgb colour, int count) {
  const int nearest = NearestPcColour(colour, count);
  const Rgb& shown = kVgaPalette[static_cast<std::size_t>(nearest)];
  if (shown.r != colour.r || shown.g != colour.g || shown.b != colour.b) ++approximatedColours_;
  return nearest;
}

void AnsiInterpreter::TrueColour() {
  if (parameterCount_ != 4 || parameters_[0] > 1) return;  // another sequence ending in t (a window operation)
  const Rgb colour{parameters_[1], parameters_[2], parameters_[3]};
  if (colour.r > 255 || colour.g > 255 || colour.b > 255) return;
  if (parameters_[0] == 1) {
    foreground_ = Nearest(colour, 16);
    bold_ = false;  // the colour says its own intensity
  } else {
    background_ = Nearest(colour, 8);
  }
}

int AnsiInterpreter::ExtendedColour(int& i, bool background) {
  const int count = background ? 8 : 16;
  if (i + 2 < parameterCount_ && parameters_[i + 1] == 5) {
    const int n = parameters_[i + 2];
    i += 2;
    if (n > 255) return -1;
    // The sixteen terminal colours keep their hue; a background has no
    // intense half.
    if (n < 16) return background ? AnsiToPcColour(n) : AnsiToPcColour(n) + (n & 8);
    return NearestPcColour(XtermColour(n), count);
  }
  if (i + 4 < parameterCount_ && parameters_[i + 1] == 2) {
    const Rgb colour{parameters_[i + 2], parameters_[i + 3], parameters_[i + 4]};
    i += 4;
    if (colour.r > 255 || colour.g > 255 || colour.b > 255) return -1;
    return Nearest(colour, count);
  }
  i = parameterCount_;  // a form we do not know: the rest of the sequence is its
  return -1;
}

void AnsiInterpreter::SelectGraphicRendition() {
  const int count = std::max(parameterCount_, 1);  // ESC [ m is ESC [ 0 m
  for (int i = 0; i < count; ++i) {
    const int p = parameters_[i];
    if (p == 0) {
      foreground_ = 7;
      background_ = 0;
      bold_ = blink_ = reverse_ = false;
    } else if (p == 1) {
      bold_ = true;
    } else if (p == 5) {
      blink_ = true;
    } else if (p == 7) {
      reverse_ = true;
    } else if (p == 22) {
      bold_ = false;
    } else if (p == 25) {
      blink_ = false;
    } else if (p == 27) {
      reverse_ = false;
    } else if (p >= 30 && p <= 37) {
      foreground_ = AnsiToPcColour(p - 30);
    } else if (p == 39) {
      foreground_ = 7;
    } else if (p >= 40 && p <= 47) {
      background_ = AnsiToPcColour(p - 40);
    } else if (p == 49) {
      background_ = 0;
    } else if (p >= 90 && p <= 97) {
      foreground_ = AnsiToPcColour(p - 90) + 8;  // the intense foregrounds
    } else if (p >= 100 && p <= 107) {
      background_ = AnsiToPcColour(p - 100);  // a background has no intense half
    } else if (p == 38 || p == 48) {
      const int colour = ExtendedColour(i, p == 48);
      if (colour >= 0 && p == 38) foreground_ = colour;
      if (colour >= 0 && p == 48) background_ = colour;
    }
  }
}

void AnsiInterpreter::Blank(int row, int firstColumn, int lastColumn) {
  if (row < 1 || row > std::min(picture_.rows(), keptRows_)) return;
  firstColumn = std::max(1, firstColumn);
  lastColumn = std::min(kColumns, lastColumn);
  if (firstColumn > lastColumn) return;
  const std::uint8_t attribute = Attribute();
  std::uint8_t* cell = &picture_.Char(row, firstColumn);
  for (int c = firstColumn; c <= lastColumn; ++c, cell += 2) {
    cell[0] = 32;
    cell[1] = attribute;
  }
}

// The display is the screen a drawing is made for, rows 1 to 24: the rows
// below it are the picture's, not the screen's, and stay (erasing them all
// on every sequence would also make a long file slow to read).
void AnsiInterpreter::EraseDisplay(int mode) {
  const int column = ActiveColumn();
  if (mode == 0) {
    Blank(row_, column, kColumns);
    for (int r = row_ + 1; r <= kDrawingRows; ++r) Blank(r, 1, kColumns);
  } else if (mode == 1) {
    for (int r = 1; r < row_ && r <= kDrawingRows; ++r) Blank(r, 1, kColumns);
    Blank(row_, 1, column);
  } else if (mode == 2) {
    for (int r = 1; r <= kDrawingRows; ++r) Blank(r, 1, kColumns);
    row_ = 1;  // as the PC console does, the whole-screen erase homes the cursor
    column_ = 1;
  }
}

void AnsiInterpreter::EraseLine(int mode) {
  const int column = ActiveColumn();
  if (mode == 0) Blank(row_, column, kColumns);
  if (mode == 1) Blank(row_, 1, column);
  if (mode == 2) Blank(row_, 1, kColumns);
}

}  // namespace kelip
