// What a save loses, per format: the question the save dialog asks, or none.

#include "picture/losses.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "picture/formats.h"
#include "picture/reader.h"

namespace kelip {
namespace {

// Each case puts texts on a blank picture, has LossesIn count the cells whose colour a format
// can't keep and the bytes it would read back as codes, and passes those counts to LossQuestion
// for the wording. An empty question means that the save goes ahead without asking. Further tests
// check that counting stops at the edge of the saved rectangle and that the question still fits an
// 80-column row when the counts are large.
struct Put {
  int row;
  int column;
  std::string text;
  std::uint8_t attribute;
};

Picture PictureWith(const std::vector<Put>& puts) {
  Picture picture = BlankPicture();
  for (const Put& p : puts) {
    int column = p.column;
    for (char ch : p.text) {
      picture.Char(p.row, column) = static_cast<std::uint8_t>(ch);
      // The column moves on only here, after both writes, so that a character and its attribute
      // land in the same cell.
      picture.Attr(p.row, column++) = p.attribute;
    }
  }
  return picture;
}

constexpr auto Ascii = DrawingFormat::Ascii;
constexpr auto Ansi = DrawingFormat::Ansi;
constexpr auto Heart = DrawingFormat::Heart;

TEST(LossQuestion, AsksOnlyWhereSomethingIsLost) {
  struct Case {
    const char* what;
    DrawingFormat format;
    std::vector<Put> page;
    // The colours lost come first and the bytes read as codes second, so {14, 2} is 14 cells and 2
    // bytes.
    Losses losses;
    std::string question;
  };
  // The wording is compared to the last blank: a question about one kind of loss starts with two
  // blanks, one about both kinds with a single blank. The Ansi cases follow from the bytes
  // written: after "a" in 135 the code for 7 has no reset, so "b" would still blink and is the one
  // cell counted.
  const Case cases[] = {
      {"Heart colours only", Heart, {{1, 1, "Hello", 15}, {2, 1, "World", 7}}, {0, 0}, ""},
      {"every attribute in Ansi", Ansi, {{1, 1, "Hello", 200}, {1, 6, "  ", 0x40}, {2, 1, "x", 143}}, {0, 0}, ""},
      {"Ascii: colours are the warning's", Ascii, {{1, 1, "Hello", 31}}, {5, 0}, ""},
      {"colours Heart lacks, and its codes", Heart, {{1, 1, std::string(14, 'a'), 1}, {2, 1, "\x03\x1a", 7}},
       {14, 2}, " 14 cells lose their colour, 2 bytes read as codes in Heart - Save anyway? [y/N]"},
      {"one of each", Heart, {{1, 1, "a", 1}, {2, 1, "\x1b", 7}}, {1, 1},
       " 1 cell loses its colour, 1 byte reads as a code in Heart - Save anyway? [y/N]"},
      {"one byte", Heart, {{2, 1, "\x1b", 7}}, {0, 1}, "  1 cell holds a byte Heart reads as a code - Save anyway? [y/N]"},
      {"one cell", Heart, {{1, 1, "a", 1}}, {1, 0}, "  1 cell loses its colour in Heart - Save anyway? [y/N]"},
      {"a blank on a background Heart lacks", Heart, {{1, 1, "   ", 0x60}, {1, 4, "x", 7}}, {3, 0},
       "  3 cells lose their colour in Heart - Save anyway? [y/N]"},
      {"Ansi reads 10, 13, 26 and 27 as codes", Ansi, {{3, 1, "a\nb\rc\x1a\x1b", 7}}, {0, 4},
       "  4 cells hold bytes Ansi reads as codes - Save anyway? [y/N]"},
      {"Ansi: 3 is a Cell", Ansi, {{3, 1, "\x03", 7}}, {0, 0}, ""},
      {"Ascii: 3 is a code, 10 a Cell", Ascii, {{1, 1, "\x03\n", 7}, {2, 1, "\n", 7}}, {0, 1},
       "  1 cell holds a byte Ascii reads as a code - Save anyway? [y/N]"},
      {"Heart: 10 is a Cell on any row", Heart, {{1, 1, "AB\nCD", 7}}, {0, 0}, ""},
      {"Ansi: a blink code 128-143 leaves the blink in force", Ansi, {{1, 1, "a", 135}, {1, 2, "b", 7}}, {1, 0},
       "  1 cell loses its colour in Ansi - Save anyway? [y/N]"},
      {"Ansi: a letter in CCA 0 first in the file", Ansi, {{1, 1, "a", 0}, {1, 2, "b", 7}}, {1, 0},
       "  1 cell loses its colour in Ansi - Save anyway? [y/N]"},
      {"Pipe holds every colour without blink", DrawingFormat::Pipe, {{1, 1, "Hi", 0x1E}}, {0, 0}, ""},
      {"PCBoard: black on black has no code", DrawingFormat::PCBoard, {{1, 1, "ab", 0}, {1, 3, "c", 7}}, {2, 0},
       "  2 cells lose their colour in PCBoard - Save anyway? [y/N]"},
      {"Ctrl-A: a byte 1 reads as a code", DrawingFormat::CtrlA, {{1, 1, "\x01R", 7}}, {0, 1},
       "  1 cell holds a byte Ctrl-A reads as a code - Save anyway? [y/N]"},
      // Blanks on a background at the end of a row show: every format that
      // has the colour keeps them.
      {"Ansi keeps blanks on blue at the end", Ansi, {{1, 1, "Hi", 15}, {1, 3, "   ", 0x1F}}, {0, 0}, ""},
      {"Heart keeps blanks on blue at the end", Heart, {{1, 1, "Hi", 15}, {1, 3, "   ", 0x1F}}, {0, 0}, ""},
      {"Pipe keeps blanks on blue at the end", DrawingFormat::Pipe, {{1, 1, "Hi", 15}, {1, 3, "   ", 0x1F}}, {0, 0}, ""},
      {"Ctrl-A keeps blanks on blue at the end", DrawingFormat::CtrlA, {{1, 1, "Hi", 15}, {1, 3, "   ", 0x1F}}, {0, 0},
       ""},
      {"PCBoard keeps blanks on blue at the end", DrawingFormat::PCBoard, {{1, 1, "Hi", 15}, {1, 79, "  ", 0x1F}},
       {0, 0}, ""},
      {"PCBoard: a blank on black looks the same in dark grey", DrawingFormat::PCBoard, {{1, 1, " a", 0}}, {1, 0},
       "  1 cell loses its colour in PCBoard - Save anyway? [y/N]"},
  };
  for (const Case& c : cases) {
    // The trace adds the case's name to a failure of any of the three checks below.
    SCOPED_TRACE(c.what);
    const Losses losses = LossesIn(PictureWith(c.page), c.format, kDrawingRows, kColumns);
    EXPECT_EQ(losses.coloursLost, c.losses.coloursLost);
    EXPECT_EQ(losses.bytesReadAsCodes, c.losses.bytesReadAsCodes);
    // The question is built from the counts just measured, not from the expected ones, so a wrong
    // count can fail here as well.
    EXPECT_EQ(LossQuestion(losses, c.format), c.question);
  }
}

TEST(LossQuestion, OnlyTheSavedRectangleCounts) {
  const Picture picture = PictureWith({{1, 1, "ab", 1}, {5, 1, "cd", 1}, {1, 20, "\x1a", 7}});
  // Four rows by ten columns take in only "ab"; "cd" lies below on row 5 and the byte 26 to the
  // right in column 20. The parentheses are needed because the macro would otherwise split its
  // arguments at the comma inside the braces.
  EXPECT_EQ(LossesIn(picture, Heart, 4, 10), (Losses{2, 0}));
  EXPECT_EQ(LossesIn(picture, Heart, 24, 80), (Losses{4, 1}));
}

TEST(LossQuestion, LargeCountsFitTheRow) {
  // 1920 is 24 rows of 80 cells, so here each cell counts for both kinds of loss.
  const Losses everything{1920, 1920};
  const std::string question = LossQuestion(everything, Heart);
  // Large counts get a shorter wording, "colours lost". The longer one already fills exactly 80
  // columns with 14 cells and 2 bytes, as in the table above, so 999 of each would take 83.
  EXPECT_EQ(question, " 1920 colours lost, 1920 bytes read as codes in Heart - Save anyway? [y/N]");
  EXPECT_LE(question.size(), 80u);
  // Three-digit counts are checked for length alone, which leaves the choice of wording open.
  const std::string worst = LossQuestion(Losses{999, 999}, Heart);
  EXPECT_LE(worst.size(), 80u);
}

}  // namespace
}  // namespace kelip
