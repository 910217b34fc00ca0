#pragma once
// A small model of the terminal the Renderer writes to, one column wider than
// the page (as a terminal larger than 80x25 is): it applies the bytes
// (cursor moves, CR, LF, BS, SGR, cursor save and restore, scroll region, line and character insert
// and delete, erase in display and line, erase of characters, UTF-8 glyphs,
// REP of the glyph just written, as xterm has it)
// to a screen of Cells, so that a test can check that what the terminal would
// show is the page. Cells the terminal fills by itself (inserted lines and
// characters, erased cells) get a poison Cell, so that output that counts on
// their colour shows up as a wrong screen; on a terminal with back-colour
// erase they are blanks in the current background instead, unless blink is
// on (whether that is kept differs between terminals: poison again).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "page/cp437.h"
#include "page/page.h"

namespace kelip::test {

class TerminalModel {
 public:
  static constexpr std::uint8_t kPoisonChar = '#';
  static constexpr std::uint8_t kPoisonAttr = 0xD5;

  // In rows 1 to 24 backgrounds 8-15 (SGR 100-107, 24-bit ones) are shown
  // as the attribute's bit 7, as iCE colours have it in the picture, and a
  // cell written there with blink is unknown; row 25 blinks, and a bright
  // background written there is unknown. Without, bright backgrounds are
  // unknown.
  bool iceColours = false;

  explicit TerminalModel(bool backColourErase = false) : bce_(backColourErase) {
    screen_.fill(0);
    for (int i = 0; i < kPageBytes; i += 2) Poison(i);
  }

  void Feed(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      // REP repeats a glyph only right after it: anything else between
      // leaves it nothing to repeat (stricter than xterm, which keeps it).
      const int repeatable = lastGlyph_;
      lastGlyph_ = -1;
      if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == '[') {
        std::size_t j = i + 2;
        std::string params;
        while (j < bytes.size() && (bytes[j] < 0x40 || bytes[j] > 0x7e)) params += bytes[j++];
        if (j < bytes.size() && bytes[j] == 'b' && params.find_first_not_of("0123456789") == std::string::npos) {
          // REP: the glyph n more times (n 0 or left out: once).
          const int n = params.empty() ? 1 : std::max(1, std::stoi(params));
          if (repeatable < 0) unknown += "REP-without-glyph ";
          for (int k = 0; k < n && repeatable >= 0; ++k) Put(static_cast<std::uint8_t>(repeatable)), ++glyphsWritten;
          ++repeats;
        } else if (j < bytes.size()) {
          Csi(params, bytes[j]);
        }
        i = j + 1;
      } else if (b == 0x1b && i + 1 < bytes.size() && (bytes[i + 1] == '7' || bytes[i + 1] == '8')) {
        // DECSC and DECRC: the cursor with its colours.
        if (bytes[i + 1] == '7') saved_ = {row_, column_, fg_, bg_, blink_};
        else row_ = saved_.row, column_ = saved_.column, fg_ = saved_.fg, bg_ = saved_.bg, blink_ = saved_.blink;
        i += 2;
      } else if (b == 0x1b && i + 1 < bytes.size() && bytes[i + 1] == ']') {
        // An operating system command (a window title): shows nothing.
        std::size_t j = i + 2;
        while (j < bytes.size() && bytes[j] != '\a' && !(bytes[j] == '\x1b' && j + 1 < bytes.size() && bytes[j + 1] == '\\')) ++j;
        i = j + (j < bytes.size() && bytes[j] == '\a' ? 1 : 2);
      } else if (b == 0x1b) {
        unknown += "ESC ";
        i += 2;
      } else if (b == '\r') {
        column_ = 1, ++i;
      } else if (b == '\n') {
        if (row_ == bottom_) DeleteLines(top_, 1);
        else if (row_ < kRows) ++row_;
        ++i;
      } else if (b == '\b') {
        if (column_ > 1) --column_;
        ++i;
      } else if (b < 0x20) {
        unknown += "C0 ";
        ++i;
      } else {
        char32_t c = b;
        std::size_t n = 1;
        if (b >= 0xf0) c = b & 0x07, n = 4;
        else if (b >= 0xe0) c = b & 0x0f, n = 3;
        else if (b >= 0xc0) c = b & 0x1f, n = 2;
        for (std::size_t k = 1; k < n && i + k < bytes.size(); ++k) c = (c << 6) | (bytes[i + k] & 0x3f);
        i += n;
        const int glyph = c == U' ' ? 32 : UnicodeToCp437(c);
        Put(glyph < 0 ? '?' : static_cast<std::uint8_t>(glyph));
        ++glyphsWritten;
        lastGlyph_ = glyph < 0 ? '?' : glyph;
        continue;
      }
    }
  }

  // Empty when the screen shows the page: a blank shows its background and
  // its blink bit (shown as a bright background by many terminals).
  std::string Differences(const PageImage& page) const {
    std::string d;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const int o = CellOffset(r, c);
        const std::uint8_t pc = page[o], pa = page[o + 1], sc = screen_[o], sa = screen_[o + 1];
        const bool blank = pc == 0 || pc == 32 || pc == 255;
        // With iCE colours bit 7 shows as a bright background in the picture
        // and as blink on row 25, wherever the cell came from.
        const bool bitSevenShown =
            !iceColours || (pa & 0x80) == 0 || bright_[static_cast<std::size_t>(o / 2)] == (r <= kDrawingRows);
        const bool same = bitSevenShown && (blank ? (sc == 32 && ((sa ^ pa) & 0xF0) == 0) : (sc == pc && sa == pa));
        if (!same && d.size() < 400) {
          d += "(" + std::to_string(r) + "," + std::to_string(c) + ": " + std::to_string(sc) + "/" +
               std::to_string(sa) + " for " + std::to_string(pc) + "/" + std::to_string(pa) + ") ";
        }
      }
    }
    return d;
  }

  // Column 81, beside the page: it must stay blank.
  std::string Beyond() const {
    std::string text;
    for (char c : beyond_) text += c;
    return text;
  }
  // Row r as the code page 437 bytes it shows.
  std::string RowText(int r) const {
    std::string text;
    for (int c = 1; c <= kColumns; ++c) text += static_cast<char>(screen_[CellOffset(r, c)]);
    return text;
  }
  std::uint8_t CharAt(int r, int c) const { return screen_[CellOffset(r, c)]; }
  std::uint8_t AttrAt(int r, int c) const { return screen_[CellOffset(r, c) + 1]; }
  // The last cursor style set (DECSCUSR), -1 when none was.
  int CursorStyle() const { return cursorStyle_; }
  int Row() const { return row_; }
  int Column() const { return column_; }
  bool CursorVisible() const { return visible_; }
  std::string unknown;  // sequences the model does not know
  int glyphsWritten = 0;
  int repeats = 0;  // REP sequences applied

 private:
  static std::size_t Cell(int row, int column) { return static_cast<std::size_t>(CellOffset(row, column) / 2); }
  void Poison(int o) {
    screen_[o] = kPoisonChar;
    screen_[o + 1] = kPoisonAttr;
    bright_[static_cast<std::size_t>(o / 2)] = false;
  }
  // A cell the terminal blanked by itself.
  void Erase(int o) {
    if (!bce_ || blink_) return Poison(o);
    screen_[o] = ' ';
    screen_[o + 1] = static_cast<std::uint8_t>(fg_ | (bg_ << 4));
    bright_[static_cast<std::size_t>(o / 2)] = bg_ >= 8;
  }
  void EraseCells(int row, int first, int last) {
    for (int c = first; c <= last && c <= kColumns; ++c) Erase(CellOffset(row, c));
    if (last > kColumns) beyond_[row - 1] = ' ';
  }
  void Put(std::uint8_t c) {
    if (iceColours && row_ <= kDrawingRows && blink_) unknown += "SGR5-in-the-picture ";
    if (iceColours && row_ > kDrawingRows && bg_ >= 8) unknown += "bright-background-on-row-25 ";
    const int o = CellOffset(row_, column_);
    screen_[o] = c;
    screen_[o + 1] = static_cast<std::uint8_t>(fg_ | (bg_ << 4) | (blink_ ? 128 : 0));
    bright_[static_cast<std::size_t>(o / 2)] = bg_ >= 8;
    if (column_ < kColumns) ++column_;
  }
  static int FromAnsi(int n) {
    static const int pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return pc[n & 7];
  }
  static int FromRgb(int r, int g, int b) {
    static const int palette[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                       {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                       {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                       {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};
    for (int i = 0; i < 16; ++i) {
      if (palette[i][0] == r && palette[i][1] == g && palette[i][2] == b) return i;
    }
    return -1;
  }
  void DeleteLines(int at, int n) {
    for (int k = 0; k < n; ++k) {
      for (int r = at; r < bottom_; ++r) {
        for (int b = 0; b < kRowBytes; ++b) screen_[CellOffset(r, 1) + b] = screen_[CellOffset(r + 1, 1) + b];
        for (int c = 1; c <= kColumns; ++c) bright_[Cell(r, c)] = bright_[Cell(r + 1, c)];
      }
      for (int c = 1; c <= kColumns; ++c) Erase(CellOffset(bottom_, c));
    }
  }
  void InsertLines(int at, int n) {
    for (int k = 0; k < n; ++k) {
      for (int r = bottom_; r > at; --r) {
        for (int b = 0; b < kRowBytes; ++b) screen_[CellOffset(r, 1) + b] = screen_[CellOffset(r - 1, 1) + b];
        for (int c = 1; c <= kColumns; ++c) bright_[Cell(r, c)] = bright_[Cell(r - 1, c)];
      }
      for (int c = 1; c <= kColumns; ++c) Erase(CellOffset(at, c));
    }
  }
  void Csi(const std::string& params, char final) {
    std::vector<int> p;
    bool isPrivate = false, intermediate = false;
    int n = -1;
    for (char ch : params) {
      if (ch == '?') isPrivate = true;
      else if (ch == ' ') intermediate = true;
      else if (ch == ';') p.push_back(n), n = -1;
      else if (ch >= '0' && ch <= '9') n = (n < 0 ? 0 : n * 10) + (ch - '0');
    }
    p.push_back(n);
    const auto arg = [&](std::size_t i, int fallback) { return i < p.size() && p[i] > 0 ? p[i] : fallback; };
    if (intermediate && final == 'q') cursorStyle_ = std::max(p[0], 0);
    if (isPrivate || intermediate) {
      if (isPrivate && p[0] == 25) visible_ = final == 'h';
      else if (!(isPrivate && p[0] == 7) && !(intermediate && final == 'q')) unknown += "CSI? ";
      return;
    }
    switch (final) {
      case 'H': case 'f': row_ = arg(0, 1), column_ = arg(1, 1); break;
      case 'G': column_ = arg(0, 1); break;
      case 'A': row_ = std::max(1, row_ - arg(0, 1)); break;
      case 'B': row_ = std::min(kRows, row_ + arg(0, 1)); break;
      case 'C': column_ = std::min(kColumns, column_ + arg(0, 1)); break;
      case 'D': column_ = std::max(1, column_ - arg(0, 1)); break;
      case 'r': top_ = arg(0, 1), bottom_ = arg(1, kRows), row_ = 1, column_ = 1; break;
      case 'L': if (row_ >= top_ && row_ <= bottom_) InsertLines(row_, arg(0, 1)); column_ = 1; break;
      case 'M': if (row_ >= top_ && row_ <= bottom_) DeleteLines(row_, arg(0, 1)); column_ = 1; break;
      case '@':
        for (int k = 0; k < arg(0, 1); ++k) {
          beyond_[row_ - 1] = screen_[CellOffset(row_, kColumns)];
          for (int c = kColumns; c > column_; --c) {
            screen_[CellOffset(row_, c)] = screen_[CellOffset(row_, c - 1)];
            screen_[CellOffset(row_, c) + 1] = screen_[CellOffset(row_, c - 1) + 1];
            bright_[Cell(row_, c)] = bright_[Cell(row_, c - 1)];
          }
          Erase(CellOffset(row_, column_));
        }
        break;
      case 'P':
        for (int k = 0; k < arg(0, 1); ++k) {
          for (int c = column_; c < kColumns; ++c) {
            screen_[CellOffset(row_, c)] = screen_[CellOffset(row_, c + 1)];
            screen_[CellOffset(row_, c) + 1] = screen_[CellOffset(row_, c + 1) + 1];
            bright_[Cell(row_, c)] = bright_[Cell(row_, c + 1)];
          }
          screen_[CellOffset(row_, kColumns)] = beyond_[row_ - 1];
          screen_[CellOffset(row_, kColumns) + 1] = kPoisonAttr;
          bright_[Cell(row_, kColumns)] = false;
          beyond_[row_ - 1] = ' ';
        }
        break;
      case 'J': {
        const int mode = p[0] < 0 ? 0 : p[0];
        if (mode == 0 || mode == 2) {
          EraseCells(row_, mode == 2 ? 1 : column_, kColumns + 1);
          for (int r = row_ + 1; r <= kRows; ++r) EraseCells(r, 1, kColumns + 1);
        }
        if (mode == 1 || mode == 2) {
          for (int r = 1; r < row_; ++r) EraseCells(r, 1, kColumns + 1);
          EraseCells(row_, 1, column_);
        }
        if (mode > 2) unknown += "ED" + std::to_string(mode) + " ";
        break;
      }
      case 'K': {
        const int mode = p[0] < 0 ? 0 : p[0];
        if (mode == 0) EraseCells(row_, column_, kColumns + 1);
        else if (mode == 1) EraseCells(row_, 1, column_);
        else if (mode == 2) EraseCells(row_, 1, kColumns + 1);
        else unknown += "EL" + std::to_string(mode) + " ";
        break;
      }
      case 'X': EraseCells(row_, column_, column_ + arg(0, 1) - 1); break;
      case 'm':
        for (std::size_t i = 0; i < p.size(); ++i) {
          const int v = p[i] < 0 ? 0 : p[i];
          if (v == 0) fg_ = 7, bg_ = 0, blink_ = false;
          else if (v == 5) blink_ = true;
          else if (v == 25) blink_ = false;
          else if (v >= 30 && v <= 37) fg_ = FromAnsi(v - 30);
          else if (v >= 90 && v <= 97) fg_ = FromAnsi(v - 90) + 8;
          else if (v >= 40 && v <= 47) bg_ = FromAnsi(v - 40);
          else if (iceColours && v >= 100 && v <= 107) bg_ = FromAnsi(v - 100) + 8;
          else if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
            const int colour = FromRgb(p[i + 2], p[i + 3], p[i + 4]);
            if (colour < 0 || (v == 48 && colour > 7 && !iceColours)) unknown += "RGB ";
            else if (v == 38) fg_ = colour;
            else bg_ = colour;
            i += 4;
          } else {
            unknown += "SGR" + std::to_string(v) + " ";
          }
        }
        break;
      default: unknown += std::string("CSI") + final + " ";
    }
  }

  struct Saved {
    int row = 1, column = 1, fg = 7, bg = 0;
    bool blink = false;
  };
  Saved saved_;
  std::array<char, kRows> beyond_ = [] {
    std::array<char, kRows> blank{};
    blank.fill(' ');
    return blank;
  }();
  PageImage screen_;
  std::array<bool, kPageBytes / 2> bright_{};  // the cell shows a bright background (not blink)
  int row_ = 1, column_ = 1, top_ = 1, bottom_ = kRows;
  int fg_ = 7, bg_ = 0;
  bool blink_ = false, visible_ = true;
  bool bce_ = false;
  int cursorStyle_ = -1;
  int lastGlyph_ = -1;  // the glyph just written, for REP
};

}  // namespace kelip::test
