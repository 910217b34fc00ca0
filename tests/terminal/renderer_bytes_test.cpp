// The renderer's output, played on a small model of a terminal: the screen it
// makes must look like the page, and it must send only what changed.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <tuple>
#include <utility>

#include "page/cp437.h"
#include "terminal/renderer.h"
#include "harness.h"
#include "terminal_model.h"

namespace kelip {
namespace {

using test::TerminalModel;

TEST(Renderer, RandomPagesComeOutRightAndCursorEndsInPlace) {
 for (const bool erase : {false, true})
 for (const bool repeat : {false, true}) {
  SCOPED_TRACE(erase ? "back-colour erase" : "no back-colour erase");
  SCOPED_TRACE(repeat ? "REP" : "no REP");
  std::mt19937 random(7);
  Renderer renderer(ColourMode::Sgr16, erase, repeat);
  TerminalModel terminal(erase);
  PageImage page{};
  for (int frame = 0; frame < 200; ++frame) {
    // Now and then long stretches of blanks in one background, some blinking.
    if (erase && random() % 3 == 0) {
      const int offset = static_cast<int>(random() % 2000) * 2;
      const int length = static_cast<int>(random() % 400) + 1;
      const auto attribute = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : random() & 0x70);
      const std::uint8_t blanks[] = {0, 32, 255};
      const std::uint8_t blank = blanks[random() % 3];
      for (int n = 0; n < length && offset + 2 * n < kPageBytes; ++n) {
        page[offset + 2 * n] = blank;
        page[offset + 2 * n + 1] = static_cast<std::uint8_t>(attribute ^ (random() % 8 == 0 ? random() & 0x0F : 0));
      }
    }
    // Now and then a stretch of one glyph, as borders are.
    if (random() % 4 == 0) {
      const int offset = static_cast<int>(random() % 2000) * 2;
      const int length = static_cast<int>(random() % 90) + 2;
      const auto glyph = static_cast<std::uint8_t>(random() % 2 ? 196 : random());
      const auto attribute = static_cast<std::uint8_t>(random());
      for (int n = 0; n < length && offset + 2 * n < kPageBytes; ++n) {
        page[offset + 2 * n] = glyph;
        page[offset + 2 * n + 1] = attribute;
      }
    }
    // Change some scattered Cells and some runs, with every byte value.
    const int changes = static_cast<int>(random() % 40);
    for (int k = 0; k < changes; ++k) {
      const int offset = static_cast<int>(random() % 2000) * 2;
      const int length = static_cast<int>(random() % 6) + 1;
      for (int n = 0; n < length && offset + 2 * n < kPageBytes; ++n) {
        page[offset + 2 * n] = static_cast<std::uint8_t>(random());
        page[offset + 2 * n + 1] = static_cast<std::uint8_t>(random() % 3 == 0 ? random() : 7);
      }
    }
    CursorState cursor{static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1, random() % 4 != 0, 7, 7};
    std::string out;
    renderer.Render(page, cursor, out);
    terminal.Feed(out);
    ASSERT_EQ(terminal.unknown, "") << "frame " << frame;
    ASSERT_EQ(terminal.Differences(page), "") << "frame " << frame;
    if (cursor.visible) {
      ASSERT_EQ(terminal.Row(), cursor.row) << "frame " << frame;
      ASSERT_EQ(terminal.Column(), cursor.column) << "frame " << frame;
    }
    ASSERT_EQ(terminal.CursorVisible(), cursor.visible);
  }
  EXPECT_EQ(terminal.repeats > 0, repeat);
 }
}

// A border of 78 box-drawing glyphs (3 bytes each in UTF-8) and a stretch of
// blanks: where the terminal has REP, one glyph and REP each; elsewhere
// (tmux, GNU screen) the bytes as before.
TEST(Renderer, StretchesOfOneGlyphGoOutAsRepWhereTheTerminalHasIt) {
  PageImage before{};
  for (int o = 0; o < kPageBytes; o += 2) before[o] = 'z', before[o + 1] = 0x07;
  PageImage page = before;
  for (int c = 1; c <= kColumns; ++c) {
    page[CellOffset(1, c)] = c == 1 || c == kColumns ? 0xDA : 0xC4;  // ┌──…──┌
    page[CellOffset(1, c) + 1] = 0x1F;
    page[CellOffset(2, c)] = c <= 10 || c > 70 ? 'x' : ' ';  // 60 blanks between
    page[CellOffset(2, c) + 1] = 0x1F;
  }
  const CursorState hidden{1, 1, false, 7, 7};
  for (const bool erase : {false, true}) {
    SCOPED_TRACE(erase ? "back-colour erase" : "no back-colour erase");
    std::string withRep, without;
    Renderer repeating(ColourMode::Sgr16, erase, true), plain(ColourMode::Sgr16, erase, false);
    TerminalModel terminal(erase);
    repeating.Render(before, hidden, withRep);
    plain.Render(before, hidden, without);
    terminal.Feed(withRep);
    EXPECT_LT(withRep.size(), 250u);  // 2,000 z: each row a move, a z and REP
    withRep.clear();
    without.clear();
    repeating.Render(page, hidden, withRep);
    plain.Render(page, hidden, without);
    terminal.Feed(withRep);
    EXPECT_EQ(terminal.Differences(page), "");
    EXPECT_EQ(terminal.unknown, "");
    EXPECT_NE(withRep.find("\xe2\x94\x80\x1b[77b"), std::string::npos);  // ─ and 77 more
    EXPECT_NE(withRep.find(" \x1b[59b"), std::string::npos);  // a blank and 59 more
    EXPECT_EQ(without.find("b"), std::string::npos);
    EXPECT_LT(withRep.size() + 220, without.size());  // 78 × 3 bytes against 8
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
  Editor state;
  backend.AddKey(KeyCode::Char(' '));  // the title takes the first key
  try {
    StartEditor(console, state);
  } catch (const SessionEnd&) {
  }
  Renderer renderer;
  TerminalModel terminal;
  std::string out;
  renderer.Render(backend.frames.back().first, backend.frames.back().second, out);
  terminal.Feed(out);

  backend.frames.clear();
  backend.Type("A");
  backend.AddKey(keys::Right);
  try {
    while (true) KeyLoopTurn(console, state);
  } catch (const SessionEnd&) {
  }
  // One frame per wait for a key: before the A (nothing changed yet), after
  // it, and after the Right arrow.
  ASSERT_EQ(backend.frames.size(), 3u);
  out.clear();
  renderer.Render(backend.frames[0].first, backend.frames[0].second, out);
  EXPECT_EQ(out, "");
  backend.frames.erase(backend.frames.begin());

  terminal.glyphsWritten = 0;
  renderer.Render(backend.frames[0].first, backend.frames[0].second, out);
  terminal.Feed(out);
  EXPECT_EQ(terminal.Differences(backend.frames[0].first), "");
  EXPECT_EQ(terminal.glyphsWritten, 2);  // the A, and the 0 of 40 turning into 1
  EXPECT_LE(out.size(), 30u) << "bytes for one typed character";

  out.clear();
  terminal.glyphsWritten = 0;
  renderer.Render(backend.frames[1].first, backend.frames[1].second, out);
  terminal.Feed(out);
  EXPECT_EQ(terminal.glyphsWritten, 1);  // the position only
  EXPECT_LE(out.size(), 30u) << "bytes for one cursor move";
  EXPECT_EQ(terminal.Row(), 12);
  EXPECT_EQ(terminal.Column(), 42);
}

// Questions, their answers and the help pages, through the real key loop on
// back-colour erase with REP: each frame comes out right, in no more bytes
// than erasing what it blanks costs (a question's end erased from the cursor,
// nothing written again that an erase to a row's end already blanked, blanks
// that already show taken into the erase of those around them).
TEST(Renderer, QuestionsAndHelpPagesEraseWhatTheyBlank) {
  struct Step {
    const char* what;
    KeyCode key;
    std::size_t mostBytes;
  };
  // Sent before these were erased: 115, 71, 217, 1281, 1013, 959, 1106, 1159.
  const std::vector<Step> steps = {
      {"re-colour question", keys::Alt('R'), 100},
      {"its answer", KeyCode::Char('S'), 62},
      {"no colour given", keys::Enter, 217},
      {"help", keys::Alt('H'), 1216},
      {"help page 2", keys::PgDn, 992},
      {"help page 3", keys::PgDn, 915},
      {"help page 2 again", keys::PgUp, 1060},
      {"help page 1 again", keys::PgUp, 1078},
  };
  // Each frame with the keys still waiting when it was presented.
  struct Backend : MemoryBackend {
    std::vector<std::tuple<PageImage, CursorState, std::size_t>> frames;
    void Present(const PageImage& page, const CursorState& cursor) override {
      MemoryBackend::Present(page, cursor);
      frames.emplace_back(page, cursor, KeysLeft());
    }
  } backend;
  Console console(backend);
  Editor state;
  backend.AddKey(KeyCode::Char(' '));  // the title takes the first key
  for (const Step& step : steps) backend.AddKey(step.key);
  try {
    StartEditor(console, state);
  } catch (const SessionEnd&) {
  }
  Renderer renderer(ColourMode::Sgr16, true, true);
  TerminalModel terminal(true);
  std::vector<std::size_t> bytes(steps.size());
  for (const auto& [page, cursor, left] : backend.frames) {
    std::string out;
    renderer.Render(page, cursor, out);
    terminal.Feed(out);
    ASSERT_EQ(terminal.unknown, "");
    ASSERT_EQ(terminal.Differences(page), "");
    if (cursor.visible) {
      ASSERT_EQ(terminal.Row(), cursor.row);
      ASSERT_EQ(terminal.Column(), cursor.column);
    }
    // Presented after the key that left `left` keys waiting.
    if (left < steps.size()) bytes[steps.size() - 1 - left] += out.size();
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_LE(bytes[i], steps[i].mostBytes) << steps[i].what;
  }
}

// The console tells which rows it wrote since its last frame, and the
// renderer compares only those: over typing, moves, a marked block (shown
// inverse), questions, the help screen, scrolls and rows put in and taken
// out, every frame still comes out right, and the rows left uncompared are
// the same as before.
TEST(Renderer, OnlyTheRowsTheConsoleWroteChange) {
  struct Backend : MemoryBackend {
    std::vector<std::tuple<PageImage, CursorState, std::uint32_t>> frames;
    std::uint32_t rows = Renderer::kAllRows;
    void RowsWrittenSincePresent(std::uint32_t written) override { rows = written; }
    void Present(const PageImage& page, const CursorState& cursor) override {
      MemoryBackend::Present(page, cursor);
      frames.emplace_back(page, cursor, std::exchange(rows, Renderer::kAllRows));
    }
  } backend;
  Console console(backend);
  Editor state;
  backend.AddKey(KeyCode::Char(' '));  // the title
  backend.Type("Night Owl");
  backend.AddKeys({keys::Down, keys::Home, keys::Alt('M'), keys::Right, keys::Right, keys::Down, KeyCode::Char('C'),
                   keys::Alt('P'), keys::Alt('R'), KeyCode::Char('S'), keys::Enter, keys::Alt('H'), keys::PgDn,
                   KeyCode::Char(' '), keys::CtrlPgDn, keys::CtrlRight, keys::AltPlus, keys::AltMinus, keys::Alt('N'),
                   KeyCode::Char(' '), keys::ShiftRight, keys::ShiftRight, keys::Esc, keys::Backspace, keys::PgUp});
  backend.Type("menu");
  try {
    StartEditor(console, state);
  } catch (const SessionEnd&) {
  }
  ASSERT_GT(backend.frames.size(), 30u);
  Renderer renderer(ColourMode::Sgr16, true, true);
  TerminalModel terminal(true);
  const PageImage* before = nullptr;
  for (std::size_t i = 0; i < backend.frames.size(); ++i) {
    const auto& [page, cursor, rows] = backend.frames[i];
    SCOPED_TRACE("frame " + std::to_string(i));
    if (before) {
      for (int r = 1; r <= kRows; ++r) {
        if (rows & (std::uint32_t{1} << r)) continue;
        ASSERT_TRUE(std::equal(page.begin() + CellOffset(r, 1), page.begin() + CellOffset(r + 1, 1),
                               before->begin() + CellOffset(r, 1)))
            << "row " << r << " changed but was not told";
      }
    }
    std::string out;
    renderer.Render(page, cursor, out, rows);
    terminal.Feed(out);
    ASSERT_EQ(terminal.unknown, "");
    ASSERT_EQ(terminal.Differences(page), "");
    before = &page;
  }
}

TEST(Renderer, TrueColourUsesTheVgaPalette) {
  Renderer renderer(ColourMode::TrueColour);
  EXPECT_EQ(renderer.FullSgr(6), "\x1b[0;38;2;170;85;0;48;2;0;0;0m");  // brown, not yellow
  EXPECT_EQ(Renderer().FullSgr(0x9E), "\x1b[0;5;93;44m");
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

// iCE colours: the blink bit is the background's intensity, never SGR 5.
TEST(Renderer, IceColoursShowBlinkAsAnIntenseBackground) {
  Renderer renderer;
  renderer.SetIceColours(true);
  EXPECT_EQ(renderer.FullSgr(0x9E), "\x1b[0;93;104m");
  EXPECT_EQ(renderer.FullSgr(0x1E), "\x1b[0;93;44m");
  Renderer trueColour(ColourMode::TrueColour);
  trueColour.SetIceColours(true);
  EXPECT_EQ(trueColour.FullSgr(0x80), "\x1b[0;38;2;0;0;0;48;2;85;85;85m");  // dark grey

  PageImage page{};
  for (int o = 0; o < CellOffset(kStatusRow, 1); o += 2) {
    page[o] = static_cast<std::uint8_t>('a' + o % 26);
    page[o + 1] = static_cast<std::uint8_t>(o / 2);
  }
  std::string out;
  renderer.Render(page, CursorState{}, out);
  EXPECT_EQ(out.find("\x1b[5"), std::string::npos);
  EXPECT_EQ(out.find(";5;"), std::string::npos);
  EXPECT_EQ(out.find(";5m"), std::string::npos);
  EXPECT_NE(out.find("107m"), std::string::npos);
  // Row 25 is no part of the picture: "Ins" in blinking intense white on
  // blue blinks there.
  for (int column = 20; column <= 22; ++column) {
    page[static_cast<std::size_t>(CellOffset(kStatusRow, column))] = static_cast<std::uint8_t>("Ins"[column - 20]);
    page[static_cast<std::size_t>(CellOffset(kStatusRow, column)) + 1] = 0x9F;
  }
  out.clear();
  renderer.Render(page, CursorState{}, out);
  EXPECT_NE(out.find("\x1b[5;44mIns"), std::string::npos) << out;  // the foreground 97 was in force
  // Switched off, the next frame is drawn again with blink.
  renderer.SetIceColours(false);
  out.clear();
  renderer.Render(page, CursorState{}, out);
  EXPECT_NE(out.find("5;"), std::string::npos);
}

}  // namespace
}  // namespace kelip
