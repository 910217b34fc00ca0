#include "frame_renderers.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>
#include <array>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <termbox.h>

#include "page/cp437.h"
#include "terminal/renderer.h"

namespace kelip::bench {
namespace {

constexpr int kAnsiOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};

bool IsBlank(std::uint8_t c) { return c == 32 || c == 0 || c == 255; }

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

// ESC [ n X, with n left out when it is 1.
int CsiCost(int n) { return 3 + (n > 1 ? Digits(n) : 0); }

int CupCost(int row, int column) {
  if (row == 1 && column == 1) return 3;
  return 3 + Digits(row) + (column == 1 ? 0 : 1 + Digits(column));
}

// The cheapest of the usual ways to move the cursor: CUP, CHA, CR, LF, BS,
// CUU/CUD/CUF/CUB and their sums. Row or column 0: not known.
int MoveCost(int fromRow, int fromColumn, int row, int column) {
  if (fromRow == row && fromColumn == column) return 0;
  int best = CupCost(row, column);
  if (fromRow == 0) return best;
  int vertical = 0;
  if (row > fromRow) vertical = std::min(row - fromRow, CsiCost(row - fromRow));
  if (row < fromRow) vertical = CsiCost(fromRow - row);
  int horizontal = 3 + Digits(column);  // CHA
  horizontal = std::min(horizontal, 1 + (column > 1 ? CsiCost(column - 1) : 0));
  if (fromColumn != 0) {
    if (column == fromColumn) horizontal = 0;
    if (column > fromColumn) horizontal = std::min(horizontal, CsiCost(column - fromColumn));
    if (column < fromColumn) horizontal = std::min({horizontal, fromColumn - column, CsiCost(fromColumn - column)});
  }
  return std::min(best, vertical + horizontal);
}

struct Colours {
  int fg = -1, bg = -1, blink = -1;
};

int SgrCost(Colours& now, std::uint8_t attribute, bool blank) {
  const int fg = attribute & 15, bg = (attribute >> 4) & 7, blink = attribute >> 7;
  if (now.fg < 0) {
    now = {fg, bg, blink};
    return static_cast<int>(std::string("\x1b[0;37;40m").size()) + (blink ? 2 : 0);
  }
  int parameters = 0, length = 0;
  if (now.blink != blink) {
    ++parameters;
    length += blink ? 1 : 2;
    now.blink = blink;
  }
  if (!blank && now.fg != fg) {
    ++parameters;
    length += 2;
    now.fg = fg;
  }
  if (now.bg != bg) {
    ++parameters;
    length += 2;
    now.bg = bg;
  }
  return parameters == 0 ? 0 : 2 + length + (parameters - 1) + 1;
}

bool LookAlike(const PageImage& a, const PageImage& b, int offset) {
  const std::uint8_t c1 = a[offset], c2 = b[offset];
  if (IsBlank(c1) && IsBlank(c2)) return ((a[offset + 1] ^ b[offset + 1]) & 0xF0) == 0;
  return c1 == c2 && a[offset + 1] == b[offset + 1];
}

int CursorStyle(const CursorState& c) {
  return c.firstLine < 0 ? 0 : (c.lastLine - c.firstLine >= 2 ? 2 : 4);
}

}  // namespace

FrameBytes RenderWithKelip(const std::vector<Frame>& frames, ColourMode mode, bool eraseShowsBackground, bool repeat) {
  Renderer renderer(mode, eraseShowsBackground, repeat);
  FrameBytes bytes;
  std::string out;
  for (const Frame& f : frames) {
    out.clear();
    renderer.Render(f.page, f.cursor, out);
    bytes.push_back(out.size());
  }
  return bytes;
}

FrameBytes RenderFullRedraw(const std::vector<Frame>& frames) {
  Renderer renderer(ColourMode::Sgr16);
  FrameBytes bytes;
  std::string out;
  for (const Frame& f : frames) {
    out.clear();
    renderer.Invalidate();
    renderer.Render(f.page, f.cursor, out);
    bytes.push_back(out.size());
  }
  return bytes;
}

FrameBytes SimpleStrategy(const std::vector<Frame>& frames) {
  FrameBytes bytes;
  PageImage shown{};
  bool known = false;
  int row = 0, column = 0, visible = -1, style = -2;
  Colours colours;
  for (const Frame& f : frames) {
    int cost = 0;
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const int o = CellOffset(r, c);
        if (known && LookAlike(f.page, shown, o)) continue;
        // A changed cell: a move unless the run goes on, its colour, its glyph.
        cost += MoveCost(row, column, r, c);
        cost += SgrCost(colours, f.page[o + 1], IsBlank(f.page[o]));
        cost += static_cast<int>(Cp437Utf8(f.page[o]).size());
        row = r;
        column = c < kColumns ? c + 1 : 0;
      }
    }
    shown = f.page;
    known = true;
    const int s = CursorStyle(f.cursor);
    if (s != style) cost += 5, style = s;
    if (f.cursor.visible) {
      const int c = std::min(f.cursor.column, kColumns);
      cost += MoveCost(row, column, f.cursor.row, c);
      row = f.cursor.row;
      column = c;
    }
    const int v = f.cursor.visible ? 1 : 0;
    if (v != visible) cost += 6, visible = v;
    bytes.push_back(static_cast<std::size_t>(cost));
  }
  return bytes;
}

namespace {

// The fewest bytes of SGR that take the colours in force to the attribute's:
// only the parts that change (for a blank only background and blink), each
// as short as SGR has it; from nothing known, a reset with them.
int FloorSgrCost(Colours& now, std::uint8_t attribute, bool blank) {
  const int fg = attribute & 15, bg = (attribute >> 4) & 7, blink = attribute >> 7;
  int parameters = 0, length = 0;
  const bool unknown = now.bg < 0;
  if (unknown) {
    ++parameters, length += 1;  // 0
    now.blink = 0;
  }
  if (now.blink != blink) ++parameters, length += blink ? 1 : 2, now.blink = blink;
  if (!blank && now.fg != fg) ++parameters, length += 2, now.fg = fg;
  if (now.bg != bg) ++parameters, length += 2, now.bg = bg;
  return parameters == 0 ? 0 : 2 + length + (parameters - 1) + 1;
}

int RepCost(int n) { return n <= 1 ? 3 : CsiCost(n); }

// Two cells of one page a terminal shows the same.
bool Alike(const PageImage& page, int o, int p) {
  if (IsBlank(page[o]) && IsBlank(page[p])) return ((page[o + 1] ^ page[p + 1]) & 0xF0) == 0;
  return page[o] == page[p] && page[o + 1] == page[p + 1];
}

}  // namespace

// Per frame: every changed cell's glyph (a stretch of one glyph as the glyph
// and REP where the terminal has it), the fewest SGR bytes between them, the
// cheapest cursor move into each stretch or the cells between rewritten
// where that is shorter, blanks as erases (ECH, EL) where erased cells show
// the background, one clear for the first frame, the cursor put in place
// (a move, or at most DECSC and DECRC, 4 bytes). Moving screen contents
// (scroll regions, line and character insert and delete) is not modelled.
FrameBytes FloorModel(const std::vector<Frame>& frames, bool erase, bool repeat) {
  FrameBytes bytes;
  PageImage shown{};
  std::array<bool, kRows * kColumns> unknown{};
  unknown.fill(true);
  bool first = true;
  int row = 0, column = 0, visible = -1, style = -2;
  Colours colours;
  const auto erasable = [](const PageImage& p, int o) {
    return IsBlank(p[o]) && !(p[o + 1] & 0x80) ? (p[o + 1] & 0x70) : -1;
  };
  for (const Frame& f : frames) {
    int cost = 0;
    const PageImage& page = f.page;
    const int startRow = row, startColumn = column;
    if (first) {
      // One clear: with erases in the background most blanks have.
      int count[8] = {};
      for (int o = 0; o < kPageBytes; o += 2) {
        if (erase && erasable(page, o) >= 0) ++count[erasable(page, o) >> 4];
      }
      const int most = static_cast<int>(std::max_element(count, count + 8) - count);
      if (erase && count[most] > 0) {
        cost += MoveCost(0, 0, 1, 1) + FloorSgrCost(colours, static_cast<std::uint8_t>(most << 4), true) + 3;
        row = 1, column = 1;
        for (int o = 0; o < kPageBytes; o += 2) shown[o] = ' ', shown[o + 1] = static_cast<std::uint8_t>(most << 4);
        unknown.fill(false);
      } else {
        cost += 4;
      }
      first = false;
    }
    const auto changed = [&](int r, int c) {
      const int o = CellOffset(r, c);
      return unknown[static_cast<std::size_t>(o / 2)] || !LookAlike(page, shown, o);
    };
    for (int r = 1; r <= kRows; ++r) {
      int c = 1;
      while (c <= kColumns && !changed(r, c)) ++c;
      while (c <= kColumns) {
        const int o = CellOffset(r, c);
        // The stretch of like changed cells from here.
        int n = 1;
        while (c + n <= kColumns && changed(r, c + n) && Alike(page, o, CellOffset(r, c + n))) ++n;
        const int glyph = static_cast<int>(Cp437Utf8(page[o]).size());
        Colours written = colours;
        int writeCost = FloorSgrCost(written, page[o + 1], IsBlank(page[o])) + glyph +
                        (n > 1 ? std::min((n - 1) * glyph, repeat ? RepCost(n - 1) : 1 << 20) : 0);
        const int e = erase ? erasable(page, o) : -1;
        int rest = c + n;
        while (rest <= kColumns && !changed(r, rest)) ++rest;
        bool toEnd = false;
        int eraseCost = 1 << 20;
        if (e >= 0) {
          Colours erased = colours;
          const int sgr = FloorSgrCost(erased, static_cast<std::uint8_t>(e), true);
          int tail = c;
          while (tail <= kColumns && erasable(page, CellOffset(r, tail)) == e) ++tail;
          toEnd = tail > kColumns && rest > kColumns;
          eraseCost = sgr + (toEnd ? 3 : CsiCost(n) + (rest <= kColumns ? CsiCost(n) : 0));
          if (eraseCost < writeCost) {
            cost += MoveCost(row, column, r, c) + eraseCost;
            colours = erased;
            row = r, column = rest <= kColumns ? rest : 0;
            if (toEnd) break;
            c = rest;
            continue;
          }
        }
        cost += MoveCost(row, column, r, c) + writeCost;
        colours = written;
        row = r;
        column = c + n <= kColumns ? c + n : 0;
        if (rest > kColumns) break;
        // The unchanged cells up to the next change: rewritten or moved over.
        Colours across = colours;
        int rewrite = 0;
        for (int g = c + n; g < rest; ++g) {
          const int q = CellOffset(r, g);
          rewrite += FloorSgrCost(across, page[q + 1], IsBlank(page[q])) + static_cast<int>(Cp437Utf8(page[q]).size());
        }
        const int move = MoveCost(row, column, r, rest);
        if (rewrite < move) {
          cost += rewrite;
          colours = across;
          column = rest;
        }
        c = rest;
      }
    }
    shown = page;
    unknown.fill(false);
    const int s = CursorStyle(f.cursor);
    if (s != style) cost += 5, style = s;
    if (f.cursor.visible) {
      // A move from the last cell written, or the cursor brought from where
      // the frame found it to its place first, saved there and restored.
      const int c = std::min(f.cursor.column, kColumns);
      int place = MoveCost(row, column, f.cursor.row, c);
      if (startRow != 0 && (row != startRow || column != startColumn)) {
        place = std::min(place, 4 + MoveCost(startRow, startColumn, f.cursor.row, c));
      }
      cost += place;
      row = f.cursor.row;
      column = c;
    }
    const int v = f.cursor.visible ? 1 : 0;
    if (v != visible) cost += 6, visible = v;
    bytes.push_back(static_cast<std::size_t>(cost));
  }
  return bytes;
}

FrameBytes RenderWithNcurses(const std::vector<Frame>& frames, const std::string& term) {
  if (!std::setlocale(LC_ALL, "C.UTF-8")) std::setlocale(LC_ALL, "C.utf8");
  setenv("LINES", "25", 1);
  setenv("COLUMNS", "80", 1);
  FILE* out = std::tmpfile();
  FILE* in = std::fopen("/dev/null", "r");
  if (!out || !in) throw std::runtime_error("ncurses: no temporary file");
  SCREEN* screen = newterm(term.c_str(), out, in);
  if (!screen) throw std::runtime_error("ncurses: newterm failed for " + term);
  set_term(screen);
  start_color();
  const auto cursesColour = [](int colour) { return kAnsiOrder[colour & 7] + (colour & 8); };
  for (int fg = 0; fg < 16; ++fg) {
    for (int bg = 0; bg < 8; ++bg) init_pair(static_cast<short>(1 + fg * 8 + bg), static_cast<short>(cursesColour(fg)), static_cast<short>(cursesColour(bg)));
  }
  const auto size = [&] {
    std::fflush(out);
    struct stat st {};
    fstat(fileno(out), &st);
    return static_cast<std::size_t>(st.st_size);
  };
  std::size_t before = size();
  int visible = -1;
  FrameBytes bytes;
  std::vector<cchar_t> line(kColumns + 1);
  for (const Frame& f : frames) {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const int o = CellOffset(r, c);
        const std::uint8_t attribute = f.page[o + 1];
        wchar_t glyph[2] = {static_cast<wchar_t>(Cp437ToUnicode(f.page[o])), 0};
        const short pair = static_cast<short>(1 + (attribute & 15) * 8 + ((attribute >> 4) & 7));
        setcchar(&line[c - 1], glyph, (attribute & 128) ? A_BLINK : A_NORMAL, pair, nullptr);
      }
      mvadd_wchnstr(r - 1, 0, line.data(), kColumns);
    }
    const int v = f.cursor.visible ? 1 : 0;
    if (v != visible) curs_set(v), visible = v;
    move(f.cursor.row - 1, std::min(f.cursor.column, kColumns) - 1);
    refresh();
    const std::size_t now = size();
    bytes.push_back(now - before);
    before = now;
  }
  endwin();
  delscreen(screen);
  std::fclose(out);
  std::fclose(in);
  return bytes;
}

FrameBytes RenderWithTermbox(const std::vector<Frame>& frames, const std::string& term) {
  // termbox writes to a terminal: a pseudo-terminal of 80x25, read on the
  // other side, with a mark written after every frame to tell them apart.
  static const std::string kMark = "\x1b_kelip-frame\x1b\\";
  winsize ws{};
  ws.ws_row = kRows;
  ws.ws_col = kColumns;
  int master = -1, slave = -1;
  if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) throw std::runtime_error("termbox: no pty");
  std::string received;
  std::thread reader([&] {
    char buffer[65536];
    for (;;) {
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) return;
      received.append(buffer, static_cast<std::size_t>(n));
      if (received.size() >= kMark.size() * 2 && received.compare(received.size() - kMark.size() - 3, 3, "end") == 0 &&
          received.compare(received.size() - kMark.size(), kMark.size(), kMark) == 0) {
        return;
      }
    }
  });
  setenv("TERM", term.c_str(), 1);
  if (tb_init_fd(slave) < 0) {
    close(slave);
    close(master);
    reader.join();
    throw std::runtime_error("termbox: tb_init_fd failed for " + term);
  }
  tb_select_output_mode(TB_OUTPUT_NORMAL);
  // termbox makes the descriptor non-blocking for its key reads, which this
  // never asks for; its writes must not be cut short.
  fcntl(slave, F_SETFL, fcntl(slave, F_GETFL) & ~O_NONBLOCK);
  const auto mark = [&](const std::string& extra = {}) {
    const std::string text = extra + kMark;
    if (write(slave, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
      throw std::runtime_error("termbox: cannot write the mark");
    }
  };
  mark();  // after termbox's start-up bytes
  for (const Frame& f : frames) {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const int o = CellOffset(r, c);
        const std::uint8_t a = f.page[o + 1];
        // termbox 1 has eight colours, bold for the bright ones, no blink.
        const auto fg = static_cast<std::uint16_t>((TB_BLACK + kAnsiOrder[a & 7]) | ((a & 8) ? TB_BOLD : 0));
        const auto bg = static_cast<std::uint16_t>(TB_BLACK + kAnsiOrder[(a >> 4) & 7]);
        tb_change_cell(c - 1, r - 1, static_cast<std::uint32_t>(Cp437ToUnicode(f.page[o])), fg, bg);
      }
    }
    if (f.cursor.visible) {
      tb_set_cursor(std::min(f.cursor.column, kColumns) - 1, f.cursor.row - 1);
    } else {
      tb_set_cursor(TB_HIDE_CURSOR, TB_HIDE_CURSOR);
    }
    tb_present();
    mark();
  }
  mark("end");
  reader.join();
  tb_shutdown();  // closes the descriptor
  close(master);
  FrameBytes bytes;
  std::size_t at = received.find(kMark);
  if (at == std::string::npos) throw std::runtime_error("termbox: no output");
  at += kMark.size();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::size_t next = received.find(kMark, at);
    if (next == std::string::npos) throw std::runtime_error("termbox: a frame is missing");
    bytes.push_back(next - at);
    at = next + kMark.size();
  }
  return bytes;
}

}  // namespace kelip::bench
