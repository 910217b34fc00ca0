// The formats every board and archive shows today: UTF-8 text, the 24-bit
// t form of colour, BIN and XBin files of Cells, and Synchronet's Ctrl-A
// codes that only place text.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <random>
#include <string>
#include <vector>

#include "page/attribute.h"
#include "picture/bin_format.h"
#include "picture/ctrl_a_codes.h"
#include "picture/formats.h"
#include "picture/reader.h"
#include "picture/sauce.h"
#include "picture/utf8_text.h"
#include "picture/xbin_format.h"

namespace kelip {
namespace {

// The character bytes of row 1 from column 1, `length` of them.
std::string RowText(const Picture& picture, int row, int length) {
  std::string text;
  for (int column = 1; column <= length; ++column) text.push_back(static_cast<char>(picture.Char(row, column)));
  return text;
}

// ---------------------------------------------------------------- UTF-8

struct Utf8Case {
  const char* name;
  std::string file;
  TextEncoding encoding;
  std::string firstRow;  // as code page 437 bytes
  int lost;
};

TEST(Utf8Text, TheReadingRuleTellsUtf8FromCodePage437) {
  const Utf8Case cases[] = {
      {"a byte-order mark", "\xEF\xBB\xBF" "\xE2\x96\x88\xE2\x96\x91 Hi\r\n", TextEncoding::Utf8WithMark, "\xDB\xB0 Hi", 0},
      {"UTF-8 of CP437 glyphs", "\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 caf\xC3\xA9\r\n", TextEncoding::Utf8,
       "\xC9\xCD\xBB caf\x82", 0},
      // DB B0 is well-formed UTF-8 (U+06F0), a character code page 437 lacks.
      {"a CP437 picture that is valid UTF-8", "\xDB\xB0\r\n", TextEncoding::Cp437, "\xDB\xB0", 0},
      {"a CP437 picture that is not UTF-8", "\xC9\xCD\xBB\r\n", TextEncoding::Cp437, "\xC9\xCD\xBB", 0},
      {"plain ASCII", "Hello\r\n", TextEncoding::Cp437, "Hello", 0},
      // U+2190 is the glyph of 27, which every reader takes as ESC.
      {"no mark and a glyph read as a code", "\xE2\x86\x90 \xE2\x96\x88\r\n", TextEncoding::Cp437,
       "\xE2\x86\x90 \xE2\x96\x88", 0},
      {"a mark and characters CP437 lacks", "\xEF\xBB\xBF" "\xF0\x9F\x98\x80 \xE2\x86\x90 \xFF!\r\n",
       TextEncoding::Utf8WithMark, "? ? ?!", 3},
      {"colour codes in a UTF-8 Ansi file", "\x1b[1;31m\xE2\x96\x88\xE2\x96\x84\x1b[0m\r\n", TextEncoding::Utf8,
       "\xDB\xDC", 0},
      {"the no-break space is 255", "a\xC2\xA0" "b\r\n", TextEncoding::Utf8, "a\xFF" "b", 0},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureRead read = ReadPicture(c.file);
    EXPECT_EQ(read.picture.encoding, c.encoding);
    EXPECT_EQ(RowText(read.picture, 1, static_cast<int>(c.firstRow.size())), c.firstRow);
    EXPECT_EQ(read.losses.charactersNotInCp437, c.lost);
  }
  // The colour of the Ansi case is the code's.
  EXPECT_EQ(ReadPicture(cases[7].file).picture.Attr(1, 1), 12);
}

// A picture that came as UTF-8 is written as UTF-8 again, in every text
// format, with its mark where it had one, and reads back Cell for Cell.
TEST(Utf8Text, APictureThatCameAsUtf8GoesBackAsUtf8) {
  Picture picture = BlankPicture();
  const std::string glyphs = "\xC9\xCD\xBB\xB0\xB1\xB2\xDB\x82\xE1\xFF" "ok";
  for (int column = 1; column <= static_cast<int>(glyphs.size()); ++column) {
    picture.Char(1, column) = static_cast<std::uint8_t>(glyphs[static_cast<std::size_t>(column - 1)]);
    picture.Attr(1, column) = static_cast<std::uint8_t>(column % 2 ? 14 : 7);
  }
  for (const TextEncoding encoding : {TextEncoding::Utf8, TextEncoding::Utf8WithMark}) {
    for (const DrawingFormat format : {DrawingFormat::Ascii, DrawingFormat::Ansi, DrawingFormat::Heart,
                                       DrawingFormat::Pipe, DrawingFormat::CtrlA, DrawingFormat::PCBoard}) {
      SCOPED_TRACE(std::string(FormatText(format)) + (encoding == TextEncoding::Utf8 ? "" : " with the mark"));
      picture.encoding = encoding;
      const std::string file = PictureFileBytes(picture, format, 1, kColumns);
      EXPECT_EQ(file.starts_with("\xEF\xBB\xBF"), encoding == TextEncoding::Utf8WithMark);
      EXPECT_NE(file.find("\xE2\x95\x94"), std::string::npos);  // the glyph of 201, in UTF-8
      EXPECT_EQ(file.find('\xC9'), std::string::npos);         // and not the byte
      // A board's codes are read as asked for (its name would say so too).
      ReadOptions options;
      if (IsBoardCodeFormat(format)) options.codes = format;
      const PictureRead read = ReadPicture(file, ReadMode::Load, 7, options);
      EXPECT_EQ(read.picture.encoding, encoding);
      EXPECT_EQ(read.format, format);
      EXPECT_EQ(RowText(read.picture, 1, static_cast<int>(glyphs.size())), glyphs);
      if (format != DrawingFormat::Ascii) {
        EXPECT_EQ(read.picture.Attr(1, 1), 14);
      }
    }
  }
  picture.encoding = TextEncoding::Cp437;
  EXPECT_EQ(PictureFileBytes(picture, DrawingFormat::Ascii, 1, kColumns).substr(0, 3), "\xC9\xCD\xBB");
}

// ------------------------------------------------------ 24-bit t colours

TEST(TrueColourForm, TheTFormIsTheNearestOfTheSixteen) {
  struct Case {
    const char* name;
    std::string file;
    int attribute;
    int approximated;
  };
  const Case cases[] = {
      {"a foreground of the sixteen", "\x1b[1;170;0;0tA", 0x04, 0},
      {"an intense foreground", "\x1b[1;255;255;85tA", 0x0e, 0},
      {"a background", "\x1b[0;0;0;170tA", 0x17, 0},
      {"both, near ones", "\x1b[1;250;90;80t\x1b[0;10;160;10tA", 0x2c, 2},
      {"a background has no intense half", "\x1b[0;255;255;255tA", 0x77, 1},
      {"38;2 is counted the same", "\x1b[38;2;1;2;3mA", 0x00, 1},
      {"a window operation is no colour", "\x1b[8;25;80tA", 0x07, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const PictureRead read = ReadPicture(c.file);
    EXPECT_EQ(read.picture.Char(1, 1), 'A');
    EXPECT_EQ(read.picture.Attr(1, 1), c.attribute);
    EXPECT_EQ(read.losses.coloursApproximated, c.approximated);
  }
}

// ------------------------------------------------------------ BIN, XBin

Picture RandomPicture(std::mt19937& random) {
  Picture picture = BlankPicture();
  for (std::size_t i = 0; i < picture.cells.size(); ++i) picture.cells[i] = static_cast<std::uint8_t>(random() % 256);
  return picture;
}

Sauce BinaryTextSauce(int width) {
  Sauce sauce;
  sauce.dataType = 5;
  sauce.fileType = static_cast<std::uint8_t>(width / 2);
  return sauce;
}

TEST(CellFiles, EveryCellComesBackFromBinAndXBin) {
  std::mt19937 random(35);
  for (const DrawingFormat format : {DrawingFormat::Bin, DrawingFormat::XBin}) {
    for (const bool ice : {false, true}) {
      SCOPED_TRACE(std::string(FormatText(format)) + (ice ? " iCE" : ""));
      Picture picture = RandomPicture(random);  // every byte value, 26 and 27 among them
      if (ice) {
        picture.sauce = Sauce{};
        picture.sauce->flags = kSauceIceColours;
      }
      const std::string file = PictureFileBytes(picture, format, kDrawingRows, kColumns);
      const PictureRead read = ReadPicture(file);
      EXPECT_EQ(read.format, format);
      EXPECT_TRUE(read.picture.cells == picture.cells);
      EXPECT_EQ(IceColours(read.picture), ice);
      EXPECT_EQ(read.losses, ReadLosses{});
    }
  }
}

TEST(CellFiles, BinTakesItsWidthFromSauceAndCountsWhatIsPastColumn80OrTheRowLimit) {
  struct Case {
    const char* name;
    std::optional<Sauce> sauce;
    int cells;
    int columnsPast;
    int rowsBelow;
    int secondRowStartsAt;  // the Cell of the file that row 2, column 1 holds
    int rows;               // the picture's
  };
  // As many Cells as 13,107 rows of 80 are kept, however wide the rows.
  constexpr int kWideRowsKept = kPictureRowLimit * kColumns / 160;
  const Case cases[] = {
      {"no SAUCE: 80 columns", std::nullopt, 160, 0, 0, 80, 24},
      {"a SAUCE of 160 columns", BinaryTextSauce(160), 320, 80, 0, 160, 24},
      {"a SAUCE of 40 columns", BinaryTextSauce(40), 80, 0, 0, 40, 24},
      {"30 rows of 80: all kept", std::nullopt, 30 * 80, 0, 0, 80, 30},
      {"rows of 160 past the Cells kept", BinaryTextSauce(160), (kWideRowsKept + 3) * 160, 80, 3, 160, kWideRowsKept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string cells;
    for (int i = 0; i < c.cells; ++i) cells += {static_cast<char>('A' + i % 26), static_cast<char>(i % 100)};
    const PictureRead read = ReadBinPicture(cells, c.sauce);
    EXPECT_EQ(read.losses.columnsPastWidth, c.columnsPast);
    EXPECT_EQ(read.losses.rowsBelow, c.rowsBelow);
    EXPECT_EQ(read.picture.rows(), c.rows);
    EXPECT_EQ(read.picture.Char(2, 1), 'A' + c.secondRowStartsAt % 26);
    EXPECT_EQ(read.picture.Attr(2, 1), c.secondRowStartsAt % 100);
    const int lastCell = (read.picture.rows() - 1) * c.secondRowStartsAt;  // column 1 of the last row
    if (c.cells > lastCell) {
      EXPECT_EQ(read.picture.Char(read.picture.rows(), 1), 'A' + lastCell % 26);
    }
    EXPECT_EQ(read.picture.readEnd, c.columnsPast || c.rowsBelow ? ReadEnd::MoreThanDrawing : ReadEnd::Whole);
  }
  // The byte 26 before a SAUCE record is no half of a Cell.
  const PictureRead ended = ReadBinPicture(std::string("A\x1f" "B\x1e" "\x1a", 5), std::nullopt);
  EXPECT_EQ(RowText(ended.picture, 1, 3), "AB ");
  EXPECT_EQ(ended.picture.Attr(1, 3), 7);
}

TEST(CellFiles, XBinCompressionPaletteAndFontAreRead) {
  std::string file("XBIN\x1a\x04\x00\x02\x00\x08\x07", 11);  // 4 x 2, 8 lines, palette + font + compressed
  std::string palette;
  for (const Rgb& colour : kVgaPalette) {
    for (const int value : {colour.r, colour.g, colour.b}) palette.push_back(static_cast<char>(value * 63 / 255));
  }
  palette[5] = 40;                     // colour 1: a blue near the standard one (0, 0, 42)
  palette.replace(21, 3, "??\0", 3);  // colour 7: yellow, nearest to 14
  file += palette;
  file += std::string(256 * 8, '\x55');
  // Row 1: both repeated x4 ("Z" in 0x17). Row 2: the character repeated x2,
  // then the attribute repeated x2, each with its own other half.
  file += std::string("\xC3Z\x17", 3);
  file += std::string("\x41Q\x01\x02", 4);
  file += std::string("\x81\x70" "ab", 4);
  const PictureRead read = ReadXBinPicture(file);
  EXPECT_EQ(RowText(read.picture, 1, 4), "ZZZZ");
  EXPECT_EQ(RowText(read.picture, 2, 4), "QQab");
  EXPECT_EQ(read.picture.Attr(1, 4), 0x1e);  // blue stays blue, the yellow is 14
  EXPECT_EQ(read.picture.Attr(2, 1), 0x01);
  EXPECT_EQ(read.picture.Attr(2, 3), 0x60);  // a background of yellow: the nearest of the eight is brown
  EXPECT_EQ(read.losses.paletteColoursChanged, 2);
  ASSERT_TRUE(read.picture.font);
  EXPECT_EQ(read.picture.font->height, 8);
  EXPECT_EQ(read.picture.font->glyphs, std::vector<std::uint8_t>(256 * 8, 0x55));
  // The font goes into an XBin file written from the picture, and nowhere else.
  const std::string again = XBinFileBytes(read.picture, 2, kColumns);
  EXPECT_EQ(again[9], 8);
  EXPECT_EQ(again[10] & 2, 2);
  EXPECT_EQ(ReadXBinPicture(again).picture.font->glyphs, read.picture.font->glyphs);
}

// ------------------------------------------------- Ctrl-A layout codes

// A second reader of Ctrl-A files, written from Synchronet's public table of
// the codes apart from the program's own: an 80 x 24 terminal the text is
// printed on, whose cursor waits after column 80 until the next character.
class TableTerminal {
 public:
  explicit TableTerminal(std::string_view text) {
    for (auto& row : screen_) row.fill(' ');
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<std::uint8_t>(text[i]);
      if (b == '\r') {
        column_ = 0;
      } else if (b == '\n') {
        ++row_;
      } else if (b == 1 && i + 1 < text.size()) {
        if (!Code(static_cast<std::uint8_t>(text[++i]))) break;
      } else {
        Print(b);
      }
    }
  }
  std::string Row(int row) const { return std::string(screen_[static_cast<std::size_t>(row - 1)].data(), 80); }

 private:
  // False at the end of the text.
  bool Code(std::uint8_t operand) {
    if (operand >= 0x80) {
      column_ = std::min(column_ + operand - 0x7f, 79);
      return true;
    }
    const char c = static_cast<char>(std::toupper(operand));
    if (std::string_view("KRGYBMCW01234567HIN").find(c) != std::string_view::npos) return true;  // colours
    switch (c) {
      case 'L': Clear(0, 0); row_ = column_ = 0; break;
      case '\'': case '`': row_ = column_ = 0; break;
      case 'J': Clear(row_, std::min(column_, 79)); break;
      case '>': for (int x = std::min(column_, 79); x < 80; ++x) Put(row_, x, ' '); break;
      case '<': column_ = std::max(std::min(column_, 79) - 1, 0); break;
      case '[': column_ = 0; break;
      case ']': ++row_; break;
      case '/': if (column_ > 0) ++row_, column_ = 0; break;
      case '?':
        if (column_ > 0) ++row_, column_ = 0;
        if (row_ > 0 && Row(row_) != std::string(80, ' ')) ++row_;
        break;
      case '\\': break;
      case 'Z': return false;
      case 'A': Print(1); break;
      default: Print(1); Print(operand); break;  // shown as it stands
    }
    return true;
  }
  void Print(std::uint8_t b) {
    if (column_ == 80) ++row_, column_ = 0;
    Put(row_, column_++, static_cast<char>(b));
  }
  void Put(int row, int column, char c) {
    if (row < 24) screen_[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = c;
  }
  void Clear(int row, int column) {
    for (int r = row; r < 24; ++r) {
      for (int x = r == row ? column : 0; x < 80; ++x) Put(r, x, ' ');
    }
  }
  std::array<std::array<char, 80>, 24> screen_{};
  int row_ = 0;
  int column_ = 0;  // 80: after column 80, until the next character
};

TEST(CtrlALayout, CodesThatPlaceTextShowAsTheBoardShowsThem) {
  const std::string box = "\xC9" + std::string(78, '\xCD') + "\xBB";
  const std::string fixtures[] = {
      "\x01lHello\r\n" + box + "\r\n\xBA x \xBA\r\n",   // a leading clear screen makes no Cells
      "Name:\x01\x8aJohn\r\n",                           // eleven columns right
      "abc\x01<\x01<X",                                  // left, twice
      "12345\x01[ab",                                    // carriage return
      "ab\x01]cd",                                       // line feed
      "ab\x01/cd\x01/\x01/ef",                           // a new line unless at column 1
      "row1\r\nrow2\x01'Z",                              // home
      "row1\r\nrow2\x01`Q",
      "abcdefgh\x01[\x01>X",                             // clear to the row's end
      "one\r\ntwo\r\nthree\x01'\x01]\x01J",              // clear to the screen's end
      "Hi\x01Zgone\r\nmore",                             // the end of the text
      "a\x01" "Ab",                                      // a Ctrl-A of its own
      "x\x01\\y",                                        // a new line only on narrower terminals
      "top\x01?next",                                    // a blank row between
      "\x01H\x01RRed\x01N plain \x01" "D \x01P \x01,",   // colours; user data, pauses and waits stay text
      std::string(80, '=') + "\x01\x81X",                // right after a full row
  };
  for (const std::string& file : fixtures) {
    SCOPED_TRACE(file);
    const PictureRead read = ReadBoardCodePicture(kCtrlACodes, file, 7);
    const TableTerminal terminal(file);
    for (int row = 1; row <= kDrawingRows; ++row) EXPECT_EQ(RowText(read.picture, row, kColumns), terminal.Row(row)) << "row " << row;
  }
  // The box row stays 80 columns wide, and the row below it starts at column 1.
  const PictureRead boxed = ReadBoardCodePicture(kCtrlACodes, fixtures[0], 7);
  EXPECT_EQ(RowText(boxed.picture, 2, kColumns), box);
  EXPECT_EQ(boxed.picture.Char(3, 1), 0xBA);
}

}  // namespace
}  // namespace kelip
