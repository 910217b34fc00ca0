// The Renderer: what a terminal shows after its bytes is the page, whatever
// the page went through, and the bytes stay few for the common changes.

#include "terminal/renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "page/attribute.h"
#include "printers.h"
#include "terminal/terminal_model.h"

namespace kelip {
namespace {

using test::TerminalModel;

void Put(PageImage& page, int row, int column, std::string_view text, std::uint8_t attribute) {
  for (char c : text) {
    page[CellOffset(row, column)] = static_cast<std::uint8_t>(c);
    page[CellOffset(row, column) + 1] = attribute;
    ++column;
  }
}

PageImage BlankPage() {
  PageImage page{};
  for (int o = 0; o < kPageBytes; o += 2) page[o] = ' ', page[o + 1] = 7;
  for (int c = 1; c <= kColumns; ++c) page[CellOffset(25, c) + 1] = 0x17;
  Put(page, 25, 1, "12,40     Ascii  Typ 7", 0x17);
  return page;
}

// Every row full of glyphs and colours, blanks and blinking included.
PageImage Picture() {
  PageImage page = BlankPage();
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      static const char text[] = "Night Owl BBS \xb0\xb1\xb2\xdb \xc9\xcd\xbb  ";
      page[CellOffset(r, c)] = static_cast<std::uint8_t>(text[(r * 5 + c) % (sizeof text - 1)]);
      page[CellOffset(r, c) + 1] = static_cast<std::uint8_t>((r * 3 + c / 7) % 16 | ((r + c / 11) % 8) << 4 |
                                                             ((r + c) % 37 == 0 ? 128 : 0));
    }
  }
  return page;
}

// The picture scrolls with wrap-around and the row commands, on rows 1 to 24.
PageImage Turned(const PageImage& page, int down, int right) {
  PageImage out = page;
  for (int r = 1; r <= 24; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const int fr = (r - 1 - down + 24) % 24 + 1, fc = (c - 1 - right + 80) % 80 + 1;
      out[CellOffset(r, c)] = page[CellOffset(fr, fc)];
      out[CellOffset(r, c) + 1] = page[CellOffset(fr, fc) + 1];
    }
  }
  return out;
}

PageImage RowOut(const PageImage& page, int row) {
  PageImage out = page;
  for (int r = row; r < 24; ++r) std::copy_n(page.begin() + CellOffset(r + 1, 1), kRowBytes, out.begin() + CellOffset(r, 1));
  for (int c = 1; c <= kColumns; ++c) out[CellOffset(24, c)] = ' ', out[CellOffset(24, c) + 1] = 7;
  return out;
}

PageImage RowIn(const PageImage& page, int row) {
  PageImage out = page;
  for (int r = 24; r > row; --r) std::copy_n(page.begin() + CellOffset(r - 1, 1), kRowBytes, out.begin() + CellOffset(r, 1));
  for (int c = 1; c <= kColumns; ++c) out[CellOffset(row, c)] = ' ', out[CellOffset(row, c) + 1] = 0x1e;
  return out;
}

// A row's Cells from a column on moved right by one (insert mode) with a new
// character in front, or left by one (Del) with a blank at the end.
PageImage Shifted(const PageImage& page, int row, int column, bool right) {
  PageImage out = page;
  if (right) {
    for (int c = kColumns; c > column; --c) {
      out[CellOffset(row, c)] = page[CellOffset(row, c - 1)];
      out[CellOffset(row, c) + 1] = page[CellOffset(row, c - 1) + 1];
    }
    out[CellOffset(row, column)] = 'x';
    out[CellOffset(row, column) + 1] = 0x4e;
  } else {
    for (int c = column; c < kColumns; ++c) {
      out[CellOffset(row, c)] = page[CellOffset(row, c + 1)];
      out[CellOffset(row, c) + 1] = page[CellOffset(row, c + 1) + 1];
    }
    out[CellOffset(row, kColumns)] = ' ';
    out[CellOffset(row, kColumns) + 1] = 7;
  }
  return out;
}

struct Step {
  const char* what;
  std::function<PageImage(const PageImage&)> change;
  CursorState cursor;
};

CursorState At(int row, int column, bool visible = true) {
  CursorState c;
  c.row = row;
  c.column = column;
  c.visible = visible;
  return c;
}

const std::vector<Step>& Steps() {
  static const std::vector<Step> steps = {
      {"blank page", [](const PageImage&) { return BlankPage(); }, At(12, 40)},
      {"a typed character and the status", [](PageImage p) { Put(p, 12, 40, "A", 7); Put(p, 25, 4, "41", 0x17); return p; }, At(12, 41)},
      {"the full picture", [](const PageImage&) { return Picture(); }, At(12, 41)},
      {"scroll up", [](const PageImage& p) { return Turned(p, -1, 0); }, At(12, 41)},
      {"scroll down", [](const PageImage& p) { return Turned(p, 1, 0); }, At(12, 41)},
      {"two rows down", [](const PageImage& p) { return Turned(p, 2, 0); }, At(12, 41)},
      {"scroll left", [](const PageImage& p) { return Turned(p, 0, -1); }, At(12, 41)},
      {"scroll right", [](const PageImage& p) { return Turned(p, 0, 1); }, At(1, 1)},
      {"row deleted", [](const PageImage& p) { return RowOut(p, 7); }, At(7, 1)},
      {"row inserted", [](const PageImage& p) { return RowIn(p, 3); }, At(3, 80)},
      {"row 1 deleted", [](const PageImage& p) { return RowOut(p, 1); }, At(24, 80)},
      {"insert mode typing", [](const PageImage& p) { return Shifted(p, 10, 20, true); }, At(10, 21)},
      {"insert at column 1", [](const PageImage& p) { return Shifted(p, 24, 1, true); }, At(24, 2)},
      {"Del", [](const PageImage& p) { return Shifted(p, 10, 5, false); }, At(10, 5)},
      {"Del in column 79", [](const PageImage& p) { return Shifted(p, 11, 79, false); }, At(11, 79)},
      {"scroll and a typed character", [](const PageImage& p) { PageImage q = Turned(p, -1, 0); Put(q, 5, 5, "Z", 0x9c); return q; }, At(5, 6)},
      {"cursor hidden, a help screen", [](const PageImage&) {
         PageImage p{};
         for (int o = 0; o < kPageBytes; o += 2) p[o] = ' ', p[o + 1] = 0x20;
         Put(p, 6, 7, "ALT-A....Change Color            CTRL-Pg Up ....Scroll screen up", 0x20);
         Put(p, 25, 26, "Press any Key to Exit Help", 0x20);
         return p; }, At(25, 52, false)},
      {"the picture back", [](const PageImage&) { return Picture(); }, At(12, 40)},
      {"nothing changed", [](const PageImage& p) { return p; }, At(12, 40)},
      {"an empty picture", [](const PageImage&) { return BlankPage(); }, At(1, 1)},
      {"a few words, blanks in three backgrounds", [](const PageImage& p) {
         PageImage q = p;
         for (int r = 3; r <= 9; ++r) Put(q, r, 1, std::string(80, ' '), 0x47);
         Put(q, 4, 30, "Night Owl", 0x4e);
         Put(q, 6, 1, std::string(40, '\0'), 0x1f);
         Put(q, 8, 60, std::string(21, '\xff'), 0x97);  // blinking blanks, never erased
         Put(q, 20, 1, std::string(80, ' '), 0x30);
         return q; }, At(4, 39)},
      {"rows cleared below a line", [](const PageImage& p) {
         PageImage q = p;
         for (int r = 12; r <= 24; ++r) Put(q, r, 1, std::string(80, ' '), 0x07);
         Put(q, 11, 1, "end of the menu", 0x0a);
         return q; }, At(11, 16)},
      {"the picture over the blanks", [](const PageImage&) { return Picture(); }, At(12, 40)},
      {"row deleted and inserted on a full picture", [](const PageImage& p) { return RowIn(RowOut(p, 5), 9); }, At(9, 1)},
      {"a blank row in, the picture scrolled", [](const PageImage& p) { return RowOut(p, 1); }, At(24, 1)},
      {"a blank screen in blue, the status row kept", [](const PageImage& p) {
         PageImage q = p;
         for (int r = 1; r <= 24; ++r) Put(q, r, 1, std::string(80, ' '), 0x1e);
         return q; }, At(1, 1)},
  };
  return steps;
}

// The colour mode, and whether the terminal has back-colour erase (and the
// renderer is told so).
class RendererTest : public ::testing::TestWithParam<std::tuple<ColourMode, bool>> {};

TEST_P(RendererTest, TerminalShowsEveryPageAfterItsBytes) {
  const auto [mode, erase] = GetParam();
  Renderer renderer(mode, erase);
  TerminalModel terminal(erase);
  PageImage page{};
  for (const Step& step : Steps()) {
    page = step.change(page);
    std::string out;
    renderer.Render(page, step.cursor, out);
    terminal.Feed(out);
    EXPECT_EQ(terminal.Differences(page), "") << step.what;
    EXPECT_EQ(terminal.unknown, "") << step.what;
    EXPECT_EQ(terminal.Beyond(), std::string(kRows, ' ')) << step.what;
    EXPECT_EQ(terminal.CursorVisible(), step.cursor.visible) << step.what;
    if (step.cursor.visible) {
      EXPECT_EQ(terminal.Row(), step.cursor.row) << step.what;
      EXPECT_EQ(terminal.Column(), step.cursor.column) << step.what;
    }
  }
}

// With iCE colours bit 7 is a bright background in the picture: every page
// shows with it, no blink is sent for rows 1 to 24, and row 25 blinks.
TEST_P(RendererTest, IceColoursShowBitSevenAsABrightBackgroundInThePicture) {
  const auto [mode, erase] = GetParam();
  Renderer renderer(mode, erase);
  renderer.SetIceColours(true);
  TerminalModel terminal(erase);
  terminal.iceColours = true;
  PageImage page{};
  // Every row with bit 7 in it, then the rows moved up and down across row
  // 25, where the same byte means blink.
  const auto everyAttribute = [](const PageImage&) {
    PageImage p{};
    for (int o = 0; o < kPageBytes; o += 2) {
      p[static_cast<std::size_t>(o)] = static_cast<std::uint8_t>('a' + o % 26);
      p[static_cast<std::size_t>(o) + 1] = static_cast<std::uint8_t>(0x80 | (o / 2 % 128));
    }
    return p;
  };
  const auto up = [](const PageImage& before) {
    PageImage p = before;
    std::rotate(p.begin(), p.begin() + kRowBytes, p.end());
    return p;
  };
  const auto down = [](const PageImage& before) {
    PageImage p = before;
    std::rotate(p.begin(), p.end() - kRowBytes, p.end());
    return p;
  };
  std::vector<Step> steps = Steps();
  steps.push_back({"bit 7 everywhere", everyAttribute, {}});
  steps.push_back({"rows up", up, {}});
  steps.push_back({"rows down", down, {}});
  steps.push_back({"rows down again", down, {}});
  for (const Step& step : steps) {
    page = step.change(page);
    std::string out;
    renderer.Render(page, step.cursor, out);
    terminal.Feed(out);
    EXPECT_EQ(terminal.Differences(page), "") << step.what;
    EXPECT_EQ(terminal.unknown, "") << step.what;
  }
}

// The page as the program's own blink shows it: no blink attribute, and in
// the hidden phase the blinking glyphs blank.
PageImage SelfBlinking(const PageImage& page, bool hidden) {
  PageImage out = page;
  for (int o = 0; o < kPageBytes; o += 2) {
    if (hidden && (page[o + 1] & 0x80) && !ShowsAsBlank(page[o])) out[o] = ' ';
    out[o + 1] = page[o + 1] & 0x7F;
  }
  return out;
}

// Blink drawn by the program: each page shows without SGR 5; a phase change
// blanks or draws the blinking glyphs and nothing else, and leaves the cursor
// where it was; a page drawn in the hidden phase has them blank.
TEST_P(RendererTest, BlinkDrawnHereTouchesOnlyBlinkingGlyphs) {
  const auto [mode, erase] = GetParam();
  Renderer renderer(mode, erase);
  renderer.SetBlinkDrawnHere(true);
  TerminalModel terminal(erase);
  PageImage page{};
  bool hidden = false;
  for (const Step& step : Steps()) {
    page = step.change(page);
    std::string out;
    renderer.Render(page, step.cursor, out);
    terminal.Feed(out);
    EXPECT_EQ(terminal.Differences(SelfBlinking(page, hidden)), "") << step.what;
    EXPECT_EQ(out.find(";5;"), std::string::npos) << step.what;
    std::string phase;
    hidden = !hidden;
    renderer.RenderBlinkPhase(page, step.cursor, hidden, phase);
    terminal.Feed(phase);
    EXPECT_EQ(terminal.Differences(SelfBlinking(page, hidden)), "") << step.what << (hidden ? " hidden" : " shown");
    EXPECT_EQ(terminal.unknown, "") << step.what;
    int blinking = 0;
    for (int o = 0; o < kPageBytes; o += 2) blinking += (page[o + 1] & 0x80) && !ShowsAsBlank(page[o]) ? 1 : 0;
    EXPECT_EQ(renderer.HasBlinkingGlyphs(page), blinking > 0) << step.what;
    if (blinking == 0) {
      EXPECT_EQ(phase, "") << step.what;
    }
    // A cell's glyph and perhaps its colours and a move: only those cells.
    EXPECT_LE(phase.size(), static_cast<std::size_t>(blinking) * 40 + 10) << step.what;
    if (step.cursor.visible) {
      EXPECT_EQ(terminal.Row(), step.cursor.row) << step.what;
      EXPECT_EQ(terminal.Column(), std::min(step.cursor.column, kColumns)) << step.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Colours, RendererTest,
                         ::testing::Combine(::testing::Values(ColourMode::Sgr16, ColourMode::TrueColour),
                                            ::testing::Bool()),
                         [](const auto& tested) {
                           return std::string(std::get<0>(tested.param) == ColourMode::Sgr16 ? "Sgr16" : "TrueColour") +
                                  (std::get<1>(tested.param) ? "WithErases" : "WithBlanks");
                         });

// The model tells an erase on a terminal without back-colour erase: erases
// sent there would show wrong cells.
TEST(RendererErase, ErasesOnATerminalWithoutBackColourEraseShowWrongCells) {
  Renderer erasing(ColourMode::Sgr16, true), plain;
  TerminalModel withErases, withoutErases;
  std::string out;
  erasing.Render(BlankPage(), At(1, 1), out);
  withErases.Feed(out);
  EXPECT_NE(withErases.Differences(BlankPage()), "");
  out.clear();
  plain.Render(BlankPage(), At(1, 1), out);
  EXPECT_EQ(out.find("\x1b[K"), std::string::npos);
  EXPECT_EQ(out.find("\x1b[J"), std::string::npos);
  withoutErases.Feed(out);
  EXPECT_EQ(withoutErases.Differences(BlankPage()), "");
}

// Bytes a change costs once the terminal shows `before`.
std::size_t Cost(const PageImage& before, const PageImage& after, CursorState from, CursorState to) {
  Renderer renderer;
  std::string out;
  renderer.Render(before, from, out);
  out.clear();
  renderer.Render(after, to, out);
  return out.size();
}

TEST(RendererBytes, FewForTheCommonChanges) {
  const PageImage blank = BlankPage();
  PageImage typed = blank;
  Put(typed, 12, 40, "A", 7);
  Put(typed, 25, 5, "1", 0x17);
  PageImage typedTwo = typed;
  Put(typedTwo, 12, 41, "B", 7);
  Put(typedTwo, 25, 5, "2", 0x17);
  {
    // The character, then the digit of the status field in its colours, with
    // the cursor and its colours saved before and restored after (DECSC and
    // DECRC): 1 + 2 + 7 + 5 + 1 + 2 bytes.
    Renderer renderer;
    std::string out;
    renderer.Render(blank, At(12, 40), out);
    renderer.Render(typed, At(12, 41), out);
    out.clear();
    renderer.Render(typedTwo, At(12, 42), out);
    EXPECT_EQ(out, "B\x1b" "7\x1b[25;5H\x1b[44m2\x1b" "8");
    // An arrow key: the cursor moves first and is saved there, with the
    // colours of the status field, so that the next arrow key's frame needs
    // no colour change at all.
    PageImage moved = typedTwo;
    Put(moved, 25, 5, "3", 0x17);
    out.clear();
    renderer.Render(moved, At(12, 43), out);
    EXPECT_EQ(out, "\x1b[C\x1b[44m\x1b" "7\x1b[25;5H3\x1b" "8");
    Put(moved, 25, 5, "4", 0x17);
    out.clear();
    renderer.Render(moved, At(12, 44), out);
    EXPECT_EQ(out, "\x1b[C\x1b" "7\x1b[25;5H4\x1b" "8");
  }
  {
    // Home on row 24 with the cursor at column 33: down to the status field
    // by a line feed and CHA, back up by CUU and a carriage return; cheaper
    // than the position in full (CUP) or a step of 27 columns left.
    Renderer renderer;
    std::string out;
    renderer.Render(blank, At(24, 33), out);
    PageImage home = blank;
    Put(home, 25, 6, "1", 0x17);
    out.clear();
    renderer.Render(home, At(24, 1), out);
    EXPECT_EQ(out, "\n\x1b[6G1\x1b[A\r");
    TerminalModel terminal;
    std::string all;
    Renderer fresh;
    fresh.Render(blank, At(24, 33), all);
    fresh.Render(home, At(24, 1), all);
    terminal.Feed(all);
    EXPECT_EQ(terminal.Differences(home), "");
    EXPECT_EQ(terminal.Row(), 24);
    EXPECT_EQ(terminal.Column(), 1);
  }
  EXPECT_EQ(Cost(blank, blank, At(12, 40), At(12, 40)), 0u);

  const PageImage picture = Picture();
  std::string full;
  Renderer().Render(picture, At(12, 40), full);
  // Moves of the whole picture go by scroll region and line or character
  // insert and delete, with only what moved in from outside drawn again.
  EXPECT_LT(Cost(picture, Turned(picture, -1, 0), At(12, 40), At(12, 40)), full.size() / 10) << "scroll up";
  EXPECT_LT(Cost(picture, Turned(picture, 1, 0), At(12, 40), At(12, 40)), full.size() / 10) << "scroll down";
  EXPECT_LT(Cost(picture, Turned(picture, 0, -1), At(12, 40), At(12, 40)), full.size() / 4) << "scroll left";
  EXPECT_LT(Cost(picture, Turned(picture, 0, 1), At(12, 40), At(12, 40)), full.size() / 4) << "scroll right";
  EXPECT_LT(Cost(picture, RowOut(picture, 12), At(12, 40), At(12, 40)), full.size() / 10) << "row out";
  EXPECT_LT(Cost(picture, Shifted(picture, 12, 10, true), At(12, 10), At(12, 11)), 40u) << "insert mode";
  EXPECT_LT(Cost(picture, Shifted(picture, 12, 10, false), At(12, 10), At(12, 10)), 40u) << "Del";
}

}  // namespace
}  // namespace kelip
