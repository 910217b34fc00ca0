// The flood fill (ALT-Q), going to a cell (ALT-X) and blocks that move (M
// while a block is marked, or a mouse drag inside it).

#include <gtest/gtest.h>

#include "block_fixture.h"
#include "harness.h"
#include "printers.h"

namespace kelip {
namespace {

using test::EditorHarness;

std::string Rows(const EditorHarness& h, int top, int left, int bottom, int right) {
  std::string text;
  for (int r = top; r <= bottom; ++r) text += h.Text(r, left, right) + "|";
  return text;
}

// A region of dots in a wall of #: a # in the middle (a hole), a dot of
// another colour in it, and a dot that meets the region only corner to
// corner (at 8, 6).
void PutRegion(EditorHarness& h) {
  h.Put(3, 1, "######");
  h.Put(4, 1, "#....#");
  h.Put(5, 1, "#.#..#");
  h.Put(6, 1, "#....#");
  h.Put(7, 1, "#####.");
  h.Put(8, 6, ".");
  h.Put(6, 4, ".", 0x0C);
}

TEST(FloodFill, TheRegionJoinedSideBySideTakesTheCurrentGlyphAndColour) {
  EditorHarness h;
  test::StartFresh(h);
  PutRegion(h);
  // The last glyph typed (*) is the current one; then the colour, the cursor on 4, 2.
  PlaceCursor(h.state, 10, 1);
  h.Type("*").Keys({keys::Alt('X')}).Type("4\r2\r");
  h.state.CurrentAttribute = 0x1E;
  h.Key(keys::Alt('Q')).Continue();
  EXPECT_EQ(Rows(h, 3, 1, 8, 6), "######|#****#|#*#**#|#**.*#|#####.|     .|");
  EXPECT_EQ(h.Attr(4, 2), 0x1E);
  EXPECT_EQ(h.Attr(6, 5), 0x1E);
  EXPECT_EQ(h.Attr(6, 4), 0x0C);  // the other colour's dot stays
  EXPECT_EQ(h.Attr(3, 1), 0x07);
  EXPECT_EQ(h.state.Row, 4);  // the cursor stays
  EXPECT_EQ(h.state.Column, 2);
  EXPECT_TRUE(h.state.Modified);
  // One undo step.
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(Rows(h, 3, 1, 6, 6), "######|#....#|#.#..#|#....#|");
  EXPECT_EQ(h.Attr(4, 2), 0x07);
  EXPECT_EQ(h.Char(10, 1), '*');
}

TEST(FloodFill, OnABlankPageFillsTheDrawingAndNotRow25) {
  EditorHarness h;
  test::StartFresh(h);
  const std::string status = h.Text(25);
  h.state.CurrentAttribute = 0x20;
  h.Key(keys::Alt('Q')).Continue();  // the current glyph at start-up: █
  for (int r = 1; r <= 24; ++r) ASSERT_EQ(h.Text(r), std::string(80, '\xdb')) << r;
  EXPECT_EQ(h.Attr(24, 80), 0x20);
  EXPECT_EQ(h.Text(25, 36, 80), status.substr(35));
  // The same glyph and colour again: nothing to fill, no step.
  h.state.Modified = false;
  h.Key(keys::Alt('Q')).Continue();
  EXPECT_FALSE(h.state.Modified);
}

TEST(GoToCell, AsksTheRowThenTheColumn) {
  struct Case {
    const char* name;
    const char* typed;
    int row, column;
    const char* status;  // row 25's position afterwards
  };
  const Case cases[] = {
      {"both", "5\r10\r", 5, 10, " 5, 10  "},
      {"Enter keeps each", "\r\r", 12, 40, " 12, 40 "},
      {"the edges", "24\r80\r", 24, 80, " 24, 80 "},
      {"outside: asked again", "25\r0\r3\r81\r-1\r7\r", 3, 7, " 3, 7   "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHarness h;
    test::StartFresh(h);
    h.Key(keys::Alt('X')).Type(c.typed).Continue();
    EXPECT_EQ(h.state.Row, c.row);
    EXPECT_EQ(h.state.Column, c.column);
    EXPECT_TRUE(h.OffsetInStep());
    EXPECT_EQ(h.Text(25, 1, 8), c.status);
  }
}

TEST(GoToCell, TheQuestionsOnRow25) {
  EditorHarness h;
  test::StartFresh(h);
  h.Key(keys::Alt('X')).Continue();
  EXPECT_EQ(h.Screen(25, 25), " Go to Row [1 to 24]:\n");
  EXPECT_EQ(h.Attr(25, 2), 0x17);
  EditorHarness column;
  test::StartFresh(column);
  column.Key(keys::Alt('X')).Type("3\r").Continue();
  EXPECT_EQ(column.Screen(25, 25), " Go to Column [1 to 80]:\n");
  EXPECT_EQ(column.backend.tones.size(), 1u);
}

using test::PutBlockFixture;
const std::string& kFixture = test::kBlockFixtureRows;

// The fixture marked from its top left, then M and the keys.
void MoveFixture(EditorHarness& h, std::initializer_list<KeyCode> keys, int row = 5, int column = 10) {
  test::StartFresh(h);
  h.state.CurrentAttribute = 0x5C;
  PutBlockFixture(h);
  if (row != 5 || column != 10) {
    const CellBlock fixture = LiftBlock(h.console.Page(), {5, 10, 7, 12});
    PutBlock(h.console.Page(), BlankBlock(3, 3), 5, 10);
    for (int r = 5; r <= 7; ++r) {
      for (int c = 10; c <= 12; ++c) AttrAt(h.console.Page(), r, c) = 0x07;
    }
    PutBlock(h.console.Page(), fixture, row, column);
  }
  PlaceCursor(h.state, row, column);
  h.Keys({keys::Alt('M'), keys::Down, keys::Down, keys::Right, keys::Right, KeyCode::Char('m')});
  h.Keys(keys).Continue();
}

TEST(MovingBlocks, TheArrowsCarryTheBlockAndItLeavesBlanksInTheCurrentColour) {
  EditorHarness h;
  MoveFixture(h, {keys::Right, keys::Right, keys::Down});
  EXPECT_TRUE(h.state.Tools.Moving);
  EXPECT_EQ(Rows(h, 6, 12, 8, 14), kFixture);
  EXPECT_EQ(h.Attr(6, 12), 0x1E);
  EXPECT_EQ(h.Attr(8, 14), 0x2A);
  EXPECT_EQ(Rows(h, 5, 10, 5, 14), "     |");
  EXPECT_EQ(h.Attr(5, 10), 0x5C);
  EXPECT_EQ(h.Attr(7, 11), 0x5C);
  EXPECT_EQ(h.Attr(5, 13), 0x07);  // never under the block
  EXPECT_EQ(h.Text(25, 1, 13), " Moving 3x3: ");
  // M puts it down, marked where it is: the block's keys act there.
  h.Keys({KeyCode::Char('M'), keys::Right}).Continue();
  EXPECT_FALSE(h.state.Tools.Moving);
  EXPECT_TRUE(h.state.BlockMarked);
  EXPECT_EQ(MarkedBlock(h.state), (CellRect{6, 12, 8, 15}));
  // The whole move is one undo step.
  h.Keys({keys::Esc, keys::Alt('U')}).Continue();
  EXPECT_EQ(Rows(h, 5, 10, 7, 12), kFixture);
  EXPECT_EQ(h.Attr(5, 10), 0x1E);
  EXPECT_EQ(Rows(h, 8, 12, 8, 14), "   |");
}

TEST(MovingBlocks, WhatItPassesOverComesBackBehindIt) {
  EditorHarness h;
  test::StartFresh(h);
  h.Put(6, 14, "abc", 0x03);
  PutBlockFixture(h);
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::Alt('M'), keys::Down, keys::Down, keys::Right, keys::Right, KeyCode::Char('m')});
  for (int i = 0; i < 8; ++i) h.Key(keys::Right);
  h.Key(keys::Esc).Continue();
  EXPECT_EQ(h.Text(6, 14, 16), "abc");
  EXPECT_EQ(h.Attr(6, 15), 0x03);
  EXPECT_EQ(Rows(h, 5, 18, 7, 20), kFixture);
  EXPECT_FALSE(h.state.BlockMarked);
}

TEST(MovingBlocks, OverThePagesEdgeItKeepsItsCellsUntilPutDown) {
  // At columns 78-80: two columns over the right edge and back, whole again.
  EditorHarness back;
  MoveFixture(back, {keys::Right, keys::Right, keys::Left, keys::Left, keys::Esc}, 5, 78);
  EXPECT_EQ(Rows(back, 5, 78, 7, 80), kFixture);
  EXPECT_EQ(back.Attr(7, 80), 0x2A);

  // Over the edge and put down: the column left on the page stays, the two
  // beyond it are gone, the cells it left are blanks.
  EditorHarness down;
  MoveFixture(down, {keys::Right, keys::Right, keys::Enter}, 5, 78);
  EXPECT_EQ(Rows(down, 5, 78, 7, 80), "  \xda|  \x11|  \xdf|");
  EXPECT_EQ(down.Attr(6, 80), 0x4F);
  EXPECT_EQ(down.Attr(6, 78), 0x5C);
  EXPECT_EQ(MarkedBlock(down.state), (CellRect{5, 80, 7, 80}));
  down.Keys({KeyCode::Char('m'), keys::Left, keys::Left, keys::Esc}).Continue();
  EXPECT_EQ(Rows(down, 5, 78, 7, 80), "\xda  |\x11  |\xdf  |");

  // It stops with one column (or row) still on the page; up and left too.
  EditorHarness far;
  MoveFixture(far, {keys::Right, keys::Right, keys::Right, keys::Right, keys::Right}, 5, 78);
  EXPECT_EQ(far.state.Tools.MovingLeft, 80);
  EditorHarness corner;
  MoveFixture(corner, {keys::Up, keys::Up, keys::Up, keys::Left, keys::Left, keys::Left, keys::Esc}, 2, 2);
  EXPECT_EQ(corner.Text(1, 1, 1), "\xdc");  // the bottom right cell at 1, 1
  EXPECT_EQ(corner.Attr(1, 1), 0x2A);
  EXPECT_EQ(corner.Text(2, 1, 4), "    ");
  // One undo brings back the block where it was, all nine cells.
  corner.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(Rows(corner, 2, 2, 4, 4), kFixture);
}

TEST(MovingBlocks, AnotherKeyPutsItDownEndsTheBlockAndDoesWhatItDoes) {
  EditorHarness h;
  MoveFixture(h, {keys::Down, KeyCode::Char('A')});
  EXPECT_FALSE(h.state.Tools.Moving);
  EXPECT_FALSE(h.state.BlockMarked);
  EXPECT_EQ(Rows(h, 6, 10, 8, 12), "A\xc4\xbf|\x11x\x10|\xdf\xdd\xdc|");  // typed at the block's top left
}

TEST(MovingBlocks, AMouseDragInsideAMarkedBlockMovesIt) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 0x5C;
  PutBlockFixture(h);
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::Alt('M'), keys::Down, keys::Down, keys::Right, keys::Right});
  // Held at its middle (6, 11), dragged to 10, 31.
  h.Keys({test::MouseAt(MouseEvent::Press, 6, 11), test::MouseAt(MouseEvent::Drag, 8, 20), test::MouseAt(MouseEvent::Drag, 10, 31),
          test::MouseAt(MouseEvent::Release, 10, 31)})
      .Continue();
  EXPECT_EQ(Rows(h, 9, 30, 11, 32), kFixture);
  EXPECT_EQ(Rows(h, 5, 10, 7, 12), "   |   |   |");
  EXPECT_EQ(h.Attr(6, 11), 0x5C);
  EXPECT_EQ(Rows(h, 7, 19, 7, 21), "   |");  // where the drag passed, nothing
  EXPECT_TRUE(h.state.BlockMarked);
  EXPECT_EQ(MarkedBlock(h.state), (CellRect{9, 30, 11, 32}));
  h.Keys({keys::Esc, keys::Alt('U')}).Continue();
  EXPECT_EQ(Rows(h, 5, 10, 7, 12), kFixture);
  EXPECT_EQ(Rows(h, 9, 30, 11, 32), "   |   |   |");
}

}  // namespace
}  // namespace kelip
