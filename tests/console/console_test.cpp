// Text output, the TextWindow, typed answers and the keyboard of the Console.

#include "console/console.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/memory_backend.h"

namespace kelip {
namespace {

// Drives a Console over a backend in memory: keys are queued on the backend beforehand, and the
// output is read back from the page byte by byte. Most tests first set the TextWindow and the
// colours, because these decide where text scrolls and which attribute it gets. The table tests
// check the functions that turn a typed line into a number or a word, which need no Console. An
// answer must be queued before the call that asks for it, since a wait with no key left ends in
// SessionEnd.
struct ConsoleTest : ::testing::Test {
  MemoryBackend backend;
  Console console{backend};
  std::uint8_t Char(int row, int column) { return console.ReadPageByte(CellOffset(row, column)); }
  std::uint8_t Attr(int row, int column) { return console.ReadPageByte(CellOffset(row, column) + 1); }
  std::string Row(int row) {
    std::string text;
    for (int c = 1; c <= 80; ++c) text.push_back(static_cast<char>(Char(row, c)));
    return text;
  }
  // Writes the page bytes directly, so neither the cursor nor the TextWindow plays a part.
  void Fill(char c) {
    for (int o = 0; o < kPageBytes; o += 2) {
      console.WritePageByte(o, static_cast<std::uint8_t>(c));
      console.WritePageByte(o + 1, 7);
    }
  }
};

TEST_F(ConsoleTest, TextEndingInColumn80ScrollsNothing) {
  Fill('x');
  console.SetTextWindow(1, 25);
  console.SetColours(7, 1);
  console.MoveCursor(25, 1);
  console.WriteText(std::string(80, 'S'));
  EXPECT_EQ(Row(25), std::string(80, 'S'));
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(Row(r), std::string(80, 'x')) << r;
  EXPECT_EQ(console.CursorRow(), 25);
  // The cursor stays on column 80 after the last byte. Moving on at once would scroll the screen
  // when a status line fills row 25.
  EXPECT_EQ(console.Cursor().column, 80);
  // Only a further byte goes on at the next row, scrolling the window first.
  console.WriteText("T");
  EXPECT_EQ(Row(24), std::string(80, 'S'));
  EXPECT_EQ(Char(25, 1), 'T');
}

TEST_F(ConsoleTest, WriteLineScrollsOnlyTheTextWindow) {
  Fill('x');
  console.SetTextWindow(25, 25);
  console.SetColours(0, 7);
  console.WriteLine("question");
  // The end of the line scrolls a window that is one row high, so the question itself is gone and
  // the row is blank in the current colours.
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(Attr(25, 1), 0x70);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(Row(r), std::string(80, 'x'));
  EXPECT_EQ(console.CursorRow(), 25);
}

TEST_F(ConsoleTest, AttributeOfTextOutputComesFromTheColours) {
  struct Case {
    int fg, bg;
    std::uint8_t attribute;
  };
  // The background counts 16 each, and a foreground from 16 up adds 128 for blinking: 31 on 1 is
  // 15 + 16 + 128 = 159.
  for (const Case c : {Case{7, 0, 7}, Case{7, 1, 23}, Case{31, 1, 159}, Case{14, 4, 78}, Case{31, 7, 255}}) {
    console.SetColours(c.fg, c.bg);
    console.MoveCursor(1, 1);
    console.WriteText("a");
    EXPECT_EQ(Attr(1, 1), c.attribute) << c.fg << " on " << c.bg;
  }
}

TEST_F(ConsoleTest, ZonesAreFourteenColumnsWide) {
  console.SetTextWindow(1, 25);
  console.ClearWindow();
  // Each name has 12 characters and is filled up to 14. Five zones take 70 columns, and the 10
  // left are too few for a sixth, so it starts on row 2 and the cursor ends at the next zone,
  // column 15.
  for (int i = 0; i < 6; ++i) console.WriteZoned("NAME" + std::to_string(i) + ".ANS   ");
  EXPECT_EQ(Row(1).substr(0, 70), "NAME0.ANS     NAME1.ANS     NAME2.ANS     NAME3.ANS     NAME4.ANS     ");
  EXPECT_EQ(Row(2).substr(0, 12), "NAME5.ANS   ");
  EXPECT_EQ(console.CursorRow(), 2);
  EXPECT_EQ(console.CursorColumn(), 15);
}

TEST_F(ConsoleTest, NumbersOnScreen) {
  // The place of the sign is kept as a space for numbers that are not negative.
  EXPECT_EQ(NumberText(7), " 7");
  EXPECT_EQ(NumberText(-3), "-3");
  EXPECT_EQ(NumberText(0), " 0");
  EXPECT_EQ(NumberText(-32768), "-32768");
  console.MoveCursor(1, 1);
  console.WriteNumber(7);
  // WriteNumber adds a space after the number, so the 7 takes three columns.
  EXPECT_EQ(Row(1).substr(0, 3), " 7 ");
  EXPECT_EQ(console.CursorColumn(), 4);
}

TEST_F(ConsoleTest, ClearWindowBlanksOnlyItsRows) {
  Fill('x');
  console.SetTextWindow(25, 25);
  console.SetColours(0, 7);
  console.ClearWindow();
  EXPECT_EQ(Row(25), std::string(80, ' '));
  EXPECT_EQ(Attr(25, 80), 0x70);
  EXPECT_EQ(Row(24), std::string(80, 'x'));
  EXPECT_EQ(console.CursorRow(), 25);
  // Clearing also puts the cursor at the top left of the window.
  EXPECT_EQ(console.CursorColumn(), 1);
}

// What a copy of the drawing must compare again: only rows 1 to 24 that
// were written to, by any of the ways the page is written.
TEST_F(ConsoleTest, TheDrawingRowsWrittenAreKnown) {
  struct Case {
    const char* what;
    std::function<void(Console&)> write;
    int top, bottom;  // 0, 0: none
  };
  // From column 79, "abcd" puts two characters on row 3 and two on row 4. The scroll reaches row
  // 25 but is reported only to 24. Page() hands out a reference whose writes the Console cannot
  // follow, so the whole drawing counts as written.
  const Case cases[] = {
      {"the status row alone", [](Console& c) { c.MoveCursor(25, 1); c.WriteText("status"); }, 0, 0},
      {"a byte on row 12", [](Console& c) { c.WritePageByte(CellOffset(12, 40), 'x'); }, 12, 12},
      {"a byte on row 25", [](Console& c) { c.WritePageByte(CellOffset(25, 1), 'x'); }, 0, 0},
      {"text on rows 3 and 4",
       [](Console& c) {
         c.MoveCursor(3, 79);
         c.WriteText("abcd");
       },
       3, 4},
      {"a cleared window", [](Console& c) { c.SetTextWindow(5, 9); c.ClearWindow(); }, 5, 9},
      {"a scroll of rows 20 to 25",
       [](Console& c) {
         c.SetTextWindow(20, 25);
         c.MoveCursor(25, 1);
         c.WriteLine("x");
       },
       20, 24},
      {"the whole page by reference", [](Console& c) { c.Page()[0] = 'x'; }, 1, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The record adds up over writes, so it is cleared before each case.
    console.ForgetDrawingWrites();
    c.write(console);
    const Console::RowSpan rows = console.DrawingRowsWritten();
    if (c.top == 0) {
      EXPECT_TRUE(rows.empty()) << rows.top << "-" << rows.bottom;
    } else {
      EXPECT_EQ(rows.top, c.top);
      EXPECT_EQ(rows.bottom, c.bottom);
    }
    // Some cases narrow the window, and the next one must not inherit that.
    console.SetTextWindow(1, 25);
  }
}

TEST(NumberAnswer, ReadsOneNumberRoundedHalfToEven) {
  struct Case {
    const char* line;
    std::optional<int> value;
  };
  // An empty line counts as 0, while a line that is not exactly one number gives no value. Halves
  // go to the even neighbour (2.5 to 2, 3.5 to 4), and values beyond 16 bits stop at 32767 or
  // -32768.
  const Case cases[] = {
      {"", 0},        {"   ", 0},      {" 7 ", 7},       {"2.5", 2},         {"3.5", 4},
      {"-2.5", -2},   {"12", 12},      {"+4", 4},        {"1e2", 100},       {"1.5E1", 15},
      {"abc", {}},    {"12abc", {}},   {"1,2", {}},      {"1 2", {}},        {"-", {}},
      {"99999", 32767}, {"-99999", -32768}, {".5", 0},   {"0.51", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(NumberAnswer(c.line), c.value) << '"' << c.line << '"';
}

TEST(WordAnswer, ReadsOneItem) {
  struct Case {
    const char* line;
    std::optional<std::string> value;
  };
  // Spaces around the item are dropped, but quotes keep spaces and commas inside it. A second
  // item, or text after the closing quote, gives no value; a missing closing quote is accepted. An
  // empty line is a valid, empty answer.
  const Case cases[] = {
      {"  pic.ans  ", "pic.ans"}, {"", ""},          {"\"a,b\"", "a,b"},  {"\"a b\"  ", "a b"},
      {"one,two", {}},            {"\"a\" b", {}},   {"\t x", "x"},       {"\"open", "open"},
  };
  for (const Case& c : cases) EXPECT_EQ(WordAnswer(c.line), c.value) << '"' << c.line << '"';
}

TEST(NumberValue, ReadsTheNumberTheTextBeginsWith) {
  // Unlike NumberAnswer, this takes the leading number and ignores the rest, and gives 0 where
  // there is none.
  EXPECT_EQ(NumberValue("  12abc"), 12.0);
  EXPECT_EQ(NumberValue("abc"), 0.0);
  EXPECT_EQ(NumberValue("-3.25x"), -3.25);
  EXPECT_EQ(NumberValue("2e1,"), 20.0);
  EXPECT_EQ(NumberValue(""), 0.0);
  EXPECT_EQ(WholeNumber(2.5), 2);
  EXPECT_EQ(WholeNumber(3.5), 4);
  EXPECT_EQ(WholeNumber(1e300), 32767);
}

TEST_F(ConsoleTest, AskNumberRedoesFromStartOnRowTwentyFive) {
  Fill('x');
  console.SetTextWindow(25, 25);
  console.SetColours(0, 7);
  console.ClearWindow();
  console.WriteText(" Enter new TAB space: ");
  // The first line is refused and asked again within the same call; only the second gives the
  // result.
  backend.Type("ab\r12\r");
  EXPECT_EQ(console.AskNumber(), 12);
  for (int r = 1; r <= 24; ++r) EXPECT_EQ(Row(r), std::string(80, 'x'));
  // The final Enter scrolls the one-row window, which leaves row 25 blank.
  EXPECT_EQ(Row(25), std::string(80, ' '));
}

TEST_F(ConsoleTest, RedoFromStartShowsWhileTheFreshAnswerIsTyped) {
  console.SetTextWindow(25, 25);
  console.ClearWindow();
  backend.Type("a,b\r7");
  // The keys run out before an Enter, so the call ends in SessionEnd with the half-typed answer
  // still on screen.
  EXPECT_THROW(console.AskWord(), SessionEnd);
  EXPECT_EQ(Row(25).substr(0, 17), "Redo from start 7");
}

TEST_F(ConsoleTest, TypedAnswersEchoAndTakeBack) {
  console.SetTextWindow(25, 25);
  console.ClearWindow();
  // The backspace takes back the c, so the d follows ab.
  backend.Type("abc\bd");
  backend.AddKey(keys::Left);  // keys without a character are not typed
  backend.Type("\r");
  EXPECT_EQ(console.AskLine(), "abd");
  backend.Type("xyz");
  // Esc throws away everything typed so far, and the answer goes on from an empty line.
  backend.AddKey(keys::Esc);
  backend.Type("ok\r");
  EXPECT_EQ(console.AskLine(), "ok");
}

TEST_F(ConsoleTest, SoftKeysDeliverTheirTextAsTypedKeys) {
  console.BindSoftKey(1, std::string(20, 'a'));
  console.BindSoftKey(2, "\xda");
  // The text starts with a zero byte, so its length must be given. Zero followed by 0x3d is read
  // as one extended KeyCode, that of F3 itself.
  console.BindSoftKey(3, std::string("\0\x3d", 2));
  backend.AddKeys({keys::F(2), keys::F(3), keys::F(1), keys::F(4)});
  EXPECT_EQ(console.WaitKey(), KeyCode::Char(218));
  EXPECT_EQ(console.WaitKey(), keys::F(3));
  // Only the first 15 of the 20 bound characters arrive; the next key read is already F4.
  for (int i = 0; i < 15; ++i) EXPECT_EQ(console.WaitKey(), KeyCode::Char('a')) << i;
  EXPECT_EQ(console.WaitKey(), keys::F(4));  // not bound: its own KeyCode
}

TEST_F(ConsoleTest, PollKeyNeverWaits) {
  // Two polls find nothing before the queued keys come up, so an empty result means no key yet,
  // not the end of input.
  backend.AddIdlePolls(2);
  backend.AddKeys({keys::Del, KeyCode::Char(1)});
  EXPECT_TRUE(console.PollKey().empty());
  EXPECT_TRUE(console.PollKey().empty());
  EXPECT_EQ(console.PollKey(), KeyCode::Extended(83));
  EXPECT_EQ(console.PollKey(), KeyCode::Char(1));
}

// Every extended KeyCode sorts below every one-byte one, whatever the numbers: Char(1) is above
// CtrlPgUp. Alt takes a letter in either case.
TEST(KeyCodeOrder, OneByteKeyCodesAreAboveExtendedOnes) {
  EXPECT_LT(keys::Del, keys::ShiftF(1));
  EXPECT_LT(keys::ShiftF(10), keys::CtrlF1);
  EXPECT_GT(KeyCode::Char(1), keys::CtrlPgUp);
  EXPECT_GT(KeyCode::Char(1), keys::CtrlF1);
  EXPECT_EQ(keys::Alt('b'), KeyCode::Extended(48));
  EXPECT_EQ(keys::Alt('S'), KeyCode::Extended(31));
}

TEST_F(ConsoleTest, PageAccessOutsideThePageIsHarmless) {
  console.WritePageByte(-1, 9);
  // The page has 25 * 80 * 2 = 4000 bytes, so 4000 is the first offset past it. Writes there are
  // dropped and reads give 0.
  console.WritePageByte(4000, 9);
  EXPECT_EQ(console.ReadPageByte(4000), 0);
  EXPECT_EQ(console.ReadPageByte(-2), 0);
}

}  // namespace
}  // namespace kelip
