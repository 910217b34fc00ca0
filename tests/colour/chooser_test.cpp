// The colour chooser (ALT-A) in both of its screens, and PgUp/PgDn stepping.

#include <gtest/gtest.h>

#include <string>

#include "console/page_regions.h"
#include "harness.h"
#include "table_cases.h"

namespace kelip {
namespace {

using test::EditorHarness;
using test::StartFresh;

// A drawing of varied bytes in rows 1 to 24.
void FillDrawing(EditorHarness& h) {
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      // The sums wrap at 256: row 24, column 80 gives 168 + 240 = 408, stored as 152, and its
      // attribute 264 + 80 = 344, stored as 88. Neighbouring cells differ in both bytes, so a
      // drawing put back one row or column off would not compare equal.
      h.console.WritePageByte(CellOffset(row, column), static_cast<std::uint8_t>(row * 7 + column * 3));
      h.console.WritePageByte(CellOffset(row, column) + 1, static_cast<std::uint8_t>(row * 11 + column));
    }
  }
}

// The format settles which chooser ALT-A opens, HeartCodeList for Heart and ColorPicker for the
// other two. HeartIndex is not set here; a test that needs another value sets it after this call.
void StartIn(EditorHarness& h, DrawingFormat format, int attribute) {
  StartFresh(h);
  h.state.FormatName = format;
  h.state.CurrentAttribute = attribute;
}

// --- ColorPicker (Ascii and Ansi) -----------------------------------------

struct PickerCase : test::AnswerCase {
  int start;  // CurrentAttribute before ALT-A
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// PickerCase. It makes a failure show the case's name instead of the struct's raw bytes.
void PrintTo(const PickerCase& c, std::ostream* os) { *os << c.name; }

class PickerAnswers : public ::testing::TestWithParam<PickerCase> {};

// Each case types a foreground answer and a background answer, with refused ones in between, and
// checks the attribute they combine to.
TEST_P(PickerAnswers, GiveTheAttribute) {
  const PickerCase& c = GetParam();
  EditorHarness h;
  StartIn(h, DrawingFormat::Ascii, c.start);
  h.Key(keys::Alt('A')).Type(c.answers).Continue();
  EXPECT_EQ(h.state.CurrentAttribute, c.expected);
  // The answers were all taken: nothing was left to be placed on the drawing.
  EXPECT_EQ(h.backend.KeysLeft(), 0u);
  EXPECT_EQ(h.Char(12, 40), 32);
}

// The expected value is background * 16 + foreground, where a foreground of 16 or more is the
// colour less 16 with the blink bit (128) added: 31 and 7 give 128 + 112 + 15 = 255. An empty
// answer keeps that part of the start value: 30 is foreground 14 on background 1, so an empty
// foreground and 3 give 48 + 14 = 62, and 2 with an empty background gives 16 + 2 = 18. The
// refused answers use up their own RETURN, and the next one typed answers the same question.
INSTANTIATE_TEST_SUITE_P(
    Table, PickerAnswers,
    ::testing::Values(PickerCase{{"BlinkingWhiteOnGrey", "31\r7\r", 255}, 7},
                      PickerCase{{"BlinkingBlackOnBlack", "16\r0\r", 128}, 7},
                      PickerCase{{"EmptyKeepsBoth", "\r\r", 30}, 30},
                      PickerCase{{"EmptyForegroundKeepsF", "\r3\r", 62}, 30},
                      PickerCase{{"EmptyBackgroundKeepsB", "2\r\r", 18}, 30},
                      PickerCase{{"EmptyKeepsBlink", "\r\r", 255}, 255},
                      PickerCase{{"ForegroundOutOfRangeAskedAgain", "32\r-1\r123\r4\r2\r", 36}, 7},
                      PickerCase{{"BackgroundOutOfRangeAskedAgain", "4\r8\r10\r2\r", 36}, 7},
                      PickerCase{{"LettersCountAsZero", "x\r1\r", 16}, 7},
                      PickerCase{{"BlanksAroundAreSkipped", "  9  \r 6\r", 105}, 7}),
    test::CaseName{});

TEST(ColorPicker, ScreenIsLaidOutInItsColours) {
  EditorHarness h;
  StartIn(h, DrawingFormat::Ansi, 30);  // foreground 14, background 1
  h.Key(keys::Alt('A')).Continue();  // the keys run out at the first question
  EXPECT_EQ(h.Screen(1, 24), test::ScreenPicture(R"(

                                 Foreground

                   0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15

              16 17 18 19 20 21 22 23 24 25 26 27 28 29 30 31


                                 Background

                              0 1 2 3 4 5 6 7

                         ┌──────────────────────────┐
                         │    Current Attribute     │
                         │                          │
                         │  Fore:  14     Back:  1  │
                         └──────────────────────────┘


                   Enter Foreground [0 to 31]:

                   Enter Background [0 to 7] :


)"));
  EXPECT_EQ(h.Attr(2, 34), 14);
  // Number 0 would be black on black, so it alone in this row stands on light grey; 1 to 15 are
  // shown in their own colour on black.
  EXPECT_EQ(h.Attr(4, 20), 0x70);  // black on light grey
  EXPECT_EQ(h.Attr(4, 22), 1);
  EXPECT_EQ(h.Attr(4, 55), 15);
  EXPECT_EQ(h.Attr(4, 56), 15);
  // The second row is the blinking half: 16 is blinking black and gets the light grey background
  // as 0 does, while 17 to 31 stay on black. Column 61 is the second digit of 31.
  EXPECT_EQ(h.Attr(6, 15), ComposeAttribute(16, 7));
  EXPECT_EQ(h.Attr(6, 18), ComposeAttribute(17, 0));
  EXPECT_EQ(h.Attr(6, 61), ComposeAttribute(31, 0));
  // The backgrounds are shown as text colours too, 0 on light grey and 7 as light grey on black.
  EXPECT_EQ(h.Attr(11, 31), 0x70);
  EXPECT_EQ(h.Attr(11, 45), 7);
  // The box, green on black.
  EXPECT_EQ(h.Char(15, 26), 179);
  EXPECT_EQ(h.Char(15, 53), 179);
  EXPECT_EQ(h.Attr(13, 26), 2);
  EXPECT_EQ(h.Attr(17, 53), 2);
  // The title in the box is drawn in the current attribute itself, 30, from one padding blank to
  // the other, while the Fore and Back line below it is plain 14.
  EXPECT_EQ(h.Attr(14, 30), 30);
  EXPECT_EQ(h.Attr(14, 48), 30);
  EXPECT_EQ(h.Attr(16, 29), 14);
  EXPECT_EQ(h.Attr(16, 36), 14);
  EXPECT_EQ(h.Attr(20, 20), 7);
  // The question starts in column 20 and is 27 characters long, so it ends in column 46; one blank
  // follows and the answer begins in column 48.
  EXPECT_EQ(h.console.CursorRow(), 20);
  EXPECT_EQ(h.console.CursorColumn(), 48);
  EXPECT_EQ(h.console.TextAttribute(), 15);
}

TEST(ColorPicker, ARefusedForegroundIsBlankedWhenAskedAgain) {
  EditorHarness h;
  StartIn(h, DrawingFormat::Ascii, 7);
  h.Key(keys::Alt('A')).Type("123\r").Continue();
  // The text is read ten columns past the question, over the place where 123 was typed, so digits
  // left behind would show.
  EXPECT_EQ(h.Text(20, 20, 56), "Enter Foreground [0 to 31]:          ");
  EXPECT_EQ(h.console.CursorRow(), 20);
  EXPECT_EQ(h.console.CursorColumn(), 48);
}

// 12 is accepted and 9 refused, so the cursor must be back on row 22 and not at the foreground
// question on row 20. The 29 columns from 48 to 76 must be blank again.
TEST(ColorPicker, BackgroundIsAskedAtItsOwnQuestion) {
  EditorHarness h;
  StartIn(h, DrawingFormat::Ascii, 7);
  h.Key(keys::Alt('A')).Type("12\r9\r").Continue();
  EXPECT_EQ(h.Text(22, 48, 76), std::string(29, ' '));
  EXPECT_EQ(h.console.CursorRow(), 22);
  EXPECT_EQ(h.console.CursorColumn(), 48);
}

using ChangeColor = test::FreshEditor;

// The chooser takes over the screen, so the drawing has to be put back byte for byte, while row 25
// must show the new attribute and not its earlier contents.
TEST_F(ChangeColor, DrawingComesBackExactlyAndRowTwentyFiveIsRedrawn) {
  FillDrawing(h);
  const PageImage before = h.console.Page();
  h.Key(keys::Alt('A')).Type("31\r7\r").Continue();
  ASSERT_EQ(h.state.CurrentAttribute, 255);
  // Runs over the character and attribute bytes of rows 1 to 24 and stops short of row 25. ASSERT
  // ends the test at the first difference, which keeps a badly restored page from reporting
  // thousands of them.
  for (int offset = 0; offset < CellOffset(25, 1); ++offset) {
    ASSERT_EQ(h.console.ReadPageByte(offset), before[static_cast<std::size_t>(offset)]) << "offset " << offset;
  }
  EXPECT_EQ(h.Text(25, 24, 28), " 255 ");
  EXPECT_EQ(h.Text(25, 36, 45), "  No Name!");
  EXPECT_EQ(h.Char(25, 51), 218);  // the template strip is back
}

// --- HeartCodeList (Heart) ------------------------------------------------

using HeartCase = test::AnswerCase;

class HeartAnswers : public ::testing::TestWithParam<HeartCase> {};

TEST_P(HeartAnswers, GiveTheAttribute) {
  const HeartCase& c = GetParam();
  EditorHarness h;
  StartIn(h, DrawingFormat::Heart, 7);
  h.Key(keys::Alt('A')).Type(c.answers).Continue();
  EXPECT_EQ(h.state.CurrentAttribute, c.expected);
  // A choice from the list sets the attribute but leaves HeartIndex at its starting value,
  // whatever number was typed.
  EXPECT_EQ(h.state.HeartIndex, 1);
  EXPECT_EQ(h.backend.KeysLeft(), 0u);
  EXPECT_EQ(h.Char(12, 40), 32);
}

// The numbers are the list's own, from 1: 25 is black on light grey, 7 * 16 = 112, and 36 intense
// white on cyan, 3 * 16 + 15 = 63. 2.5 rounds to the even 2, intense cyan, 11. The 7 expected for
// 0, 37, -1 and the empty answer is both the start attribute and the colour of code 1. Letters are
// not taken as a number: "red" uses up one answer and 13 then gives 4 * 16 + 15 = 79.
INSTANTIATE_TEST_SUITE_P(Table, HeartAnswers,
                         ::testing::Values(HeartCase{"Zero", "0\r", 7}, HeartCase{"ThirtySeven", "37\r", 7},
                                           HeartCase{"MinusOne", "-1\r", 7}, HeartCase{"Empty", "\r", 7},
                                           HeartCase{"Last", "36\r", 63}, HeartCase{"TwentyFive", "25\r", 112},
                                           HeartCase{"First", "1\r", 7}, HeartCase{"RoundedHalfToEven", "2.5\r", 11},
                                           HeartCase{"LettersRedoFromStart", "red\r13\r", 79}),
                         test::CaseName{});

TEST(HeartCodeList, ScreenIsLaidOutInTheRowsOwnColours) {
  EditorHarness h;
  StartIn(h, DrawingFormat::Heart, 30);
  h.Key(keys::Alt('A')).Continue();
  EXPECT_EQ(h.Screen(1, 24), test::ScreenPicture(R"(
Heart  CTRL-P     Description             Heart  CTRL-P       Description
────────────────────────────────────────┬───────────────────────────────────────
 1 .... (0)   Light Grey on Black       │ 19 .... (I)   Blue on Brown
 2 .... (1)   Intense Cyan on Black     │ 20 .... (J)   Yellow on Blue
 3 .... (2)   Yellow on Black           │ 21 .... (K)   Cyan on Blue
 4 .... (3)   Magenta on Black          │ 22 .... (L)   Light Grey on Blue
 5 .... (4)   Intense White on Blue     │ 23 .... (M)   Light Grey on Magenta
 6 .... (5)   Intense Green on Black    │ 24 .... (N)   Black on Cyan
 7 .... (6)   Intense Red on Black      │ 25 .... (O)   Black on Light Grey
 8 .... (7)   Intense Blue on Black     │ 26 .... (P)   Red on Light Grey
 9 .... (8)   Brown on Black            │ 27 .... (Q)   Blue on Light Grey
10 .... (9)   Cyan on Black             │ 28 .... (R)   Intense White on Lt Grey
11 .... (A)   Green on Black            │ 29 .... (S)   Intense Red on Lt Grey
12 .... (B)   Intense Magenta on Black  │ 30 .... (T)   Intense Blue on Lt Grey
13 .... (C)   Intense White on Red      │ 31 .... (U)   Intense White on Black
14 .... (D)   Yellow on Red             │ 32 .... (V)   Black on Red
15 .... (E)   Intense Cyan on Red       │ 33 .... (W)   Black on Blue
16 .... (F)   Light Grey on Red         │ 34 .... (X)   Black on Magenta
17 .... (G)   Blue on Green             │ 35 .... (Y)   Intense White on Green
18 .... (H)   Red on Brown              │ 36 .... (Z)   Intense White on Cyan
────────────────────────────────────────┴───────────────────────────────────────
                                Current Attribute

Enter New Heart Code Color Attribute [1 to 36]:
)"));
  // Index columns in light grey on black, description fields in their CCA,
  // blanks of the padding included.
  EXPECT_EQ(h.Attr(3, 1), 7);
  EXPECT_EQ(h.Attr(3, 9), 7);
  // Codes 1 to 18 stand on rows 3 to 20 at the left and 19 to 36 on the same rows at the right.
  // Row 12 therefore holds code 10, cyan on black (3), and code 28, intense white on light grey (7
  // * 16 + 15 = 127).
  EXPECT_EQ(h.Attr(12, 9), 3);
  EXPECT_EQ(h.Attr(12, 38), 3);
  EXPECT_EQ(h.Attr(12, 39), 7);
  EXPECT_EQ(h.Attr(12, 41), 7);
  EXPECT_EQ(h.Attr(12, 51), 127);
  EXPECT_EQ(h.Attr(20, 80), 63);
  // Column 32 is the blank before the title, which is drawn in the current attribute as well.
  EXPECT_EQ(h.Attr(22, 32), 30);
  EXPECT_EQ(h.Attr(24, 1), 14);
  EXPECT_EQ(h.console.CursorRow(), 24);
  EXPECT_EQ(h.console.CursorColumn(), 49);
  EXPECT_EQ(h.console.TextAttribute(), 15);
}

// Stepping goes on from HeartIndex, not from the code just chosen: after choosing 10, PgUp moves
// the index from 1 to 2 and gives code 2's attribute, 11, rather than code 11's.
TEST(HeartCodeList, LeavesHeartIndexForTheNextStep) {
  EditorHarness h;
  StartIn(h, DrawingFormat::Heart, 7);
  h.Key(keys::Alt('A')).Type("10\r").Key(keys::PgUp).Continue();
  EXPECT_EQ(h.state.HeartIndex, 2);
  EXPECT_EQ(h.state.CurrentAttribute, 11);
}

// --- StepAttribute -------------------------------------------------------

struct StepCase {
  const char* name;
  DrawingFormat format;
  int attribute;
  int heartIndex;
  KeyCode key;
  int expectedAttribute;
  int expectedIndex;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class Stepping : public ::testing::TestWithParam<StepCase> {};

// Row 25 is checked along with the state, so a step that changed the attribute without showing it
// would fail.
TEST_P(Stepping, StaysWithinItsBounds) {
  const StepCase& c = GetParam();
  EditorHarness h;
  StartIn(h, c.format, c.attribute);
  h.state.HeartIndex = c.heartIndex;
  h.Key(c.key).Continue();
  EXPECT_EQ(h.state.CurrentAttribute, c.expectedAttribute);
  EXPECT_EQ(h.state.HeartIndex, c.expectedIndex);
  const std::string shown = " " + std::to_string(c.expectedAttribute) + " ";
  // The number is shown from column 24 with a blank on either side, so the last column depends on
  // its digits: " 8 " ends in column 26 and " 254 " in column 28.
  EXPECT_EQ(h.Text(25, 24, 23 + static_cast<int>(shown.size())), shown);
}

// Ascii and Ansi step the attribute itself, between 0 and 254; 255 can be chosen but not stepped
// to, and either key takes it to 254. Heart steps the index between 1 and 36 and looks the
// attribute up, whatever it was before: with the index at 1, PgDn turns 200 into 7. From index 20,
// PgDn gives code 19, blue on brown, 6 * 16 + 1 = 97.
INSTANTIATE_TEST_SUITE_P(
    Table, Stepping,
    ::testing::Values(StepCase{"AsciiUp", DrawingFormat::Ascii, 7, 1, keys::PgUp, 8, 1},
                      StepCase{"AsciiDownFromTen", DrawingFormat::Ascii, 10, 1, keys::PgDn, 9, 1},
                      StepCase{"AsciiUpStopsAt254", DrawingFormat::Ascii, 254, 1, keys::PgUp, 254, 1},
                      StepCase{"AsciiUpFrom255", DrawingFormat::Ascii, 255, 1, keys::PgUp, 254, 1},
                      StepCase{"AsciiDownFrom255", DrawingFormat::Ascii, 255, 1, keys::PgDn, 254, 1},
                      StepCase{"AnsiDownStopsAt0", DrawingFormat::Ansi, 0, 1, keys::PgDn, 0, 1},
                      StepCase{"AnsiUpFrom253", DrawingFormat::Ansi, 253, 1, keys::PgUp, 254, 1},
                      StepCase{"HeartUpStopsAt36", DrawingFormat::Heart, 7, 36, keys::PgUp, 63, 36},
                      StepCase{"HeartDownStopsAt1", DrawingFormat::Heart, 200, 1, keys::PgDn, 7, 1},
                      StepCase{"HeartUp", DrawingFormat::Heart, 7, 1, keys::PgUp, 11, 2},
                      StepCase{"HeartDown", DrawingFormat::Heart, 30, 20, keys::PgDn, 97, 19}),
    test::CaseName{});

// A plain TEST may share the name Stepping with the parameterised cases, because those are
// registered under the prefix Table/.
TEST(Stepping, PgUpAfterChoosing255Gives254) {
  EditorHarness h;
  StartIn(h, DrawingFormat::Ascii, 7);
  h.Key(keys::Alt('A')).Type("31\r7\r").Key(keys::PgUp).Continue();
  EXPECT_EQ(h.state.CurrentAttribute, 254);
}

TEST(Stepping, ChangesNothingOnTheDrawing) {
  EditorHarness h;
  StartFresh(h);
  FillDrawing(h);
  const PageImage before = h.console.Page();
  h.Keys({keys::PgUp, keys::PgDn, keys::PgDn}).Continue();
  // One step up and two down from the fresh editor's 7 pass through 8 and 7 to 6.
  EXPECT_EQ(h.state.CurrentAttribute, 6);
  for (int offset = 0; offset < CellOffset(25, 1); ++offset) {
    ASSERT_EQ(h.console.ReadPageByte(offset), before[static_cast<std::size_t>(offset)]) << "offset " << offset;
  }
}

}  // namespace
}  // namespace kelip
