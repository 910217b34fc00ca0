// The bytes of saved drawings: the worked example and the cases that decide
// when a colour code is written, for Ascii, Ansi and Heart.

#include "picture/formats.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelip {
namespace {

// These cases lay short texts on a blank page of character and attribute bytes, turn the page into
// a picture with PictureOf and compare what PictureFileBytes writes with exact byte strings. Most
// of the rules sit in one table of golden cases that a single loop runs. Separate tests then check
// file sizes, the form of completely filled pages, and the functions that give one colour code at
// a time. Those functions take a colour row that one call changes and the next call reads, so the
// order of their calls matters.
struct Put {
  int row;
  int column;
  std::string text;
  std::uint8_t attribute;
};

// A page of blanks in light grey on black, with these texts put on it.
PageImage PageWith(const std::vector<Put>& puts) {
  PageImage page{};
  // A cell is two bytes, the character at the even offset and its attribute right after it, hence
  // the step of two. Cells a case doesn't mention stay blanks in 7, so a case that needs blanks in
  // CCA 0 must put them there itself.
  for (int o = 0; o < kPageBytes; o += 2) {
    page[static_cast<std::size_t>(o)] = ' ';
    page[static_cast<std::size_t>(o + 1)] = 7;
  }
  // Texts are laid down in order and a later one overwrites an earlier one. Putting kBlanks80 in 0
  // and then "Q" in 0 at the same place leaves Q followed by 79 blanks in CCA 0.
  for (const Put& p : puts) {
    int column = p.column;
    for (char c : p.text) {
      const auto offset = static_cast<std::size_t>(CellOffset(p.row, column++));
      // The cast keeps bytes above 127 intact where char is signed: '\xff' is stored as 255.
      page[offset] = static_cast<std::uint8_t>(c);
      page[offset + 1] = p.attribute;
    }
  }
  return page;
}

// This string and kWorkedExample must stay above kCases. Objects in one source file are
// initialised in the order of their definitions, and the table copies both while it is being
// built.
const std::string kBlanks80(80, ' ');
constexpr auto Ascii = DrawingFormat::Ascii;
constexpr auto Ansi = DrawingFormat::Ansi;
constexpr auto Heart = DrawingFormat::Heart;

// A save covers the given rows and columns counted from the top left corner, while the page may
// hold text outside them. The name in what is printed when a case fails.
struct Case {
  const char* what;
  DrawingFormat format;
  int rows;
  int columns;
  std::vector<Put> page;
  std::string expected;
};

// "Hi" in intense white, then blanks in light grey; "ok" in light grey.
const std::vector<Put> kWorkedExample = {{1, 1, "Hi", 15}, {2, 1, "ok", 7}};

// Literals such as "\x03" "0" are split because a hex escape swallows all hex digits that follow
// it; "\x03U" needs no split, as U is not one. Expected Ansi codes can be worked out from the
// attribute: 200 is 128 + 64 + 8, which gives 5 for blink, 41 for the background, 1 for intensity
// and 30 for the foreground. The 0 in front of them is there because the colour before it, 15, was
// intense.
const Case kCases[] = {
    {"worked example, Ascii", Ascii, 2, 80, kWorkedExample, "Hi\r\nok\r\n"},
    {"worked example, Heart", Heart, 2, 80, kWorkedExample, "\x03" "0" "\x03" "UHi\x03" "0\r\nok\r\n"},
    {"worked example, Ansi", Ansi, 2, 80, kWorkedExample,
     "\x1b[40;1;37mHi\x1b[0;40;37m\r\nok\r\n\x1b[0m"},

    {"blank rows in the colour in force and in CCA 0 are empty lines", Heart, 2, 80,
     {{2, 1, kBlanks80, 0}}, "\x03" "0\r\n\r\n"},
    {"blank rows: Ansi", Ansi, 2, 80, {{1, 1, kBlanks80, 0}, {2, 1, kBlanks80, 0}}, "\r\n\r\n\x1b[0m"},
    {"blank rows in any colour: Ascii", Ascii, 2, 80, {{1, 1, kBlanks80, 16}, {2, 1, kBlanks80, 200}}, "\r\n\r\n"},
    {"blanks on blue are kept to the end of the row, which is then full", Ansi, 1, 80,
     {{1, 1, "A", 7}, {1, 2, std::string(79, ' '), 16}}, "\x1b[40;37mA\x1b[44;30m" + std::string(79, ' ') + "\x1b[0m"},
    {"blanks on blue, Heart", Heart, 1, 80, {{1, 1, kBlanks80, 16}}, "\x03" "0\x03W" + kBlanks80 + "\r\n"},

    {"Heart: a colour the table lacks costs a 3 7 each time; CCA 0 then goes free", Heart, 1, 4,
     {{1, 1, "ab", 1}, {1, 3, " ", 0}, {1, 4, "c", 0}}, "\x03" "0\x03" "7a\x03" "7b c\r\n"},
    {"Heart: a first cell in light grey needs no second code", Heart, 1, 80, {{1, 1, "X", 7}},
     "\x03" "0X\r\n"},
    {"Heart: the colour row lives across line ends", Heart, 2, 80, {{1, 1, "A", 31}, {2, 1, "B", 31}},
     "\x03" "0\x03" "4A\x03" "0\r\n\x03" "4B\x03" "0\r\n"},

    {"Ansi: a first letter in CCA 0 gets no code", Ansi, 1, 80, {{1, 1, kBlanks80, 0}, {1, 1, "Q", 0}}, "Q\r\n\x1b[0m"},
    {"Ansi: blanks in CCA 0 never cost a code", Ansi, 1, 3, {{1, 1, "A", 15}, {1, 2, " ", 0}, {1, 3, "B", 15}},
     "\x1b[40;1;37mA B\r\n\x1b[0m"},
    {"Ansi: CCA 200 says blink, background, intensity and foreground; the next colour resets first", Ansi, 1, 3,
     {{1, 1, "A", 15}, {1, 2, "B", 200}, {1, 3, "C", 0}},
     "\x1b[40;1;37mA\x1b[0;5;41;1;30mB\x1b[0;40;30mC\r\n\x1b[0m"},
    {"Ansi: CCA 151 after a plain colour needs no reset", Ansi, 1, 2, {{1, 1, "A", 7}, {1, 2, "B", 151}},
     "\x1b[40;37mA\x1b[5;44;37mB\r\n\x1b[0m"},
    {"Ansi: CCA 255 after CCA 144", Ansi, 1, 2, {{1, 1, "A", 144}, {1, 2, "B", 255}},
     "\x1b[5;44;30mA\x1b[0;5;47;1;37mB\r\n\x1b[0m"},
    {"Ansi: a blank in CCA 0 after a background gets its code", Ansi, 1, 3,
     {{1, 1, "A", 0x4F}, {1, 2, " ", 0}, {1, 3, "B", 0x4F}},
     "\x1b[41;1;37mA\x1b[0;40;30m \x1b[41;1;37mB\r\n\x1b[0m"},
    {"Ansi: trailing blanks on red are kept", Ansi, 1, 80, {{1, 1, "A", 7}, {1, 2, "  ", 0x40}},
     "\x1b[40;37mA\x1b[41;30m  \x1b[40;37m\r\n\x1b[0m"},
    {"Ansi: a row that ends in a blank on red is full", Ansi, 2, 80,
     {{1, 1, std::string(79, 'a'), 7}, {1, 80, " ", 0x40}, {2, 1, "b", 7}},
     "\x1b[40;37m" + std::string(79, 'a') + "\x1b[41;30m \x1b[40;37mb\r\n\x1b[0m"},
    {"Heart: trailing blanks on red are kept where the table has the colour", Heart, 1, 80,
     {{1, 1, "A", 7}, {1, 2, "  ", 64}}, "\x03" "0A\x03V  \x03" "0\r\n"},
    {"Heart: trailing blanks in a colour the table lacks are not kept for their colour", Heart, 1, 80,
     {{1, 1, "A", 7}, {1, 2, "  ", 0x60}, {1, 4, kBlanks80.substr(3), 0}}, "\x03" "0A\x03" "7 \x03" "7\r\n"},
    {"Ascii: trailing blanks are cut whatever their colour", Ascii, 1, 80, {{1, 1, "A", 7}, {1, 2, "  ", 0x40}},
     "A\r\n"},
    {"Ansi: intense after intense still resets first", Ansi, 1, 2, {{1, 1, "A", 15}, {1, 2, "B", 14}},
     "\x1b[40;1;37mA\x1b[0;40;1;33mB\r\n\x1b[0m"},
    {"Ansi: after intense blink the reset comes first", Ansi, 1, 2, {{1, 1, "A", 143}, {1, 2, "B", 7}},
     "\x1b[5;1;37mA\x1b[0;40;37mB\r\n\x1b[0m"},
    {"Ansi: after plain blink there is no reset", Ansi, 1, 2, {{1, 1, "A", 135}, {1, 2, "B", 7}},
     "\x1b[5;37mA\x1b[40;37mB\r\n\x1b[0m"},
    {"Ansi: the colour row lives across line ends", Ansi, 2, 1, {{1, 1, "A", 30}, {2, 1, "B", 30}},
     "\x1b[44;1;33mA\r\nB\r\n\x1b[0m"},

    // Full rows in Ansi: no line end, as both immediate-wrap displays and
    // deferred-wrap terminals go on to the next row by themselves; a blank
    // row after one keeps its first blank (light grey when it had no
    // colour), so that a deferred wrap comes before its CR.
    {"Ansi: a full row runs on into the next", Ansi, 2, 80, {{1, 1, std::string(80, 'a'), 7}, {2, 1, "b", 7}},
     "\x1b[40;37m" + std::string(80, 'a') + "b\r\n\x1b[0m"},
    {"Ansi: a blank row after a full row keeps one blank", Ansi, 3, 80,
     {{1, 1, std::string(80, 'a'), 7}, {3, 1, "b", 7}},
     "\x1b[40;37m" + std::string(80, 'a') + " \r\nb\r\n\x1b[0m"},
    {"Ansi: that blank is light grey when it had no colour", Ansi, 3, 80,
     {{1, 1, std::string(80, 'a'), 30}, {2, 1, kBlanks80, 0}, {3, 1, "b", 30}},
     "\x1b[44;1;33m" + std::string(80, 'a') + "\x1b[0;40;37m \r\n\x1b[44;1;33mb\x1b[0;40;37m\r\n\x1b[0m"},
    {"Ansi: a full last row ends with the reset alone", Ansi, 2, 80, {{1, 1, "x", 7}, {2, 1, std::string(80, 'a'), 7}},
     "\x1b[40;37mx\r\n" + std::string(80, 'a') + "\x1b[0m"},
    {"Ansi: a row cut short of column 80 is not full", Ansi, 2, 79, {{1, 1, std::string(80, 'a'), 7}},
     "\x1b[40;37m" + std::string(79, 'a') + "\r\n\r\n\x1b[0m"},
    {"Ansi: a full row before any colour code starts with a reset", Ansi, 2, 80,
     {{1, 1, kBlanks80, 0}, {2, 1, std::string(80, 'a'), 0}},
     "\r\n\x1b[0m" + std::string(80, 'a') + "\x1b[0m"},
    {"Ascii and Heart keep the line end after full rows", Ascii, 2, 80, {{1, 1, std::string(80, 'a'), 7}},
     std::string(80, 'a') + "\r\n\r\n"},

    {"only the chosen rectangle is saved", Ascii, 3, 10,
     {{1, 1, "0123456789ABC", 7}, {2, 5, "x         y", 7}, {3, 1, "z", 7}, {4, 1, "not saved", 7}},
     "0123456789\r\n    x\r\nz\r\n"},
    {"one cell", Heart, 1, 1, {{1, 1, "Q", 15}}, "\x03" "0\x03UQ\r\n"},
    {"bytes that mean something on reading are written as they are", Ascii, 1, 80,
     {{1, 1, std::string("\x03\x0d\x1a\x1b\x0a\xff", 6), 7}, {1, 7, std::string(1, '\0'), 7}},
     std::string("\x03\x0d\x1a\x1b\x0a\xff\0\r\n", 9)},
};

// EXPECT_EQ doesn't stop the loop, so one run reports all the failing cases.
TEST(PictureFileBytes, GoldenFiles) {
  for (const Case& c : kCases) {
    EXPECT_EQ(PictureFileBytes(PictureOf(PageWith(c.page)), c.format, c.rows, c.columns), c.expected) << c.what;
  }
}

// The Heart total is four two-byte colour codes less one, so 6, plus 4 letters and two line ends
// of 2 bytes: 14. Ansi has two colour codes of 10 bytes, the same 8 bytes of text and line ends,
// and a final reset of 4: 32.
TEST(PictureFileBytes, WorkedExampleSizes) {
  const PageImage page = PageWith(kWorkedExample);
  EXPECT_EQ(PictureFileBytes(PictureOf(page), Ascii, 2, 80).size(), 8u);
  EXPECT_EQ(PictureFileBytes(PictureOf(page), Heart, 2, 80).size(), 14u);
  EXPECT_EQ(PictureFileBytes(PictureOf(page), Ansi, 2, 80).size(), 32u);
}

TEST(PictureFileBytes, FullPagesEndRightAndHoldNoEndMark) {
  PageImage page = PageWith({});
  // Every attribute and a spread of letters over the whole drawing.
  for (int o = 0; o < CellOffset(25, 1); o += 2) {
    page[static_cast<std::size_t>(o)] = static_cast<std::uint8_t>('A' + (o / 2) % 26);
    // The 1920 cells run through the attributes 0 to 255 seven and a half times. As the letters
    // repeat after 26 cells and the attributes after 256, a letter meets different attributes. No
    // cell is a blank, so no row can be cut short and all 24 are full.
    page[static_cast<std::size_t>(o + 1)] = static_cast<std::uint8_t>((o / 2) % 256);
  }
  for (DrawingFormat format : {Ascii, Ansi, Heart}) {
    const std::string bytes = PictureFileBytes(PictureOf(page), format, 24, 80);
    // The page holds only letters, so a byte 26 found here could only have been added by the
    // writer.
    EXPECT_EQ(bytes.find('\x1a'), std::string::npos);
    // Full rows of an Ansi file need no line end; the reset comes last.
    const std::string end = format == Ansi ? "\x1b[0m" : "\r\n";
    // This has to be an ASSERT: with fewer bytes than the ending, the unsigned subtraction below
    // would wrap round and substr would throw.
    ASSERT_GE(bytes.size(), end.size());
    EXPECT_EQ(bytes.substr(bytes.size() - end.size()), end);
    std::size_t lines = 0;
    // Writing the bound as i + 1 keeps the look at the next byte inside the string and also copes
    // with an empty one, where size() - 1 would wrap. Each comparison adds 0 or 1.
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) lines += bytes[i] == '\r' && bytes[i + 1] == '\n';
    EXPECT_EQ(lines, format == Ansi ? 0u : 24u);
  }
}

TEST(ColourCodes, MoveTheColourRowOrLeaveItAtTheSearchEnd) {
  // Row 1 of the Heart table is attribute 7. Asking for 15 moves to row 31, whose code is U;
  // asking for 1, which has no row, gives code 7 and leaves the row at 37.
  int row = 1;
  EXPECT_EQ(HeartCodeFor(15, row), "\x03U");
  EXPECT_EQ(row, 31);
  EXPECT_EQ(HeartCodeFor(1, row), "\x03" "7");
  EXPECT_EQ(row, 37);
  row = 16;  // intense white
  EXPECT_EQ(AnsiCodeFor(7, row), "\x1b[0;40;37m");
  EXPECT_EQ(row, 8);
  // Attribute 144 has no row in the table, yet a full code comes back for it. The row it leaves
  // behind isn't checked directly; it shows in the next call, whose code starts with 0.
  EXPECT_EQ(AnsiCodeFor(144, row), "\x1b[5;44;30m");
  EXPECT_EQ(AnsiCodeFor(15, row), "\x1b[0;40;1;37m");  // the blink goes first
  row = 255;  // the search's end position
  EXPECT_EQ(AnsiCodeFor(15, row), "\x1b[40;1;37m");  // the empty row is not intense
}

}  // namespace
}  // namespace kelip
