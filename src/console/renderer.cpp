/*
 * Turns a page image into the bytes that bring the terminal from what it last showed to that page.
 * Render gathers runs of cells whose look changed, WriteRun sends them through MoveTo and
 * SetAttribute, and the cursor's shape, place and visibility follow. The private members mirror
 * the terminal's state, so the output has to reach it whole and in order, and anything else that
 * alters the screen calls for Invalidate.
 */
#include "console/renderer.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/cp437.h"

namespace kelip {
namespace {

// The PC colour order (blue is 1, red is 4) in the ANSI order (red is 1).
constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb {
  int r, g, b;
};
constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170},
    {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
    {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

// Attribute 0x9E splits into foreground 14, background 1 and blink.
constexpr int Foreground(int attribute) { return attribute & 15; }
constexpr int Background(int attribute) { return (attribute >> 4) & 7; }
constexpr bool Blinks(int attribute) { return (attribute & 128) != 0; }

bool IsBlank(std::uint8_t character) { return character == 32 || character == 0 || character == 255; }

// Two cells look alike when a terminal would show them the same: for a blank
// only the background shows.
bool LookAlike(std::uint8_t c1, std::uint8_t a1, std::uint8_t c2, std::uint8_t a2) {
  if (IsBlank(c1) && IsBlank(c2)) return Background(a1) == Background(a2);
  return c1 == c2 && a1 == a2;
}

void AppendNumber(std::string& out, int n) { out += std::to_string(n); }

// Without true colour, foregrounds 8 to 15 use the bright codes from 90: colour 12 gives 12 & 7 =
// 4, which maps to 1, hence "91". Backgrounds stay within 0 to 7, so 40 is their only base.
std::string ColourParameter(ColourMode mode, int colour, bool background) {
  std::string p;
  if (mode == ColourMode::TrueColour) {
    const Rgb& c = kVgaPalette[static_cast<std::size_t>(colour)];
    p = background ? "48;2;" : "38;2;";
    AppendNumber(p, c.r);
    p += ';';
    AppendNumber(p, c.g);
    p += ';';
    AppendNumber(p, c.b);
    return p;
  }
  const int base = background ? 40 : (colour >= 8 ? 90 : 30);
  AppendNumber(p, base + kAnsiOrder[colour & 7]);
  return p;
}

// The shortest bytes that move the cursor along a row by n columns.
std::string Horizontal(int from, int to) {
  if (from == to) return {};
  std::string s;
  const int n = to > from ? to - from : from - to;
  // Up to three backspaces are shorter than the escape sequence: three bytes against four for a
  // move by 3.
  if (to < from && n <= 3) return std::string(static_cast<std::size_t>(n), '\b');
  s = "\x1b[";
  if (n > 1) AppendNumber(s, n);
  s += to > from ? 'C' : 'D';
  return s;
}

// Works when the current column is unknown, because neither a carriage return nor the G sequence
// depends on it.
std::string AbsoluteColumn(int column) {
  if (column == 1) return "\r";
  std::string s = "\x1b[";
  AppendNumber(s, column);
  s += 'G';
  const std::string viaReturn = "\r" + Horizontal(1, column);
  return viaReturn.size() < s.size() ? viaReturn : s;
}

std::string Vertical(int from, int to) {
  if (from == to) return {};
  const int n = to > from ? to - from : from - to;
  // A line feed must keep the column here, so the terminal output may not translate it into a
  // return and line feed.
  if (to > from && n <= 3) return std::string(static_cast<std::size_t>(n), '\n');
  std::string s = "\x1b[";
  if (n > 1) AppendNumber(s, n);
  s += to > from ? 'B' : 'A';
  return s;
}

}  // namespace

// These values match no real state, so the next Render treats each cell as changed, starts with an
// absolute move and a full attribute, and sends the cursor style and visibility again.
void Renderer::Invalidate() {
  screenKnown_ = false;
  row_ = 0;
  column_ = 0;
  attribute_ = -1;
  cursorVisible_ = -1;
  cursorStyle_ = -2;
}

// The leading 0 resets whatever was set before, so the result holds from an unknown state. In the
// palette mode 0x1E gives "0;93;44".
std::string Renderer::FullSgr(std::uint8_t attribute) const {
  std::string s = "\x1b[0;";
  if (Blinks(attribute)) s += "5;";
  s += ColourParameter(mode_, Foreground(attribute), false);
  s += ';';
  s += ColourParameter(mode_, Background(attribute), true);
  s += 'm';
  return s;
}

// Picks the shortest of an absolute move, a relative one and, going down, one by carriage return.
// From row 5, column 40 to row 6, column 1 the return and line feed take 2 bytes, the absolute
// move 4.
void Renderer::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  std::string best = "\x1b[";
  if (row != 1 || column != 1) {
    AppendNumber(best, row);
    if (column != 1) {
      best += ';';
      AppendNumber(best, column);
    }
  }
  best += 'H';
  // Without a known row only the absolute move is possible.
  if (row_ != 0) {
    std::string relative = Vertical(row_, row);
    relative += column_ != 0 ? Horizontal(column_, column) : AbsoluteColumn(column);
    if (relative.size() < best.size()) best = relative;
    if (row > row_) {
      std::string viaReturn = "\r" + Vertical(row_, row) + Horizontal(1, column);
      if (viaReturn.size() < best.size()) best = viaReturn;
    }
  }
  out += best;
  row_ = row;
  column_ = column;
}

// Sends only what differs from the current attribute. For a blank cell the foreground and blink
// are left alone, and attribute_ then holds what the terminal has, not what the cell asks: going
// from 0x1E to a blank 0x07 sends just the background and leaves 0x0E.
void Renderer::SetAttribute(std::uint8_t attribute, bool blank, std::string& out) {
  if (attribute_ < 0) {
    out += FullSgr(attribute);
    attribute_ = attribute;
    return;
  }
  std::string parameters;
  auto add = [&](const std::string& p) {
    if (!parameters.empty()) parameters += ';';
    parameters += p;
  };
  int now = attribute_;
  if (!blank) {
    if (Blinks(now) != Blinks(attribute)) add(Blinks(attribute) ? "5" : "25");
    if (Foreground(now) != Foreground(attribute)) add(ColourParameter(mode_, Foreground(attribute), false));
    now = (now & 0x70) | (attribute & 0x8F);
  }
  if (Background(now) != Background(attribute)) {
    add(ColourParameter(mode_, Background(attribute), true));
    now = (now & 0x8F) | (attribute & 0x70);
  }
  attribute_ = now;
  if (parameters.empty()) return;
  out += "\x1b[";
  out += parameters;
  out += 'm';
}

void Renderer::WriteRun(const PageImage& page, int row, int first, int last, std::string& out) {
  MoveTo(row, first, out);
  for (int column = first; column <= last; ++column) {
    const int offset = CellOffset(row, column);
    const std::uint8_t character = page[static_cast<std::size_t>(offset)];
    const std::uint8_t attribute = page[static_cast<std::size_t>(offset + 1)];
    SetAttribute(attribute, IsBlank(character), out);
    out += Cp437Utf8(character);
    // The page's own bytes are kept even for a blank whose foreground was not sent; LookAlike
    // ignores that difference later.
    shown_[static_cast<std::size_t>(offset)] = character;
    shown_[static_cast<std::size_t>(offset + 1)] = attribute;
    // After the last column a terminal may hold the cursor in a pending-wrap
    // state; treat its column as unknown.
    column_ = column < kColumns ? column + 1 : 0;
  }
}

// Bytes that writing the unchanged cells first..last would cost from the
// current state, leaving the state as it was.
int Renderer::GapCost(const PageImage& page, int row, int first, int last) const {
  // The run is written by a copy, so the tracked position, attribute and shown_ of this object
  // stay as they are.
  Renderer scratch = *this;
  std::string out;
  scratch.WriteRun(page, row, first, last, out);
  return static_cast<int>(out.size());
}

void Renderer::Render(const PageImage& page, const CursorState& cursor, std::string& out) {
  struct Run {
    int row, first, last;
  };
  std::vector<Run> runs;
  for (int row = 1; row <= kRows; ++row) {
    int column = 1;
    while (column <= kColumns) {
      const auto changed = [&](int c) {
        const int o = CellOffset(row, c);
        // On an unknown screen each row becomes one full-width run.
        return !screenKnown_ || !LookAlike(page[o], page[o + 1], shown_[o], shown_[o + 1]);
      };
      if (!changed(column)) {
        ++column;
        continue;
      }
      int last = column;
      while (last < kColumns && changed(last + 1)) ++last;
      runs.push_back({row, column, last});
      column = last + 1;
    }
  }

  // Write the run that ends just left of the cursor last, so that the cursor
  // is already in place when the writing is done.
  if (cursor.visible) {
    // With a character changed in column 10 and the cursor in column 11, writing that run last
    // leaves the final MoveTo nothing to send. The loop stops short of the last run, which is
    // already in place.
    for (std::size_t i = 0; i + 1 < runs.size(); ++i) {
      if (runs[i].row == cursor.row && runs[i].last + 1 == cursor.column) {
        const Run r = runs[i];
        runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
        runs.push_back(r);
        break;
      }
    }
  }

  for (std::size_t i = 0; i < runs.size(); ++i) {
    const Run& run = runs[i];
    // Bridge a short gap to the next run on the row when rewriting the cells
    // between costs less than a cursor move.
    if (i > 0) {
      const Run& before = runs[i - 1];
      // The reordering above can put a run after one to its right, so the order on the row is
      // checked before a gap is assumed.
      if (before.row == run.row && before.last < run.first && row_ == run.row && column_ == before.last + 1) {
        std::string move;
        Renderer scratch = *this;
        scratch.MoveTo(run.row, run.first, move);
        // A tie is bridged too: four ASCII cells in the current attribute cost 4 bytes, as much as
        // the move by 4, while five cost more than their move.
        if (GapCost(page, run.row, before.last + 1, run.first - 1) <= static_cast<int>(move.size())) {
          WriteRun(page, run.row, before.last + 1, run.first - 1, out);
        }
      }
    }
    WriteRun(page, run.row, run.first, run.last, out);
  }
  screenKnown_ = true;

  const int style = cursor.firstLine < 0 ? 0 : (cursor.lastLine - cursor.firstLine >= 2 ? 2 : 4);
  if (style != cursorStyle_) {
    out += "\x1b[";
    AppendNumber(out, style);
    out += " q";
    cursorStyle_ = style;
  }
  // Column 81, after a full row, is held at the last column. The move precedes the switch to
  // visible, so the cursor does not appear at its old place first; a hidden cursor is left where
  // the writing ended.
  if (cursor.visible) MoveTo(cursor.row, std::min(cursor.column, kColumns), out);
  const int visible = cursor.visible ? 1 : 0;
  if (visible != cursorVisible_) {
    out += visible ? "\x1b[?25h" : "\x1b[?25l";
    cursorVisible_ = visible;
  }
}

}  // namespace kelip
