// --convert through the real binary between every pair of the six formats
// (Ascii, Ansi, Heart, pipe, Ctrl-A and PCBoard), on a few small pictures:
// what both formats of a pair hold comes back Cell for Cell, and a board's
// prompts survive every trip as text.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/colour_tables.h"
#include "picture/formats.h"
#include "picture/reader.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

int RunConvert(const std::string& input, const std::string& output) {
  const std::string command = Quote(kBinary) + " --convert " + Quote(input) + " " + Quote(output) + " </dev/null >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}


void Put(Picture& picture, int row, int column, std::string_view text, int attribute) {
  for (char c : text) {
    picture.Char(row, column) = static_cast<std::uint8_t>(c);
    picture.Attr(row, column++) = static_cast<std::uint8_t>(attribute);
  }
}

// Pictures in colours that every colour format holds: those of the Heart
// table (none blinks, none is black on black).
std::vector<Picture> Pictures() {
  std::vector<Picture> pictures;
  // A framed menu: box characters, a coloured title, blanks on colours in
  // the middle of rows, an empty row.
  Picture menu = BlankPicture();
  Put(menu, 1, 1, "\xc9\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xcd\xbb", HeartTableRow(20).attribute);
  Put(menu, 2, 1, "\xba", HeartTableRow(20).attribute);
  Put(menu, 2, 2, " MENU ", HeartTableRow(5).attribute);
  Put(menu, 2, 8, "  ", HeartTableRow(13).attribute);
  Put(menu, 2, 10, "\xba", HeartTableRow(20).attribute);
  Put(menu, 4, 3, "[Q]uit", HeartTableRow(3).attribute);
  Put(menu, 4, 9, " ", HeartTableRow(24).attribute);
  Put(menu, 4, 10, "\xdb\xb2\xb1\xb0", HeartTableRow(36).attribute);
  pictures.push_back(menu);
  // A board's prompt, with codes of every board that no picture shows.
  Picture prompt = BlankPicture();
  Put(prompt, 1, 1, "Welcome |UN, caller @USER@!", HeartTableRow(2).attribute);
  Put(prompt, 2, 1, "\x01P |PA @PAUSE@ @X |1", HeartTableRow(7).attribute);
  Put(prompt, 3, 5, "done", HeartTableRow(31).attribute);
  pictures.push_back(prompt);
  // Every Heart colour once, on a row of its own, up to column 80.
  Picture colours = BlankPicture();
  for (int n = 1; n <= kHeartRows; ++n) {
    const int row = 1 + (n - 1) / 20;
    const int column = 1 + ((n - 1) % 20) * 4;
    Put(colours, row, column, n % 2 ? "ab c" : " def", HeartTableRow(n).attribute);
  }
  pictures.push_back(colours);
  return pictures;
}

// What a picture becomes in a format that holds no colour: its characters
// in the reader's light grey on black.
Picture WithoutColours(Picture picture) {
  for (int row = 1; row <= kDrawingRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) picture.Attr(row, column) = 7;
  }
  return picture;
}

std::string FirstDifference(const Picture& got, const Picture& expected) {
  for (int row = 1; row <= kDrawingRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (got.Char(row, column) != expected.Char(row, column) || got.Attr(row, column) != expected.Attr(row, column)) {
        return "row " + std::to_string(row) + " column " + std::to_string(column) + ": " +
               std::to_string(got.Char(row, column)) + " in " + std::to_string(got.Attr(row, column)) +
               ", expected " + std::to_string(expected.Char(row, column)) + " in " +
               std::to_string(expected.Attr(row, column));
      }
    }
  }
  return "none";
}

TEST(BoardCodesConvert, EveryPairOfTheFormats) {
  const std::string dir = MakeTempDirectory();
  int pictureNumber = 0;
  for (const Picture& picture : Pictures()) {
    ++pictureNumber;
    for (const DrawingFormatFacts& from : kDrawingFormats) {
      const std::string input = dir + "/IN" + std::to_string(pictureNumber) + std::string(from.extension);
      WriteFile(input, PictureFileBytes(picture, from.format, kDrawingRows, kColumns));
      for (const DrawingFormatFacts& to : kDrawingFormats) {
        SCOPED_TRACE("picture " + std::to_string(pictureNumber) + " from " + std::string(from.name) + " to " +
                     std::string(to.name));
        const std::string output = dir + "/OUT" + std::to_string(pictureNumber) + std::string(from.name) +
                                   std::string(to.extension);
        ASSERT_EQ(RunConvert(input, output), 0);
        const PictureRead read = ReadPictureAt(std::string(output));
        EXPECT_EQ(read.format, to.format);
        const bool colourless = from.format == DrawingFormat::Ascii || to.format == DrawingFormat::Ascii;
        const Picture expected = colourless ? WithoutColours(picture) : picture;
        // A BIN file gets a SAUCE record: the Cells are what must come back.
        EXPECT_TRUE(read.picture.cells == expected.cells) << FirstDifference(read.picture, expected);
      }
    }
  }
  std::filesystem::remove_all(dir);
}

// The format words of --format, into a directory: each board's extension.
TEST(BoardCodesConvert, FormatWordsNameTheBoards) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/MENU.MNU", "\x03" "0\x03" "2Hi\r\n");
  for (const std::string word : {"pipe", "ctrl-a", "pcboard"}) {
    const std::string command = "cd " + Quote(dir) + " && " + Quote(kBinary) + " --convert --format=" + word +
                                " MENU.MNU out/ </dev/null >/dev/null 2>&1";
    std::filesystem::create_directory(dir + "/out");
    ASSERT_EQ(std::system(command.c_str()), 0) << word;
  }
  EXPECT_EQ(ReadFile(dir + "/out/MENU.PIP"), "|14Hi\r\n");
  EXPECT_EQ(ReadFile(dir + "/out/MENU.MSG"), "\x01H\x01YHi\r\n");
  EXPECT_EQ(ReadFile(dir + "/out/MENU.PCB"), "@X0EHi\r\n");
  std::filesystem::remove_all(dir);
}

// A board's prompts through the binary: converted into the same format,
// and there and back through Ansi, the file comes back byte for byte; and
// --print shows the kept codes as their characters.
TEST(BoardCodesConvert, PromptsSurviveByteForByte) {
  const std::string dir = MakeTempDirectory();
  struct Case {
    std::string extension;
    std::string file;
    std::string printed;  // the first row, without colours
  };
  const Case cases[] = {
      {".PIP", "|CL|14Welcome |UN|15!|07 |PA\r\n|23|XX\r\n", "|CLWelcome |UN! |PA"},
      {".MSG", "\x01" "D\x01H\x01YWelcome \x01P\x01N.\x01T\r\n\x01" "4\x01\"MENU\r\n", "\u263aDWelcome \u263aP.\u263aT"},
      {".PCB", "@CLS@@X0EHi @USER@ @POS:40@@X07.\r\n@X1F@PAUSE@\r\n", "@CLS@Hi @USER@ @POS:40@."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    WriteFile(dir + "/IN" + c.extension, c.file);
    ASSERT_EQ(RunConvert(dir + "/IN" + c.extension, dir + "/SAME" + c.extension), 0);
    EXPECT_EQ(ReadFile(dir + "/SAME" + c.extension), c.file);
    ASSERT_EQ(RunConvert(dir + "/IN" + c.extension, dir + "/VIA.ANS"), 0);
    ASSERT_EQ(RunConvert(dir + "/VIA.ANS", dir + "/BACK" + c.extension), 0);
    EXPECT_EQ(ReadFile(dir + "/BACK" + c.extension), c.file);
    std::filesystem::remove(dir + "/VIA.ANS");
    const std::string command = Quote(kBinary) + " --print --color=never " + Quote(dir + "/IN" + c.extension) +
                                " </dev/null >" + Quote(dir + "/printed") + " 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string printed = ReadFile(dir + "/printed");
    EXPECT_EQ(printed.substr(0, printed.find('\n')), c.printed);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelip::e2e
