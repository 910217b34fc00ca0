// Row 25: the frame, the fields, and the start-up state.

#include <gtest/gtest.h>

#include "harness.h"

namespace kelip {
namespace {

using test::EditorHarness;

// Columns 1-48 of row 25 as the editor draws them at start-up.
const std::string kStartStatus =
    " 12, 40  \xb3 Ascii  \xb3Typ\xb3 7   \xb3Pg: 1\xb3  No Name!  \xb3";

TEST(StatusLine, AtStartUp) {
  EditorHarness h;
  test::StartFresh(h);
  EXPECT_EQ(h.Text(25, 1, 48), kStartStatus);
  // 23 is 0x17, light grey on blue. The loop takes in the bars as well as the text, and since the
  // editor starts with Typ, no column may blink.
  for (int c = 1; c <= 48; ++c) EXPECT_EQ(h.Attr(25, c), 23) << c;
  EXPECT_EQ(h.state.Row, 12);
  EXPECT_EQ(h.state.Column, 40);
  // The offset counts two bytes a cell and 160 a row from the top left corner, so row 12, column
  // 40 is 11 * 160 + 39 * 2 = 1838.
  EXPECT_EQ(h.state.CursorOffset, 1838);
  EXPECT_EQ(h.state.FileName, "  No Name!");
  EXPECT_EQ(h.state.FileMask, "*.*");
  EXPECT_EQ(h.state.TabSpace, 5);
  EXPECT_EQ(h.backend.keyRepeats.front(), (KeyRepeatRecord{0, 8}));
  EXPECT_EQ(h.backend.lastCursor.row, 12);
  EXPECT_EQ(h.backend.lastCursor.column, 40);
  EXPECT_TRUE(h.backend.lastCursor.visible);
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.Text(row), std::string(80, ' '));
  EXPECT_EQ(h.Attr(1, 1), 7);
}

TEST(StatusLine, FieldsFollowTheState) {
  struct Case {
    int row, column;
    DrawingFormat format;
    int insert;
    int attribute;
    std::string expected;  // columns 1-28
  };
  const Case cases[] = {
      {3, 7, DrawingFormat::Heart, 0, 100, " 3, 7    \xb3 Heart  \xb3Typ\xb3 100 "},
      {24, 80, DrawingFormat::Ansi, 1, 9, " 24, 80  \xb3 Ansi   \xb3Ins\xb3 9   "},
  };
  for (const Case& c : cases) {
    EditorHarness h;
    test::StartFresh(h);
    // Wider values first, so that a stray character of theirs would show.
    h.state.Row = 24;
    h.state.Column = 80;
    h.state.FormatName = DrawingFormat::Ascii;
    // This draw leaves 24, 80 in the row, so the case 3, 7 passes only if the next draw blanks the
    // two columns that the shorter numbers no longer reach.
    DrawStatusFields(h.console, h.state);
    h.state.Row = c.row;
    h.state.Column = c.column;
    h.state.FormatName = c.format;
    h.state.InsertMode = c.insert;
    h.state.CurrentAttribute = c.attribute;
    DrawStatusFields(h.console, h.state);
    EXPECT_EQ(h.Text(25, 1, 28), c.expected);
    EXPECT_EQ(h.Attr(25, 20), c.insert ? 159 : 23);
    // The attribute field is columns 24 to 28, and even a three-digit number must leave the bar
    // (179, 0xB3) in column 29 alone.
    EXPECT_EQ(h.Char(25, 29), 179);
  }
}

TEST(StatusLine, AttributeNumberLeavesNoStrayDigit) {
  EditorHarness h;
  test::StartFresh(h);
  // Both values lose a digit when one is taken off, 10 to 9 and 100 to 99, so the old last digit
  // must be blanked.
  for (int from : {10, 100}) {
    h.state.CurrentAttribute = from;
    DrawStatusFields(h.console, h.state);
    h.state.CurrentAttribute = from - 1;
    DrawStatusFields(h.console, h.state);
    EXPECT_EQ(h.Text(25, 24, 29), from == 10 ? " 9   \xb3" : " 99  \xb3");
  }
  // Three digits to one in a single step.
  h.state.CurrentAttribute = 200;
  DrawStatusFields(h.console, h.state);
  h.state.CurrentAttribute = 7;
  DrawStatusFields(h.console, h.state);
  EXPECT_EQ(h.Text(25, 24, 29), " 7   \xb3");
}

TEST(StatusLine, InsFlashesAndTypComesBack) {
  EditorHarness h;
  test::StartFresh(h);
  h.Key(keys::Ins).Continue();
  EXPECT_EQ(h.Text(25, 20, 22), "Ins");
  EXPECT_EQ(h.Attr(25, 20), 159);  // intense white on blue, blinking
  // Both words share columns 20 to 22, so the second press has to replace the blinking attribute
  // as well as the letters.
  h.Key(keys::Ins).Continue();
  EXPECT_EQ(h.Text(25, 20, 22), "Typ");
  EXPECT_EQ(h.Attr(25, 21), 23);
}

TEST(StatusLine, TwelveCharacterNameKeepsTheBar) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.FileName = "ABCDEFGH.ANS";
  DrawStatusFrame(h.console, h.state);
  // Eight, a dot and three characters fill columns 36 to 47 exactly. The literal is split because
  // A to F are hex digits and would be read as part of the escape before them.
  EXPECT_EQ(h.Text(25, 35, 48), "\xb3" "ABCDEFGH.ANS\xb3");
  EXPECT_EQ(h.Text(25, 49, 80), std::string(32, ' '));
}

}  // namespace
}  // namespace kelip
