// The file manager in a real terminal: ALT-L lists a prepared directory, the
// arrows move, ALT-V views a Heart file, Enter loads an Ansi file, and a copy,
// a rename and a delete show in the listing and on disk.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// Where an entry stands in the listing on screen: its index on the page, 0
// when it is not there.
int EntryIndex(const std::vector<std::string>& lines, const std::string& name) {
  std::string padded = name;
  padded.resize(12, ' ');
  for (int row = 2; row <= 24 && row <= static_cast<int>(lines.size()); ++row) {
    const std::string& line = lines[static_cast<std::size_t>(row - 1)];
    for (int k = 0; k < 5; ++k) {
      const std::size_t column = static_cast<std::size_t>(14 * k);
      if (line.size() >= column + 12 && line.substr(column, 12) == padded) return (row - 2) * 5 + k + 1;
    }
  }
  return 0;
}

// The highlighted entry: red on white.
int HighlightedIndex(TmuxSession& tmux) {
  const auto cells = tmux.Cells();
  for (int row = 2; row <= 24; ++row) {
    for (int k = 0; k < 5; ++k) {
      const ScreenCell& cell = cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(14 * k)];
      if (cell.foreground == 1 && cell.background == 7) return (row - 2) * 5 + k + 1;
    }
  }
  return 0;
}

// Moves the highlight onto the named entry and waits until row 25 names it.
bool Select(TmuxSession& tmux, const std::string& name) {
  if (!tmux.WaitFor([&](const auto& lines) { return EntryIndex(lines, name) != 0; })) return false;
  const int target = EntryIndex(tmux.Lines(), name);
  const int from = HighlightedIndex(tmux);
  if (from == 0) return false;
  for (int i = from; i < target; ++i) tmux.Keys({"Right"});
  for (int i = from; i > target; --i) tmux.Keys({"Left"});
  return tmux.WaitFor([&](const auto& lines) { return lines[24].rfind(" " + name, 0) == 0; });
}

struct FileManager : ::testing::Test {
  std::string dir = MakeTempDirectory();
  void SetUp() override {
    WriteFile(dir + "/PIC.ANS", "\x1b[40;1;37mHi\x1b[0;40;37m\r\nok\r\n\x1b[0m\r\n");
    WriteFile(dir + "/MENU.MNU", std::string("\x03" "0\x03" "2Yellow\x03" "JBlue\r\n") + "line two\r\n");
    WriteFile(dir + "/NOTE.ASC", "a note\r\n");
    std::filesystem::create_directory(dir + "/ART");
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(FileManager, ListsViewsAndLoads) {
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Keys({"M-l"});
  ASSERT_TRUE(tmux.WaitForText("ALT +  Attr Copy Del Ren View or ESCAPE"));
  std::string path = dir;
  for (char& c : path) c = c == '/' ? '\\' : c;
  auto lines = tmux.Lines();
  EXPECT_NE(lines[0].find("\"C:" + path + "\""), std::string::npos);
  EXPECT_NE(lines[0].find("Page: 1"), std::string::npos);
  for (const char* name : {".", "..", "PIC.ANS", "MENU.MNU", "NOTE.ASC", "ART"}) {
    EXPECT_NE(EntryIndex(lines, name), 0) << name;
  }
  const auto cells = tmux.Cells();
  const int art = EntryIndex(lines, "ART");
  EXPECT_EQ(cells[static_cast<std::size_t>(1 + (art - 1) / 5)][static_cast<std::size_t>(14 * ((art - 1) % 5))].foreground, 6);

  // The arrows move the highlight; ALT-V shows the Heart file in its colours.
  ASSERT_TRUE(Select(tmux, "MENU.MNU"));
  tmux.Keys({"M-v"});
  ASSERT_TRUE(tmux.WaitForText("Viewing: MENU.MNU"));
  lines = tmux.Lines();
  EXPECT_EQ(lines[0].substr(0, 10), "YellowBlue");
  EXPECT_EQ(lines[1].substr(0, 8), "line two");
  auto view = tmux.Cells();
  EXPECT_EQ(view[0][0].foreground, 11);  // yellow on black
  EXPECT_EQ(view[0][6].background, 4);  // blue
  EXPECT_NE(lines[24].find("Format: Heart"), std::string::npos);
  tmux.Keys({"Space"});
  ASSERT_TRUE(tmux.WaitForText("ALT +  Attr"));
  EXPECT_EQ(tmux.Lines()[24].rfind(" MENU.MNU", 0), 0u);

  // Enter on the Ansi file loads it: the browser is gone and the picture shows.
  ASSERT_TRUE(Select(tmux, "PIC.ANS"));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("PIC.ANS"));
  ASSERT_TRUE(tmux.WaitFor([](const auto& l) { return l[24].find("Ansi") != std::string::npos; }));
  lines = tmux.Lines();
  EXPECT_EQ(lines[0].substr(0, 3), "Hi ");
  EXPECT_EQ(lines[1].substr(0, 3), "ok ");
  EXPECT_EQ(lines[2], std::string(80, ' '));
  const auto loaded = tmux.Cells();
  EXPECT_EQ(loaded[0][0].foreground, 15);
  EXPECT_EQ(loaded[1][0].foreground, 7);
  EXPECT_EQ(tmux.Cursor(), std::make_pair(12, 40));
}

TEST_F(FileManager, CopyRenameAndDeleteShowInTheListingAndOnDisk) {
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Keys({"M-l"});
  ASSERT_TRUE(tmux.WaitForText("ALT +  Attr"));

  ASSERT_TRUE(Select(tmux, "PIC.ANS"));
  tmux.Keys({"M-c"});
  ASSERT_TRUE(tmux.WaitForText("To Where do you want to copy PIC.ANS:"));
  tmux.Type("copy.ans");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& l) { return EntryIndex(l, "copy.ans") != 0; }));
  EXPECT_EQ(ReadFile(dir + "/copy.ans"), ReadFile(dir + "/PIC.ANS"));

  ASSERT_TRUE(Select(tmux, "copy.ans"));
  tmux.Keys({"M-r"});
  ASSERT_TRUE(tmux.WaitForText("Enter New file name:"));
  tmux.Type("RENAMED.ANS");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& l) { return EntryIndex(l, "RENAMED.ANS") != 0; }));
  EXPECT_EQ(EntryIndex(tmux.Lines(), "copy.ans"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir + "/copy.ans"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/RENAMED.ANS"));

  ASSERT_TRUE(Select(tmux, "RENAMED.ANS"));
  tmux.Keys({"M-d"});
  ASSERT_TRUE(tmux.WaitForText("Are you sure you want to Delete RENAMED.ANS [y/N]:"));
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitFor([](const auto& l) {
    return EntryIndex(l, "RENAMED.ANS") == 0 && EntryIndex(l, "PIC.ANS") != 0;
  }));
  EXPECT_FALSE(std::filesystem::exists(dir + "/RENAMED.ANS"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/PIC.ANS"));
}

}  // namespace
}  // namespace kelip::e2e

namespace kelip::e2e {
namespace {

// A typed pattern of 40 characters, and two long names that begin alike:
// the pattern is kept whole and lists its directory; the names show apart,
// the questions name them so, and a shown name typed reaches its own file.
TEST(FileManagerOnUnix, AFortyCharacterPatternAndTwoCollidingLongNames) {
  const std::string dir = MakeTempDirectory();
  std::string path = "C:" + dir;
  for (char& c : path) c = c == '/' ? '\\' : c;
  // The subdirectory's name makes the whole pattern 40 characters long.
  const std::size_t room = 40 - path.size() - std::string("\\\\*.ans").size();
  std::string sub = "winter";
  if (room > sub.size()) sub += std::string(room - sub.size(), 'x');
  std::filesystem::create_directory(dir + "/" + sub);
  WriteFile(dir + "/" + sub + "/averyveryverylongname.ans", "first picture\r\n");
  WriteFile(dir + "/" + sub + "/averyveryverylongnamf.ans", "second picture\r\n");
  WriteFile(dir + "/" + sub + "/OTHER.ASC", "not listed\r\n");
  const std::string mask = path + "\\" + sub + "\\*.ans";
  ASSERT_GE(mask.size(), 40u);

  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Keys({"M-l"});
  ASSERT_TRUE(tmux.WaitForText("ALT +  Attr"));
  tmux.Type(mask);
  // Row 25 shows the last 36 characters; the menu stays where it is.
  std::string upper = mask;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  ASSERT_TRUE(tmux.WaitFor([&](const auto& l) { return l[24].substr(1, 36) == upper.substr(upper.size() - 36); }));
  EXPECT_EQ(tmux.Lines()[24].substr(37, 7), "\xe2\x94\x82 ALT");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& l) { return EntryIndex(l, "AVERYV~1.ANS") != 0; }));
  auto lines = tmux.Lines();
  EXPECT_NE(EntryIndex(lines, "AVERYV~2.ANS"), 0);
  EXPECT_EQ(EntryIndex(lines, "OTHER.ASC"), 0);

  ASSERT_TRUE(Select(tmux, "AVERYV~2.ANS"));
  tmux.Keys({"M-d"});
  ASSERT_TRUE(tmux.WaitForText("Are you sure you want to Delete AVERYV~2.ANS [y/N]:"));
  tmux.Type("n");
  ASSERT_TRUE(tmux.WaitForText("ALT +  Attr"));
  EXPECT_TRUE(std::filesystem::exists(dir + "/" + sub + "/averyveryverylongnamf.ans"));

  tmux.Type("averyv~1.ans");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& l) { return l[0].rfind("first picture", 0) == 0; }));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelip::e2e
