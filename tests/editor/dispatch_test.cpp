// The dispatch table: which row takes which key.

#include <gtest/gtest.h>

#include "harness.h"
#include "printers.h"
#include "temp_dir.h"

namespace kelip {
namespace {

// The subtraction gives an index only because FindDispatchRow returns a reference to an element of
// kDispatchTable itself; a row copied elsewhere would make it meaningless. Adding 1 counts rows
// from 1.
int RowOf(KeyCode key) {
  const DispatchRow& row = FindDispatchRow(key);
  return static_cast<int>(&row - kDispatchTable) + 1;
}

TEST(Dispatch, KeysFindTheirRows) {
  struct Case {
    KeyCode key;
    int row;
  };
  // Taken from the table's size, so it still names the closing catch-all row when rows are added
  // before it.
  const int last = static_cast<int>(std::size(kDispatchTable));  // every other key
  // The expected numbers are positions: a row inserted in the middle of the table shifts the
  // number of each listed key after it.
  const Case cases[] = {
      {keys::Left, 1},        {keys::Tab, 5},          {keys::Alt('T'), 6},   {keys::Del, 8},
      {keys::AltMinus, 9},    {keys::PgDn, 11},        {keys::Enter, 12},     {keys::CtrlHome, 14},
      {keys::AltPlus, 17},    {keys::CtrlPgUp, 22},    {keys::Alt('A'), 24},  {keys::Alt('L'), 29},
      {keys::ShiftF(1), 30},  {keys::ShiftF(5), 30},   {keys::ShiftF(10), 30}, {keys::Esc, 31},
      {keys::CtrlC, 32},      {keys::CtrlF1, 33},      {keys::Alt('I'), 36},  {keys::Alt('U'), 37},
      {keys::Alt('E'), 38},   {keys::Alt('M'), 39},    {keys::Alt('P'), 40},  {keys::Alt('G'), 41},
      {keys::ShiftUp, 42},    {keys::ShiftRight, 45},  {keys::Mouse, 46},     {keys::Alt('O'), 47},
      {keys::Alt('B'), 48},   {keys::Alt('K'), 49},    {keys::Alt('W'), 50},  {keys::Alt('J'), 51},
      {keys::Alt('Q'), 52},   {keys::Alt('X'), 53},    {KeyCode::Char(1), last},
      {KeyCode::Char(255), last}, {KeyCode::Extended(47), last}, {KeyCode::Extended(95), last},
  };
  for (const Case& c : cases) EXPECT_EQ(RowOf(c.key), c.row) << ::testing::PrintToString(c.key);
}

// CTRL-C has row 32 to itself; in the catch-all row its byte would be placed at 12, 40 and the
// cursor would move to column 41.
TEST(Dispatch, CtrlCNeverPlacesACharacter) {
  test::EditorHarness h;
  test::StartFresh(h);
  h.Key(keys::CtrlC).Continue();
  EXPECT_EQ(h.Char(12, 40), ' ');
  EXPECT_EQ(h.state.Column, 40);
}

TEST(Dispatch, AltLEndsWithTheCursorAtTheCentre) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  test::EditorHarness h;
  test::StartFresh(h);
  // Starts off centre, so that an unmoved cursor fails the test; the offset is set along with row
  // and column to agree with them.
  h.state.Row = 3;
  h.state.Column = 9;
  h.state.CursorOffset = CellOffset(3, 9);
  h.Key(keys::Alt('L')).Key(keys::Esc).Continue();
  EXPECT_EQ(h.state.Row, 12);
  EXPECT_EQ(h.state.Column, 40);
  // Two bytes a cell, 160 a row: 11 * 160 + 39 * 2 = 1838.
  EXPECT_EQ(h.state.CursorOffset, 1838);
  EXPECT_EQ(h.Text(25, 1, 8), " 12, 40 ");
}

}  // namespace
}  // namespace kelip
