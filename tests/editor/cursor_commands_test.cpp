// Cursor movement and text entry through the real key loop.

#include <gtest/gtest.h>

#include "harness.h"
#include "printers.h"

namespace kelip {
namespace {

using test::EditorHarness;

// Puts the editor's cursor at a row and column before the keys run.
void Place(EditorHarness& h, int row, int column) {
  h.state.Row = row;
  h.state.Column = column;
  h.state.CursorOffset = CellOffset(row, column);
}

struct Move {
  const char* what;
  int row, column;
  std::vector<KeyCode> keys;
  int endRow, endColumn;
};

TEST(CursorCommands, MovesStayInTheDrawing) {
  const Move cases[] = {
      {"left at 1,1 stays", 1, 1, {keys::Left}, 1, 1},
      {"left at column 1 goes up to column 80", 5, 1, {keys::Left}, 4, 80},
      {"right at 24,80 stays", 24, 80, {keys::Right}, 24, 80},
      {"right at column 80 goes down to column 1", 3, 80, {keys::Right}, 4, 1},
      {"down on row 24 stays", 24, 7, {keys::Down}, 24, 7},
      {"up on row 1 stays", 1, 7, {keys::Up}, 1, 7},
      {"down and up", 10, 7, {keys::Down, keys::Down, keys::Up}, 11, 7},
      {"tab taken back beyond column 80", 3, 76, {keys::Tab}, 3, 76},
      {"tab to column 80", 3, 75, {keys::Tab}, 3, 80},
      {"enter goes to the next row", 10, 33, {keys::Enter}, 11, 1},
      {"enter on row 24 stays on it", 24, 33, {keys::Enter}, 24, 1},
      {"home", 9, 50, {keys::Home}, 9, 1},
      {"ctrl-home", 9, 50, {keys::CtrlHome}, 1, 1},
      {"end on a blank row", 6, 10, {keys::End}, 6, 80},
  };
  for (const Move& c : cases) {
    EditorHarness h;
    test::StartFresh(h);
    Place(h, c.row, c.column);
    for (KeyCode k : c.keys) h.Key(k);
    h.Continue();
    EXPECT_EQ(h.state.Row, c.endRow) << c.what;
    EXPECT_EQ(h.state.Column, c.endColumn) << c.what;
    EXPECT_TRUE(h.OffsetInStep()) << c.what;
    EXPECT_EQ(h.console.CursorRow(), c.endRow) << c.what;  // the key loop put the cursor there
  }
}

TEST(CursorCommands, EndGoesJustAfterTheLastCharacter) {
  EditorHarness h;
  test::StartFresh(h);
  h.Put(3, 1, "abc");
  h.Put(4, 1, std::string(80, 'x'));
  Place(h, 3, 40);
  h.Key(keys::End).Continue();
  EXPECT_EQ(h.state.Column, 4);
  Place(h, 4, 1);
  h.Key(keys::End).Continue();
  EXPECT_EQ(h.state.Column, 80);
  EXPECT_TRUE(h.OffsetInStep());
}

TEST(CursorCommands, TypeoverPlacesInTheCurrentAttributeAndWraps) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 30;
  Place(h, 5, 79);
  h.Type("ABC").Continue();
  EXPECT_EQ(h.Text(5, 79, 80), "AB");
  EXPECT_EQ(h.Char(6, 1), 'C');
  EXPECT_EQ(h.Attr(6, 1), 30);
  EXPECT_EQ(h.state.Row, 6);
  EXPECT_EQ(h.state.Column, 2);
  EXPECT_TRUE(h.state.Modified);
}

TEST(CursorCommands, TypeoverAtTheLastCellOverwritesIt) {
  EditorHarness h;
  test::StartFresh(h);
  Place(h, 24, 80);
  h.Type("xyz").Continue();
  EXPECT_EQ(h.Char(24, 80), 'z');
  EXPECT_EQ(h.Char(24, 79), ' ');
  EXPECT_EQ(h.state.Row, 24);
  EXPECT_EQ(h.state.Column, 80);
  EXPECT_EQ(h.Char(25, 1), ' ');  // the status row is left alone
}

TEST(CursorCommands, ControlKeysAndUnlistedKeysPlaceTheirBytes) {
  EditorHarness h;
  test::StartFresh(h);
  h.Keys({KeyCode::Char(1), KeyCode::Extended(47), KeyCode::Char(26)}).Continue();
  EXPECT_EQ(h.Char(12, 40), 1);
  EXPECT_EQ(h.Char(12, 41), 0);  // ALT-V places the byte 0
  EXPECT_EQ(h.Char(12, 42), 26);
  EXPECT_EQ(h.state.Column, 43);
}

TEST(CursorCommands, InsertPushesTheRowRightWithItsAttributes) {
  EditorHarness h;
  test::StartFresh(h);
  h.Put(2, 1, "abcd", 30);
  Place(h, 2, 2);
  h.Key(keys::Ins).Type("X").Continue();
  EXPECT_EQ(h.Text(2, 1, 6), "aXbcd ");
  EXPECT_EQ(h.Attr(2, 2), 7);
  EXPECT_EQ(h.Attr(2, 3), 30);
  EXPECT_EQ(h.Attr(2, 5), 30);
  EXPECT_EQ(h.state.Column, 3);
  EXPECT_FALSE(h.state.Modified);  // inserting leaves it as it was
  EXPECT_EQ(h.backend.cursorShapes.back().firstLine, 4);
  EXPECT_EQ(h.backend.cursorShapes.back().lastLine, 7);
}

// The editor starts in typeover with the PC's underline cursor, so that the
// first Ins shows a change (to insert's block) and the second one sets
// typeover's own underline.
TEST(CursorCommands, TypeoverUnderlineFromStartAndEveryInsChangesTheShape) {
  EditorHarness h;
  test::StartFresh(h);
  EXPECT_EQ(h.backend.lastCursor.firstLine, 6);  // the PC's start-up underline
  EXPECT_EQ(h.backend.lastCursor.lastLine, 7);
  h.Key(keys::Ins).Continue();
  EXPECT_EQ(h.backend.lastCursor.firstLine, 4);
  h.Key(keys::Ins).Continue();
  EXPECT_EQ(h.backend.lastCursor.firstLine, 7);
}

TEST(CursorCommands, InsertRefusedWhenTheRowIsFull) {
  EditorHarness h;
  test::StartFresh(h);
  h.Put(2, 71, "0123456789");
  Place(h, 2, 75);
  h.Key(keys::Ins).Type("X").Continue();
  EXPECT_EQ(h.Text(2, 71, 80), "0123456789");
  EXPECT_EQ(h.state.Column, 75);
  ASSERT_FALSE(h.backend.tones.empty());
  EXPECT_EQ(h.backend.tones.back(), (ToneRecord{1500, 2}));
  // Over a blank in column 80 the character goes there, with the tone.
  EditorHarness g;
  test::StartFresh(g);
  Place(g, 2, 80);
  g.Key(keys::Ins).Type("Y").Continue();
  EXPECT_EQ(g.Char(2, 80), 'Y');
  EXPECT_EQ(g.state.Column, 80);
  EXPECT_TRUE(g.OffsetInStep());
  EXPECT_EQ(g.backend.tones.size(), 1u);
  // An unlisted two-byte KeyCode needs one more free Cell.
  EditorHarness k;
  test::StartFresh(k);
  Place(k, 2, 80);
  k.Key(keys::Ins).Key(KeyCode::Extended(48)).Continue();
  EXPECT_EQ(k.Char(2, 80), ' ');
}

TEST(CursorCommands, BackspaceMovesTheTextLeft) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 30;
  h.Put(3, 1, "abcdef", 12);
  Place(h, 3, 4);
  h.Key(keys::Backspace).Continue();
  EXPECT_EQ(h.Text(3, 1, 7), "abdef  ");
  EXPECT_EQ(h.Attr(3, 3), 12);
  EXPECT_EQ(h.Attr(3, 6), 30);  // the Cell the text left
  EXPECT_EQ(h.state.Column, 3);
  EXPECT_FALSE(h.state.Modified);
  // At column 1 nothing moves.
  Place(h, 3, 1);
  h.Key(keys::Backspace).Continue();
  EXPECT_EQ(h.Text(3, 1, 5), "abdef");
  EXPECT_EQ(h.state.Column, 1);
}

TEST(CursorCommands, DelClosesTheGapUnderTheCursor) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 30;
  h.Put(3, 1, "abcdef", 12);
  Place(h, 3, 2);
  h.Key(keys::Del).Continue();
  EXPECT_EQ(h.Text(3, 1, 7), "acdef  ");
  EXPECT_EQ(h.Attr(3, 2), 12);
  EXPECT_EQ(h.Attr(3, 6), 7);   // the first blank after the text keeps its own attribute
  EXPECT_EQ(h.Attr(3, 7), 30);  // and the Cell after it takes the current one
  EXPECT_EQ(h.state.Column, 2);
  // On blanks up to the end, only the cursor's Cell changes: to the current attribute.
  Place(h, 3, 20);
  h.Key(keys::Del).Continue();
  EXPECT_EQ(h.Attr(3, 20), 30);
  EXPECT_EQ(h.Attr(3, 21), 7);
}

TEST(CursorCommands, DelOnAFullRowLeavesColumn80BlankAndTheNextRowAlone) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 30;
  std::string full;
  for (int i = 0; i < 80; ++i) full.push_back(static_cast<char>('A' + i % 26));
  h.Put(7, 1, full, 12);
  h.Put(8, 1, "next", 5);
  Place(h, 7, 10);
  h.Key(keys::Del).Continue();
  EXPECT_EQ(h.Text(7, 10, 79), full.substr(10, 70));
  EXPECT_EQ(h.Char(7, 80), ' ');
  EXPECT_EQ(h.Attr(7, 80), 30);
  EXPECT_EQ(h.Text(8, 1, 4), "next");
  EXPECT_EQ(h.Attr(8, 1), 5);
}

// Backspace, Del and typing in insert mode, step by step as the line edits
// are described (copy the row part, trim it, write the Cells back one by
// one), against the commands, on rows of text, blanks and colours.
struct StepwiseRow {
  PageImage page;
  int row, column, attribute;
  std::vector<std::uint8_t> chars, attrs;  // element 1 is the cursor's Cell
  int length = 0;

  void Write(int column_, int character, int attr) {
    CharAt(page, row, column_) = static_cast<std::uint8_t>(character);
    AttrAt(page, row, column_) = static_cast<std::uint8_t>(attr);
  }
  void CopyRowPart() {
    chars.assign(1, 0);
    attrs.assign(1, 0);
    for (int c = column; c <= 80; ++c) {
      chars.push_back(CharAt(page, row, c));
      attrs.push_back(AttrAt(page, row, c));
    }
    length = 0;
    for (int i = 1; i < static_cast<int>(chars.size()); ++i) {
      if (chars[static_cast<std::size_t>(i)] != ' ') length = i;
    }
  }
  void Backspace() {
    CopyRowPart();
    if (column > 1) --column;
    CharAt(page, row, column) = ' ';
    if (length >= 1) {
      for (int i = 1; i <= length; ++i) Write(column + i - 1, chars[static_cast<std::size_t>(i)], attrs[static_cast<std::size_t>(i)]);
      if (column + length <= 80) Write(column + length, ' ', attribute);
    }
  }
  void Del() {
    CopyRowPart();
    const int cells = 81 - column;
    Write(column, ' ', attribute);
    if (length >= 1) {
      for (int i = 2; i <= length + 1; ++i) {
        if (i > cells) {
          Write(column + i - 2, ' ', attribute);
        } else {
          Write(column + i - 2, chars[static_cast<std::size_t>(i)], attrs[static_cast<std::size_t>(i)]);
        }
      }
      if (column + length <= 80) Write(column + length, ' ', attribute);
    }
  }
  void Insert(std::uint8_t character) {
    CopyRowPart();
    if (1 + length + column > 81) return;
    Write(column, character, attribute);
    ++column;
    for (int i = 1; i <= length; ++i) Write(column + i - 1, chars[static_cast<std::size_t>(i)], attrs[static_cast<std::size_t>(i)]);
    if (column > 80) column = 80;
  }
};

TEST(CursorCommands, LineEditsMatchTheirStepsOnManyRows) {
  unsigned seed = 12345;
  const auto next = [&seed](unsigned below) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % below;
  };
  for (int round = 0; round < 300; ++round) {
    EditorHarness h;
    test::StartFresh(h);
    const int row = 1 + static_cast<int>(next(24));
    // Text up to a random column, with blanks among it, in varied colours.
    const int textEnd = static_cast<int>(next(81));
    for (int column = 1; column <= 80; ++column) {
      const bool text = column <= textEnd && next(4) != 0;
      h.Put(row, column, std::string(1, text ? static_cast<char>('a' + next(26)) : ' '),
            static_cast<std::uint8_t>(next(256)));
    }
    h.state.CurrentAttribute = static_cast<int>(next(256));
    const int column = 1 + static_cast<int>(next(80));
    Place(h, row, column);
    StepwiseRow expected{h.console.Page(), row, column, h.state.CurrentAttribute, {}, {}};
    const unsigned edit = next(3);
    if (edit == 0) {
      expected.Backspace();
      h.Key(keys::Backspace);
    } else if (edit == 1) {
      expected.Del();
      h.Key(keys::Del);
    } else {
      expected.Insert('#');
      h.Key(keys::Ins).Type("#");
    }
    h.Continue();
    const PageImage& page = h.console.Page();
    for (int c = 1; c <= 80; ++c) {
      ASSERT_EQ(CharAt(page, row, c), CharAt(expected.page, row, c)) << "round " << round << " edit " << edit << " column " << c;
      ASSERT_EQ(AttrAt(page, row, c), AttrAt(expected.page, row, c)) << "round " << round << " edit " << edit << " column " << c;
    }
    ASSERT_EQ(h.state.Column, expected.column) << "round " << round << " edit " << edit;
    ASSERT_TRUE(h.OffsetInStep());
  }
}

}  // namespace
}  // namespace kelip
