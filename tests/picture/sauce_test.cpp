// SAUCE records: read from the end of a file into the picture, and written
// back after a byte 26 with the sizes of what was saved.

#include "picture/sauce.h"

#include <gtest/gtest.h>

#include <string>

#include "picture/formats.h"
#include "drawfiles/load.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

Sauce Described() {
  Sauce s;
  s.title = "Main Menu";
  s.author = "Someone";
  s.group = "Fuel";
  s.date = "19960704";
  s.fileSize = 1234;
  s.fileType = 1;
  s.tInfo1 = 80;
  s.tInfo2 = 25;
  s.flags = kSauceIceColours | 0x02;
  s.fontName = "IBM VGA";
  s.comments = {"first comment", "second"};
  return s;
}

// A record written by hand, field by field, as the SAUCE layout has it.
std::string HandMadeRecord() {
  std::string r = "SAUCE00";
  r += std::string("Title") + std::string(30, ' ');
  r += std::string("Author") + std::string(14, ' ');
  r += std::string("Group") + std::string(15, ' ');
  r += "20240101";
  r += std::string("\x10\x00\x00\x00", 4);  // FileSize 16
  r += std::string("\x01\x01", 2);          // character, ANSi
  r += std::string("\x50\x00\x19\x00\x00\x00\x00\x00", 8);  // 80 x 25
  r += std::string("\x00\x01", 2);  // no comments, iCE
  r += std::string("IBM VGA") + std::string(15, '\0');
  return r;
}

TEST(Sauce, ParsesTheLayoutAndWritesItBack) {
  const std::optional<SauceFound> found = FindSauce("art\x1a" + HandMadeRecord());
  ASSERT_TRUE(found);
  EXPECT_EQ(found->start, 4u);
  EXPECT_EQ(found->sauce.title, "Title");
  EXPECT_EQ(found->sauce.author, "Author");
  EXPECT_EQ(found->sauce.group, "Group");
  EXPECT_EQ(found->sauce.date, "20240101");
  EXPECT_EQ(found->sauce.fileSize, 16u);
  EXPECT_EQ(found->sauce.tInfo1, 80);
  EXPECT_EQ(found->sauce.tInfo2, 25);
  EXPECT_EQ(found->sauce.flags, kSauceIceColours);
  EXPECT_EQ(found->sauce.fontName, "IBM VGA");
  EXPECT_EQ(SauceBytes(found->sauce), HandMadeRecord());

  // With a comment block in front, and back again.
  const std::string bytes = SauceBytes(Described());
  EXPECT_EQ(bytes.size(), 5u + 2 * 64 + 128);
  EXPECT_EQ(bytes.substr(0, 5), "COMNT");
  const std::optional<SauceFound> again = FindSauce("xy" + bytes);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->start, 2u);
  EXPECT_EQ(again->sauce, Described());
}

TEST(Sauce, WhatIsNotARecord) {
  EXPECT_FALSE(FindSauce("short\x1aSAUCE00"));
  std::string record = HandMadeRecord();
  record[5] = '1';  // "SAUCE10"
  EXPECT_FALSE(FindSauce(record));
  // A count of comments with no block before the record: the record alone.
  record = HandMadeRecord();
  record[104] = 3;
  const std::optional<SauceFound> found = FindSauce("abc" + record);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->start, 3u);
  EXPECT_TRUE(found->sauce.comments.empty());
}

TEST(Sauce, TheReaderKeepsItAndTheFileCountsAsWhole) {
  const std::string art = "\x1b[1;31mHi\r\n\x1b[0m";
  const PictureRead read = ReadPicture(art + "\x1a" + SauceBytes(Described()));
  ASSERT_TRUE(read.picture.sauce);
  EXPECT_EQ(*read.picture.sauce, Described());
  EXPECT_EQ(read.picture.readEnd, ReadEnd::Whole);
  EXPECT_EQ(read.picture.Char(1, 1), 'H');
  EXPECT_EQ(read.picture.Attr(1, 1), 0x0C);
  // Without the byte 26 too; but bytes between the 26 and the record are more.
  EXPECT_EQ(ReadPicture(art + SauceBytes(Described())).picture.readEnd, ReadEnd::Whole);
  EXPECT_EQ(ReadPicture(art + "\x1a" "extra" + SauceBytes(Described())).picture.readEnd, ReadEnd::MoreThanDrawing);
  EXPECT_FALSE(ReadPicture(art).picture.sauce);
}

TEST(Sauce, AFileLargerThanTheReadLimitStillHasItsRecord) {
  test::TempDir dir;
  std::string big;
  while (big.size() <= kReadLimit) big += "\x1b[HTop";
  dir.Write("BIG.ANS", big + "\x1a" + SauceBytes(Described()));
  const PictureRead read = ReadPictureAt(dir / "BIG.ANS");
  ASSERT_TRUE(read.picture.sauce);
  EXPECT_EQ(read.picture.sauce->title, "Main Menu");
  EXPECT_EQ(read.picture.readEnd, ReadEnd::ReadLimit);
}

TEST(Sauce, ASaveWritesItBackWithTheSavedSizes) {
  Picture picture = BlankPicture();
  picture.Char(1, 1) = 'A';
  const std::string plain = PictureFileBytes(picture, DrawingFormat::Heart, 10, 40);
  picture.sauce = Described();
  for (DrawingFormat format : {DrawingFormat::Ascii, DrawingFormat::Ansi, DrawingFormat::Heart}) {
    const std::string bytes = PictureFileBytes(picture, format, 10, 40);
    const std::optional<SauceFound> found = FindSauce(bytes);
    ASSERT_TRUE(found);
    EXPECT_EQ(bytes[found->start - 1], '\x1a');
    EXPECT_EQ(found->sauce.fileSize, found->start - 1);
    EXPECT_EQ(found->sauce.tInfo1, 40);
    EXPECT_EQ(found->sauce.tInfo2, 10);
    EXPECT_EQ(found->sauce.fileType, format == DrawingFormat::Ansi ? 1 : 0);
    EXPECT_EQ(found->sauce.title, "Main Menu");
    EXPECT_EQ(found->sauce.comments, Described().comments);
    EXPECT_EQ(found->sauce.flags, Described().flags);
    if (format == DrawingFormat::Heart) {
      EXPECT_EQ(bytes.substr(0, found->start - 1), plain);
    }
    // And read back: the same record, the same picture.
    const PictureRead read = ReadPicture(bytes);
    EXPECT_EQ(read.picture.readEnd, ReadEnd::Whole);
    EXPECT_EQ(read.picture.sauce, found->sauce);
  }
}

// Loaded, edited and saved in the editor: the record comes back with the
// new sizes, and saving over the file asks nothing about what it held.
TEST(Sauce, InEditOut) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("ART.ANS", "\x1b[1;33mArt\r\n\x1b[0m\x1a" + SauceBytes(Described()));
  test::EditorHarness h;
  test::StartFresh(h);
  h.state.FileName = "ART.ANS";
  LoadDrawing(h.console, h.state);
  EXPECT_EQ(h.state.PartlyReadFile, "");
  ASSERT_TRUE(h.state.DrawingSauce);
  h.Key(keys::CtrlHome).Type("Big").Key(keys::Alt('S')).Type("a").Type("5\r").Type("\r").Continue();
  const std::string saved = dir.Read("ART.ANS");
  const std::optional<SauceFound> found = FindSauce(saved);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->sauce.title, "Main Menu");
  EXPECT_EQ(found->sauce.tInfo2, 5);
  EXPECT_EQ(found->sauce.tInfo1, 80);
  EXPECT_EQ(found->sauce.fileSize, found->start - 1);
  EXPECT_EQ(saved.substr(0, 11), "\x1b[40;37mBig");
}

}  // namespace
}  // namespace kelip
