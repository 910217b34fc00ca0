// Drawing file names: the name rule, CTRL-C with its overwrite question, and
// the routines that take a file pattern apart.

#include "drawfiles/file_names.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <optional>
#include <string>

#include "host/attributes.h"
#include "host/directories.h"
#include "host/dos_codes.h"
#include "host/file_operations.h"
#include "host/dos_names.h"
#include "host/replace_file.h"
#include "host/search.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

TEST(NameRule, UpperCaseLengthAndExtension) {
  struct Case {
    const char* typed;
    DrawingFormat format;
    std::optional<std::string> expected;  // nothing: asked again
  };
  const Case cases[] = {
      {"pic", DrawingFormat::Ansi, "PIC.ANS"},
      {"pic", DrawingFormat::Ascii, "PIC.ASC"},
      {"pic", DrawingFormat::Heart, "PIC.MNU"},
      {"a:pic", DrawingFormat::Ansi, "A:PIC.ANS"},
      {"pic.an", DrawingFormat::Ansi, "PIC.AN.ANS"},  // no three-letter extension: one is added
      {"pic.txt", DrawingFormat::Heart, "PIC.TXT"},   // any extension is kept
      {"x.y", DrawingFormat::Heart, "X.Y.MNU"},       // under four characters the first one is tested
      {".ab", DrawingFormat::Ascii, ".AB"},
      {"abcdefgh", DrawingFormat::Ascii, "ABCDEFGH.ASC"},
      {"abcdefgh.ans", DrawingFormat::Ascii, "ABCDEFGH.ANS"},
      {"a:\\art\\p.ans", DrawingFormat::Heart, "A:\\ART\\P.ANS"},  // 12 with the path
      {"a:\\art\\pi.ans", DrawingFormat::Heart, std::nullopt},     // 13
      {"abcdefghi", DrawingFormat::Ansi, std::nullopt},            // 9 without an extension
      {"picture.ansi", DrawingFormat::Ansi, std::nullopt},         // the fourth from the end is an A
      {"ABCDEFGHIJKLM", DrawingFormat::Ansi, std::nullopt},
      {"\xe9t\xe9", DrawingFormat::Ansi, "\xe9T\xe9.ANS"},  // only a to z change case
  };
  for (const Case& c : cases) EXPECT_EQ(NameRule(c.typed, c.format), c.expected) << c.typed;
}

TEST(PARSEFSP, SplitsDriveDirectoryAndName) {
  struct Case {
    const char* pattern;
    std::string drive, directory, name;  // as the caller keeps them
  };
  const Case cases[] = {
      {"C:\\ART\\*.ANS", "C", "\\ART", "*.ANS"},
      {"\\*.*", "", "\\", "*.*"},
      {"A:*.*", "A", "", "*.*"},
      {"ART\\PICS\\*.MNU", "", "ART\\PICS", "*.MNU"},
      {"*.ASC", "", "", "*.ASC"},
      {"C:", "C", "", ""},
      {"", "", "", ""},
      {"C:\\", "C", "\\", ""},
      {"\\ART\\", "", "\\ART", ""},
  };
  for (const Case& c : cases) {
    std::string drive(1, ' '), directory(64, ' '), name(12, ' ');
    int driveLength = -1, directoryLength = -1, nameLength = -1;
    PARSEFSP(c.pattern, drive, driveLength, directory, directoryLength, name, nameLength);
    EXPECT_EQ(drive.size(), 1u);
    EXPECT_EQ(directory.size(), 64u);
    EXPECT_EQ(name.size(), 12u);
    EXPECT_EQ(drive.substr(0, static_cast<std::size_t>(driveLength)), c.drive) << c.pattern;
    EXPECT_EQ(directory.substr(0, static_cast<std::size_t>(directoryLength)), c.directory) << c.pattern;
    EXPECT_EQ(name.substr(0, static_cast<std::size_t>(nameLength)), c.name) << c.pattern;
  }
}

TEST(PARSEFSP, LongPartsArriveCutButWithTheirFullLength) {
  std::string drive(1, ' '), directory(4, ' '), name(3, '#');
  int driveLength, directoryLength, nameLength;
  PARSEFSP("\\ARTWORK\\LONGNAME.ANS", drive, driveLength, directory, directoryLength, name, nameLength);
  EXPECT_EQ(directory, "\\ART");
  EXPECT_EQ(directoryLength, 8);
  EXPECT_EQ(name, "LON");
  EXPECT_EQ(nameLength, 12);
  EXPECT_EQ(drive, " ");  // not present: untouched
  EXPECT_EQ(driveLength, 0);
}

TEST(RINSTR, FindsTheLastOccurrence) {
  struct Case {
    const char* text;
    const char* find;
    int position;
  };
  const Case cases[] = {
      {"A\\B\\C", "\\", 4}, {"abcabc", "bc", 5}, {"ABC", "\\", 0}, {"\\X", "\\", 1},
      {"X\\", "\\", 2},     {"", "\\", 0},       {"ab", "abc", 0}, {"aaa", "aa", 2},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    int position = -1;
    RINSTR(text, c.find, position);
    EXPECT_EQ(position, c.position) << c.text << " / " << c.find;
    EXPECT_EQ(text, c.text);
  }
}

TEST(ReverseString, ReversesInPlace) {
  for (auto [before, after] : {std::pair{"", ""}, {"a", "a"}, {"ab", "ba"}, {"abc", "cba"}, {"A\\B\\C", "C\\B\\A"}}) {
    std::string text = before;
    ReverseString(text);
    EXPECT_EQ(text, after);
  }
}

struct ChangeFileNameTest : ::testing::Test {
  test::TempDir dir;
  test::InDirectory here{dir.path()};
  test::EditorHarness h;
  void SetUp() override { test::StartFresh(h); }
  int QuestionTones() const {
    int n = 0;
    for (const ToneRecord& t : h.backend.tones) n += t == ToneRecord{1500, 0.5};
    return n;
  }
};

TEST_F(ChangeFileNameTest, TakesTheNameAfterTheRuleAndMarksTheDrawingModified) {
  h.Key(keys::CtrlC).Type("art\r").Continue();
  EXPECT_EQ(h.state.FileName, "ART.ASC");
  EXPECT_TRUE(h.state.Modified);
  EXPECT_EQ(h.Text(25, 36, 42), "ART.ASC");  // the status line shows it
  EXPECT_EQ(h.console.WindowTop(), 1);
}

TEST_F(ChangeFileNameTest, RefusedNamesAreAskedAgain) {
  h.state.FormatName = DrawingFormat::Heart;
  h.Key(keys::CtrlC).Type("picture.ansi\rABCDEFGHIJKLM\rx.y\r").Continue();
  EXPECT_EQ(h.state.FileName, "X.Y.MNU");
  EXPECT_EQ(QuestionTones(), 3);
}

TEST_F(ChangeFileNameTest, TheQuestionAndItsColours) {
  h.Key(keys::CtrlC).Type("ab").Continue();  // still waiting for Enter
  EXPECT_EQ(h.Text(25), " Enter New File Name: ab" + std::string(56, ' '));
  EXPECT_EQ(h.Attr(25, 2), 0x70);  // black on light grey
  EXPECT_EQ(h.Attr(25, 40), 0x70);
  // The answer shows in red.
  EXPECT_EQ(h.Text(25, 23, 24), "ab");
  EXPECT_EQ(h.Attr(25, 23), 0x74);
}

TEST_F(ChangeFileNameTest, AnEmptyAnswerKeepsTheNameButMarksModified) {
  h.state.FileName = "KEEP.ANS";
  h.Key(keys::CtrlC).Type("\r").Continue();
  EXPECT_EQ(h.state.FileName, "KEEP.ANS");
  EXPECT_TRUE(h.state.Modified);
}

TEST_F(ChangeFileNameTest, AnExistingFileIsNamedAndAskedAbout) {
  dir.Write("old.asc", "there");  // differs only in case: the same file, as on DOS
  h.Key(keys::CtrlC).Type("old\r").Continue();
  const std::string question = "  OLD.ASC allready exists - Overwrite it? [y/N]";
  EXPECT_EQ(h.Text(25, 1, static_cast<int>(question.size())), question);
  EXPECT_EQ(h.Attr(25, 3), 0x74);   // the name in red
  EXPECT_EQ(h.Attr(25, 12), 0x70);  // the rest black on light grey
  EXPECT_EQ(QuestionTones(), 1);
  EXPECT_EQ(h.backend.tones.size(), 1u);  // CTRL-C sounds nothing for it
}

TEST_F(ChangeFileNameTest, AFileThatDoesNotOpenForReadingIsAskedAboutToo) {
  // A socket never opens for reading, whoever asks (a mode of 0200 would
  // stop everyone but the superuser the tests may run as).
  const int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, "LOCKED.ASC");
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  close(s);
  ASSERT_FALSE(FileExists("LOCKED.ASC"));
  mkdir("SUB.ASC", 0755);  // a directory is no file to replace
  h.Key(keys::CtrlC).Type("locked\r").Continue();
  EXPECT_EQ(h.Text(25, 1, 12), "  LOCKED.ASC");
  h.Type("y").Key(keys::CtrlC).Type("sub\r").Continue();
  EXPECT_EQ(h.state.FileName, "SUB.ASC");
}

TEST_F(ChangeFileNameTest, OverwriteNAsksAgainAndYAccepts) {
  dir.Write("OLD.ASC", "there");
  h.Key(keys::CtrlC).Type("old\rnnew\r").Continue();
  EXPECT_EQ(h.state.FileName, "NEW.ASC");
  h.Key(keys::CtrlC).Type("old\ry").Continue();
  EXPECT_EQ(h.state.FileName, "OLD.ASC");
  EXPECT_EQ(dir.Read("OLD.ASC"), "there");  // naming writes nothing
}

}  // namespace
}  // namespace kelip
