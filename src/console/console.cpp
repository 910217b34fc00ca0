/*
 * Keeps a page of character and attribute bytes in memory, writes text into it at a cursor and
 * hands it to a backend to be shown. Text output only marks rows and sets dirty_; the page goes
 * out when a flush or a key request comes, and Presented then resets the marks. Keys pass through
 * AsWanted and ExpandSoftKey, and queued soft-key text is served before new input. Typed answers
 * use both paths: they wait for keys, echo them through PutByte and, for numbers and words, give
 * the finished line to parsing functions that hold no state.
 */
#include "console/console.h"

#include "page/attribute.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace kelip {

Console::Console(ConsoleBackend& backend) : backend_(backend) {}

std::uint8_t Console::ReadPageByte(int offset) const {
  if (offset < 0 || offset >= kPageBytes) return 0;
  return ByteAt(page_, offset);
}

void Console::WritePageByte(int offset, std::uint8_t byte) {
  if (offset < 0 || offset >= kPageBytes) return;
  ByteAt(page_, offset) = byte;
  dirty_ = true;
  NoteRowsWritten(offset / kRowBytes + 1, offset / kRowBytes + 1);
}

std::uint8_t Console::TextAttribute() const {
  return ComposeAttribute(foreground_, background_);
}

void Console::SyncCursor() {
  // column_ may stand at 81, meaning that the row is full and a wrap is still owed; the cursor
  // given to the backend then stays at 80.
  cursor_.column = std::min(column_, kColumns);
  dirty_ = true;
}

void Console::ScrollWindowUp() {
  const std::size_t top = static_cast<std::size_t>(CellOffset(windowTop_, 1));
  const std::size_t bottom = static_cast<std::size_t>(CellOffset(windowBottom_, 1));
  std::copy(page_.begin() + static_cast<std::ptrdiff_t>(top + kRowBytes),
            page_.begin() + static_cast<std::ptrdiff_t>(bottom + kRowBytes),
            page_.begin() + static_cast<std::ptrdiff_t>(top));
  const std::uint8_t attribute = TextAttribute();
  for (std::size_t i = bottom; i < bottom + kRowBytes; i += 2) {
    page_[i] = 32;
    page_[i + 1] = attribute;
  }
  dirty_ = true;
  NoteRowsWritten(windowTop_, windowBottom_);
}

// Column 1 of the next row; at (or below) the window's bottom row the window
// scrolls instead and the cursor stays on that row.
void Console::LineEnd() {
  // MoveCursor can put the cursor below the window. With a window of rows 1 to 24 and the cursor
  // on row 25, rows 1 to 24 scroll and the cursor comes back to row 24.
  if (cursor_.row >= windowBottom_) {
    ScrollWindowUp();
    cursor_.row = windowBottom_;
  } else {
    ++cursor_.row;
  }
  column_ = 1;
  SyncCursor();
}

void Console::PutByte(std::uint8_t byte) {
  // The wrap is made before the next byte, not after the last one, so filling column 80 of the
  // bottom row does not scroll until more output follows.
  if (column_ > kColumns) LineEnd();
  const int offset = CellOffset(cursor_.row, column_);
  ByteAt(page_, offset) = byte;
  ByteAt(page_, offset + 1) = TextAttribute();
  NoteRowsWritten(cursor_.row, cursor_.row);
  ++column_;
  SyncCursor();
}

void Console::WriteText(std::string_view text) {
  // As PutByte for each byte, with the attribute made and the cursor synced
  // once: the status line is written this way on every key.
  if (text.empty()) return;
  const std::uint8_t attribute = TextAttribute();
  while (!text.empty()) {
    if (column_ > kColumns) LineEnd();
    // As much as fits on the row, straight into the page.
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(kColumns - column_ + 1));
    // Found anew on each pass, because LineEnd may have changed the row. From column 71, 25 bytes
    // go as 10 on this row and 15 on the next, leaving column_ at 16.
    std::uint8_t* cell = &ByteAt(page_, CellOffset(cursor_.row, column_));
    NoteRowsWritten(cursor_.row, cursor_.row);
    for (std::size_t i = 0; i < n; ++i) {
      cell[2 * i] = static_cast<std::uint8_t>(text[i]);
      cell[2 * i + 1] = attribute;
    }
    column_ += static_cast<int>(n);
    text.remove_prefix(n);
  }
  SyncCursor();
}

void Console::WriteLine(std::string_view text) {
  WriteText(text);
  LineEnd();
}

void Console::WriteZoned(std::string_view text) {
  WriteText(text);
  static constexpr int kZoneStarts[] = {1, 15, 29, 43, 57};
  // The first zone start strictly right of the cursor is taken: column 5 is padded to 15, column
  // 15 to 29. From column 57 on none is left and the line ends.
  for (int start : kZoneStarts) {
    if (start > column_) {
      while (column_ < start) PutByte(32);
      return;
    }
  }
  LineEnd();
}

void Console::WriteNumber(int n) { WriteText(NumberText(n) + " "); }

// Clamps to the page, not to the text window. A column of 81 becomes 80, so moving to the current
// position also cancels an owed wrap.
void Console::MoveCursor(int row, int column) {
  cursor_.row = std::clamp(row, 1, kRows);
  column_ = std::clamp(column, 1, kColumns);
  SyncCursor();
}

void Console::MoveCursor(int row, int column, Visibility visible) {
  MoveCursor(row, column);
  SetCursorVisible(visible);
}

void Console::SetCursorVisible(Visibility visible) {
  cursor_.visible = visible == Visibility::Shown;
  dirty_ = true;
}

void Console::SetCursorShape(Visibility visible, int firstLine, int lastLine) {
  cursor_.visible = visible == Visibility::Shown;
  cursor_.firstLine = std::clamp(firstLine, 0, 31);
  cursor_.lastLine = std::clamp(lastLine, 0, 31);
  dirty_ = true;
  backend_.CursorShapeSet(cursor_);
}

void Console::SetColours(int foreground, int background) {
  foreground_ = foreground & 31;
  background_ = background & 15;
}

void Console::SetTextWindow(int top, int bottom) {
  top = std::clamp(top, 1, kRows);
  bottom = std::clamp(bottom, 1, kRows);
  if (bottom < top) std::swap(top, bottom);
  windowTop_ = top;
  windowBottom_ = bottom;
  cursor_.row = top;
  column_ = 1;
  SyncCursor();
}

void Console::ClearWindow() {
  const std::uint8_t attribute = TextAttribute();
  for (int offset = CellOffset(windowTop_, 1); offset < CellOffset(windowBottom_ + 1, 1); offset += 2) {
    ByteAt(page_, offset) = 32;
    ByteAt(page_, offset + 1) = attribute;
  }
  NoteRowsWritten(windowTop_, windowBottom_);
  cursor_.row = windowTop_;
  column_ = 1;
  SyncCursor();
}

void Console::Presented() {
  rowsSincePresent_ = 0;
  dirty_ = false;
  leavingOut_ = false;
}

// The time runs from the first frame left out, and only Presented ends the run. Once it reaches
// kFrameAtLeastEvery this returns false even with input waiting, so the page still changes during
// a long paste.
bool Console::MayLeaveOutFrame() {
  if (!backend_.InputWaiting()) return false;
  const auto now = std::chrono::steady_clock::now();
  if (!leavingOut_) {
    leavingOut_ = true;
    firstLeftOut_ = now;
  }
  return now - firstLeftOut_ < kFrameAtLeastEvery;
}

KeyCode Console::AsWanted(KeyCode key) const {
  if (pointerKeysWanted_) return key;
  if (key.IsMouse()) return {};
  if (key == keys::ShiftUp) return keys::Up;
  if (key == keys::ShiftDown) return keys::Down;
  if (key == keys::ShiftLeft) return keys::Left;
  if (key == keys::ShiftRight) return keys::Right;
  return key;
}

void Console::ShowInverse(int top, int left, int bottom, int right) {
  // The old rectangle's rows are marked as well, or a backend that redraws only marked rows would
  // leave them inverted.
  if (inverse_.shown) NoteRowsWritten(inverse_.top, inverse_.bottom);
  inverse_ = {true, top, left, bottom, right};
  NoteRowsWritten(top, bottom);
  dirty_ = true;
}

void Console::ClearInverse() {
  if (inverse_.shown) {
    NoteRowsWritten(inverse_.top, inverse_.bottom);
    dirty_ = true;
  }
  inverse_.shown = false;
}

const PageImage& Console::Shown() {
  if (!inverse_.shown) return page_;
  shown_ = page_;
  for (int row = std::max(1, inverse_.top); row <= std::min(kRows, inverse_.bottom); ++row) {
    for (int column = std::max(1, inverse_.left); column <= std::min(kColumns, inverse_.right); ++column) {
      // 0x1F becomes 0x71 and 0x9F becomes 0xF1: the foreground's brightness bit 0x08 is dropped,
      // since its place in the upper half is the blink bit.
      std::uint8_t& attribute = AttrAt(shown_, row, column);
      // Foreground and background change places; blink stays.
      attribute = static_cast<std::uint8_t>((attribute & 0x80) | ((attribute & 0x07) << 4) | ((attribute >> 4) & 0x07));
    }
  }
  return shown_;
}

void Console::Flush() {
  if (!dirty_) return;
  backend_.RowsWrittenSincePresent(rowsSincePresent_);
  backend_.Present(Shown(), cursor_);
  Presented();
}

void Console::FlushBeforeKey() {
  if (!dirty_) return;
  if (MayLeaveOutFrame()) return;
  Flush();
}

// A bound function key delivers its text as if typed: a NUL and the byte after
// it make one two-byte KeyCode, every other byte a one-byte KeyCode. False for
// any other key.
bool Console::ExpandSoftKey(KeyCode key) {
  // Scans 59 to 68 give n from 1 to 10, which are slots 0 to 9 of the arrays.
  const int n = key.IsExtended() ? key.scan() - 58 : 0;
  if (n < 1 || n > 10 || !softKeyBound_[n - 1]) return false;
  const std::string& text = softKeys_[n - 1];
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(text[i]);
    if (byte == 0 && i + 1 < text.size()) {
      typedAhead_.push_back(KeyCode::Extended(static_cast<std::uint8_t>(text[++i])));
    } else {
      typedAhead_.push_back(KeyCode::Char(byte));
    }
  }
  return true;
}

KeyCode Console::PollKey() {
  // Queued soft-key text is served first, without a flush or a request to the backend, so the
  // bytes of one function key arrive together before newer input.
  if (typedAhead_.empty()) {
    FlushBeforeKey();
    const KeyCode key = AsWanted(backend_.PollKey());
    lastKeyFromSoftKey_ = false;
    if (key.empty() || !ExpandSoftKey(key)) return key;
    // A key bound to an empty text is swallowed: it expands to nothing and the caller gets no key.
    if (typedAhead_.empty()) return {};
  }
  const KeyCode key = typedAhead_.front();
  typedAhead_.pop_front();
  lastKeyFromSoftKey_ = true;
  return key;
}

KeyCode Console::PollKeys(int polls) {
  if (!typedAhead_.empty() || polls <= 0) return PollKey();
  if (dirty_ && !MayLeaveOutFrame()) {
    backend_.RowsWrittenSincePresent(rowsSincePresent_);
    // If the backend declines the frame, Presented is not called, and the page stays dirty with
    // its row marks for the next try.
    if (backend_.PresentIfDrained(Shown(), cursor_)) Presented();
  }
  const KeyCode key = AsWanted(backend_.PollKeys(polls));
  lastKeyFromSoftKey_ = false;
  if (key.empty() || !ExpandSoftKey(key)) return key;
  if (typedAhead_.empty()) return {};
  const KeyCode first = typedAhead_.front();
  typedAhead_.pop_front();
  lastKeyFromSoftKey_ = true;
  return first;
}

KeyCode Console::WaitKey() {
  for (;;) {
    if (!typedAhead_.empty()) return PollKey();
    FlushBeforeKey();
    const KeyCode key = AsWanted(backend_.WaitKey());
    // Back to the top, where PollKey takes the first queued byte; if the bound text was empty, the
    // wait goes on.
    if (ExpandSoftKey(key)) continue;
    lastKeyFromSoftKey_ = false;
    if (!key.empty()) return key;
  }
}

void Console::Pause(double seconds) {
  if (!typedAhead_.empty()) return;
  Flush();
  backend_.WaitForKey(seconds);
}

void Console::BindSoftKey(int n, std::string_view text) {
  if (n < 1 || n > 10) return;
  softKeys_[n - 1] = std::string(text.substr(0, 15));
  softKeyBound_[n - 1] = true;
}

void Console::Tone(int hertz, double ticks) { backend_.Tone(hertz, ticks); }

void Console::SetKeyRepeat(int delayCode, int rateCode) { backend_.SetKeyRepeat(delayCode, rateCode); }

int Console::IsColourAdapter() const { return backend_.IsColour() ? -1 : 0; }

void Console::SetIceColours(bool ice) {
  if (ice == iceColours_) return;
  iceColours_ = ice;
  ShowIce();
}

void Console::SetPictureCovered(bool covered) {
  if (covered == pictureCovered_) return;
  pictureCovered_ = covered;
  ShowIce();
}

void Console::ShowIce() {
  // The wanted setting stays in iceColours_ while the picture is covered, so uncovering brings it
  // back without a new call to SetIceColours.
  backend_.SetIceColours(iceColours_ && !pictureCovered_);
  // The page bytes are unchanged, but the same attributes may now look different, so every row is
  // marked for redrawing.
  rowsSincePresent_ = ~std::uint32_t{0};
  dirty_ = true;
}

int Console::RunShell(std::string_view command) {
  Flush();
  const int status = backend_.RunShell(std::string(command), page_, cursor_);
  rowsSincePresent_ = ~std::uint32_t{0};
  dirty_ = true;
  return status;
}

void Console::EndSession() {
  Flush();
  backend_.EndSession(page_, cursor_);
}

// Reads keys up to Enter, echoing each character; Backspace takes back the
// last one and ESC the whole line. The Enter ends the line as WriteLine does.
std::string Console::ReadTypedLine() {
  std::string text;
  std::vector<std::pair<int, int>> echoAt;  // where each character was echoed
  auto takeBack = [&] {
    // The position is copied out before pop_back destroys the entry. The second MoveCursor undoes
    // the step made by PutByte's blank. Callers must check that text is not empty.
    const auto [row, column] = echoAt.back();
    echoAt.pop_back();
    text.pop_back();
    MoveCursor(row, column);
    PutByte(32);
    MoveCursor(row, column);
  };
  for (;;) {
    const KeyCode key = WaitKey();
    if (key == keys::Enter) break;
    if (key == keys::Backspace) {
      if (!text.empty()) takeBack();
      continue;
    }
    if (key == keys::Esc) {
      while (!text.empty()) takeBack();
      continue;
    }
    if (key.IsExtended() || key.first() < 32 || text.size() >= kMaxAnswer) continue;
    // An owed wrap is made before the position is noted. Otherwise column 81 would be recorded,
    // and taking the character back would blank column 80 of the previous row.
    if (column_ > kColumns) LineEnd();
    echoAt.emplace_back(cursor_.row, column_);
    text.push_back(static_cast<char>(key.first()));
    PutByte(key.first());
  }
  LineEnd();
  return text;
}

std::string Console::AskLine() { return ReadTypedLine(); }

// A refused answer is answered with "Redo from start" on a line of its own and
// a fresh answer is read at the cursor. In the one-row window of a question a
// line end would wipe the message at once, so there the fresh answer follows
// the message on the same row.
template <typename Parse>
static auto AskUntilAccepted(Console& console, Parse parse, std::string (Console::*read)()) {
  for (;;) {
    if (auto answer = parse((console.*read)())) return *answer;
    // With the cursor on that row, ReadTypedLine's line end has already blanked it and gone to
    // column 1, so the 16 characters of the message put the fresh answer at column 17.
    if (console.WindowTop() == console.WindowBottom()) {
      console.WriteText("Redo from start ");
    } else {
      console.WriteLine("Redo from start");
    }
  }
}

int Console::AskNumber() { return AskUntilAccepted(*this, NumberAnswer, &Console::ReadTypedLine); }

std::string Console::AskWord() { return AskUntilAccepted(*this, WordAnswer, &Console::ReadTypedLine); }

std::string NumberText(int n) {
  // The digits written backwards into a small buffer: the status line shows
  // numbers on every key.
  char digits[16];
  char* end = digits + sizeof digits;
  char* at = end;
  // Widened before the sign is changed, because the smallest int has no positive counterpart in
  // int.
  unsigned long long magnitude = n < 0 ? static_cast<unsigned long long>(-static_cast<long long>(n)) : static_cast<unsigned long long>(n);
  do {
    *--at = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  *--at = n < 0 ? '-' : ' ';
  return std::string(at, end);
}

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Length of the number at the start of the text (sign, digits, point, more
// digits, exponent), 0 when there is none.
std::size_t NumberLength(std::string_view text) {
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  // Digits on both sides of the point count together, so "5." and ".5" are numbers, while "." and
  // "-" are not.
  if (digits == 0) return 0;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
    // j looks ahead, and i follows only when exponent digits are found: "12E+3" has length 5,
    // "12E" only 2.
    std::size_t j = i + 1;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
    std::size_t exponentDigits = 0;
    while (j < text.size() && IsDigit(text[j])) ++j, ++exponentDigits;
    if (exponentDigits > 0) i = j;
  }
  return i;
}

// strtod does not know the D exponent, so "1D3" is read as "1E3", giving 1000. Callers measure the
// text with NumberLength first, which keeps out strtod's other forms, such as "inf".
double ParseNumber(std::string_view number) {
  std::string text(number);
  for (char& c : text) {
    if (c == 'D' || c == 'd') c = 'E';
  }
  return std::strtod(text.c_str(), nullptr);
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

double NumberValue(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  const std::size_t length = NumberLength(text);
  return length == 0 ? 0.0 : ParseNumber(text.substr(0, length));
}

int WholeNumber(double value) {
  if (std::isnan(value)) return 0;
  // Clamping comes first so that huge and infinite values fit an int: 40000 gives 32767, while 2.5
  // gives 2 and 3.5 gives 4.
  const double rounded = std::nearbyint(std::clamp(value, -32768.0, 32767.0));
  return static_cast<int>(rounded);
}

std::optional<int> NumberAnswer(std::string_view line) {
  const std::string_view text = TrimBlanks(line);
  if (text.empty()) return 0;
  const std::size_t length = NumberLength(text);
  // Unlike in NumberValue, the whole line must be the number: "12 3" is refused, while " 12.5 "
  // gives 12.
  if (length == 0 || length != text.size()) return std::nullopt;
  return WholeNumber(ParseNumber(text));
}

std::optional<std::string> WordAnswer(std::string_view line) {
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\n')) ++i;
  std::string_view rest = line.substr(i);
  // Inside quotes, commas and outer blanks are kept. Without a closing quote the rest of the line
  // is taken as it stands; anything but blanks after a closing quote refuses the line.
  if (!rest.empty() && rest.front() == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) return std::string(rest.substr(1));
    if (!TrimBlanks(rest.substr(close + 1)).empty()) return std::nullopt;
    return std::string(rest.substr(1, close - 1));
  }
  const std::size_t comma = rest.find(',');
  if (comma != std::string_view::npos) return std::nullopt;
  while (!rest.empty() && rest.back() == ' ') rest.remove_suffix(1);
  return std::string(rest);
}

}  // namespace kelip
