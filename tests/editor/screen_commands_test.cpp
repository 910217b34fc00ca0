// The whole-picture commands: clear, row delete and insert, the wrap-around
// scrolls, the alternate screen, the command shell, tab space and key repeat.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "table_cases.h"

namespace kelip {
namespace {

using test::EditorHarness;
using test::StartFresh;

// The cast keeps the sum modulo 256: row 24, column 80 gives 1289, stored as 9. A step of one row
// changes the byte by 37 and a step of one column by 5, so a picture shifted by one Cell cannot
// match. Bytes do repeat further away on the page.
std::uint8_t CharAt(int row, int column) { return static_cast<std::uint8_t>(row * 37 + column * 5 + 1); }
// Multipliers other than those of CharAt make the two bytes of a Cell follow different patterns,
// so attributes that fail to move along with their characters are noticed. Cell 1, 1 holds
// character 43 and attribute 42.
std::uint8_t AttrAt(int row, int column) { return static_cast<std::uint8_t>(row * 13 + column * 29); }

// Rows 1 to 24 filled with bytes that differ from Cell to Cell, characters and
// attributes alike, so that any Cell out of place shows.
void FillDrawing(EditorHarness& h) {
  // Row 25 is left out because the status line stands there and is checked on its own. The bytes
  // go straight to the console's page, which leaves state.Modified as it was; tests that expect it
  // to stay false rely on that.
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      h.console.WritePageByte(CellOffset(row, column), CharAt(row, column));
      h.console.WritePageByte(CellOffset(row, column) + 1, AttrAt(row, column));
    }
  }
}

// Compares characters and attributes of rows first to last, both included: the loop runs up to the
// offset where row last + 1 would begin. The failure message turns an offset back into a place, so
// 1838 reads as row 12, column 40. A failing ASSERT leaves only this helper, and the calling test
// goes on.
void ExpectRowsAsBefore(const EditorHarness& h, const PageImage& before, int first, int last) {
  for (int offset = CellOffset(first, 1); offset < CellOffset(last + 1, 1); ++offset) {
    ASSERT_EQ(h.console.ReadPageByte(offset), before[static_cast<std::size_t>(offset)])
        << "row " << offset / 160 + 1 << " column " << (offset % 160) / 2 + 1;
  }
}

// Blank means a space in each of the 80 columns and the given attribute as well, since a coloured
// space would still show on the screen.
void ExpectRowBlank(const EditorHarness& h, int row, std::uint8_t attribute) {
  for (int column = 1; column <= 80; ++column) {
    ASSERT_EQ(h.Char(row, column), 32) << "column " << column;
    ASSERT_EQ(h.Attr(row, column), attribute) << "column " << column;
  }
}

// Samples row 25 at four places instead of comparing it whole, because the cursor position shown
// there differs between tests. It fits only an unnamed drawing with the template strip showing;
// after ALT-T the strip is blank, so those tests check the name alone.
void ExpectStatusLine(const EditorHarness& h) {
  EXPECT_EQ(h.Char(25, 10), 179);
  EXPECT_EQ(h.Text(25, 36, 45), "  No Name!");
  EXPECT_EQ(h.Char(25, 51), 218);
  EXPECT_EQ(h.Attr(25, 1), 23);
}

// --- The picture scrolls --------------------------------------------------

struct ScrollCase {
  const char* name;
  KeyCode key;
  int rowFrom;     // Cell (r, c) afterwards holds what stood at (r + rowFrom, c + columnFrom)
  int columnFrom;  // before, wrapping around the picture
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name in place
// of the raw bytes of the struct.
void PrintTo(const ScrollCase& c, std::ostream* os) { *os << c.name; }

class OneScroll : public ::testing::TestWithParam<ScrollCase> {};

// Checks every Cell of rows 1 to 24 against the pattern of the Cell it must have come from, then
// that the status line and the cursor did not move with the picture.
TEST_P(OneScroll, MovesThePictureOneCellWithWrapAround) {
  const ScrollCase& c = GetParam();
  EditorHarness h;
  StartFresh(h);
  FillDrawing(h);
  h.Key(c.key).Continue();
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // Adding the full height before taking the remainder keeps the value from going negative.
      // For row 1 with rowFrom -1 that is (0 - 1 + 24) % 24 + 1 = 24. Columns wrap the same way:
      // column 80 with columnFrom +1 gives 160 % 80 + 1 = 1.
      const int fromRow = (row - 1 + c.rowFrom + 24) % 24 + 1;
      const int fromColumn = (column - 1 + c.columnFrom + 80) % 80 + 1;
      ASSERT_EQ(h.Char(row, column), CharAt(fromRow, fromColumn)) << row << "," << column;
      ASSERT_EQ(h.Attr(row, column), AttrAt(fromRow, fromColumn)) << row << "," << column;
    }
  }
  ExpectStatusLine(h);
  EXPECT_TRUE(h.state.Modified);
  EXPECT_EQ(h.state.Row, 12);
  EXPECT_EQ(h.state.Column, 40);
  EXPECT_EQ(h.backend.tones, (std::vector<ToneRecord>{{2500, 0.5}}));
}

// The offsets point to where a Cell's content comes from, so they are opposite to the movement:
// when the picture goes left, each Cell takes its right neighbour, columnFrom +1.
INSTANTIATE_TEST_SUITE_P(Table, OneScroll,
                         ::testing::Values(ScrollCase{"Left", keys::CtrlLeft, 0, +1},
                                           ScrollCase{"Right", keys::CtrlRight, 0, -1},
                                           ScrollCase{"Down", keys::CtrlPgDn, -1, 0},
                                           ScrollCase{"Up", keys::CtrlPgUp, +1, 0}),
                         test::CaseName{});

// The presses are sent in the order listed, each key as many times as its number says.
struct RoundTrip {
  const char* name;
  std::vector<std::pair<KeyCode, int>> presses;
};

void PrintTo(const RoundTrip& c, std::ostream* os) { *os << c.name; }

class ScrollRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(ScrollRoundTrip, RestoresThePictureExactly) {
  EditorHarness h;
  StartFresh(h);
  FillDrawing(h);
  // A copy by value, taken before any key runs, so the scrolls cannot change what the result is
  // compared with.
  const PageImage before = h.console.Page();
  for (const auto& [key, times] : GetParam().presses) {
    for (int i = 0; i < times; ++i) h.Key(key);
  }
  h.Continue();
  ExpectRowsAsBefore(h, before, 1, 24);
  ExpectStatusLine(h);
}

// The sequences either undo themselves or go once around the picture, 24 steps vertically or 80
// horizontally. A Cell lost at an edge, or an attribute left behind, would still be wrong at the
// end.
INSTANTIATE_TEST_SUITE_P(
    Table, ScrollRoundTrip,
    ::testing::Values(RoundTrip{"FourLeftFourRight", {{keys::CtrlLeft, 4}, {keys::CtrlRight, 4}}},
                      RoundTrip{"TwentyFourDown", {{keys::CtrlPgDn, 24}}},
                      RoundTrip{"TwentyFourUp", {{keys::CtrlPgUp, 24}}},
                      RoundTrip{"EightyLeft", {{keys::CtrlLeft, 80}}},
                      RoundTrip{"EightyRight", {{keys::CtrlRight, 80}}},
                      RoundTrip{"ThreeDownThreeUp", {{keys::CtrlPgDn, 3}, {keys::CtrlPgUp, 3}}}),
    test::CaseName{});

// --- Rows -----------------------------------------------------------------

void PutCursor(EditorHarness& h, int row, int column) {
  // Row, Column and CursorOffset describe one position and have to be set together. Row 24, column
  // 7 belongs to offset 23 * 160 + 6 * 2 = 3692.
  h.state.Row = row;
  h.state.Column = column;
  h.state.CursorOffset = CellOffset(row, column);
}

using DeleteRow = test::FreshEditor;

// The lowest row has none below it to move up, so the command only blanks it. Rows 1 to 23 are
// compared byte for byte to show that nothing else moved.
TEST_F(DeleteRow, OnRowTwentyFourBlanksItAndLeavesTheRest) {
  FillDrawing(h);
  const PageImage before = h.console.Page();
  PutCursor(h, 24, 7);
  h.Key(keys::AltMinus).Continue();
  ExpectRowsAsBefore(h, before, 1, 23);
  ExpectRowBlank(h, 24, 7);
  ExpectStatusLine(h);
  EXPECT_TRUE(h.state.Modified);
  EXPECT_EQ(h.state.Row, 24);
  EXPECT_EQ(h.state.Column, 7);
  EXPECT_EQ(h.backend.tones, (std::vector<ToneRecord>{{2500, 0.5}}));
}

// Samples both sides of the deleted row: row 4 stays, row 5 now holds the old row 6, and the last
// Cell of row 23 comes from row 24, so the move reaches the end of the picture.
TEST_F(DeleteRow, MovesTheRowsBelowUp) {
  FillDrawing(h);
  PutCursor(h, 5, 1);
  h.Key(keys::AltMinus).Continue();
  EXPECT_EQ(h.Char(4, 3), CharAt(4, 3));
  EXPECT_EQ(h.Char(5, 3), CharAt(6, 3));
  EXPECT_EQ(h.Attr(23, 80), AttrAt(24, 80));
  ExpectRowBlank(h, 24, 7);
  ExpectStatusLine(h);
}

using InsertRow = test::FreshEditor;

// With the cursor on row 1 the whole picture has to move. Each row from 2 on must hold the row
// above it as it was, which leaves no place for the old row 24.
TEST_F(InsertRow, OnRowOneMovesTheRowsDownAndLosesRowTwentyFour) {
  FillDrawing(h);
  PutCursor(h, 1, 30);
  h.Key(keys::AltPlus).Continue();
  ExpectRowBlank(h, 1, 7);
  for (int row = 2; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(h.Char(row, column), CharAt(row - 1, column));
      ASSERT_EQ(h.Attr(row, column), AttrAt(row - 1, column));
    }
  }
  ExpectStatusLine(h);
  EXPECT_TRUE(h.state.Modified);
  EXPECT_EQ(h.state.Row, 1);
  EXPECT_EQ(h.state.Column, 30);
}

// --- ALT-C ----------------------------------------------------------------

TEST(ClearScreen, AsksOnRowTwentyFive) {
  EditorHarness h;
  StartFresh(h);
  // No answer follows, so the keys run out while the question waits and the page can be examined
  // with it showing. The expected text fills the row: 24 blanks, 35 characters and 21 blanks make
  // 80.
  h.Key(keys::Alt('C')).Continue();
  EXPECT_EQ(h.Text(25), std::string(24, ' ') + "Clear Screen....Are You Sure? [y/N]" + std::string(21, ' '));
  EXPECT_EQ(h.Attr(25, 1), 0x4E);
  EXPECT_EQ(h.Attr(25, 80), 0x4E);
  EXPECT_FALSE(h.console.CursorVisible());
  EXPECT_EQ(h.backend.tones, (std::vector<ToneRecord>{{1500, 2}}));
}

TEST(ClearScreen, AnyAnswerButYKeepsThePicture) {
  // ALT-Y is among the answers because it must not pass for the letter Y. Each answer gets a new
  // harness, so that one run cannot affect the next.
  for (const KeyCode answer : {KeyCode::Char('n'), KeyCode::Char('N'), keys::Enter, keys::Esc, keys::Alt('Y')}) {
    EditorHarness h;
    StartFresh(h);
    FillDrawing(h);
    const PageImage before = h.console.Page();
    PutCursor(h, 3, 9);
    h.Keys({keys::Alt('C'), answer}).Continue();
    ExpectRowsAsBefore(h, before, 1, 24);
    ExpectStatusLine(h);
    EXPECT_EQ(h.state.Row, 3);
    EXPECT_EQ(h.state.Column, 9);
  }
}

TEST(ClearScreen, YBlanksThePictureAndHomesTheCursor) {
  for (const char answer : {'y', 'Y'}) {
    // Both starting values are tried because clearing must leave Modified as it found it. With
    // only one of them, a command that always set or always reset the flag could pass.
    for (const int modified : {0, 1}) {
      EditorHarness h;
      StartFresh(h);
      FillDrawing(h);
      PutCursor(h, 3, 9);
      h.state.Modified = modified;
      h.Keys({keys::Alt('C'), KeyCode::Char(static_cast<std::uint8_t>(answer))}).Continue();
      for (int row = 1; row <= 24; ++row) ExpectRowBlank(h, row, 7);
      ExpectStatusLine(h);
      EXPECT_EQ(h.state.Row, 12);
      EXPECT_EQ(h.state.Column, 40);
      EXPECT_EQ(h.state.CursorOffset, 1838);
      EXPECT_EQ(h.state.Modified, modified);
    }
  }
}

// --- ALT-N ----------------------------------------------------------------

TEST(ShowAlternate, ShowsABlackScreenAtStartUpUntilAKey) {
  EditorHarness shown;
  StartFresh(shown);
  shown.Key(keys::Alt('N')).Continue();  // the keys run out while it is shown
  // The whole page is compared, row 25 included, so the status line must be gone too while the
  // alternate screen shows.
  EXPECT_EQ(shown.console.Page(), PageImage{});

  EditorHarness h;
  StartFresh(h);
  FillDrawing(h);
  const PageImage before = h.console.Page();
  h.Key(keys::Alt('N')).Type("A").Continue();
  EXPECT_EQ(h.console.Page(), before);  // the key is not placed
  EXPECT_FALSE(h.state.Modified);
  EXPECT_EQ(h.state.Column, 40);
}

TEST(ShowAlternate, ShowsTheAlternatePageAsItIs) {
  PageImage alternate{};
  // The pattern runs over the entire page, so a status line drawn on top of row 25 would be
  // noticed.
  for (std::size_t i = 0; i < alternate.size(); ++i) alternate[i] = static_cast<std::uint8_t>(i * 7);
  EditorHarness shown;
  StartFresh(shown);
  shown.state.AlternatePage = alternate;
  shown.Key(keys::Alt('N')).Continue();
  EXPECT_EQ(shown.console.Page(), alternate);

  EditorHarness h;
  StartFresh(h);
  h.state.AlternatePage = alternate;
  h.Keys({keys::Alt('N'), keys::Enter}).Continue();
  // Looking at the alternate page must not swap it with the drawing or write to it.
  EXPECT_EQ(h.state.AlternatePage, alternate);
  EXPECT_EQ(h.state.Row, 12);
  ExpectStatusLine(h);
}

// --- ALT-D ----------------------------------------------------------------

TEST(CommandShell, HandsTheScreenToTheShellAndBringsEverythingBack) {
  EditorHarness h;
  StartFresh(h);
  FillDrawing(h);
  PutCursor(h, 7, 33);
  h.state.CurrentAttribute = 30;
  h.Continue();  // the status line shows them
  // This has to come after the Continue above. Taken earlier, the snapshot would hold the old
  // cursor position and colour on row 25, and the comparison of the whole page at the end would
  // fail.
  const PageImage before = h.console.Page();
  PageImage atShell{};
  int cursorRow = 0;
  // The page is recorded from inside the callback because by the time Continue returns the drawing
  // is back and the shell's screen can no longer be seen.
  h.backend.onShell = [&](const std::string&) {
    atShell = h.console.Page();
    cursorRow = h.console.CursorRow();
  };
  h.Key(keys::Alt('D')).Continue();

  EXPECT_EQ(h.backend.shellCommands, std::vector<std::string>{""});
  // The message stands on row 1 in intense white on red above the cursor, so
  // that the shell's screen shows it; the rest is blank.
  const std::string message = "Type EXIT to return to KELIP.";
  // A Cell takes two bytes, the character at 2 * i and its attribute right after it.
  for (std::size_t i = 0; i < message.size(); ++i) {
    EXPECT_EQ(atShell[2 * i], static_cast<std::uint8_t>(message[i]));
    EXPECT_EQ(atShell[2 * i + 1], 0x4F);
  }
  // The message has 29 characters, so this is column 30, just behind it. The Cell at 12, 40 is
  // sampled as well: the fill put character 133 there, so a space shows that the drawing was
  // cleared away.
  EXPECT_EQ(atShell[2 * message.size()], 32);
  EXPECT_EQ(atShell[static_cast<std::size_t>(CellOffset(12, 40))], 32);
  EXPECT_EQ(atShell[static_cast<std::size_t>(CellOffset(12, 40) + 1)], 7);
  EXPECT_EQ(cursorRow, 2);

  EXPECT_EQ(h.console.Page(), before);
  EXPECT_EQ(h.state.Row, 7);
  EXPECT_EQ(h.state.Column, 33);
  EXPECT_EQ(h.state.CurrentAttribute, 30);
  EXPECT_FALSE(h.state.Modified);
}

TEST(CommandShell, AShellThatCannotStartIsReportedUntilAKey) {
  EditorHarness shown;
  StartFresh(shown);
  FillDrawing(shown);
  const PageImage before = shown.console.Page();
  // The backend reports this status for the shell, and -1 stands for one that did not start. The
  // drawing must already be back on rows 1 to 24 while the message waits on row 25.
  shown.backend.shellStatus = -1;
  shown.Key(keys::Alt('D')).Continue();  // the keys run out while it is reported
  ExpectRowsAsBefore(shown, before, 1, 24);
  EXPECT_NE(shown.Text(25).find("could not be started"), std::string::npos);

  EditorHarness h;
  StartFresh(h);
  FillDrawing(h);
  h.backend.shellStatus = -1;
  h.Key(keys::Alt('D')).Type("Q").Continue();
  EXPECT_EQ(h.console.Page(), before);  // the key only ends the message
  EXPECT_FALSE(h.state.Modified);
  EXPECT_FALSE(h.state.QuitRequested);
}

// --- ALT-T ----------------------------------------------------------------

using TabCase = test::AnswerCase;

class TabSpaceAnswers : public ::testing::TestWithParam<TabCase> {};

// Besides the value, this checks that the question leaves nothing behind: the drawing is
// unchanged, no typed key is left over to land in it, and the text window spans rows 1 to 25
// again.
TEST_P(TabSpaceAnswers, SetTheTabSpace) {
  const TabCase& c = GetParam();
  EditorHarness h;
  StartFresh(h);
  FillDrawing(h);
  const PageImage before = h.console.Page();
  h.Key(keys::Alt('T')).Type(c.answers).Continue();
  EXPECT_EQ(h.state.TabSpace, c.expected);
  ExpectRowsAsBefore(h, before, 1, 24);
  EXPECT_EQ(h.Text(25, 36, 45), "  No Name!");
  EXPECT_EQ(h.backend.KeysLeft(), 0u);
  EXPECT_EQ(h.console.WindowTop(), 1);
  EXPECT_EQ(h.console.WindowBottom(), 25);
}

// A fresh editor has a tab space of 5, which is what the refused answers leave. Values above 79
// become 79, and 2.5 rounds to the even neighbour 2. Letters make the question come again, so
// "abc" is dropped and the 12 after it counts.
INSTANTIATE_TEST_SUITE_P(Table, TabSpaceAnswers,
                         ::testing::Values(TabCase{"ZeroKeepsTheOld", "0\r", 5}, TabCase{"EmptyKeepsTheOld", "\r", 5},
                                           TabCase{"NegativeKeepsTheOld", "-3\r", 5},
                                           TabCase{"HundredGives79", "100\r", 79}, TabCase{"One", "1\r", 1},
                                           TabCase{"Seventy9", "79\r", 79}, TabCase{"HalfToEven", "2.5\r", 2},
                                           TabCase{"LettersRedo", "abc\r12\r", 12}),
                         test::CaseName{});

TEST(SetTabSpace, AsksInBlackOnGreyAndRefusesLetters) {
  EditorHarness asked;
  StartFresh(asked);
  asked.Key(keys::Alt('T')).Continue();
  EXPECT_EQ(asked.Text(25), " Enter new TAB space: " + std::string(58, ' '));
  EXPECT_EQ(asked.Attr(25, 1), 0x70);
  EXPECT_EQ(asked.Attr(25, 80), 0x70);
  EXPECT_EQ(asked.backend.tones, (std::vector<ToneRecord>{{2000, 2}}));

  EditorHarness refused;
  StartFresh(refused);
  // After the refusal the question waits for another answer, and the keys run out there. That
  // keeps the message on row 25 and the old tab space in force.
  refused.Key(keys::Alt('T')).Type("abc\r").Continue();
  EXPECT_NE(refused.Text(25).find("Redo from start"), std::string::npos);
  EXPECT_EQ(refused.state.TabSpace, 5);
}

TEST(SetTabSpace, LeavesTheStripBlankButTheKeysBound) {
  EditorHarness h;
  StartFresh(h);
  h.Key(keys::Alt('T')).Type("8\r").Continue();
  EXPECT_EQ(h.Text(25, 49, 80), std::string(32, ' '));
  // F1 still places character 218 at the cursor although the strip that shows the template's
  // characters is blank.
  h.Key(keys::F(1)).Continue();
  EXPECT_EQ(h.Char(12, 40), 218);
  // The next command that re-applies the template brings the strip back.
  h.Keys({keys::Alt('C'), KeyCode::Char('n')}).Continue();
  EXPECT_EQ(h.Char(25, 51), 218);
}

// --- CTRL-F1 --------------------------------------------------------------

// Runs CTRL-F1 answered with the first answers, then CTRL-F1 again with the
// second, from a fresh start.
void TwiceCtrlF1(EditorHarness& h, const char* first, const char* second) {
  StartFresh(h);
  // Drops the records made up to this point, so that tests can compare the complete list with just
  // what the two CTRL-F1 runs add. It has to follow StartFresh, or records made there would stay
  // in the list.
  h.backend.keyRepeats.clear();
  h.Key(keys::CtrlF1).Type(first).Key(keys::CtrlF1).Type(second).Continue();
}

using SetCursorSpeed = test::FreshEditor;

TEST_F(SetCursorSpeed, TakesDelayAndRate) {
  h.backend.keyRepeats.clear();
  h.Key(keys::CtrlF1).Type("2\r5\r").Continue();
  EXPECT_EQ(h.state.CursorDelay, 2);
  EXPECT_EQ(h.state.CursorRate, 5);
  EXPECT_EQ(h.backend.keyRepeats, (std::vector<KeyRepeatRecord>{{2, 5}}));
  // Two tones are expected for one CTRL-F1, in line with its two questions.
  EXPECT_EQ(h.backend.tones, (std::vector<ToneRecord>{{2500, 2}, {2500, 2}}));
  ExpectStatusLine(h);
  EXPECT_EQ(h.console.WindowBottom(), 25);
}

TEST_F(SetCursorSpeed, ShowsTheLastAnswersNextTime) {
  // The last answers stand after the questions, in red on light grey.
  EditorHarness delay;
  // With no second answer the keys run out at the delay question, so that is what row 25 shows.
  // The cursor stands on the old answer at column 58.
  TwiceCtrlF1(delay, "2\r5\r", "");
  EXPECT_EQ(delay.Text(25, 1, 59), " Enter delay before starting to repeat a key - [0 to 3]: 2 ");
  EXPECT_EQ(delay.Attr(25, 1), 0x70);
  EXPECT_EQ(delay.Attr(25, 58), 0x74);
  EXPECT_EQ(delay.console.CursorColumn(), 58);

  EditorHarness rate;
  // The single Enter accepts the delay and moves on to the rate question, where the keys run out.
  TwiceCtrlF1(rate, "2\r5\r", "\r");
  EXPECT_EQ(rate.Text(25, 1, 52), " Enter rate at which to repeat a key - [0 to 31]: 5 ");
  EXPECT_EQ(rate.Attr(25, 51), 0x74);
  EXPECT_EQ(rate.console.CursorColumn(), 51);

  // Empty answers keep them.
  EditorHarness kept;
  // Both questions are answered with Enter alone, and the second record equals the first, so the
  // kept values are sent to the backend again and not just shown.
  TwiceCtrlF1(kept, "2\r5\r", "\r\r");
  EXPECT_EQ(kept.backend.keyRepeats, (std::vector<KeyRepeatRecord>{{2, 5}, {2, 5}}));
}

TEST_F(SetCursorSpeed, OutOfRangeFallsBackAndShowsTheFallback) {
  // 9 lies outside 0 to 3 and becomes 1; 40 lies outside 0 to 31 and becomes 11. The stored texts
  // must change too, because the next questions show those and not what was typed.
  h.Key(keys::CtrlF1).Type("9\r40\r").Continue();
  EXPECT_EQ(h.backend.keyRepeats.back(), (KeyRepeatRecord{1, 11}));
  EXPECT_EQ(h.state.CursorDelayText, "1");
  EXPECT_EQ(h.state.CursorRateText, "11");

  EditorHarness delay;
  TwiceCtrlF1(delay, "9\r40\r", "");
  EXPECT_EQ(delay.Text(25, 58, 59), "1 ");
  EditorHarness rate;
  TwiceCtrlF1(rate, "9\r40\r", "\r");
  EXPECT_EQ(rate.Text(25, 51, 53), "11 ");
}

struct SpeedCase {
  const char* name;
  const char* answers;
  int delay;
  int rate;
};

void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class CursorSpeedAnswers : public ::testing::TestWithParam<SpeedCase> {};

TEST_P(CursorSpeedAnswers, SetTheKeyRepeat) {
  const SpeedCase& c = GetParam();
  EditorHarness h;
  StartFresh(h);
  h.Key(keys::CtrlF1).Type(c.answers).Continue();
  // Only the last record is compared, since this test does not clear the list after StartFresh.
  EXPECT_EQ(h.backend.keyRepeats.back(), (KeyRepeatRecord{c.delay, c.rate}));
  EXPECT_EQ(h.backend.KeysLeft(), 0u);
}

// An empty answer counts as 0 here because there is no earlier answer to keep. Unlike the tab
// space question, letters are not asked again but count as 0, and "3 fast" gives its leading 3.
// Halves go to the even number, 2.5 to 2 and 4.5 to 4. Negative answers take the same fallbacks as
// too large ones, 1 and 11.
INSTANTIATE_TEST_SUITE_P(Table, CursorSpeedAnswers,
                         ::testing::Values(SpeedCase{"EmptyFirstTimeIsZero", "\r\r", 0, 0},
                                           SpeedCase{"LettersCountAsZero", "x\rfast\r", 0, 0},
                                           SpeedCase{"Highest", "3\r31\r", 3, 31},
                                           SpeedCase{"NegativeFallsBack", "-1\r-1\r", 1, 11},
                                           SpeedCase{"Rounded", "2.5\r4.5\r", 2, 4},
                                           SpeedCase{"NumberThenText", "3 fast\r7x\r", 3, 7}),
                         test::CaseName{});

}  // namespace
}  // namespace kelip
