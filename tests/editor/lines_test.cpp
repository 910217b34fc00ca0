// Line mode: the arrows draw lines that turn their corners and join the
// lines already on the page; B draws a block's box in the same style.

#include <gtest/gtest.h>

#include "harness.h"
#include "printers.h"

namespace kelip {
namespace {

using test::EditorHarness;

void StartAt(EditorHarness& h, int row, int column) {
  test::StartFresh(h);
  PlaceCursor(h.state, row, column);
}

TEST(Lines, ArrowsDrawAndTurnCorners) {
  EditorHarness h;
  StartAt(h, 5, 5);
  h.state.CurrentAttribute = 0x1F;
  h.Keys({keys::Alt('G'), keys::Right, keys::Right, keys::Right, keys::Down, keys::Down, keys::Left}).Continue();
  EXPECT_EQ(h.Text(5, 5, 8), "\xc4\xc4\xc4\xbf");  // ───┐
  EXPECT_EQ(h.Text(6, 8, 8), "\xb3");
  EXPECT_EQ(h.Text(7, 7, 8), "\xc4\xd9");  // ─┘
  EXPECT_EQ(h.Attr(5, 5), 0x1F);           // in the current colour
  EXPECT_EQ(h.state.Row, 7);
  EXPECT_EQ(h.state.Column, 7);
  EXPECT_EQ(h.state.Modified, 1);
  EXPECT_EQ(h.Text(25, 20, 22), "Ln\xc4");
}

TEST(Lines, ALineJoinsTheLinesItMeets) {
  EditorHarness h;
  StartAt(h, 3, 7);
  // A double upright line at column 7, rows 3-7; then a single line across
  // row 5 from column 5 to 9, and one along row 8 that ends on its foot.
  for (int r = 3; r <= 7; ++r) h.Put(r, 7, "\xba");
  PlaceCursor(h.state, 5, 5);
  h.Keys({keys::Alt('G'), keys::Right, keys::Right, keys::Right, keys::Right}).Continue();
  EXPECT_EQ(h.Text(5, 5, 9), "\xc4\xc4\xd7\xc4\xc4");  // ──╫──
  // A single line from the left ending on the double one: ╢.
  PlaceCursor(h.state, 3, 4);
  h.Keys({keys::Alt('G'), keys::Alt('G'), keys::Right, keys::Right, keys::Right}).Continue();
  EXPECT_EQ(h.Text(3, 4, 7), "\xc4\xc4\xc4\xb6");  // ───╢
}

TEST(Lines, TheDoubleTemplateDrawsDoubleLines) {
  EditorHarness h;
  StartAt(h, 10, 10);
  for (int r = 8; r <= 12; ++r) h.Put(r, 14, "\xba");
  h.Keys({keys::ShiftF(3), keys::Alt('G'), keys::Right, keys::Right, keys::Right, keys::Right}).Continue();
  EXPECT_EQ(h.Text(10, 10, 14), "\xcd\xcd\xcd\xcd\xb9");  // ════╣
  EXPECT_EQ(h.Text(25, 20, 22), "Ln\xcd");
  // Template 2: single across, double upright.
  EditorHarness mixed;
  StartAt(mixed, 10, 10);
  mixed.Keys({keys::ShiftF(2), keys::Alt('G'), keys::Right, keys::Down}).Continue();
  EXPECT_EQ(mixed.Text(10, 10, 11), "\xc4\xb7");  // ─╖
  EXPECT_EQ(mixed.Char(11, 11), 0xba);
}

TEST(Lines, AStrokeIsOneUndoRunAndOtherKeysStillWork) {
  EditorHarness h;
  StartAt(h, 5, 5);
  h.Keys({keys::Alt('G'), keys::Right}).Continue();
  EXPECT_EQ(h.state.UndoRun, "line-right");
  h.Key(keys::Down).Continue();
  EXPECT_EQ(h.state.UndoRun, "line-down");
  // Typing is typing; ALT-G again gives the arrows back.
  h.Keys({KeyCode::Char('Q'), keys::Alt('G'), keys::Right}).Continue();
  EXPECT_EQ(h.Char(6, 6), 'Q');
  EXPECT_EQ(h.Char(6, 7), ' ');
  EXPECT_EQ(h.Char(6, 8), ' ');
  EXPECT_EQ(h.state.Column, 8);
  EXPECT_FALSE(h.state.LineMode);
  EXPECT_EQ(h.Text(25, 20, 22), "Typ");
}

TEST(Lines, ALineStopsAtTheDrawingsEdges) {
  EditorHarness h;
  StartAt(h, 1, 80);
  h.Keys({keys::Alt('G'), keys::Right, keys::Up}).Continue();
  EXPECT_EQ(h.state.Row, 1);
  EXPECT_EQ(h.state.Column, 80);
  EXPECT_EQ(h.Char(2, 1), ' ');  // no wrap to the next row
  EXPECT_EQ(h.Char(1, 80), ' ');
}

TEST(Lines, BDrawsTheBoxAndJoinsADivider) {
  // The menu's frame: a double box, then a one-row block across it whose
  // ends join the sides.
  EditorHarness h;
  StartAt(h, 2, 10);
  h.Key(keys::ShiftF(3)).Key(keys::Alt('M'));
  for (int i = 0; i < 4; ++i) h.Key(keys::Down);
  for (int i = 0; i < 5; ++i) h.Key(keys::Right);
  h.Key(KeyCode::Char('b')).Key(keys::Esc).Continue();
  PlaceCursor(h.state, 4, 10);
  h.Key(keys::Alt('M'));
  for (int i = 0; i < 5; ++i) h.Key(keys::Right);
  h.Key(KeyCode::Char('B')).Key(keys::Esc).Continue();
  EXPECT_EQ(h.Text(2, 10, 15), "\xc9\xcd\xcd\xcd\xcd\xbb");  // ╔════╗
  EXPECT_EQ(h.Text(3, 10, 15), "\xba    \xba");
  EXPECT_EQ(h.Text(4, 10, 15), "\xcc\xcd\xcd\xcd\xcd\xb9");  // ╠════╣
  EXPECT_EQ(h.Text(6, 10, 15), "\xc8\xcd\xcd\xcd\xcd\xbc");  // ╚════╝
}

}  // namespace
}  // namespace kelip
