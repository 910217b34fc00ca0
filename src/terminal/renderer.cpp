#include "terminal/renderer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <vector>

#include "page/attribute.h"
#include "page/cp437.h"

namespace kelip {
namespace {


constexpr int Foreground(int attribute) { return attribute & 15; }
constexpr bool Blinks(int attribute) { return (attribute & 128) != 0; }

// The bytes of a few control sequences, put together here and handed to the
// output in one append: the moves and colour changes of every frame.
struct Escape {
  char bytes[64];
  std::size_t size = 0;
  Escape& operator+=(char c) {
    bytes[size++] = c;
    return *this;
  }
  Escape& operator+=(std::string_view text) {
    std::memcpy(bytes + size, text.data(), text.size());
    size += text.size();
    return *this;
  }
  void append(const char* text, std::size_t n) { *this += std::string_view(text, n); }
  void append(std::size_t n, char c) {
    std::memset(bytes + size, c, n);
    size += n;
  }
};

// Decimal digits straight into out: numbers go out on every frame.
template <class Out>
void AppendNumber(Out& out, int n) {
  if (n >= 0 && n < 10) {
    out += static_cast<char>('0' + n);
    return;
  }
  if (n >= 10 && n < 100) {
    const char two[2] = {static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)};
    out.append(two, 2);
    return;
  }
  char digits[12];
  const auto [end, error] = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, static_cast<std::size_t>(end - digits));
}

constexpr int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

template <class Out>
void AppendColourParameter(Out& out, ColourMode mode, int colour, bool background) {
  if (mode == ColourMode::TrueColour) {
    const Rgb& c = kVgaPalette[static_cast<std::size_t>(colour)];
    out += background ? "48;2;" : "38;2;";
    AppendNumber(out, c.r);
    out += ';';
    AppendNumber(out, c.g);
    out += ';';
    AppendNumber(out, c.b);
    return;
  }
  // Backgrounds 8-15 only come with iCE colours.
  const int base = background ? (colour >= 8 ? 100 : 40) : (colour >= 8 ? 90 : 30);
  AppendNumber(out, base + PcToAnsiColour(colour));
}

// CSI n final, with n left out when it is 1 (or less): its length, and the
// bytes.
constexpr std::size_t CsiCost(int n) { return 3 + (n > 1 ? static_cast<std::size_t>(Digits(n)) : 0); }
template <class Out>
void AppendCsi(Out& out, int n, char final) {
  out += "\x1b[";
  if (n > 1) AppendNumber(out, n);
  out += final;
}

// The shortest bytes that move the cursor along a row from one column to
// another: backspaces for a few columns left, else CUF or CUB.
std::size_t HorizontalCost(int from, int to) {
  if (from == to) return 0;
  const int n = to > from ? to - from : from - to;
  if (to < from && n <= 3) return static_cast<std::size_t>(n);
  return CsiCost(n);
}
template <class Out>
void AppendHorizontal(Out& out, int from, int to) {
  if (from == to) return;
  const int n = to > from ? to - from : from - to;
  if (to < from && n <= 3) {
    out.append(static_cast<std::size_t>(n), '\b');
    return;
  }
  AppendCsi(out, n, to > from ? 'C' : 'D');
}

// To a column from anywhere on the row: a carriage return (and a move right
// from column 1), or CHA, whichever is shorter.
std::size_t AbsoluteColumnCost(int column) {
  if (column == 1) return 1;
  return std::min<std::size_t>(3 + static_cast<std::size_t>(Digits(column)), 1 + HorizontalCost(1, column));
}
template <class Out>
void AppendAbsoluteColumn(Out& out, int column) {
  const std::size_t cha = column == 1 ? 99 : 3 + static_cast<std::size_t>(Digits(column));
  if (1 + HorizontalCost(1, column) < cha) {
    out += '\r';
    AppendHorizontal(out, 1, column);
    return;
  }
  out += "\x1b[";
  AppendNumber(out, column);
  out += 'G';
}

// Down by line feeds for a few rows, else CUD or CUU.
std::size_t VerticalCost(int from, int to) {
  if (from == to) return 0;
  const int n = to > from ? to - from : from - to;
  if (to > from && n <= 3) return static_cast<std::size_t>(n);
  return CsiCost(n);
}
template <class Out>
void AppendVertical(Out& out, int from, int to) {
  if (from == to) return;
  const int n = to > from ? to - from : from - to;
  if (to > from && n <= 3) {
    out.append(static_cast<std::size_t>(n), '\n');
    return;
  }
  AppendCsi(out, n, to > from ? 'B' : 'A');
}

std::size_t CupCost(int row, int column) {
  if (row == 1 && column == 1) return 3;
  return 3 + static_cast<std::size_t>(Digits(row)) + (column == 1 ? 0 : 1 + static_cast<std::size_t>(Digits(column)));
}

}  // namespace

void Renderer::Invalidate() {
  screenKnown_ = false;
  pen_ = Pen{};
  unknown_.fill(false);
  anyUnknown_ = false;
  cursorVisible_ = -1;
  cursorStyle_ = -2;
}

void Renderer::SetBlinkDrawnHere(bool drawnHere) {
  if (drawnHere == blinkDrawnHere_) return;
  blinkDrawnHere_ = drawnHere;
  blinkHidden_ = false;
  Invalidate();
}

void Renderer::SetIceColours(bool ice) {
  if (ice == iceColours_) return;
  iceColours_ = ice;
  Invalidate();
}

bool Renderer::HasBlinkingGlyphs(const PageImage& page) const {
  if (!blinkDrawnHere_) return false;
  for (int o = iceColours_ ? CellOffset(kDrawingRows + 1, 1) : 0; o < kPageBytes; o += 2) {
    const auto i = static_cast<std::size_t>(o);
    if (Blinks(page[i + 1]) && !ShowsAsBlank(page[i])) return true;
  }
  return false;
}

void Renderer::RenderBlinkPhase(const PageImage& page, const CursorState& cursor, bool hidden, std::string& out) {
  if (hidden == blinkHidden_) return;
  blinkHidden_ = hidden;
  if (!screenKnown_ || !blinkDrawnHere_) return;
  // Only the blinking glyphs the terminal shows now: the rest the next
  // frame draws in the new phase anyway.
  const auto blinking = [&](int row, int column) {
    const int o = CellOffset(row, column);
    const auto i = static_cast<std::size_t>(o);
    return Blinks(page[i + 1]) && !IceOnRow(row) && !ShowsAsBlank(page[i]) && CellShows(page, o, o);
  };
  bool wrote = false;
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!blinking(row, column)) continue;
      int last = column;
      while (last < kColumns && blinking(row, last + 1)) ++last;
      WriteCells(pen_, page, row, column, last, out);
      wrote = true;
      column = last;
    }
  }
  if (wrote && cursor.visible) MoveTo(pen_, cursor.row, std::min(cursor.column, kColumns), out);
}

std::string Renderer::FullSgr(std::uint8_t attribute) const {
  std::string s;
  AppendFullSgr(s, Shade(attribute, 1), false);  // a picture's colours
  return s;
}

// Everything reset, then blink where it is on and the colours; for a blank
// the background alone, its foreground not showing.
void Renderer::AppendFullSgr(std::string& out, int attribute, bool blank) const {
  out += "\x1b[0;";
  AppendColoursFromReset(out, attribute, blank);
}

void Renderer::AppendColoursFromReset(std::string& out, int attribute, bool blank) const {
  if (SgrBlink(attribute)) out += "5;";
  if (!blank) {
    AppendColourParameter(out, mode_, Foreground(attribute), false);
    out += ';';
  }
  AppendColourParameter(out, mode_, BackgroundOf(attribute), true);
  out += 'm';
}

void Renderer::ChangeColours(Colours& now, std::uint8_t attribute, bool blank, std::string& out) const {
  const int shaded = Shade(attribute, 1);  // a picture's colours
  if (now.attribute < 0) {
    out += "\x1b[";
    AppendColoursFromReset(out, shaded, blank);
    now = {shaded, !blank};
    return;
  }
  Pen pen;
  pen.attribute = now.attribute;
  pen.foregroundKnown = now.foregroundKnown;
  SetAttribute(pen, shaded, blank, out);
  now = {pen.attribute, pen.foregroundKnown};
}

void Renderer::MoveTo(Pen& pen, int row, int column, std::string& out) const {
  if (row == pen.row && column == pen.column) return;
  const std::size_t cup = CupCost(row, column);
  Escape e;
  if (pen.row != 0) {
    // Up or down, then along the row from where the pen stands or from the
    // row's start (a carriage return, or CHA): "\n\n\e[6G" from column 33 of
    // row 23 to the status field is shorter than "\e[25;6H".
    const std::size_t vertical = VerticalCost(pen.row, row);
    const std::size_t absolute = AbsoluteColumnCost(column);
    const bool fromPen = pen.column != 0 && HorizontalCost(pen.column, column) <= absolute;
    const std::size_t along = fromPen ? HorizontalCost(pen.column, column) : absolute;
    if (vertical + along < cup) {
      AppendVertical(e, pen.row, row);
      if (fromPen) AppendHorizontal(e, pen.column, column);
      else AppendAbsoluteColumn(e, column);
      out.append(e.bytes, e.size);
      pen.row = row;
      pen.column = column;
      return;
    }
  }
  e += "\x1b[";
  if (row != 1 || column != 1) {
    AppendNumber(e, row);
    if (column != 1) {
      e += ';';
      AppendNumber(e, column);
    }
  }
  e += 'H';
  out.append(e.bytes, e.size);
  pen.row = row;
  pen.column = column;
}

void Renderer::SetAttribute(Pen& pen, int attribute, bool blank, std::string& out) const {
  if (pen.attribute < 0) {
    AppendFullSgr(out, attribute, blank);
    pen.attribute = attribute;
    pen.foregroundKnown = !blank;
    return;
  }
  int now = pen.attribute;
  // A blank's foreground does not show; its blink bit does.
  const bool blink = SgrBlink(now) != SgrBlink(attribute);
  const bool foreground = !blank && (!pen.foregroundKnown || Foreground(now) != Foreground(attribute));
  const bool background = BackgroundOf(now) != BackgroundOf(attribute);
  if (!blink && !foreground && !background) return;
  Escape e;
  e += "\x1b[";
  if (blink) e += SgrBlink(attribute) ? "5" : "25";
  if (foreground) {
    if (blink) e += ';';
    AppendColourParameter(e, mode_, Foreground(attribute), false);
    now = (now & ~0x0F) | (attribute & 0x0F);
    pen.foregroundKnown = true;
  }
  if (background) {
    if (blink || foreground) e += ';';
    AppendColourParameter(e, mode_, BackgroundOf(attribute), true);
  }
  e += 'm';
  out.append(e.bytes, e.size);
  pen.attribute = (now & 0x0F) | (attribute & ~0x0F);
}

int Renderer::WriteCells(Pen& pen, const PageImage& page, int row, int first, int last, std::string& out) const {
  MoveTo(pen, row, first, out);
  // cell[2 * c] and cell[2 * c + 1]: the character and attribute of column c.
  const std::uint8_t* cell = page.data() + CellOffset(row, 1) - 2;
  for (int column = first; column <= last; ++column) {
    const std::uint8_t character = cell[2 * column], attribute = cell[2 * column + 1];
    const bool blank = ShowsAsBlank(character);
    if (!blank && (column == last || cell[2 * column + 2] != character || cell[2 * column + 3] != attribute)) {
      // One glyph unlike the next: most cells of a picture.
      const int shaded = Shade(attribute, row);
      const bool hidden = GlyphHidden(shaded);
      if (pen.attribute != shaded || !(hidden || pen.foregroundKnown)) SetAttribute(pen, shaded, hidden, out);
      // Code page 437's printable ASCII is ASCII.
      if (hidden) {
        out += ' ';
      } else if (character > 32 && character < 127) {
        out += static_cast<char>(character);
      } else {
        out += Cp437Utf8(character);
      }
      pen.column = column < kColumns ? column + 1 : 0;
      continue;
    }
    // The cells from here on that look like this one.
    int end = column;
    while (end < last && LookAlike(character, attribute, cell[2 * end + 2], cell[2 * end + 3])) ++end;
    const int n = end - column + 1;
    const int erasable = erase_ && blank && !Blinks(attribute) ? attribute & 0x70 : -1;
    const std::string_view glyph = Cp437Utf8(character);
    // Written out, or the glyph once and REP for the rest.
    const std::size_t written = glyph.size() * static_cast<std::size_t>(n);
    const std::size_t repeated = repeat_ && n > 1 ? glyph.size() + CsiCost(n - 1) : written;
    if (erasable >= 0) {
      // Blanks in one background: an erase to the end of the row where the
      // row is blank in it from here on, else an erase of the stretch.
      int tail = end;
      while (tail < kColumns && ErasableAttribute(page, row, tail + 1) == erasable) ++tail;
      if (end == last && tail == kColumns && n > 3) {
        SetAttribute(pen, static_cast<std::uint8_t>(erasable), true, out);
        out += "\x1b[K";
        return column;
      }
      const std::size_t erase = CsiCost(n) + (end < last ? HorizontalCost(column, end + 1) : 0);
      if (erase < std::min(written, repeated)) {
        SetAttribute(pen, static_cast<std::uint8_t>(erasable), true, out);
        AppendCsi(out, n, 'X');
        if (end == last) return 0;
        MoveTo(pen, row, end + 1, out);
        column = end;
        continue;
      }
    }
    // The cells of the stretch look alike: no colour change between them. A
    // blinking glyph that the program blinks is a blank in its off phase.
    const int shaded = Shade(attribute, row);
    const bool hidden = GlyphHidden(shaded);
    if (pen.attribute != shaded || !(blank || hidden || pen.foregroundKnown)) {
      SetAttribute(pen, shaded, blank || hidden, out);
    }
    const std::string_view shown = hidden ? std::string_view(" ") : glyph;
    if (shown.size() == 1) {
      out += shown[0];
    } else {
      out += shown;
    }
    if (repeated < written) {
      AppendCsi(out, n - 1, 'b');
    } else {
      for (int k = 1; k < n; ++k) out += shown;
    }
    column = end;
    // After the last column a terminal may hold the cursor in a pending-wrap
    // state; treat its column as unknown.
    pen.column = end < kColumns ? end + 1 : 0;
  }
  return 0;
}

void Renderer::Remember(const PageImage& page, int row, int first, int last) {
  const auto from = static_cast<std::size_t>(CellOffset(row, first));
  const auto to = static_cast<std::size_t>(CellOffset(row, last) + 2);
  std::copy(page.begin() + static_cast<std::ptrdiff_t>(from), page.begin() + static_cast<std::ptrdiff_t>(to),
            shown_.begin() + static_cast<std::ptrdiff_t>(from));
  std::fill(unknown_.begin() + static_cast<std::ptrdiff_t>(from / 2),
            unknown_.begin() + static_cast<std::ptrdiff_t>(to / 2), false);
}

bool Renderer::RowShows(const PageImage& page, int row, int shownRow) const {
  const int o = CellOffset(row, 1), s = CellOffset(shownRow, 1);
  const std::uint8_t* p = page.data() + o;
  const std::uint8_t* q = shown_.data() + s;
  if (!anyUnknown_ && std::memcmp(p, q, kRowBytes) == 0) return true;
  for (int c = 0; c < kRowBytes; c += 2) {
    const bool equal = p[c] == q[c] && p[c + 1] == q[c + 1] && !(anyUnknown_ && unknown_[static_cast<std::size_t>((s + c) / 2)]);
    if (!equal && !CellShows(page, o + c, s + c)) return false;
  }
  return true;
}

int Renderer::NextChanged(const PageImage& page, int row, int column, bool restCompared) const {
  const int base = CellOffset(row, 1);
  const std::uint8_t* p = page.data() + base;
  const std::uint8_t* q = shown_.data() + base;
  int c = column - 1;  // 0-based
  if (c >= kColumns) return kColumns + 1;
  // Most often nothing more changed on the row: one memcmp says so.
  if (restCompared && !anyUnknown_ &&
      std::memcmp(p + 2 * c, q + 2 * c, static_cast<std::size_t>(2 * (kColumns - c))) == 0) {
    return kColumns + 1;
  }
  // Four cells at a time while the bytes are the same and none is unknown.
  while (c + 4 <= kColumns) {
    std::uint64_t x, y;
    std::memcpy(&x, p + 2 * c, sizeof x);
    std::memcpy(&y, q + 2 * c, sizeof y);
    if (x != y) break;
    if (anyUnknown_) {
      std::uint32_t flags;
      std::memcpy(&flags, unknown_.data() + (row - 1) * kColumns + c, sizeof flags);
      if (flags != 0) break;
    }
    c += 4;
  }
  for (; c < kColumns; ++c) {
    if (!CellShows(page, base + 2 * c, base + 2 * c)) return c + 1;
  }
  return kColumns + 1;
}

// Rows top to bottom move up by n (n > 0: the terminal deletes n lines at the
// top of the region) or down by -n (it inserts lines there). The rows that come
// in are the terminal's blanks, drawn again afterwards.
void Renderer::ScrollBand(const PageImage& page, int top, int bottom, int n, std::string& out) {
  out += "\x1b[";
  AppendNumber(out, top);
  out += ';';
  AppendNumber(out, bottom);
  out += 'r';
  pen_.row = pen_.column = 0;  // DECSTBM homes the cursor; do not count on where
  MoveTo(pen_, top, 1, out);
  // With back-colour erase the rows that come in are blanks in the current
  // background: the one they are to show, where they are to be blank.
  const int firstIncoming = n > 0 ? bottom - n + 1 : top;
  const int incoming = erase_ ? ErasableAttribute(page, firstIncoming, 1) : -1;
  if (incoming >= 0) SetAttribute(pen_, static_cast<std::uint8_t>(incoming), true, out);
  AppendCsi(out, n > 0 ? n : -n, n > 0 ? 'M' : 'L');
  out += "\x1b[r";
  pen_.row = pen_.column = 0;
  const bool blanksKnown = erase_ && pen_.attribute >= 0 && !Blinks(pen_.attribute);

  const auto rowAt = [&](int r) { return shown_.begin() + CellOffset(r, 1); };
  const auto markRow = [&](int r) {
    if (!blanksKnown) {
      std::fill_n(unknown_.begin() + (r - 1) * kColumns, kColumns, true);
      return;
    }
    std::fill_n(unknown_.begin() + (r - 1) * kColumns, kColumns, false);
    for (int c = 1; c <= kColumns; ++c) {
      shown_[static_cast<std::size_t>(CellOffset(r, c))] = ' ';
      shown_[static_cast<std::size_t>(CellOffset(r, c) + 1)] = static_cast<std::uint8_t>(pen_.attribute);
    }
  };
  if (n > 0) {
    std::copy(rowAt(top + n), rowAt(bottom + 1), rowAt(top));
    std::copy(unknown_.begin() + (top + n - 1) * kColumns, unknown_.begin() + bottom * kColumns,
              unknown_.begin() + (top - 1) * kColumns);
    for (int r = bottom - n + 1; r <= bottom; ++r) markRow(r);
  } else {
    std::copy_backward(rowAt(top), rowAt(bottom + 1 + n), rowAt(bottom + 1));
    std::copy_backward(unknown_.begin() + (top - 1) * kColumns, unknown_.begin() + (bottom + n) * kColumns,
                       unknown_.begin() + bottom * kColumns);
    for (int r = top; r < top - n; ++r) markRow(r);
  }
  anyUnknown_ = true;
}

// The Cells of a row from the column on move right by one (the terminal
// inserts a blank there) or left by one (it deletes the Cell, a blank comes
// in at column 80).
void Renderer::ShiftRow(int row, int column, bool insert, std::string& out) {
  if (insert) {
    // On a terminal wider than the page the inserted blank would push the
    // Cell of column 80 out beside the page: delete it first, which brings in
    // the blank from beyond, and push out that instead.
    MoveTo(pen_, row, kColumns, out);
    out += "\x1b[P";
  }
  MoveTo(pen_, row, column, out);
  out += insert ? "\x1b[@" : "\x1b[P";
  const auto cell = [&](int c) { return shown_.begin() + CellOffset(row, c); };
  const auto flag = [&](int c) { return unknown_.begin() + (row - 1) * kColumns + (c - 1); };
  if (insert) {
    std::copy_backward(cell(column), cell(kColumns), cell(kColumns + 1));
    std::copy_backward(flag(column), flag(kColumns), flag(kColumns + 1));
    // With back-colour erase the inserted blank is in the current background.
    const bool blankKnown = erase_ && pen_.attribute >= 0 && !Blinks(pen_.attribute);
    *flag(column) = !blankKnown;
    if (blankKnown) {
      *cell(column) = ' ';
      *(cell(column) + 1) = static_cast<std::uint8_t>(pen_.attribute);
    }
  } else {
    std::copy(cell(column + 1), cell(kColumns + 1), cell(column));
    std::copy(flag(column + 1), flag(kColumns + 1), flag(column));
    *flag(kColumns) = true;
  }
  anyUnknown_ = true;
}

bool Renderer::FindBand(const PageImage& page, const RowFlags& same, Band& band) const {
  if (same.changed < 3) return false;
  int bestScore = 0;
  for (int shift : {1, -1, 2, -2, 3, -3}) {
    int first = 0, score = 0;
    for (int r = 1; r <= kRows + 1; ++r) {
      // A row moved in or out of the picture's rows would show its bit 7
      // otherwise with iCE colours.
      const bool match = r <= kRows && r + shift >= 1 && r + shift <= kRows && IceOnRow(r) == IceOnRow(r + shift) &&
                         RowShows(page, r, r + shift);
      if (match) {
        if (first == 0) first = r, score = 0;
        score += same[r] ? 0 : 1;
        continue;
      }
      if (first != 0 && score > bestScore) {
        bestScore = score;
        // Rows first..r-1 show what the terminal has `shift` rows lower down.
        band = shift > 0 ? Band{first, r - 1 + shift, shift} : Band{first + shift, r - 1, shift};
      }
      first = 0;
    }
  }
  return bestScore >= 3;
}

bool Renderer::FindRowShift(const PageImage& page, int row, int from, int& column, bool& insert) const {
  const auto at = [&](int c) { return CellOffset(row, c); };
  // A few Cells are cheaper to draw than to move.
  constexpr int kWorthMoving = 4;
  int differing = 0;
  for (int c = from; c <= kColumns && differing < kWorthMoving; c = NextChanged(page, row, c + 1)) {
    ++differing;
  }
  if (differing < kWorthMoving) return false;
  int insertFrom = kColumns + 1;  // the Cells from here on show, one column right
  while (insertFrom > 2 && CellShows(page, at(insertFrom - 1), at(insertFrom - 2))) --insertFrom;
  int deleteFrom = kColumns;  // the Cells from here to 79 show, one column left
  while (deleteFrom > 1 && CellShows(page, at(deleteFrom - 1), at(deleteFrom))) --deleteFrom;
  int insertSaves = 0, deleteSaves = 0;
  for (int c = insertFrom; c <= kColumns; ++c) insertSaves += CellShows(page, at(c), at(c)) ? 0 : 1;
  for (int c = deleteFrom; c < kColumns; ++c) deleteSaves += CellShows(page, at(c), at(c)) ? 0 : 1;
  if (insertSaves >= kWorthMoving && insertSaves >= deleteSaves) {
    column = insertFrom - 1;
    insert = true;
    return true;
  }
  if (deleteSaves >= kWorthMoving) {
    column = deleteFrom;
    insert = false;
    return true;
  }
  return false;
}

bool Renderer::WorthMoving(const PageImage& page, const RowFlags& same) const {
  Band band;
  if (FindBand(page, same, band)) return true;
  int column = 0;
  bool insert = false;
  for (std::uint32_t m = same.rows; m != 0; m &= m - 1) {
    const int r = std::countr_zero(m);
    // Fewer than four Cells differ when all from the fourth on show: a
    // move never pays for them.
    const int fourth = same.first[r] + 3;
    const int o = CellOffset(r, fourth);
    const auto toRowEnd = static_cast<std::size_t>(r * kRowBytes - o);
    if (!anyUnknown_ && (fourth > kColumns || std::memcmp(page.data() + o, shown_.data() + o, toRowEnd) == 0)) continue;
    if (FindRowShift(page, r, same.first[r], column, insert)) return true;
  }
  return false;
}

void Renderer::MoveContents(const PageImage& page, RowFlags same, std::string& out) {
  Band band;
  if (FindBand(page, same, band)) {
    ScrollBand(page, band.top, band.bottom, band.shift, out);
    same = SameRows(page);
  }
  for (std::uint32_t m = same.rows; m != 0; m &= m - 1) {
    const int r = std::countr_zero(m);
    int column = 0;
    bool insert = false;
    if (FindRowShift(page, r, same.first[r], column, insert)) ShiftRow(r, column, insert, out);
  }
}

void Renderer::ChangedRuns(const PageImage& page, const RowFlags& same, std::vector<Run>& runs) const {
  runs.clear();
  for (std::uint32_t m = same.rows; m != 0; m &= m - 1) {
    const int row = std::countr_zero(m);
    if (!screenKnown_) {
      runs.push_back({row, 1, kColumns});
      continue;
    }
    for (int column = same.first[row]; column <= kColumns; column = NextChanged(page, row, column)) {
      int last = column;
      while (last < kColumns && !CellShows(page, CellOffset(row, last + 1), CellOffset(row, last + 1))) ++last;
      // Blanks that already show, between blanks like them that change, go
      // with them: one erase or REP for the whole stretch.
      if (!runs.empty() && runs.back().row == row) {
        Run& previous = runs.back();
        const std::uint8_t* cell = page.data() + CellOffset(row, 1) - 2;
        const auto blankLike = [&](int c) {
          return ShowsAsBlank(cell[2 * c]) && LookAlike(cell[2 * c], cell[2 * c + 1], cell[2 * column], cell[2 * column + 1]);
        };
        bool through = ShowsAsBlank(cell[2 * column]);
        for (int c = previous.last; c < column && through; ++c) through = blankLike(c);
        if (through) {
          previous.last = last;
          column = last + 1;
          continue;
        }
      }
      runs.push_back({row, column, last});
      column = last + 1;
    }
  }
}

// Writes one run from the pen; where a short gap of cells parts it from the
// run written before it on the row, the gap and the run are written as one
// when that costs no more than a cursor move and the run. An erase of the
// row's end that did the rest of the row is noted in the plan.
void Renderer::EmitRun(const PageImage& page, const Run* before, const Run& run, Plan& plan) const {
  if (run.row == plan.erasedRow && run.first >= plan.erasedFrom) return;
  int erasedFrom = 0;
  if (before && before->row == run.row && before->last < run.first && plan.pen.row == run.row &&
      plan.pen.column == before->last + 1) {
    moveScratch_.clear();
    Pen movePen = plan.pen;
    MoveTo(movePen, run.row, run.first, moveScratch_);
    // A byte a cell at least, three for a stretch of like cells: a long gap
    // is not written to be thrown away.
    const std::uint8_t* cell = page.data() + CellOffset(run.row, 1) - 2;
    std::size_t least = 0;
    for (int c = before->last + 1, stretch = 0; c < run.first && least <= moveScratch_.size(); ++c) {
      stretch = stretch > 0 && LookAlike(cell[2 * c], cell[2 * c + 1], cell[2 * c - 2], cell[2 * c - 1]) ? stretch + 1 : 1;
      if (stretch <= 3) ++least;
    }
    if (least <= moveScratch_.size()) {
      // Both ways only as far as the end of the run's first glyph that is
      // unlike the next cell: from there on the pen is the same both ways,
      // and so are the bytes.
      int same = run.first;
      while (same < run.last && (ShowsAsBlank(cell[2 * same]) ||
                                 LookAlike(cell[2 * same], cell[2 * same + 1], cell[2 * same + 2], cell[2 * same + 3]))) {
        ++same;
      }
      gapScratch_.clear();
      Pen gapPen = plan.pen;
      const int gapErased = WriteCells(gapPen, page, run.row, before->last + 1, same, gapScratch_);
      const int moveErased = WriteCells(movePen, page, run.row, run.first, same, moveScratch_);
      const bool bridge = gapScratch_.size() <= moveScratch_.size();
      plan.text += bridge ? gapScratch_ : moveScratch_;
      plan.pen = bridge ? gapPen : movePen;
      erasedFrom = bridge ? gapErased : moveErased;
      if (same < run.last && erasedFrom == 0) erasedFrom = WriteCells(plan.pen, page, run.row, same + 1, run.last, plan.text);
    } else {
      erasedFrom = WriteCells(plan.pen, page, run.row, run.first, run.last, plan.text);
    }
  } else {
    erasedFrom = WriteCells(plan.pen, page, run.row, run.first, run.last, plan.text);
  }
  if (erasedFrom > 0) {
    plan.erasedRow = run.row;
    plan.erasedFrom = erasedFrom;
  }
}

// Every run but the one at skip, in order, as the first plan writes them,
// with where the plan stands after each run; the last one written, or null.
const Renderer::Run* Renderer::EmitSequence(const PageImage& page, const std::vector<Run>& runs, std::size_t skip,
                                            Plan& plan) {
  trace_.clear();
  const Run* before = nullptr;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i == skip) continue;
    EmitRun(page, before, runs[i], plan);
    before = &runs[i];
    trace_.push_back({plan.pen, plan.text.size(), plan.erasedRow, plan.erasedFrom});
  }
  return before;
}

// The same runs from another pen: the bytes differ only until the pen (and
// the erased end of a row) is the same as the first plan's after the same
// run (one glyph written sets every colour); from there on they are the
// first plan's.
void Renderer::FollowSequence(const PageImage& page, const std::vector<Run>& runs, std::size_t skip,
                              const std::string& first, Plan& plan) const {
  const Run* before = nullptr;
  std::size_t k = 0;
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (i == skip) continue;
    EmitRun(page, before, runs[i], plan);
    before = &runs[i];
    const Checkpoint& at = trace_[k];
    if (plan.pen == at.pen && plan.erasedRow == at.erasedRow && plan.erasedFrom == at.erasedFrom) {
      plan.text.append(first, at.size, trace_.back().size - at.size);
      plan.pen = trace_.back().pen;
      plan.erasedRow = trace_.back().erasedRow;
      plan.erasedFrom = trace_.back().erasedFrom;
      return;
    }
    ++k;
  }
}

// The run that ends just left of the cursor, or runs.size().
static std::size_t RunBesideCursor(const std::vector<Renderer::Run>& runs, const CursorState& cursor) {
  std::size_t beside = runs.size();
  for (std::size_t i = 0; i < runs.size(); ++i) {
    if (runs[i].row == cursor.row && runs[i].last + 1 == cursor.column) beside = i;
  }
  return beside;
}

void Renderer::StartPlan(Plan& plan) const {
  plan.pen = pen_;
  plan.text.clear();
  plan.erasedRow = plan.erasedFrom = 0;
}

// The run beside the cursor last, so that the cursor is in place when the
// writing is done, and else a move to it; then, with a blank attribute, the
// row erased from the cursor on in its background.
void Renderer::CursorLastPlan(const PageImage& page, const CursorState& cursor, const std::vector<Run>& runs,
                              int eraseFromCursor, Plan& plan) {
  StartPlan(plan);
  const std::size_t beside = cursor.visible ? RunBesideCursor(runs, cursor) : runs.size();
  const Run* before = EmitSequence(page, runs, beside, plan);
  if (beside < runs.size()) EmitRun(page, before, runs[beside], plan);
  if (cursor.visible) MoveTo(plan.pen, cursor.row, std::min(cursor.column, kColumns), plan.text);
  EraseFromCursor(eraseFromCursor, plan);
}

void Renderer::EraseFromCursor(int attribute, Plan& plan) const {
  if (attribute < 0) return;
  SetAttribute(plan.pen, static_cast<std::uint8_t>(attribute), true, plan.text);
  plan.text += "\x1b[K";
}

// The pen brought to the cursor first (by the run beside it, or a move), the
// row erased from there where asked, the cursor saved there with its colours
// (DECSC), the other runs, and cursor and colours restored (DECRC): a typed
// character and its status field then cost no move back and no colour change
// back. False when no run is left to write after the save. The other runs
// are those the cursor-last plan (first) wrote, in the same order.
//
// With no run beside the cursor, the colours saved may as well be those of the
// first run written after the save (its SGR then comes before the save): the
// colours restored are then the ones the next frame of the same kind (an
// arrow key's status field) wants. Of the two, the shorter; on a tie the
// latter.
bool Renderer::SavedCursorPlan(const PageImage& page, const CursorState& cursor, const std::vector<Run>& runs,
                               int eraseFromCursor, const Plan& first, Plan& plan, Plan& other) const {
  const std::size_t beside = RunBesideCursor(runs, cursor);
  const std::size_t rest = runs.size() - (beside < runs.size() ? 1 : 0);
  if (rest == 0) return false;
  const Run& firstOfRest = runs[beside == 0 ? 1 : 0];
  const auto make = [&](bool coloursOfRest, Plan& p) {
    StartPlan(p);
    if (beside < runs.size()) EmitRun(page, nullptr, runs[beside], p);
    MoveTo(p.pen, cursor.row, cursor.column, p.text);
    EraseFromCursor(eraseFromCursor, p);
    if (coloursOfRest) {
      const auto o = static_cast<std::size_t>(CellOffset(firstOfRest.row, firstOfRest.first));
      SetAttribute(p.pen, Shade(page[o + 1], firstOfRest.row), ShowsAsBlank(page[o]), p.text);
    }
    const Pen saved = p.pen;
    p.text += "\x1b" "7";
    FollowSequence(page, runs, beside, first.text, p);
    p.text += "\x1b" "8";
    p.pen = saved;
  };
  make(false, plan);
  if (beside < runs.size()) return true;
  make(true, other);
  if (other.text.size() <= plan.text.size()) std::swap(plan, other);
  return true;
}

// Of the cursor plans for the runs, the shortest; plans[0] to plans[2] are
// worked in.
Renderer::Plan& Renderer::ShortestPlan(const PageImage& page, const CursorState& cursor, const std::vector<Run>& runs,
                                       int eraseFromCursor, Plan* plans) {
  CursorLastPlan(page, cursor, runs, eraseFromCursor, plans[0]);
  // On a tie the saved cursor wins: the colours restored are those where the
  // cursor stands, which the next typed character most likely wants.
  if (cursor.visible && cursor.column <= kColumns &&
      SavedCursorPlan(page, cursor, runs, eraseFromCursor, plans[0], plans[1], plans[2]) &&
      plans[1].text.size() <= plans[0].text.size()) {
    return plans[1];
  }
  return plans[0];
}

void Renderer::SetCursorLook(const CursorState& cursor, std::string& out) {
  const int style = cursor.firstLine < 0 ? 0 : (cursor.lastLine - cursor.firstLine >= 2 ? 2 : 4);
  if (cursorShapes_ && style != cursorStyle_) {
    out += "\x1b[";
    AppendNumber(out, style);
    out += " q";
    cursorStyle_ = style;
  }
  const int visible = cursor.visible ? 1 : 0;
  if (visible != cursorVisible_) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = visible;
  }
}

void Renderer::WriteChanges(const PageImage& page, const CursorState& cursor, const RowFlags& same, std::string& out) {
  ChangedRuns(page, same, runs_);
  Plan* plan = &ShortestPlan(page, cursor, runs_, -1, &plans_[0]);
  // Where the cursor's row is blank in one background from the cursor on (a
  // question's end), an erase from the cursor may do the runs there.
  const int row = cursor.row, column = cursor.column;
  const auto reachesCursor = [&](const Run& r) { return r.row == row && r.last >= column; };
  if (erase_ && cursor.visible && column <= kColumns && std::any_of(runs_.begin(), runs_.end(), reachesCursor)) {
    int tail = ErasableAttribute(page, row, column);
    for (int c = column + 1; c <= kColumns && tail >= 0; ++c) tail = ErasableAttribute(page, row, c) == tail ? tail : -1;
    if (tail >= 0) {
      // The runs without their cells from the cursor on.
      otherRuns_.clear();
      for (const Run& r : runs_) {
        if (!reachesCursor(r)) otherRuns_.push_back(r);
        else if (r.first < column) otherRuns_.push_back({r.row, r.first, column - 1});
      }
      Plan& erased = ShortestPlan(page, cursor, otherRuns_, tail, &plans_[3]);
      if (erased.text.size() < plan->text.size()) plan = &erased;
    }
  }
  out += plan->text;
  pen_ = plan->pen;
  // Every Cell of a row written to that was not written looked alike
  // already: the row is remembered whole, so that the next frame finds it
  // equal byte for byte.
  for (std::uint32_t m = same.rows; m != 0; m &= m - 1) Remember(page, std::countr_zero(m), 1, kColumns);
  screenKnown_ = true;
  anyUnknown_ = false;
  SetCursorLook(cursor, out);
}

bool Renderer::EraseCandidate(const PageImage& page, int& row, int& bottom, std::uint8_t& attribute) const {
  // Per row and background: the blanks in it the erase would draw, less
  // twice the cells already shown that it would wipe (to be drawn again).
  std::array<std::array<int, 8>, kRows + 1> score{};
  for (int r = 1; r <= kRows; ++r) {
    int shown = 0;
    std::array<int, 8> shownBlank{}, gain{};
    for (int c = 1; c <= kColumns; ++c) {
      const int o = CellOffset(r, c);
      const bool shows = screenKnown_ && CellShows(page, o, o);
      const int erasable = ErasableAttribute(page, r, c);
      shown += shows ? 1 : 0;
      if (erasable < 0) continue;
      if (shows) ++shownBlank[erasable >> 4];
      else ++gain[erasable >> 4];
    }
    for (int b = 0; b < 8; ++b) score[r][b] = gain[b] - 2 * (shown - shownBlank[b]);
  }
  // From a row blank at column 1 down to the end of the screen (ED), or,
  // where the screen is known, to the row that pays best (the rows below it
  // keep what they show).
  int bestScore = 40;
  bool found = false;
  for (int r = 1; r <= kRows; ++r) {
    const int erasable = ErasableAttribute(page, r, 1);
    if (erasable < 0) continue;
    const auto b = static_cast<std::size_t>(erasable >> 4);
    int sum = 0, best = 0, bestBottom = kRows;
    for (int end = r; end <= kRows; ++end) {
      sum += score[static_cast<std::size_t>(end)][b];
      if (end == kRows || (screenKnown_ && sum > best)) {
        if (end < kRows || sum >= best) best = sum, bestBottom = end;
      }
    }
    if (!screenKnown_) best = sum, bestBottom = kRows;
    if (best > bestScore) {
      bestScore = best;
      row = r;
      bottom = bestBottom;
      attribute = static_cast<std::uint8_t>(erasable);
      found = true;
    }
  }
  return found;
}

// Erases rows top to bottom in the attribute's background: to the end of the
// screen (ED) from column 1 of the top row; else row by row (EL), or by
// deleting them all in a scroll region of those rows, whichever is shorter.
// Rows above a screen not known stay unknown.
void Renderer::EraseRows(int top, int bottom, std::uint8_t attribute, std::string& out) {
  if (bottom < kRows) {
    std::string byRow, byRegion;
    Pen rowPen = pen_;
    for (int r = top; r <= bottom; ++r) {
      MoveTo(rowPen, r, 1, byRow);
      SetAttribute(rowPen, attribute, true, byRow);
      byRow += "\x1b[K";
    }
    Pen regionPen = pen_;
    byRegion += "\x1b[";
    AppendNumber(byRegion, top);
    byRegion += ';';
    AppendNumber(byRegion, bottom);
    byRegion += 'r';
    regionPen.row = regionPen.column = 0;  // DECSTBM homes the cursor
    MoveTo(regionPen, top, 1, byRegion);
    SetAttribute(regionPen, attribute, true, byRegion);
    AppendCsi(byRegion, bottom - top + 1, 'M');
    byRegion += "\x1b[r";
    regionPen.row = regionPen.column = 0;
    const bool region = byRegion.size() < byRow.size();
    out += region ? byRegion : byRow;
    pen_ = region ? regionPen : rowPen;
  } else {
    MoveTo(pen_, top, 1, out);
    SetAttribute(pen_, attribute, true, out);
    out += "\x1b[J";
    if (!screenKnown_) {
      std::fill(unknown_.begin(), unknown_.begin() + (top - 1) * kColumns, true);
      screenKnown_ = true;
    }
  }
  for (int o = CellOffset(top, 1); o < CellOffset(bottom + 1, 1); o += 2) {
    shown_[static_cast<std::size_t>(o)] = ' ';
    shown_[static_cast<std::size_t>(o + 1)] = attribute;
    unknown_[static_cast<std::size_t>(o / 2)] = false;
  }
  anyUnknown_ = true;
}

// The screen not known (the first frame, after a resize or a shell): it is
// cleared once, with back-colour erase in the background most of the page's
// blanks have, so that they need not be drawn.
void Renderer::ClearScreen(const PageImage& page, std::string& out) {
  std::array<int, 8> blanks{};
  if (erase_) {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const int erasable = ErasableAttribute(page, r, c);
        if (erasable >= 0) ++blanks[static_cast<std::size_t>(erasable >> 4)];
      }
    }
  }
  const auto most = std::max_element(blanks.begin(), blanks.end());
  if (*most == 0) {
    out += "\x1b[2J";
    return;
  }
  EraseRows(1, kRows, static_cast<std::uint8_t>((most - blanks.begin()) << 4), out);
}

void Renderer::Render(const PageImage& page, const CursorState& cursor, std::string& out, std::uint32_t rows) {
  if (!screenKnown_) ClearScreen(page, out);
  RowFlags same{};
  constexpr int kBand = 5;  // rows compared at once first
  static_assert(kRows % kBand == 0);
  constexpr std::uint32_t kPageRows = ((std::uint32_t{1} << kRows) - 1) << 1;  // bits 1 to 25
  constexpr std::uint32_t kBandRows = (std::uint32_t{1} << kBand) - 1;
  const bool comparable = screenKnown_ && !anyUnknown_;
  // A row not written since the last frame shows what it showed.
  std::uint32_t toCompare = comparable ? rows & kPageRows : kPageRows;
  while (toCompare != 0) {
    const int r = std::countr_zero(toCompare);
    const int o = CellOffset(r, 1);
    // Most rows are byte for byte what the terminal shows: one memcmp for
    // five of them, then one for each where those differ.
    if (comparable && (r - 1) % kBand == 0 && ((toCompare >> r) & kBandRows) == kBandRows &&
        std::memcmp(page.data() + o, shown_.data() + o, kBand * kRowBytes) == 0) {
      toCompare &= ~(kBandRows << r);
      continue;
    }
    toCompare &= toCompare - 1;
    if (comparable && std::memcmp(page.data() + o, shown_.data() + o, kRowBytes) == 0) continue;
    const int first = screenKnown_ ? NextChanged(page, r, 1, false) : 1;
    same.Set(r, first > kColumns ? 0 : first);
    // A row that only looks the same (blanks that differ in foreground) is
    // taken as the page's, so that the next frame finds it equal at once.
    if (same[r]) Remember(page, r, 1, kColumns);
  }
  const int changedRows = same.changed;
  int row = 0, bottom = kRows;
  std::uint8_t attribute = 0;
  // Only where much changed: a few cells are not worth the search.
  const bool eraseBelow = erase_ && changedRows >= 3 && EraseCandidate(page, row, bottom, attribute);
  if (!eraseBelow && !(screenKnown_ && WorthMoving(page, same))) {
    WriteChanges(page, cursor, same, out);
    return;
  }
  // The candidates: the changes drawn as they are, or after an erase of the
  // screen's end; each directly, or after the terminal moved contents. The
  // shortest goes out, on a tie the first of them.
  struct Candidate {
    Renderer state;
    std::string text;
    RowFlags same;
  };
  std::array<std::optional<Candidate>, 4> candidates;
  candidates[0].emplace(Candidate{*this, {}, same});
  if (eraseBelow) {
    Candidate& erased = candidates[2].emplace(Candidate{*this, {}, {}});
    erased.state.EraseRows(row, bottom, attribute, erased.text);
    erased.same = erased.state.SameRows(page);
  }
  // The moved ones, as 1 and 3.
  for (std::size_t c = 0; c < 4; c += 2) {
    if (!candidates[c]) continue;
    const Candidate& from = *candidates[c];
    if (!from.state.screenKnown_ || !from.state.WorthMoving(page, from.same)) continue;
    Candidate& moved = candidates[c + 1].emplace(from);
    moved.state.MoveContents(page, from.same, moved.text);
    moved.same = moved.state.SameRows(page);
  }
  // A candidate whose least bytes cannot beat the best one drawn is not
  // drawn. Those after moves first, then those after the erase, which most
  // often win where they are found: the rest are then seldom drawn.
  std::size_t best = candidates.size();
  for (const std::size_t c : {3, 1, 2, 0}) {
    if (!candidates[c]) continue;
    Candidate& candidate = *candidates[c];
    const auto beats = [&](std::size_t bytes) {
      if (best == candidates.size()) return true;
      const std::size_t bestBytes = candidates[best]->text.size();
      return bytes < bestBytes || (bytes == bestBytes && c < best);
    };
    const std::size_t cap = best == candidates.size() ? SIZE_MAX : candidates[best]->text.size();
    if (!beats(candidate.text.size() + candidate.state.LeastBytes(page, candidate.same, cap))) continue;
    candidate.state.WriteChanges(page, cursor, candidate.same, candidate.text);
    if (beats(candidate.text.size())) best = c;
  }
  out += candidates[best]->text;
  *this = std::move(candidates[best]->state);
}

// Each cell the frame changes costs a byte at least, and a stretch of like
// cells at least the three of an erase or a glyph and REP: no frame drawn
// from here is shorter. Counted only until past the cap.
std::size_t Renderer::LeastBytes(const PageImage& page, const RowFlags& same, std::size_t cap) const {
  std::size_t least = 0;
  for (std::uint32_t m = same.rows; m != 0 && least <= cap; m &= m - 1) {
    const int r = std::countr_zero(m);
    int stretch = 0;
    for (int c = same.first[r]; c <= kColumns; ++c) {
      const int o = CellOffset(r, c);
      if (screenKnown_ && CellShows(page, o, o)) {
        stretch = 0;
        continue;
      }
      const auto i = static_cast<std::size_t>(o);
      stretch = stretch > 0 && LookAlike(page[i], page[i + 1], page[i - 2], page[i - 1]) ? stretch + 1 : 1;
      if (stretch <= 3) ++least;
    }
  }
  return least;
}

int Renderer::FirstChanged(const PageImage& page, int row, bool& exact) const {
  const int o = CellOffset(row, 1);
  exact = !anyUnknown_ && std::memcmp(page.data() + o, shown_.data() + o, kRowBytes) == 0;
  if (exact) return 0;
  const int first = NextChanged(page, row, 1);
  return first > kColumns ? 0 : first;
}

Renderer::RowFlags Renderer::SameRows(const PageImage& page) const {
  RowFlags same{};
  bool exact = false;
  for (int r = 1; r <= kRows; ++r) same.Set(r, screenKnown_ ? FirstChanged(page, r, exact) : 1);
  return same;
}

}  // namespace kelip
