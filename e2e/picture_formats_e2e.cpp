// BIN, XBin and PNG against ansilove, which the art archives draw their
// pictures with: a file of Cells read by kelip shows in ansilove as the
// file itself does, the files kelip writes show as the picture, an XBin
// font comes through a round trip, and kelip --png draws what ansilove
// draws from the same picture.

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <string>

#include "png_oracle.h"
#include "picture/bin_format.h"
#include "picture/formats.h"
#include "picture/reader.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

#ifdef KELIP_HAVE_PNG

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Rows of random Cells, as a BIN file's bytes: the characters 32 to 255
// (the lower ones are codes to ansilove's Ansi reader, which draws the
// picture compared with) and the attributes without blink.
std::string RandomCells(int rows, std::mt19937& random) {
  std::string cells;
  for (int i = 0; i < rows * kColumns; ++i) {
    cells.push_back(static_cast<char>(32 + random() % 224));
    cells.push_back(static_cast<char>(random() % 128));  // no blink: ansilove draws it as neither blink nor iCE
  }
  return cells;
}

PageImage PageOf(const Picture& picture) {
  PageImage page{};
  PutPicture(picture, page);
  return page;
}

// The number of Cells of rows 1 to `rows` that the two images show
// otherwise; the first few are reported as failures when `report` says so.
int CellsThatDiffer(const std::string& a, const std::string& b, int rows, bool report = true) {
  Image first, second;
  if (!ReadPng(a, first) || !ReadPng(b, second)) {
    ADD_FAILURE() << "no image from " << a << " or " << b;
    return -1;
  }
  EXPECT_EQ(first.width, second.width);
  int wrong = 0;
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!SameCell(first, second, row, column) && ++wrong <= 3 && report) {
        ADD_FAILURE() << "row " << row << " column " << column << " differs";
      }
    }
  }
  return wrong;
}

std::string Ansilove(const std::string& dir, const std::string& options, const std::string& file) {
  Shell("cd " + Quote(dir) + " && ansilove -q " + options + " -o " + file + ".png " + file + " >/dev/null 2>&1");
  return dir + "/" + file + ".png";
}

TEST(PictureFormatOracles, ABinFileReadAndWrittenShowsAsAnsiloveShowsIt) {
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string dir = MakeTempDirectory();
  std::mt19937 random(35);
  const std::string cells = RandomCells(kDrawingRows, random);
  WriteBytes(dir + "/ART.BIN", cells);
  const PictureRead read = ReadPictureAt(dir + "/ART.BIN");
  ASSERT_EQ(read.format, DrawingFormat::Bin);
  // The reader: the picture it made, placed Cell by Cell, shows as the file.
  WriteBytes(dir + "/READ.ANS", PositionedAnsi(PageOf(read.picture)));
  EXPECT_EQ(CellsThatDiffer(Ansilove(dir, "-c 80", "ART.BIN"), Ansilove(dir, "", "READ.ANS"), kDrawingRows), 0);
  // The writers: the BIN and XBin files of the picture show as the file.
  WriteBytes(dir + "/SAVED.BIN", PictureFileBytes(read.picture, DrawingFormat::Bin, kDrawingRows, kColumns));
  WriteBytes(dir + "/SAVED.XB", PictureFileBytes(read.picture, DrawingFormat::XBin, kDrawingRows, kColumns));
  const std::string original = dir + "/ART.BIN.png";
  EXPECT_EQ(CellsThatDiffer(Ansilove(dir, "-c 80", "SAVED.BIN"), original, kDrawingRows), 0);
  EXPECT_EQ(CellsThatDiffer(Ansilove(dir, "", "SAVED.XB"), original, kDrawingRows), 0);
  Shell("rm -rf " + Quote(dir));
}

// An XBin file with a font of its own (every glyph upside down) and a
// compressed picture: read and written again, ansilove draws it the same.
TEST(PictureFormatOracles, AnXBinFontComesThroughARoundTrip) {
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string dir = MakeTempDirectory();
  std::string file = "XBIN\x1a";
  file += std::string("\x50\x00\x03\x00\x10\x06", 6);  // 80 x 3, 16 lines a glyph, font + compressed
  for (int glyph = 0; glyph < 256; ++glyph) {
    for (int line = 0; line < 16; ++line) file.push_back(static_cast<char>((glyph * 7 + line * 13) & 0xff));
  }
  // Each row: a run of 64 "A" in white on blue (both repeated), then 16 Cells as they are.
  for (int row = 0; row < 3; ++row) {
    file += std::string("\xff" "A\x1f", 3);
    file.push_back(static_cast<char>(15));
    for (int i = 0; i < 16; ++i) file += {static_cast<char>('a' + i + row), static_cast<char>(0x0e + i % 3)};
  }
  WriteBytes(dir + "/FONT.XB", file);
  const PictureRead read = ReadPictureAt(dir + "/FONT.XB");
  ASSERT_EQ(read.format, DrawingFormat::XBin);
  ASSERT_TRUE(read.picture.font);
  EXPECT_EQ(read.picture.Char(2, 64), 'A');
  EXPECT_EQ(read.picture.Char(2, 65), 'b');
  WriteBytes(dir + "/AGAIN.XB", PictureFileBytes(read.picture, DrawingFormat::XBin, 3, kColumns));
  EXPECT_EQ(CellsThatDiffer(Ansilove(dir, "", "AGAIN.XB"), Ansilove(dir, "", "FONT.XB"), 3), 0);
  // Without the font, the same Cells look otherwise: the font is what is compared.
  Picture plain = read.picture;
  plain.font.reset();
  WriteBytes(dir + "/PLAIN.XB", PictureFileBytes(plain, DrawingFormat::XBin, 3, kColumns));
  EXPECT_GT(CellsThatDiffer(Ansilove(dir, "", "PLAIN.XB"), dir + "/FONT.XB.png", 3, false), 100);
  Shell("rm -rf " + Quote(dir));
}

// kelip --png draws every row of a picture as ansilove draws the same
// picture, with iCE colours where its SAUCE record asks for them.
TEST(PictureFormatOracles, PngImagesShowWhatAnsiloveShows) {
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string dir = MakeTempDirectory();
  std::mt19937 random(36);
  for (const bool ice : {false, true}) {
    SCOPED_TRACE(ice ? "iCE colours" : "blink");
    std::string cells = RandomCells(kDrawingRows, random);
    for (std::size_t i = 1; i < cells.size(); i += 2) cells[i] = static_cast<char>(random() % 256);
    Picture picture = PictureOfCells(cells, kColumns, kDrawingRows).picture;
    if (ice) {
      picture.sauce = Sauce{};
      picture.sauce->flags = kSauceIceColours;
    }
    WriteBytes(dir + "/PIC.BIN", PictureFileBytes(picture, DrawingFormat::Bin, kDrawingRows, kColumns));
    Shell("cd " + Quote(dir) + " && rm -f kelip.png && " + Quote(KELIP_BINARY) + " --png PIC.BIN kelip.png 2>/dev/null");
    WriteBytes(dir + "/PAGE.ANS", PositionedAnsi(PageOf(picture)));
    const std::string expected = Ansilove(dir, ice ? "-i" : "", "PAGE.ANS");
    EXPECT_EQ(CellsThatDiffer(dir + "/kelip.png", expected, kDrawingRows), 0);
  }
  Shell("rm -rf " + Quote(dir));

}

#endif  // KELIP_HAVE_PNG

}  // namespace
}  // namespace kelip::e2e
