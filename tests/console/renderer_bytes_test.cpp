// The renderer's output, played on a small model of a terminal: the screen it
// makes must look like the page, and it must send only what changed.

#include <gtest/gtest.h>

#include <random>

#include "console/cp437.h"
#include "console/renderer.h"
#include "harness.h"

namespace kelip {
namespace {

// Replays the renderer's bytes on an 80 by 25 screen model and compares the result with the page
// they were made from. Play splits the bytes into controls, glyphs and escapes, Sequence applies
// the escapes, and Differences then lists the cells that disagree. One renderer and one terminal
// live through a whole test, because each frame is sent as a change to the screen the last one
// left. This table turns an ANSI colour number into the PC attribute order: ANSI 1 (red) is PC 4,
// ANSI 3 is PC 6.
constexpr int kAnsiToPc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Understands exactly the sequences a renderer may send; anything else fails.
struct TerminalModel {
  struct Cell {
    int character = 32;
    int foreground = 7, background = 0;
    bool blink = false;
  };
  Cell cells[25][80];
  int row = 1, column = 1;
  int fg = 7, bg = 0;
  bool blink = false;
  bool cursorVisible = true;
  int glyphsWritten = 0;
  // Gathers a word for each thing the model cannot interpret. It is not cleared between frames, so
  // one bad sequence stays visible to later checks.
  std::string unknown;

  // Nothing half-read is carried between calls, so a glyph or sequence must lie whole within one
  // string.
  void Play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const unsigned char c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        i = Sequence(bytes, i + 1);
      } else if (c == '\r') {
        column = 1, ++i;
      } else if (c == '\n') {
        row = std::min(row + 1, 25), ++i;
      } else if (c == '\b') {
        column = std::max(column - 1, 1), ++i;
      } else {
        // The lead byte gives the length and the top bits. E2 96 88 has n = 3: 2, then 0x96, then
        // 0x2588, the full block.
        std::size_t n = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        char32_t u = n == 1 ? c : (c & (n == 2 ? 0x1F : n == 3 ? 0x0F : 0x07));
        for (std::size_t k = 1; k < n; ++k) u = (u << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
        const int b = u == U' ' ? 32 : UnicodeToCp437(u);
        if (b < 0) unknown += "glyph ";
        cells[row - 1][column - 1] = {b, fg, bg, blink};
        ++glyphsWritten;
        // The model does not wrap: after column 80 the cursor stays there, so a renderer relying
        // on the wrap would overwrite that cell and fail the comparison.
        column = std::min(column + 1, 80);
        i += n;
      }
    }
  }
  // Takes the index just after ESC and returns the index after the final byte, where Play goes on.
  std::size_t Sequence(const std::string& s, std::size_t i) {
    if (s[i] != '[') {
      unknown += "esc ";
      return i + 1;
    }
    std::size_t j = i + 1;
    while (j < s.size() && !(s[j] >= 0x40 && s[j] <= 0x7e)) ++j;
    const std::string p = s.substr(i + 1, j - i - 1);
    // If the sequence is cut off, j equals the size and this reads the terminating null, which
    // falls to the default case and is recorded as unknown.
    const char f = s[j];
    std::vector<int> v;
    std::string item;
    // The added semicolon flushes the last number. "1;;5" gives 1, -1, 5, and an empty string
    // gives a single -1, which stands for a parameter left out.
    for (char ch : p + ";") {
      if (ch == ';') {
        v.push_back(item.empty() ? -1 : std::atoi(item.c_str()));
        item.clear();
      } else if (ch >= '0' && ch <= '9') {
        item += ch;
      }
    }
    auto arg = [&](std::size_t k, int d) { return k < v.size() && v[k] >= 0 ? v[k] : d; };
    switch (f) {
      case 'H': row = arg(0, 1), column = arg(1, 1); break;
      case 'G': column = arg(0, 1); break;
      case 'C': column = std::min(column + arg(0, 1), 80); break;
      case 'D': column = std::max(column - arg(0, 1), 1); break;
      case 'A': row = std::max(row - arg(0, 1), 1); break;
      case 'B': row = std::min(row + arg(0, 1), 25); break;
      case 'q': break;  // cursor style
      case 'h': case 'l':
        // The digit loop drops the question mark, so the mode is matched on the raw text.
        if (p == "?25") cursorVisible = f == 'h'; else unknown += "mode ";
        break;
      case 'm':
        for (int x : v) {
          // An omitted parameter is -1 and resets like 0, so a bare "m" works. Bold (1) and 38 or
          // 48 count as unknown: bright foregrounds must arrive as 90 to 97.
          if (x == 0 || x < 0) fg = 7, bg = 0, blink = false;
          else if (x == 5) blink = true;
          else if (x == 25) blink = false;
          else if (x >= 30 && x <= 37) fg = kAnsiToPc[x - 30];
          else if (x >= 90 && x <= 97) fg = kAnsiToPc[x - 90] + 8;
          else if (x >= 40 && x <= 47) bg = kAnsiToPc[x - 40];
          else unknown += "sgr ";
        }
        break;
      default: unknown += std::string("csi ") + f + " ";
    }
    return j + 1;
  }
  // Whether the screen looks like the page: for blanks only the background.
  std::string Differences(const PageImage& page) const {
    std::string out;
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= 80; ++c) {
        const int ch = page[CellOffset(r, c)], a = page[CellOffset(r, c) + 1];
        const Cell& cell = cells[r - 1][c - 1];
        // Codes 0, 32 and 255 all count as blank, and the screen must then hold 32, so the
        // renderer has to send a space for each.
        const bool blank = ch == 0 || ch == 32 || ch == 255;
        const bool same = blank ? (cell.character == 32 && cell.background == ((a >> 4) & 7))
                                : (cell.character == ch && cell.foreground == (a & 15) &&
                                   cell.background == ((a >> 4) & 7) && cell.blink == ((a & 128) != 0));
        if (!same) out += std::to_string(r) + "," + std::to_string(c) + " ";
      }
    }
    return out;
  }
};

// The fixed seed makes a failing frame repeatable. Page, renderer and terminal persist over the
// 200 frames, so a wrong idea of the screen shows up in a later one.
TEST(Renderer, RandomPagesComeOutRightAndCursorEndsInPlace) {
  std::mt19937 random(7);
  Renderer renderer;
  TerminalModel terminal;
  PageImage page{};
  for (int frame = 0; frame < 200; ++frame) {
    // Change some scattered Cells and some runs, with every byte value.
    const int changes = static_cast<int>(random() % 40);
    for (int k = 0; k < changes; ++k) {
      const int offset = static_cast<int>(random() % 2000) * 2;
      const int length = static_cast<int>(random() % 6) + 1;
      // A run may cross into the next row; only the page's end stops it.
      for (int n = 0; n < length && offset + 2 * n < kPageBytes; ++n) {
        page[offset + 2 * n] = static_cast<std::uint8_t>(random());
        page[offset + 2 * n + 1] = static_cast<std::uint8_t>(random() % 3 == 0 ? random() : 7);
      }
    }
    CursorState cursor{static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1, random() % 4 != 0, 7, 7};
    std::string out;
    renderer.Render(page, cursor, out);
    terminal.Play(out);
    ASSERT_EQ(terminal.unknown, "") << "frame " << frame;
    ASSERT_EQ(terminal.Differences(page), "") << "frame " << frame;
    // A hidden cursor may be left anywhere, so its position is checked only when it shows.
    if (cursor.visible) {
      ASSERT_EQ(terminal.row, cursor.row) << "frame " << frame;
      ASSERT_EQ(terminal.column, cursor.column) << "frame " << frame;
    }
    ASSERT_EQ(terminal.cursorVisible, cursor.visible);
  }
}

// Frames as the editor presents them, through the real key loop.
struct RecordingBackend : MemoryBackend {
  std::vector<std::pair<PageImage, CursorState>> frames;
  void Present(const PageImage& page, const CursorState& cursor) override {
    MemoryBackend::Present(page, cursor);
    frames.emplace_back(page, cursor);
  }
};

TEST(Renderer, OneTypedCharacterSendsOnlyItsCellAndTheChangedStatusField) {
  RecordingBackend backend;
  Console console(backend);
  EditorState state;
  // Where the title waits for a key, this space is used up there and not typed into the drawing.
  if (test::kTitleTakesAKey) backend.AddKey(KeyCode::Char(' '));
  try {
    StartEditor(console, state);
  } catch (const KeysExhausted&) {
  }
  Renderer renderer;
  TerminalModel terminal;
  std::string out;
  // Brings renderer and terminal to the editor's current screen, so that the later frames measure
  // only changes.
  renderer.Render(backend.frames.back().first, backend.frames.back().second, out);
  terminal.Play(out);

  backend.frames.clear();
  backend.Type("A");
  backend.AddKey(keys::Right);
  try {
    while (true) KeyLoopTurn(console, state);
  } catch (const KeysExhausted&) {
  }
  // One frame per wait for a key: before the A (nothing changed yet), after
  // it, and after the Right arrow.
  ASSERT_EQ(backend.frames.size(), 3u);
  out.clear();
  renderer.Render(backend.frames[0].first, backend.frames[0].second, out);
  EXPECT_EQ(out, "");
  // Drops the unchanged frame: index 0 is now the screen after the A, index 1 the one after the
  // Right arrow.
  backend.frames.erase(backend.frames.begin());

  terminal.glyphsWritten = 0;
  renderer.Render(backend.frames[0].first, backend.frames[0].second, out);
  terminal.Play(out);
  EXPECT_EQ(terminal.Differences(backend.frames[0].first), "");
  EXPECT_EQ(terminal.glyphsWritten, 2);  // the A, and the 0 of 40 turning into 1
  EXPECT_LE(out.size(), 30u) << "bytes for one typed character";

  out.clear();
  terminal.glyphsWritten = 0;
  renderer.Render(backend.frames[1].first, backend.frames[1].second, out);
  terminal.Play(out);
  EXPECT_EQ(terminal.glyphsWritten, 1);  // the position only
  EXPECT_LE(out.size(), 30u) << "bytes for one cursor move";
  EXPECT_EQ(terminal.row, 12);
  // The cursor began in column 40; the A took it to 41 and the arrow to 42.
  EXPECT_EQ(terminal.column, 42);
}

TEST(Renderer, TrueColourUsesTheVgaPalette) {
  Renderer renderer(ColourMode::TrueColour);
  EXPECT_EQ(renderer.FullSgr(6), "\x1b[0;38;2;170;85;0;48;2;0;0;0m");  // brown, not yellow
  // 0x9E splits into blink (5), foreground 14, which is 8 + 6 and so 93, and background 1, which
  // is ANSI 4 and so 44.
  EXPECT_EQ(Renderer().FullSgr(0x9E), "\x1b[0;5;93;44m");
}

}  // namespace
}  // namespace kelip
