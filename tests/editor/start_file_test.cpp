// The editor started with a file from the command line: the same drawing and
// state as Enter on the file in the file manager gives, and a name with no
// file is a new drawing in its extension's format.

#include <gtest/gtest.h>

#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

struct StartFileTest : ::testing::Test {
  test::TempDir dir;
  test::InDirectory in{dir.path()};
};

TEST_F(StartFileTest, LoadsTheFileAsEnterInTheFileManagerDoes) {
  const std::pair<const char*, std::string> files[] = {
      {"MENU.MNU", "\x03U" "MAIN\r\n\x03J\xB0\xB1 \x03" "4x\r\n"},
      {"BBS.ANS", "  \x1b[1;33;44mBBS\x1b[0m\r\n\x1b[5;31mblink\r\n\x1b[0m\r\n"},
      {"PLAIN.ASC", "one\r\n\r\ntwo\x1a" "after the end"},
      {"EMPTY.ASC", ""},
  };
  for (const auto& [name, bytes] : files) {
    SCOPED_TRACE(name);
    dir.Write(name, bytes);
    test::EditorHarness started;
    started.Key(KeyCode::Char(' '));
    try {
      StartEditor(started.console, started.state, name);
    } catch (const SessionEnd&) {
    }
    // The same file through the file manager: ALT-L, its name typed, Enter.
    test::EditorHarness loaded;
    test::StartFresh(loaded);
    loaded.Key(keys::Alt('L')).Type(name).Key(keys::Enter).Continue();

    EXPECT_EQ(started.state.FileName, name);
    EXPECT_EQ(started.state.FileName, loaded.state.FileName);
    EXPECT_EQ(started.state.FormatName, loaded.state.FormatName);
    EXPECT_EQ(started.state.CurrentAttribute, loaded.state.CurrentAttribute);
    EXPECT_EQ(started.state.Modified, 0);
    EXPECT_EQ(loaded.state.Modified, 0);
    EXPECT_FALSE(HasUnkeptWork(started.console, started.state));
    for (int row = 1; row <= kDrawingRows; ++row) {
      EXPECT_EQ(started.Text(row), loaded.Text(row)) << row;
      for (int column = 1; column <= kColumns; ++column) {
        ASSERT_EQ(started.Attr(row, column), loaded.Attr(row, column)) << row << "," << column;
      }
    }
    // Row 25 shows the name, and the editor goes on as after a load.
    EXPECT_EQ(started.Text(25, 36, 35 + static_cast<int>(std::string_view(name).size())), name);
    EXPECT_EQ(started.console.WindowTop(), 1);
    EXPECT_EQ(started.console.WindowBottom(), 25);
    EXPECT_EQ(started.state.Row, kHomeRow);
    EXPECT_EQ(started.state.Column, kHomeColumn);
  }
}

TEST_F(StartFileTest, AFileInADirectoryShowsItsOwnNameOnTheStatusLine) {
  std::filesystem::create_directory(dir / "menus");
  dir.Write("menus/MAIN.ANS", "\x1b[31mred\r\n");
  for (const char* name : {"menus/MAIN.ANS", "C:menus\\MAIN.ANS"}) {
    test::EditorHarness h;
    h.Key(KeyCode::Char(' '));
    try {
      StartEditor(h.console, h.state, name);
    } catch (const SessionEnd&) {
    }
    EXPECT_EQ(h.Text(1, 1, 3), "red") << name;
    EXPECT_EQ(h.state.FileName, name);
    EXPECT_EQ(h.Text(25, 36, 47), "MAIN.ANS    ") << name;
  }
}

TEST_F(StartFileTest, ANameWithNoFileIsANewDrawingInItsExtensionsFormat) {
  const std::pair<const char*, const char*> names[] = {
      {"NEW.MNU", "Heart"}, {"new.ans", "Ansi"}, {"NEW.Asc", "Ascii"}, {"NEW", "Ascii"}, {"NEW.TXT", "Ascii"},
  };
  for (const auto& [name, format] : names) {
    test::EditorHarness h;
    h.Key(KeyCode::Char(' '));
    h.Type("x");
    try {
      StartEditor(h.console, h.state, name);
    } catch (const SessionEnd&) {
    }
    EXPECT_EQ(h.state.FileName, name);
    EXPECT_EQ(FormatText(h.state.FormatName), format) << name;
    EXPECT_EQ(h.Text(12, 40, 41), "x ");
    EXPECT_EQ(h.state.Modified, 1);
  }
}

}  // namespace
}  // namespace kelip
