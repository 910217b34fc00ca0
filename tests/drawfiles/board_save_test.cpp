// The BBS colour-code formats in the editor: ALT-B saves in a board's codes
// (ALT-S in its own three formats, whatever the name), a board file loads
// under its format's name, and the status line and ALT-Y keep to their
// fields.

#include <gtest/gtest.h>

#include <string>

#include "drawfiles/load.h"
#include "drawfiles/save.h"
#include "editor/editor.h"
#include "harness.h"
#include "page/text.h"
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

// ALT-S's answers write their own formats, whatever the name: A and a
// board's extension is an Ansi file under that name.
TEST_F(BoardSave, AltSWritesTheFormatAnsweredWhateverTheExtension) {
  for (const char* typed : {"x.pip", "x.msg", "x.pcb"}) {
    test::EditorHarness e;
    test::StartFresh(e);
    e.state.CurrentAttribute = 14;
    e.Type("Hi");
    e.Key(keys::Alt('S')).Type("a").Type(std::string(typed) + "\r").Type("\r").Type("\r").Continue();
    const std::string file = AsciiUpper(typed);
    // Row 1's blanks in light grey need a code (the colour row starts at
    // black on black), "Hi" in yellow one, the blank after it another.
    std::string ansi = "\x1b[40;37m\r\n";
    for (int r = 2; r <= 11; ++r) ansi += "\r\n";
    ansi += std::string(39, ' ') + "\x1b[40;1;33mHi\x1b[0;40;37m\r\n";
    for (int r = 13; r <= 24; ++r) ansi += "\r\n";
    EXPECT_EQ(dir.Read(file), ansi + "\x1b[0m") << typed;
    EXPECT_EQ(e.state.FileName, file);
    EXPECT_EQ(FormatText(e.state.FormatName), "Ansi");
  }
}

// ALT-B asks which board, then the name with the board's extension, rows and
// columns, and writes the board's codes.
TEST_F(BoardSave, AltBSavesInTheCodesOfTheBoardAnswered) {
  struct Case {
    std::string answer;
    std::string file;
    std::string format;  // as row 25 shows it
    std::string codes;
  };
  const Case cases[] = {
      {"p", "MENU.PIP", "Pipe  ", "|14"},
      {"C", "MENU.MSG", "Ctrl-A", "\x01H\x01Y"},
      {"b", "MENU.PCB", "PCBoard", "@X0E"},
  };
  // The question while it waits (the keys run out there), and the name
  // question after an answer.
  h.Key(keys::Alt('B')).Continue();
  EXPECT_EQ(h.Text(25), " Save in which Board's Codes [Pipe - Ctrl-A - PCBoard] or as [BIN - XBin]: " + std::string(5, ' '));
  EXPECT_EQ(h.Attr(25, 31), 0x74);  // the P of Pipe in red on light grey
  EXPECT_EQ(h.Attr(25, 32), 0x70);
  EXPECT_EQ(h.Attr(25, 38), 0x74);  // the C of Ctrl-A
  EXPECT_EQ(h.Attr(25, 49), 0x74);  // the B of PCBoard
  test::EditorHarness named;
  test::StartFresh(named);
  named.Key(keys::Alt('B')).Type("qp").Continue();  // any other key is ignored
  EXPECT_EQ(named.Text(25, 1, 25), " Please Enter File Name: ");
  for (const Case& c : cases) {
    test::EditorHarness e;
    test::StartFresh(e);
    e.state.CurrentAttribute = 14;
    e.Type("Hi");
    e.Key(keys::Alt('B')).Type(c.answer).Type("menu\r").Type("\r").Type("\r").Continue();
    EXPECT_EQ(dir.Read(c.file), SavedHi(c.codes)) << c.file;
    EXPECT_EQ(e.state.FileName, c.file);
    EXPECT_EQ(e.Text(25, 12, 18), c.format + std::string(7 - c.format.size(), ' '));
    EXPECT_FALSE(e.state.Modified);
  }
  // ESC leaves it with nothing changed.
  test::EditorHarness left;
  test::StartFresh(left);
  left.Key(keys::Alt('B')).Key(keys::Esc).Continue();
  EXPECT_EQ(left.state.FileName, std::string(kNoName));
  EXPECT_EQ(FormatText(left.state.FormatName), "Ascii");
}

// A drawing from a board's file saves in that board's codes without the
// question which; what the codes cannot hold is asked about as in ALT-S.
TEST_F(BoardSave, AltBOnADrawingFromABoardFileKeepsItsBoard) {
  dir.Write("MENU.PCB", "@X1FHello\r\n");
  h.Key(keys::Alt('L')).Type("MENU.PCB").Key(keys::Enter).Continue();
  test::EditorHarness asked;  // the same load, to see what ALT-B asks first
  test::StartFresh(asked);
  asked.Key(keys::Alt('L')).Type("MENU.PCB").Key(keys::Enter).Key(keys::Alt('B')).Continue();
  EXPECT_EQ(asked.Text(25, 1, 50), " Number of Rows to Save [1 to 24] - (24 default): ");
  h.Type("!").Key(keys::Alt('B')).Type("1\r").Type("\r").Continue();
  EXPECT_EQ(dir.Read("MENU.PCB"), "@X1FHello\r\n");  // the ! typed at row 12 lies outside row 1
  EXPECT_EQ(FormatText(h.state.FormatName), "PCBoard");
  // PCBoard has no code for black on black: the loss question; N leaves.
  h.state.CurrentAttribute = 0;
  h.Key(keys::CtrlHome).Type("y").Key(keys::Alt('B')).Type("\r").Type("\r").Type("n").Continue();
  EXPECT_EQ(dir.Read("MENU.PCB"), "@X1FHello\r\n");
  h.Key(keys::Alt('B')).Type("\r").Type("\r").Type("y").Continue();
  EXPECT_EQ(dir.Read("MENU.PCB").substr(0, 13), "@X08y@X1Fello");  // the nearest colour it has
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

// kelip --codes=pipe P2.ASC: the start file in the codes asked for; without
// them the same file is Ascii text.
TEST(BoardStart, TheStartFileIsReadInTheCodesAskedFor) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("P2.ASC", "Win |05 and |14 done\r\n");
  for (const bool asked : {true, false}) {
    test::EditorHarness h;
    h.Key(KeyCode::Char(' '));
    try {
      StartEditor(h.console, h.state, "P2.ASC", asked ? ReadOptions{.codes = DrawingFormat::Pipe} : ReadOptions{});
    } catch (const SessionEnd&) {
    }
    EXPECT_EQ(FormatText(h.state.FormatName), asked ? "Pipe" : "Ascii");
    EXPECT_EQ(h.Text(1, 1, asked ? 14 : 20), asked ? "Win  and  done" : "Win |05 and |14 done");
    EXPECT_EQ(h.Attr(1, 6), asked ? 5 : 7);
  }
}

}  // namespace
}  // namespace kelip
