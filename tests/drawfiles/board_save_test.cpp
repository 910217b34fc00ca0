// The BBS colour-code formats in the editor: a board's extension typed at
// the save dialog's name question saves in that board's codes, a board file
// loads under its format's name, and the status line and ALT-Y keep to
// their fields.

#include <gtest/gtest.h>

#include <string>

#include "drawfiles/load.h"
#include "drawfiles/save.h"
#include "editor/editor.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

struct BoardSave : ::testing::Test {
  test::TempDir dir;
  test::InDirectory here{dir.path()};
  test::EditorHarness h;
  void SetUp() override { test::StartFresh(h); }
};

// "Hi" in yellow at row 12, column 40, saved whole.
std::string SavedHi(std::string_view codes) {
  std::string expected;
  for (int r = 1; r <= 11; ++r) expected += "\r\n";
  expected += std::string(39, ' ') + std::string(codes) + "Hi\r\n";
  for (int r = 13; r <= 24; ++r) expected += "\r\n";
  return expected;
}

TEST_F(BoardSave, ABoardsExtensionAtTheNameQuestionSavesInItsCodes) {
  struct Case {
    std::string typed;
    std::string file;
    std::string format;
    std::string codes;
  };
  const Case cases[] = {
      {"menu.msg", "MENU.MSG", "Ctrl-A", "\x01H\x01Y"},
      {"menu.pip", "MENU.PIP", "Pipe  ", "|14"},
      {"menu.pcb", "MENU.PCB", "PCBoard", "@X0E"},
  };
  for (const Case& c : cases) {
    test::EditorHarness e;
    test::StartFresh(e);
    e.state.CurrentAttribute = 14;
    e.Type("Hi");
    // The format question as it always was: A for Ansi, then the name.
    e.Key(keys::Alt('S')).Type("a").Type(c.typed + "\r").Type("\r").Type("\r").Continue();
    EXPECT_EQ(dir.Read(c.file), SavedHi(c.codes)) << c.typed;
    EXPECT_EQ(e.state.FileName, c.file);
    EXPECT_EQ(e.Text(25, 12, 18), c.format + std::string(7 - c.format.size(), ' '));
    EXPECT_EQ(e.state.Modified, 0);
  }
}

TEST_F(BoardSave, AnyOtherNameKeepsTheFormatAnswered) {
  h.Type("Hi");
  h.Key(keys::Alt('S')).Type("h").Type("menu.txt\r").Type("\r").Type("\r").Continue();
  EXPECT_EQ(FormatText(h.state.FormatName), "Heart");
  EXPECT_EQ(dir.Read("MENU.TXT").substr(0, 2), "\x03" "0");
}

TEST_F(BoardSave, ABoardFileLoadsUnderItsFormatAndAltYCyclesTheThreeFormats) {
  dir.Write("MENU.PCB", "@X1FHello @USER@\r\n");
  h.Key(keys::Alt('L')).Type("MENU.PCB").Key(keys::Enter).Continue();
  EXPECT_EQ(h.state.FileName, "MENU.PCB");
  EXPECT_EQ(h.Text(1, 1, 12), "Hello @USER@");
  EXPECT_EQ(h.Attr(1, 1), 0x1f);
  EXPECT_EQ(h.Attr(1, 12), 0x1f);
  EXPECT_EQ(h.Text(25, 12, 18), "PCBoard");
  // ALT-Y moves on from its own place: Ansi, Heart, Ascii; the longer name
  // leaves nothing behind.
  h.Key(keys::Alt('Y')).Continue();
  EXPECT_EQ(h.Text(25, 12, 19), "Ansi   \xb3");
  h.Key(keys::Alt('Y')).Key(keys::Alt('Y')).Key(keys::Alt('Y')).Continue();
  EXPECT_EQ(FormatText(h.state.FormatName), "Ansi");
}

// The file manager's view names a board's format on its bottom line.
TEST_F(BoardSave, AViewNamesTheBoardsFormat) {
  dir.Write("MENU.MSG", "\x01" "4\x01WHi\r\n");
  const PageImage browser = h.console.Page();
  h.Key(KeyCode::Char(' '));
  ViewDrawing(h.console, h.state, "MENU.MSG", browser);
  std::string bottom;
  for (int column = 2; column <= 7; ++column) bottom += static_cast<char>(CharAt(h.state.AlternatePage, 25, column));
  EXPECT_EQ(bottom, "Ctrl-A");
  EXPECT_EQ(CharAt(h.state.AlternatePage, 1, 1), 'H');
  EXPECT_EQ(AttrAt(h.state.AlternatePage, 1, 1), 0x17);
}

// Started with the name of a board file that does not exist yet: an empty
// drawing in that board's format.
TEST(BoardStart, ANewBoardFileStartsInItsFormat) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  for (const auto& [name, format] : {std::pair{"NEW.MSG", DrawingFormat::CtrlA}, std::pair{"new.pip", DrawingFormat::Pipe},
                                     std::pair{"NEW.PCB", DrawingFormat::PCBoard}}) {
    test::EditorHarness h;
    h.Key(KeyCode::Char(' '));
    try {
      StartEditor(h.console, h.state, name);
    } catch (const SessionEnd&) {
    }
    EXPECT_EQ(h.state.FormatName, format) << name;
  }
}

}  // namespace
}  // namespace kelip
