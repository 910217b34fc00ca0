// ALT-R re-colours the picture or a rectangle from the cursor; ALT-F fills
// the drawing with blanks in the current colour or with one character.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/memory_backend.h"
#include "harness.h"
#include "table_cases.h"

namespace kelip::test {
namespace {

// An editor past its title whose drawing has a character in every Cell of
// rows 1-24, all light grey on black except a few Cells in other colours.
struct ColourCommands : ::testing::Test {
  EditorHarness h;
  // Run copies the page into this before it sends a command, so ExpectAttributes compares with the
  // state just before the latest Run, not with the page SetUp drew.
  PageImage before{};

  void SetUp() override {
    StartFresh(h);
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // The characters run from 33 to 122, so no Cell holds a blank. Row 1, column 2 gives 9 and
        // so '*', row 2, column 2 gives 16 and so '1': a picture moved by a row or a column no
        // longer matches.
        h.Put(row, column, std::string(1, static_cast<char>('!' + (row * 7 + column) % 90)));
      }
    }
    // The odd colours sit on the drawing's first and last Cells and on one inside it. Each occurs
    // once and differs from 7, so they show whether a command for one colour spares the others.
    h.Put(1, 1, "R", 30);
    h.Put(12, 41, "G", 2);
    h.Put(24, 80, "B", 113);
  }
  // The state holds the position twice, as row and column and as a byte offset into the page, so
  // all three fields have to be set together.
  void PlaceCursor(int row, int column) {
    h.state.Row = row;
    h.state.Column = column;
    h.state.CursorOffset = CellOffset(row, column);
  }
  // The page has to be copied before Continue lets the editor act on the keys. A second Run in one
  // test replaces the copy.
  void Run(KeyCode command, std::string_view typed) {
    before = h.console.Page();
    h.Key(command).Type(typed);
    h.Continue();
  }
  // Checks every Cell of rows 1-24 against the picture before the command.
  template <typename ExpectedAttribute>
  void ExpectAttributes(ExpectedAttribute expected) {
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // A Cell is two bytes, the character at the even offset and its attribute right after it,
        // hence o and o + 1. The ASSERTs end the check at the first wrong Cell, which keeps one
        // mistake from being reported up to 1,920 times.
        const int o = CellOffset(row, column);
        ASSERT_EQ(h.Char(row, column), before[static_cast<std::size_t>(o)]) << row << "," << column;
        ASSERT_EQ(h.Attr(row, column), expected(row, column, before[static_cast<std::size_t>(o + 1)]))
            << row << "," << column;
      }
    }
  }
  void ExpectUnchanged() {
    ExpectAttributes([](int, int, std::uint8_t old) { return old; });
  }
  // After any of these commands the status line is back and the TextWindow
  // covers the whole screen again.
  void ExpectStatusLineBack() {
    const std::string position = NumberText(h.state.Row) + "," + NumberText(h.state.Column);
    EXPECT_EQ(h.Text(25, 1, static_cast<int>(position.size())), position);
    EXPECT_EQ(h.Text(25, 30, 32), "Pg:");
    EXPECT_EQ(h.Attr(25, 1), 23);
    EXPECT_EQ(h.console.WindowTop(), 1);
    EXPECT_EQ(h.console.WindowBottom(), 25);
  }
};

// A typed answer as part of a test's name.
std::string AnswerName(std::string_view answer) {
  // GoogleTest wants test names that are not empty, hold letters, digits or underscores and are
  // unique in their suite. So an empty answer gets a word, signs are spelled out and other
  // characters are dropped: " 2.5" becomes "2Point5".
  if (answer.empty()) return "Empty";
  std::string name;
  for (char c : answer) {
    if (c == '-') {
      name += "Minus";
    } else if (c == '.') {
      name += "Point";
    } else if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')) {
      name += c;
    }
  }
  return name;
}

struct ScreenCase {
  const char* answer;
  std::optional<int> newAttribute;  // nothing: the command ends without a change
};

void PrintTo(const ScreenCase& c, std::ostream* os) { *os << "answer \"" << c.answer << "\""; }

// WithParamInterface adds the parameter to a class that already has ::testing::Test as a base;
// TestWithParam would bring in a second one.
class ReColorScreenAnswers : public ColourCommands, public ::testing::WithParamInterface<ScreenCase> {};

TEST_P(ReColorScreenAnswers, ChangeEveryCellOfTheCursorsColourOrNothing) {
  const ScreenCase c = GetParam();
  Run(keys::Alt('R'), std::string("S") + c.answer + "\r");
  if (c.newAttribute) {
    // The cursor starts on a light grey Cell, so 7 is the colour replaced; the Cells in 30, 2 and
    // 113 have to keep theirs.
    ExpectAttributes([&](int, int, std::uint8_t old) { return old == 7 ? *c.newAttribute : old; });
    EXPECT_TRUE(h.state.Modified);
  } else {
    ExpectUnchanged();
    EXPECT_FALSE(h.state.Modified);
  }
  ExpectStatusLineBack();
  EXPECT_TRUE(h.backend.tones.empty());
}

// 255 is the highest attribute taken and 256 the first refused; an empty answer and -1 also end
// the command. Reading skips a leading blank and stops at the first character that is no digit, so
// " 2.5" gives 2 and "255x" gives 255.
INSTANTIATE_TEST_SUITE_P(Answers, ReColorScreenAnswers,
                         ::testing::Values(ScreenCase{"14", 14}, ScreenCase{"", std::nullopt},
                                           ScreenCase{"256", std::nullopt}, ScreenCase{"-1", std::nullopt},
                                           ScreenCase{" 2.5", 2}, ScreenCase{"255x", 255}),
                         [](const auto& tested) { return AnswerName(tested.param.answer); });

TEST_F(ColourCommands, ReColorScreenTakesTheColourUnderTheCursor) {
  PlaceCursor(12, 41);  // the Cell in green
  Run(keys::Alt('R'), "s79\r");
  ExpectAttributes([](int, int, std::uint8_t old) -> std::uint8_t { return old == 2 ? 79 : old; });
  EXPECT_EQ(h.state.Row, 12);
  EXPECT_EQ(h.state.Column, 41);
}

TEST_F(ColourCommands, ReColorIgnoresOtherKeysAndEndsOnEsc) {
  Run(keys::Alt('R'), "xq\x1b");
  ExpectUnchanged();
  EXPECT_FALSE(h.backend.sessionEnded);  // the ESC answered the question, not the editor
  EXPECT_FALSE(h.state.Modified);
  ExpectStatusLineBack();

  Run(keys::Alt('R'), "xS14\r");
  ExpectAttributes([](int, int, std::uint8_t old) -> std::uint8_t { return old == 7 ? 14 : old; });
}

struct AreaCase {
  const char* bottom;
  const char* right;
  const char* attribute;
  int lastRow;     // 0: nothing changes
  int lastColumn;
};

void PrintTo(const AreaCase& c, std::ostream* os) {
  *os << "bottom \"" << c.bottom << "\", right \"" << c.right << "\", colour \"" << c.attribute << "\"";
}

class ReColorAreaAnswers : public ColourCommands, public ::testing::WithParamInterface<AreaCase> {};

TEST_P(ReColorAreaAnswers, ColourTheRectangleFromTheCursor) {
  const AreaCase c = GetParam();
  PlaceCursor(5, 10);
  Run(keys::Alt('R'), std::string("A") + c.bottom + "\r" + c.right + "\r" + c.attribute + "\r");
  if (c.lastRow == 0) {
    ExpectUnchanged();
    EXPECT_FALSE(h.state.Modified);
    return;
  }
  ExpectAttributes([&](int row, int column, std::uint8_t old) -> std::uint8_t {
    // Both corners belong to the rectangle: from 5,10 to 8,20 that is 4 rows of 11 columns, 44
    // Cells. The 31 is fixed here, so a case that expects a change must answer 31.
    const bool inside = row >= 5 && row <= c.lastRow && column >= 10 && column <= c.lastColumn;
    return inside ? 31 : old;
  });
  EXPECT_TRUE(h.state.Modified);
  ExpectStatusLineBack();
}

// A bottom row that is empty, past 24 or above the cursor falls back to the cursor's row 5; a
// right column that is empty or past 80 becomes 80. A bad colour is not replaced in that way:
// empty, 256 and -1 leave the whole picture alone.
INSTANTIATE_TEST_SUITE_P(
    Answers, ReColorAreaAnswers,
    ::testing::Values(AreaCase{"8", "20", "31", 8, 20}, AreaCase{"", "", "31", 5, 80},
                      AreaCase{"25", "", "31", 5, 80}, AreaCase{"3", "", "31", 5, 80},
                      AreaCase{"24", "99", "31", 24, 80},
                      // A right column left of the cursor's counts as the cursor's.
                      AreaCase{"8", "0", "31", 8, 10}, AreaCase{"8", "-4", "31", 8, 10},
                      AreaCase{"8", "9", "31", 8, 10}, AreaCase{"8", "20", "", 0, 0},
                      AreaCase{"8", "20", "256", 0, 0}, AreaCase{"8", "20", "-1", 0, 0}),
    [](const auto& tested) {
      return "Bottom" + AnswerName(tested.param.bottom) + "Right" + AnswerName(tested.param.right) + "Colour" +
             AnswerName(tested.param.attribute);
    });

// An empty bottom row and a right column of 0 both come down to the cursor's own Cell, the last of
// the drawing. It held 113 and is the only one to turn 31.
TEST_F(ColourCommands, ReColorAreaAtTheLastCellStaysOnThePage) {
  PlaceCursor(24, 80);
  Run(keys::Alt('R'), "A\r0\r31\r");
  ExpectAttributes([](int row, int column, std::uint8_t old) -> std::uint8_t {
    return row == 24 && column == 80 ? 31 : old;
  });
  ExpectStatusLineBack();
}

// A question row as the user sees it: its text, and the columns whose
// attribute differs from the rest of the row.
struct QuestionRow {
  std::string text;
  int attribute;
  std::vector<std::pair<int, int>> columnAttributes;
};

void ExpectRow25(const EditorHarness& h, const QuestionRow& q) {
  // The text must be at most 80 characters long, since the subtraction is unsigned and would wrap
  // to a huge count. The blanks also check that nothing of the status line is left.
  EXPECT_EQ(h.Text(25), q.text + std::string(80 - q.text.size(), ' '));
  for (int column = 1; column <= 80; ++column) {
    int expected = q.attribute;
    for (const auto& [c, a] : q.columnAttributes) {
      if (c == column) expected = a;
    }
    EXPECT_EQ(h.Attr(25, column), expected) << "column " << column;
  }
}

// Each script stops while its question waits for the next key.
struct QuestionCase {
  const char* name;
  int modified;
  KeyCode command;
  const char* typed;
  QuestionRow row;
};

void PrintTo(const QuestionCase& c, std::ostream* os) { *os << c.name; }

class Questions : public ::testing::TestWithParam<QuestionCase> {};

TEST_P(Questions, StandAloneOnRow25InTheirColours) {
  const QuestionCase& c = GetParam();
  EditorHarness h;
  StartFresh(h);
  h.state.Modified = c.modified;
  h.Key(c.command).Type(c.typed);
  h.Continue();
  ExpectRow25(h, c.row);
  // While the question waits, the TextWindow starts at row 25; ExpectStatusLineBack checks that it
  // starts at 1 again once a command is over.
  EXPECT_EQ(h.console.WindowTop(), 25);
}

// Each is background times 16 plus foreground: 1 * 16 + 7 = 23, 1 * 16 + 15 = 31, 7 * 16 + 0 = 112
// and 7 * 16 + 4 = 116.
constexpr int kGreyOnBlue = 23, kWhiteOnBlue = 31, kBlackOnGrey = 112, kRedOnGrey = 116;

// The marked columns are the letters to press: 23 and 53 are the S of Screen and the A of Area, 19
// and 36 the C of Color and the h of Character. Column 66 is the typed 4 itself. The Overwrite
// question follows C at once, but H only when the number is entered.
INSTANTIATE_TEST_SUITE_P(
    ReColorAndFill, Questions,
    ::testing::Values(
        QuestionCase{"ScreenOrArea", 0, keys::Alt('R'), "",
                     {" Re-Color all text on Screen or Re-Color a specific Area [S/A]: ", kGreyOnBlue,
                      {{23, kWhiteOnBlue}, {53, kWhiteOnBlue}}}},
        QuestionCase{"NewColour", 0, keys::Alt('R'), "S1",
                     {" Enter new Character Color Attribute (CCA)  [0 to 255]: 1", kGreyOnBlue, {}}},
        QuestionCase{"BottomRow", 0, keys::Alt('R'), "a",
                     {" Cursor is on Top row & Left column - Enter Bottom Row: ", kGreyOnBlue, {}}},
        QuestionCase{"RightColumn", 0, keys::Alt('R'), "A\r", {" Enter Right column: ", kGreyOnBlue, {}}},
        QuestionCase{"AreaColour", 0, keys::Alt('R'), "A\r\r",
                     {" Enter desired Character Color Attribute (CCA) to change to: ", kGreyOnBlue, {}}},
        QuestionCase{"ColourOrCharacter", 0, keys::Alt('F'), "",
                     {" Fill screen with Color or with a Character [C/H]: ", kBlackOnGrey,
                      {{19, kRedOnGrey}, {36, kRedOnGrey}}}},
        QuestionCase{"Character", 0, keys::Alt('F'), "H4",
                     {" Please enter the ASCII number of character to fill screen with: 4", kBlackOnGrey,
                      {{66, kRedOnGrey}}}},
        QuestionCase{"OverwriteAfterColour", 1, keys::Alt('F'), "C",
                     {" Overwrite Current Screen? [y/N]: ", kBlackOnGrey, {}}},
        QuestionCase{"OverwriteAfterCharacter", 1, keys::Alt('F'), "H4\r",
                     {" Overwrite Current Screen? [y/N]: ", kBlackOnGrey, {}}}),
    test::CaseName{});

struct FillCase {
  const char* name;
  int modified;
  const char* typed;              // after ALT-F
  std::optional<int> character;   // nothing: the drawing stays as it was
  std::vector<int> toneHertz;     // every tone sounds for 2 ticks
};

void PrintTo(const FillCase& c, std::ostream* os) { *os << c.name; }

class FillScreenAnswers : public ColourCommands, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillScreenAnswers, FillTheDrawingOrLeaveIt) {
  const FillCase c = GetParam();
  h.state.Modified = c.modified;
  h.state.CurrentAttribute = 158;  // yellow on blue, blinking
  Run(keys::Alt('F'), c.typed);
  if (c.character) {
    for (int row = 1; row <= 24; ++row) {
      for (int column = 1; column <= 80; ++column) {
        ASSERT_EQ(h.Char(row, column), *c.character) << row << "," << column;
        ASSERT_EQ(h.Attr(row, column), 158) << row << "," << column;
      }
    }
    EXPECT_TRUE(h.state.Modified);
  } else {
    ExpectUnchanged();
    // Compared with the value set above rather than with false, because a fill that is refused
    // keeps the flag whether it was 0 or 1.
    EXPECT_EQ(h.state.Modified, c.modified);
  }
  std::vector<ToneRecord> tones;
  for (int hertz : c.toneHertz) tones.push_back({hertz, 2});
  EXPECT_EQ(h.backend.tones, tones);
  EXPECT_EQ(h.state.CurrentAttribute, 158);
  ExpectStatusLineBack();
}

// A 1500 sounds for each question about the fill, a 1200 for the Overwrite question. Numbers keep
// their low byte: 999 - 3 * 256 = 231, -1 gives 255, and x counts as 0. An empty answer or 1234
// leads back to the first question, so "H\rH65\r" is asked four questions and sounds 1500 four
// times. Of the keys tried, y and Y overwrite; n, q and Enter do not.
INSTANTIATE_TEST_SUITE_P(
    Answers, FillScreenAnswers,
    ::testing::Values(
        FillCase{"ColourWithoutChanges", 0, "c", 32, {1500}},
        FillCase{"ColourOverwriteNo", 1, "Cn", std::nullopt, {1500, 1200}},
        FillCase{"ColourOverwriteEnter", 1, "C\r", std::nullopt, {1500, 1200}},
        FillCase{"ColourOverwriteYes", 1, "Cy", 32, {1500, 1200}},
        FillCase{"Character176", 0, "H176\r", 176, {1500, 1500}},
        FillCase{"CharacterX", 0, "hx\r", 0, {1500, 1500}},
        FillCase{"CharacterMinusOne", 0, "H-1\r", 255, {1500, 1500}},
        FillCase{"Character999", 0, "H999\r", 231, {1500, 1500}},
        FillCase{"Character1234AsksAgain", 0, "H1234\r\x1b", std::nullopt, {1500, 1500, 1500}},
        FillCase{"CharacterEmptyAsksAgain", 0, "H\rH65\r", 'A', {1500, 1500, 1500, 1500}},
        FillCase{"CharacterOverwriteYes", 1, "H65\rY", 'A', {1500, 1500, 1200}},
        FillCase{"CharacterOverwriteNo", 1, "H65\rq", std::nullopt, {1500, 1500, 1200}},
        FillCase{"OtherKeyAsksAgain", 0, "q\x1b", std::nullopt, {1500, 1500}}),
    test::CaseName{});

TEST_F(ColourCommands, FillLeavesRow25ToTheStatusLine) {
  h.Key(keys::Alt('F')).Type("H219\r");
  h.Continue();
  EXPECT_EQ(h.Char(24, 80), 219);
  ExpectStatusLineBack();
  EXPECT_EQ(h.Text(25, 36, 45), "  No Name!");
}

}  // namespace
}  // namespace kelip::test
