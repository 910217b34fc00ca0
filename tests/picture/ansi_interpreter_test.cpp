// Our ANSI interpretation: colours, cursor moves, erasing, the wrap at column
// 80, the page's end, and sequences it does not know.

#include "picture/ansi_interpreter.h"

#include <gtest/gtest.h>

#include <string>


namespace kelip {
namespace {

using namespace std::string_literals;

// Rows 1 to 25, of which the interpreter keeps 1 to 24: row 25 shows what
// it drops.
struct Page {
  Picture page{kRows};
  AnsiInterpreter ansi{page};

  explicit Page(char fill = ' ') {
    for (int r = 1; r <= kRows; ++r) {
      for (int c = 1; c <= 80; ++c) {
        page.Char(r, c) = static_cast<std::uint8_t>(fill);
        page.Attr(r, c) = 0x07;
      }
    }
  }
  std::uint8_t Char(int row, int column) const { return page.Char(row, column); }
  std::uint8_t Attr(int row, int column) const { return page.Attr(row, column); }
  std::string Text(int row, int first = 1, int last = 80) const {
    std::string text;
    for (int c = first; c <= last; ++c) text.push_back(static_cast<char>(Char(row, c)));
    return text;
  }
};

TEST(AnsiInterpreter, SelectsColours) {
  struct Case {
    std::string sequence;
    std::uint8_t attribute;
  };
  const Case cases[] = {
      {"", 0x07},
      {"\x1b[1;31m", 0x0C},
      {"\x1b[44;33m", 0x16},
      {"\x1b[32m\x1b[1m", 0x0A},
      {"\x1b[5;37m", 0x87},
      {"\x1b[7m", 0x70},
      {"\x1b[1;34;7m", 0x18},  // reversed: blue background; the intensity stays with the foreground
      {"\x1b[1;31;22m", 0x04},
      {"\x1b[5m\x1b[25m", 0x07},
      {"\x1b[7m\x1b[27m", 0x07},
      {"\x1b[31;44m\x1b[39m", 0x17},
      {"\x1b[31;44m\x1b[49m", 0x04},
      {"\x1b[1;5;33;41m\x1b[m", 0x07},
      {"\x1b[1;5;33;41m\x1b[0;36m", 0x03},
      {"\x1b[40;1;37m", 0x0F},
      {"\x1b[0;40;37m", 0x07},
      {"\x1b[35;46;1m", 0x3D},
      // Bright colours: the intense foregrounds; a background has no intense
      // half, so a bright one is its plain hue.
      {"\x1b[91m", 0x0C},
      {"\x1b[97m", 0x0F},
      {"\x1b[90m", 0x08},
      {"\x1b[94;22m", 0x09},
      {"\x1b[101m", 0x47},
      {"\x1b[91;7m", 0x48},
      // 256 colours: the first 16 by number, the rest the nearest VGA colour.
      {"\x1b[38;5;9m", 0x0C},
      {"\x1b[38;5;196m", 0x04},
      {"\x1b[38;5;240m", 0x08},
      {"\x1b[48;5;12m", 0x17},
      {"\x1b[48;5;21;33m", 0x16},
      // 24-bit colours: the nearest of the 16, of the 8 for a background.
      {"\x1b[38;2;255;255;85m", 0x0E},
      {"\x1b[38;2;250;250;250;1m", 0x0F},
      {"\x1b[48;2;0;0;200m", 0x17},
      {"\x1b[48;2;255;255;255m", 0x77},
      // A form it does not know ends the sequence's colours there.
      {"\x1b[31;38;7;1m", 0x04},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sequence.substr(c.sequence.empty() ? 0 : 1));
    Page p;
    p.ansi.Write(c.sequence + "X");
    EXPECT_EQ(p.Char(1, 1), 'X');
    EXPECT_EQ(p.Attr(1, 1), c.attribute);
  }
}

TEST(AnsiInterpreter, MovesTheCursor) {
  struct Case {
    std::string bytes;  // ends by placing an X
    int row;
    int column;
  };
  const Case cases[] = {
      {"X", 1, 1},
      {"\x1b[5;10HX", 5, 10},
      {"\x1b[7;3fX", 7, 3},
      {"\x1b[;5HX", 1, 5},
      {"\x1b[4HX", 4, 1},
      {"\x1b[9;9H\x1b[HX", 1, 1},
      {"\x1b[3BX", 4, 1},
      {"\x1b[BX", 2, 1},
      {"\x1b[10CX", 1, 11},
      {"\x1b[999CX", 1, 80},
      {"abc\x1b[2DX", 1, 2},
      {"\x1b[9DX", 1, 1},
      {"\x1b[5;5H\x1b[2AX", 3, 5},
      {"\x1b[9AX", 1, 1},
      {"\x1b[3;4H\x1b[s\x1b[10;10Hzz\x1b[uX", 3, 4},
      {"ab\r\nX", 2, 1},
      {"abc\rX", 1, 1},
      {"ab\nX", 2, 1},
      // Tab and backspace are glyphs of the drawing, not moves.
      {"ab\tX", 1, 4},
      {"\t\tX", 1, 3},
      {"abc\x08X", 1, 5},
      {"\x08X", 1, 2},
      {"\x1b[1;75H\t\tX", 1, 77},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Page p('.');
    p.ansi.Write(c.bytes);
    EXPECT_EQ(p.Char(c.row, c.column), 'X');
    // An X in column 80 takes the cursor to the next row at once.
    EXPECT_EQ(p.ansi.Row(), c.column == 80 ? c.row + 1 : c.row);
    EXPECT_EQ(p.ansi.Column(), c.column == 80 ? 1 : c.column + 1);
  }
}

TEST(AnsiInterpreter, Erases) {
  struct Case {
    std::string bytes;
    int row;
    std::string text;  // the whole row afterwards
    int otherRow;      // and another row
    std::string otherText;
  };
  const std::string dots(80, '.');
  const std::string blanks(80, ' ');
  const Case cases[] = {
      {"\x1b[2;5H\x1b[K", 2, std::string(4, '.') + std::string(76, ' '), 3, dots},
      {"\x1b[2;5H\x1b[0K", 2, std::string(4, '.') + std::string(76, ' '), 1, dots},
      {"\x1b[2;5H\x1b[1K", 2, std::string(5, ' ') + std::string(75, '.'), 3, dots},
      {"\x1b[2;5H\x1b[2K", 2, blanks, 1, dots},
      {"\x1b[2;5H\x1b[J", 2, std::string(4, '.') + std::string(76, ' '), 24, blanks},
      {"\x1b[2;5H\x1b[J", 1, dots, 25, dots},
      {"\x1b[2;5H\x1b[1J", 2, std::string(5, ' ') + std::string(75, '.'), 1, blanks},
      {"\x1b[2;5H\x1b[1J", 3, dots, 25, dots},
      {"\x1b[2;5H\x1b[2JX", 1, "X" + std::string(79, ' '), 24, blanks},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Page p('.');
    p.ansi.Write(c.bytes);
    EXPECT_EQ(p.Text(c.row), c.text);
    EXPECT_EQ(p.Text(c.otherRow), c.otherText);
  }
  // Erasing uses the colour in force.
  Page p('.');
  p.ansi.Write("\x1b[44m\x1b[2K");
  EXPECT_EQ(p.Attr(1, 40), 0x17);
}

TEST(AnsiInterpreter, WrapsAtOnceAfterColumn80) {
  {
    Page p;
    p.ansi.Write(std::string(80, 'a') + "b");
    EXPECT_EQ(p.Char(1, 80), 'a');
    EXPECT_EQ(p.Char(2, 1), 'b');
  }
  {
    // A full row ended by CR LF leaves an empty row, as DOS shows it.
    Page p('.');
    p.ansi.Write(std::string(80, 'a') + "\r\n" + std::string(80, 'c') + "\r\nd");
    EXPECT_EQ(p.Text(2), std::string(80, '.'));
    EXPECT_EQ(p.Text(3), std::string(80, 'c'));
    EXPECT_EQ(p.Char(5, 1), 'd');
  }
  {
    // A cursor move after a full row starts from the next row.
    Page p('.');
    p.ansi.Write(std::string(80, 'a') + "\x1b[5Cb");
    EXPECT_EQ(p.Char(2, 6), 'b');
    EXPECT_EQ(p.ansi.Row(), 2);
  }
  {
    Page p;
    p.ansi.Write(std::string(80, 'a') + "\x1b[31mb");
    EXPECT_EQ(p.Char(2, 1), 'b');
    EXPECT_EQ(p.Attr(2, 1), 0x04);
  }
  {
    // The last Cell of row 24 drops nothing.
    Page p;
    p.ansi.Write("\x1b[24;80HZ");
    EXPECT_EQ(p.Char(24, 80), 'Z');
    EXPECT_FALSE(p.ansi.DroppedText());
  }
}

TEST(AnsiInterpreter, StartsWhereItIsTold) {
  Page p('.');
  AnsiInterpreter there(p.page, 3, 5);
  there.Write("ab");
  EXPECT_EQ(p.Text(3, 5, 7), "ab.");
  // Column 81: a full row is behind it; the cursor is on the next row.
  AnsiInterpreter full(p.page, 5, 81);
  full.Write("\x1b[31mX");
  EXPECT_EQ(p.Char(6, 1), 'X');
  AnsiInterpreter fullThenLineEnd(p.page, 8, 81);
  fullThenLineEnd.Write("\r\nY");
  EXPECT_EQ(p.Char(10, 1), 'Y');
  EXPECT_FALSE(fullThenLineEnd.DroppedText());
}

TEST(AnsiInterpreter, DropsWhatGoesBelowRow24) {
  Page p('.');
  std::string tall;
  for (int i = 1; i <= 30; ++i) tall += "R" + std::to_string(100 + i) + "\r\n";
  p.ansi.Write(tall + "\x1b[30;1Hbelow\x1b[2Aalso\x1b[3;1Hup");
  EXPECT_EQ(p.Text(1, 1, 4), "R101");
  EXPECT_EQ(p.Text(24, 1, 4), "R124");
  EXPECT_EQ(p.Text(25), std::string(80, '.'));
  EXPECT_EQ(p.Text(3, 1, 4), "up03");
  EXPECT_TRUE(p.ansi.DroppedText());
  // Erasing below the page writes nothing either.
  p.ansi.Write("\x1b[26;1H\x1b[2K\x1b[J");
  EXPECT_EQ(p.Text(25), std::string(80, '.'));
}

TEST(AnsiInterpreter, ConsumesSequencesItDoesNotKnow) {
  struct Case {
    std::string bytes;
    std::string text;
  };
  const Case cases[] = {
      {"A\x1b[?7hB", "AB"},
      {"A\x1b[0;255;0;0tB", "AB"},
      {"A\x1b[2;3xB", "AB"},
      {"A\x1b[=5lB", "AB"},
      {"A\x1b" "cB", "AB"},
      {"A\x1b[1;3", "A"},  // cut off by the end
      {"A\x1b[31\x1b[32mB", "AB"},
      // Title, clipboard and device strings are skipped whole, to BEL or ESC backslash.
      {"A\x1b]0;a title\x07" "B", "AB"},
      {"A\x1b]52;c;aGVsbG8=\x1b\\B", "AB"},
      {"A\x1bP1$r0m\x1b\\B", "AB"},
      {"A\x1b_app data\x1b\\B", "AB"},
      {"A\x1b^privacy\x1b\\B", "AB"},
      {"A\x1bXstart\x1b\\B", "AB"},
      {"A\x1b]8;;http://x\x1b\\B\x1b]8;;\x1b\\", "AB"},
      {"A\x1b]0;never ended", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    Page p;
    p.ansi.Write(c.bytes);
    EXPECT_EQ(p.Text(1, 1, static_cast<int>(c.text.size()) + 1), c.text + " ");
  }
  // The cut-off colour sequence gives way to the one after it.
  Page p;
  p.ansi.Write("\x1b[31\x1b[32mB");
  EXPECT_EQ(p.Attr(1, 1), 0x02);
  // So does a string cut off by an escape that is not its terminator.
  Page q;
  q.ansi.Write("\x1b]0;title\x1b[33mC");
  EXPECT_EQ(q.Text(1, 1, 2), "C ");
  EXPECT_EQ(q.Attr(1, 1), 0x06);
}

TEST(AnsiInterpreter, PlacesControlBytesAsGlyphs) {
  Page p;
  p.ansi.Write("\x01\x02\x1a\x7f\xdb\x07\x08\x09\xff");
  EXPECT_EQ(p.Text(1, 1, 10), "\x01\x02\x1a\x7f\xdb\x07\x08\x09\xff ");
  // BEL still ends a title string, which shows nothing.
  Page q;
  q.ansi.Write("A\x1b]0;title\x07" "B");
  EXPECT_EQ(q.Text(1, 1, 3), "AB ");
}

}  // namespace
}  // namespace kelip
