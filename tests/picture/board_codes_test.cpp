// The BBS colour-code formats: pipe codes, Ctrl-A codes and @X codes. Every
// colour each can hold comes back; the codes a picture cannot show come back
// byte for byte; files are written with the fewest codes; and a second,
// independent reader, written here from the boards' published descriptions
// (no package in the registries parses these codes), agrees with ours.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "picture/board_codes.h"
#include "picture/ctrl_a_codes.h"
#include "picture/formats.h"
#include "picture/losses.h"
#include "picture/pcboard_codes.h"
#include "picture/pipe_codes.h"
#include "picture/reader.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

constexpr DrawingFormat kBoardFormats[] = {DrawingFormat::Pipe, DrawingFormat::CtrlA, DrawingFormat::PCBoard};


void Put(Picture& picture, int row, int column, std::string_view text, int attribute) {
  for (char c : text) {
    picture.Char(row, column) = static_cast<std::uint8_t>(c);
    picture.Attr(row, column++) = static_cast<std::uint8_t>(attribute);
  }
}

// The bytes as a file of the board's extension is read.
PictureRead ReadCodes(std::string_view bytes, DrawingFormat format, ReadMode mode = ReadMode::Load,
                      int attribute = 7) {
  return ReadPicture(bytes, mode, attribute, {.codes = format});
}

bool Holds(DrawingFormat format, int attribute) {
  return format != DrawingFormat::PCBoard || (attribute != 0 && attribute != 255);
}

std::string Describe(const Picture& a, const Picture& b) {
  for (int row = 1; row <= kDrawingRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (a.Char(row, column) != b.Char(row, column) || a.Attr(row, column) != b.Attr(row, column)) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
               std::to_string(a.Char(row, column)) + " in " + std::to_string(a.Attr(row, column)) + " against " +
               std::to_string(b.Char(row, column)) + " in " + std::to_string(b.Attr(row, column));
      }
    }
  }
  return "the same Cells";
}

// Every CCA a format holds, each on a letter and on a blank before it, runs
// of one colour and single cells, rows ending in a letter.
TEST(BoardCodes, EveryColourAFormatHoldsComesBack) {
  for (const DrawingFormat format : kBoardFormats) {
    SCOPED_TRACE(std::string(FormatText(format)));
    Picture picture = BlankPicture();
    int row = 1;
    int column = 1;
    for (int attribute = 0; attribute < 256; ++attribute) {
      if (!Holds(format, attribute)) continue;
      if (column > kColumns - 3) {
        picture.Char(row, column) = '.';  // the row ends in a letter: blanks at its end are not kept
        ++row;
        column = 1;
      }
      Put(picture, row, column, attribute % 3 == 0 ? "x x" : " x", attribute);
      column += attribute % 3 == 0 ? 3 : 2;
    }
    picture.Char(row, column) = '.';
    const std::string bytes = PictureFileBytes(picture, format, kDrawingRows, kColumns);
    const PictureRead read = ReadCodes(bytes, format);
    EXPECT_EQ(read.format, format);
    EXPECT_TRUE(read.picture == picture) << Describe(read.picture, picture);
    EXPECT_EQ(BoardCodeLossesIn(*BoardCodesOf(format), picture, kDrawingRows, kColumns), BoardCodeLosses{});
  }
}

// PCBoard keeps @X00 and @XFF for saving and restoring the colour: black on
// black and blinking white on light grey are written as the nearest colour
// and counted as lost.
TEST(BoardCodes, PCBoardCannotHoldBlackOnBlackNorBlinkingWhiteOnGrey) {
  Picture picture = BlankPicture();
  Put(picture, 1, 1, " a", 0);
  Put(picture, 1, 3, "b", 255);
  EXPECT_EQ(BoardCodeFileBytes(kPCBoardCodes, picture, 1, 80), "@X08 a@X7Fb\r\n");
  // The blank on black looks the same in dark grey: two cells lose their colour.
  EXPECT_EQ(BoardCodeLossesIn(kPCBoardCodes, picture, 1, 80), (BoardCodeLosses{2, 0}));
  // Read: @X00 keeps the colour in force, @XFF brings it back.
  const PictureRead read = ReadBoardCodePicture(kPCBoardCodes, "@X1Ea@X00@X4Fb@XFFc\r\n", 7);
  EXPECT_EQ(read.picture.Attr(1, 1), 0x1e);
  EXPECT_EQ(read.picture.Attr(1, 2), 0x4f);
  EXPECT_EQ(read.picture.Attr(1, 3), 0x1e);
}

// The exact bytes: only what changes, trailing blanks that show nothing cut
// (blanks on a background kept, after their code), CR LF after every row,
// nothing after the last.
TEST(BoardCodes, FilesAreWrittenWithTheFewestCodes) {
  Picture worked = BlankPicture();
  Put(worked, 1, 1, "Hi", 15);
  Put(worked, 1, 3, "   ", 0x1f);  // trailing blanks on blue: kept, after their code
  Put(worked, 2, 1, "ok", 7);
  Put(worked, 2, 3, "  ", 0x0e);  // trailing blanks on black: cut with their code
  Picture blinking = BlankPicture();
  Put(blinking, 1, 1, "A", 0x9e);  // blinking yellow on blue
  Put(blinking, 1, 2, "B", 0x1e);  // the blink off
  Put(blinking, 1, 3, "C", 0x53);  // cyan on magenta
  Put(blinking, 1, 4, "D", 0x07);  // back to light grey on black
  Put(blinking, 1, 5, "E", 0x01);  // blue on black: only the foreground
  struct Case {
    const Picture& picture;
    int rows;
    DrawingFormat format;
    std::string bytes;
  };
  const Case cases[] = {
      {worked, 2, DrawingFormat::Pipe, "|15Hi|17   \r\n|07|16ok\r\n"},
      {worked, 2, DrawingFormat::CtrlA, "\x01HHi\x01" "4   \r\n\x01Nok\r\n"},
      {worked, 2, DrawingFormat::PCBoard, "@X0FHi@X1F   \r\n@X07ok\r\n"},
      {worked, 3, DrawingFormat::Pipe, "|15Hi|17   \r\n|07|16ok\r\n\r\n"},
      {blinking, 1, DrawingFormat::Pipe, "|14|25A|17B|03|21C|07|16D|01E\r\n"},
      {blinking, 1, DrawingFormat::CtrlA, "\x01H\x01I\x01Y\x01" "4A\x01N\x01H\x01Y\x01" "4B\x01N\x01" "C\x01" "5C\x01ND\x01" "BE\r\n"},
      {blinking, 1, DrawingFormat::PCBoard, "@X9EA@X1EB@X53C@X07D@X01E\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PictureFileBytes(c.picture, c.format, c.rows, kColumns), c.bytes) << FormatText(c.format);
    const PictureRead read = ReadCodes(c.bytes, c.format);
    for (int column = 1; column <= 5; ++column) {
      EXPECT_EQ(read.picture.Attr(1, column), c.picture.Attr(1, column)) << FormatText(c.format) << " column " << column;
    }
  }
}

// A board's prompts: codes that no picture shows (user fields, pauses,
// numbers that are no colour, and the pipe and @X boards' cursor and screen
// codes) are read as the characters they are, in the colour in force, and
// written back byte for byte.
TEST(BoardCodes, CodesAPictureCannotShowComeBackByteForByte) {
  struct Case {
    DrawingFormat format;
    std::string file;
    std::string firstRowText;
    int colourOfText;  // the colour of the row's last character
  };
  const Case cases[] = {
      {DrawingFormat::Pipe, "|CL|14Welcome |UN|15!|07 |PA|$D|45|1\r\n|XX|&1|BE|14.\r\n", "|CLWelcome |UN! |PA|$D|45|1", 7},
      {DrawingFormat::CtrlA,
       "\x01H\x01YWelcome \x01P\x01Q\x01" "E\x01-\x01_\x01,\x01;\x01.\x01" "D\x01T\x01U\x01!\x01\"MENU\x01N.\r\n"
       "\x01" "9\x01\x01!\r\n",
       "Welcome \x01P\x01Q\x01" "E\x01-\x01_\x01,\x01;\x01.\x01" "D\x01T\x01U\x01!\x01\"MENU.", 7},
      {DrawingFormat::PCBoard, "@CLS@@X0EHi @USER@ @X0G@X@X1@XX1@POS:40@@PAUSE@@X07.\r\n@\r\n",
       "@CLS@Hi @USER@ @X0G@X@X1@XX1@POS:40@@PAUSE@.", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(FormatText(c.format)));
    const PictureRead read = ReadCodes(c.file, c.format);
    EXPECT_EQ(read.format, c.format);
    std::string row;
    for (int column = 1; column <= static_cast<int>(c.firstRowText.size()); ++column) row += static_cast<char>(read.picture.Char(1, column));
    EXPECT_EQ(row, c.firstRowText);
    EXPECT_EQ(read.picture.Attr(1, static_cast<int>(c.firstRowText.size())), c.colourOfText);
    EXPECT_EQ(PictureFileBytes(read.picture, c.format, 2, kColumns), c.file);
  }
  // The words in between carry the colours the codes set.
  const PictureRead pipe = ReadCodes(cases[0].file, DrawingFormat::Pipe);
  EXPECT_EQ(pipe.picture.Attr(1, 4), 14);   // the W of Welcome
  EXPECT_EQ(pipe.picture.Attr(1, 15), 15);  // the ! after |UN
}

// Which reader a file gets: a board's codes by its extension or when asked,
// never by what the bytes look like. Through the reader, with files on disk.
TEST(BoardCodes, AFileIsReadInCodesByItsExtensionOrWhenAsked) {
  // Text that looks like codes of every board: a pipe colour, an @X colour
  // and a Ctrl-A colour.
  const std::string codeLike = "Win |05 and |14 done, @X1F here, \x01rthere";
  struct Case {
    std::string name;
    std::optional<DrawingFormat> asked;
    DrawingFormat format;
  };
  const Case cases[] = {
      {"P2.ASC", {}, DrawingFormat::Ascii},
      {"P2.TXT", {}, DrawingFormat::Ascii},
      {"P2.ANS", {}, DrawingFormat::Ascii},
      {"P2.PIP", {}, DrawingFormat::Pipe},
      {"p2.pip", {}, DrawingFormat::Pipe},
      {"P2.MSG", {}, DrawingFormat::CtrlA},
      {"P2.Pcb", {}, DrawingFormat::PCBoard},
      {"P2.ASC", DrawingFormat::Pipe, DrawingFormat::Pipe},
      {"P2.ASC", DrawingFormat::CtrlA, DrawingFormat::CtrlA},
      {"P2.ASC", DrawingFormat::PCBoard, DrawingFormat::PCBoard},
      {"P2.PCB", DrawingFormat::Pipe, DrawingFormat::Pipe},
  };
  test::TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + (c.asked ? std::string(FormatText(*c.asked)) : "not asked"));
    dir.Write(c.name, codeLike);
    const PictureRead read = ReadPictureAt(dir.path() + "/" + c.name, ReadMode::Load, 7, {}, {.codes = c.asked});
    EXPECT_EQ(read.format, c.format);
    // As text, every byte is a Cell where it was typed, in the start colour;
    // in a board's codes its own codes colour what follows them.
    std::string text;
    for (int column = 1; column <= 80; ++column) text += static_cast<char>(read.picture.Char(1, column));
    const std::size_t and_ = text.find("and");
    const std::size_t here = text.find("here");
    const std::size_t there = text.find("there");
    ASSERT_NE(there, std::string::npos);
    const auto colourAt = [&](std::size_t at) { return read.picture.Attr(1, static_cast<int>(at) + 1); };
    EXPECT_EQ(text.starts_with(codeLike.substr(0, 12)), c.format == DrawingFormat::Ascii || c.format == DrawingFormat::CtrlA ||
                                                            c.format == DrawingFormat::PCBoard);
    EXPECT_EQ(colourAt(and_), c.format == DrawingFormat::Pipe ? 5 : 7);
    EXPECT_EQ(colourAt(here), c.format == DrawingFormat::PCBoard ? 0x1F : c.format == DrawingFormat::Pipe ? 14 : 7);
    EXPECT_EQ(colourAt(there) != colourAt(here), c.format == DrawingFormat::CtrlA);
    EXPECT_EQ(text.find('\x01') != std::string::npos, c.format != DrawingFormat::CtrlA);
  }
  // A board's file that holds an ESC or a Heart mark is an Ansi or Heart
  // file, unless the board was asked for.
  test::InDirectory here(dir.path());
  dir.Write("A.MSG", "\x01R then \x1b[0m: an Ansi file");
  dir.Write("A.PCB", "\x03" "0Heart");
  EXPECT_EQ(ReadPictureAt("A.MSG").format, DrawingFormat::Ansi);
  EXPECT_EQ(ReadPictureAt("A.PCB").format, DrawingFormat::Heart);
  EXPECT_EQ(ReadPicture("\x01R then \x1b[0m", ReadMode::Load, 7, {.codes = DrawingFormat::CtrlA}).format,
            DrawingFormat::CtrlA);
  // Bytes alone never make codes.
  EXPECT_EQ(ReadPicture("|07hi \x01r @X1F").format, DrawingFormat::Ascii);
}

// Line ends, the end mark and the page's end, as in an Ascii file.
TEST(BoardCodes, LinesEndAsInAnAsciiFile) {
  const auto read = ReadCodes("|14a\r\nb\rXc\n|01d\x1a|15e", DrawingFormat::Pipe);
  EXPECT_EQ(read.picture.Char(1, 1), 'a');
  EXPECT_EQ(read.picture.Char(2, 1), 'b');
  EXPECT_EQ(read.picture.Char(3, 1), 'c');  // the byte after a CR is taken as its LF
  EXPECT_EQ(read.picture.Char(3, 2), '\n');
  EXPECT_EQ(read.picture.Char(3, 3), 'd');
  EXPECT_EQ(read.picture.Attr(3, 3), 1);
  EXPECT_EQ(read.picture.Char(3, 4), ' ');
  EXPECT_EQ(read.picture.readEnd, ReadEnd::MoreThanDrawing);
  EXPECT_EQ(read.attribute, 1);
  // A line of 100 characters goes on in the next row, and its CR ends that
  // row; text below row 24 is more rows of the picture.
  std::string tall = "|07" + std::string(100, 'w') + "\r\n";
  for (int row = 3; row <= 24; ++row) tall += "r\r\n";
  EXPECT_EQ(ReadCodes(tall, DrawingFormat::Pipe).picture.Char(2, 20), 'w');
  EXPECT_EQ(ReadCodes(tall, DrawingFormat::Pipe).picture.Char(2, 21), ' ');
  EXPECT_EQ(ReadCodes(tall, DrawingFormat::Pipe).picture.Char(3, 1), 'r');
  // A full row ends at its CR LF, and without one wraps by itself.
  EXPECT_EQ(ReadCodes("|01" + std::string(80, 'f') + "\r\ng", DrawingFormat::Pipe).picture.Char(2, 1), 'g');
  EXPECT_EQ(ReadCodes("|01" + std::string(80, 'f') + "g\r\nh", DrawingFormat::Pipe).picture.Char(3, 1), 'h');
  EXPECT_EQ(ReadCodes(tall, DrawingFormat::Pipe).picture.readEnd, ReadEnd::Whole);
  // Text below row 24 is kept: the picture is as tall as its file.
  EXPECT_EQ(ReadCodes(tall + "x", DrawingFormat::Pipe).picture.readEnd, ReadEnd::Whole);
  EXPECT_EQ(ReadCodes(tall + "x", DrawingFormat::Pipe).picture.rows(), 25);
  EXPECT_EQ(ReadCodes(tall + "x", DrawingFormat::Pipe).picture.Char(25, 1), 'x');
  // View mode starts the Cells before the first code in the given colour.
  EXPECT_EQ(ReadCodes("a|01b", DrawingFormat::Pipe, ReadMode::View, 30).picture.Attr(1, 1), 30);
  // Asked to, LF alone ends a line too (Unix text).
  const PictureRead unix = ReadPicture("|14a\nb\r\nc", ReadMode::Load, 7, {DrawingFormat::Pipe, true});
  EXPECT_EQ(unix.picture.Char(2, 1), 'b');
  EXPECT_EQ(unix.picture.Char(3, 1), 'c');
  EXPECT_EQ(ReadCodes("|14a\nb", DrawingFormat::Pipe).picture.Char(1, 2), '\n');
}

// Text each format cannot hold, and what it loses.
struct CodeLikeText {
  DrawingFormat format;
  std::string_view text;
  BoardCodeLosses losses;
};
constexpr CodeLikeText kCodeLikeTexts[] = {
    {DrawingFormat::Pipe, "|07 |7x |UN |31 |32", {0, 2}},
    {DrawingFormat::CtrlA, "\x01r \x01P \x01" "5 \x01h", {0, 3}},
    {DrawingFormat::PCBoard, "@X1F @XFF @X1 @USER@", {0, 2}},
    {DrawingFormat::Pipe, "an ESC \x1b and a Heart mark \x03", {0, 2}},
};

// What each format cannot hold, counted.
TEST(BoardCodes, LossesCountTheTextThatWouldBeReadAsCodes) {
  for (const CodeLikeText& c : kCodeLikeTexts) {
    Picture picture = BlankPicture();
    Put(picture, 1, 1, c.text, 7);
    EXPECT_EQ(BoardCodeLossesIn(*BoardCodesOf(c.format), picture, 1, kColumns), c.losses) << c.text;
  }
  // A code-like text broken by a colour change is no code: the writer's code
  // stands between its bytes.
  Picture broken = BlankPicture();
  Put(broken, 1, 1, "|0", 7);
  Put(broken, 1, 3, "7", 14);
  EXPECT_EQ(BoardCodeLossesIn(kPipeCodes, broken, 1, kColumns), BoardCodeLosses{});
  EXPECT_TRUE(ReadCodes(BoardCodeFileBytes(kPipeCodes, broken, 1, kColumns), DrawingFormat::Pipe).picture == broken);
}

// A picture taller than the screen is written whole: kept whole it loses
// nothing, and what a row far below row 24 cannot hold is counted there.
TEST(BoardCodes, ATallPictureLosesNothingButWhatItsLowRowsCannotHold) {
  constexpr int kTall = 60;
  for (const CodeLikeText& c : kCodeLikeTexts) {
    SCOPED_TRACE(FormatText(c.format));
    Picture picture = BlankPicture(kTall);
    for (int row = 1; row <= kTall; ++row) {
      Put(picture, row, 1, "Bulletin line " + std::to_string(row), row % 3 == 0 ? 14 : row % 3 == 1 ? 0x1F : 7);
    }
    EXPECT_EQ(BoardCodeLossesIn(*BoardCodesOf(c.format), picture, kTall, kColumns), BoardCodeLosses{});
    EXPECT_EQ(LossesIn(picture, c.format, kTall, kColumns), Losses{});
    const PictureRead whole = ReadBoardCodePicture(*BoardCodesOf(c.format), PictureFileBytes(picture, c.format, kTall, kColumns), 7);
    EXPECT_TRUE(whole.picture == picture);
    Put(picture, 50, 30, c.text, 7);
    EXPECT_EQ(BoardCodeLossesIn(*BoardCodesOf(c.format), picture, kTall, kColumns), c.losses);
    EXPECT_EQ(BoardCodeLossesIn(*BoardCodesOf(c.format), picture, 49, kColumns), BoardCodeLosses{});
  }
}

// Random pictures with code-like text now and then: a picture comes back
// Cell for Cell exactly when the losses say nothing is lost.
TEST(BoardCodes, APictureComesBackExactlyWhenNothingIsCountedLost) {
  std::mt19937 random(28);
  const std::string alphabet = "|@X\x01" "0123456789ABCDEFHINRKGYBMCWhinr ab-_.";
  int exact = 0;
  int lossy = 0;
  for (const DrawingFormat format : kBoardFormats) {
    for (int trial = 0; trial < 300; ++trial) {
      Picture picture = BlankPicture();
      const int rows = 1 + static_cast<int>(random() % 3);
      for (int row = 1; row <= rows; ++row) {
        const int length = 1 + static_cast<int>(random() % 12);
        int attribute = static_cast<int>(random() % 256);
        for (int column = 1; column <= length; ++column) {
          if (random() % 4 == 0) attribute = static_cast<int>(random() % 256);
          picture.Char(row, column) = static_cast<std::uint8_t>(alphabet[random() % alphabet.size()]);
          picture.Attr(row, column) = static_cast<std::uint8_t>(attribute);
        }
        picture.Char(row, length) = 'z';
      }
      const BoardCodeLosses losses = BoardCodeLossesIn(*BoardCodesOf(format), picture, rows, kColumns);
      const PictureRead read = ReadBoardCodePicture(*BoardCodesOf(format), PictureFileBytes(picture, format, rows, kColumns), 7);
      const bool nothingLost = losses == BoardCodeLosses{};
      EXPECT_EQ(read.picture == picture, nothingLost) << FormatText(format) << " trial " << trial << ": "
                                                       << Describe(read.picture, picture);
      ++(nothingLost ? exact : lossy);
    }
  }
  EXPECT_GT(exact, 100);
  EXPECT_GT(lossy, 30);
}

// A second reader of each format, written from the boards' descriptions
// alone: the attribute after each code, and which bytes are text.
struct Cell {
  char character;
  int attribute;
  friend bool operator==(const Cell&, const Cell&) = default;
};

std::vector<Cell> ReadPipeByTheBook(const std::string& line) {
  std::vector<Cell> cells;
  int fg = 7, bg = 0;
  bool blink = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '|' && i + 2 < line.size() && isdigit(line[i + 1]) && isdigit(line[i + 2])) {
      const int n = std::stoi(line.substr(i + 1, 2));
      if (n <= 15) fg = n;
      else if (n <= 23) bg = n - 16, blink = false;
      else if (n <= 31) bg = n - 24, blink = true;
      if (n <= 31) {
        i += 2;
        continue;
      }
    }
    cells.push_back({line[i], (blink ? 128 : 0) + bg * 16 + fg});
  }
  return cells;
}

std::vector<Cell> ReadCtrlAByTheBook(const std::string& line) {
  // Foreground letters and background digits name the colours red, green,
  // yellow (brown), blue, magenta, cyan, white (light grey), black.
  const std::map<char, int> pc = {{'K', 0}, {'R', 4}, {'G', 2}, {'Y', 6}, {'B', 1}, {'M', 5}, {'C', 3}, {'W', 7}};
  const std::string digitNames = "KRGYBMCW";  // 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white
  std::vector<Cell> cells;
  int fg = 7, bg = 0;
  bool high = false, blink = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == 1 && i + 1 < line.size()) {
      const char c = static_cast<char>(toupper(line[i + 1]));
      bool code = true;
      if (pc.count(c)) fg = pc.at(c);
      else if (c >= '0' && c <= '7') bg = pc.at(digitNames[static_cast<std::size_t>(c - '0')]);
      else if (c == 'H') high = true;
      else if (c == 'I') blink = true;
      else if (c == 'N') fg = 7, bg = 0, high = false, blink = false;
      else code = false;
      if (code) {
        ++i;
        continue;
      }
    }
    cells.push_back({line[i], (blink ? 128 : 0) + bg * 16 + (high ? 8 : 0) + fg});
  }
  return cells;
}

std::vector<Cell> ReadPCBoardByTheBook(const std::string& line) {
  std::vector<Cell> cells;
  int attribute = 7;
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line.compare(i, 2, "@X") == 0 && i + 3 < line.size() && isxdigit(line[i + 2]) && isxdigit(line[i + 3])) {
      const int value = std::stoi(line.substr(i + 2, 2), nullptr, 16);
      if (value != 0 && value != 255) attribute = value;
      i += 3;
      continue;
    }
    cells.push_back({line[i], attribute});
  }
  return cells;
}

TEST(BoardCodes, AReaderWrittenFromTheBoardsDescriptionsAgrees) {
  std::mt19937 random(1989);
  for (const DrawingFormat format : kBoardFormats) {
    for (int trial = 0; trial < 200; ++trial) {
      Picture picture = BlankPicture();
      std::vector<Cell> cells;
      const int length = 1 + static_cast<int>(random() % 60);
      int attribute = 7;
      for (int column = 1; column <= length; ++column) {
        if (random() % 3 == 0) {
          do attribute = static_cast<int>(random() % 256);
          while (!Holds(format, attribute));
        }
        const char character = column == length ? 'z' : static_cast<char>('a' + random() % 26);
        Put(picture, 1, column, std::string(1, character), attribute);
        cells.push_back({character, attribute});
      }
      std::string line = PictureFileBytes(picture, format, 1, kColumns);
      ASSERT_EQ(line.substr(line.size() - 2), "\r\n");
      line.resize(line.size() - 2);
      const std::vector<Cell> byTheBook = format == DrawingFormat::Pipe    ? ReadPipeByTheBook(line)
                                          : format == DrawingFormat::CtrlA ? ReadCtrlAByTheBook(line)
                                                                           : ReadPCBoardByTheBook(line);
      EXPECT_EQ(byTheBook, cells) << FormatText(format) << ": " << line;
    }
  }
}

}  // namespace
}  // namespace kelip
