// Quitting (ESC): the confirmation, the unsaved-change question with its save
// dialog, and what the program leaves behind when it ends.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "drawfiles/save.h"
#include "harness.h"
#include "screens/help.h"
#include "temp_dir.h"

namespace kelip {
namespace {

struct QuitTest : ::testing::Test {
  test::TempDir dir;
  test::InDirectory here{dir.path()};
  test::EditorHarness h;
  void SetUp() override {
    test::StartFresh(h);
    h.Type("drawn").Continue();  // Modified is 1 from here
  }
  std::string EndRow(int row, int first = 1, int last = 80) const {
    std::string text;
    for (int c = first; c <= last; ++c) text.push_back(static_cast<char>(h.backend.endPage[CellOffset(row, c)]));
    return text;
  }
  std::uint8_t EndAttr(int row, int column) const { return h.backend.endPage[CellOffset(row, column) + 1]; }
};

TEST_F(QuitTest, TheQuestionAndAnyKeyButYGoBack) {
  const PageImage before = h.console.Page();
  h.Key(keys::Esc).Continue();
  EXPECT_EQ(h.Text(25), "                     Are you sure you want to Quit? [y/N]                       ");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(h.Attr(25, c), 0x4E) << c;  // yellow on red
  EXPECT_EQ(h.backend.tones.back(), (ToneRecord{700, 3}));

  for (KeyCode no : {KeyCode::Char('n'), keys::Esc, keys::Enter, keys::Alt('Y')}) {
    h.Key(keys::Esc).Key(no).Continue();
    EXPECT_FALSE(h.state.QuitRequested);
    EXPECT_EQ(h.console.Page(), before);
    EXPECT_EQ(h.console.WindowTop(), 1);
  }
  EXPECT_FALSE(h.backend.sessionEnded);
}

TEST_F(QuitTest, AnUnmodifiedDrawingEndsWithTheInformationBox) {
  // As just saved: Modified 0, and the drawing the one kept.
  h.state.Modified = false;
  NoteDrawingKept(h.console, h.state);
  h.Key(keys::Esc).Type("y").Continue();
  ASSERT_TRUE(h.state.QuitRequested);
  ASSERT_TRUE(h.backend.sessionEnded);
  EXPECT_EQ(h.backend.tones.size(), 1u);  // no save question
  const auto rows = InfoRows();
  for (int r = 1; r <= 20; ++r) {
    EXPECT_EQ(EndRow(r, 1, 78), rows[static_cast<std::size_t>(r - 1)]) << r;
    for (int c = 1; c <= 78; ++c) ASSERT_EQ(EndAttr(r, c), 0x4F) << r << "," << c;
    EXPECT_EQ(EndRow(r, 79, 80), "  ");
    EXPECT_EQ(EndAttr(r, 79), 0x07);
  }
  for (int r = 21; r <= 25; ++r) {
    EXPECT_EQ(EndRow(r), std::string(80, ' ')) << r;
    EXPECT_EQ(EndAttr(r, 1), 0x07);
  }
  EXPECT_EQ(h.backend.endCursor.row, 23);
  EXPECT_EQ(h.backend.endCursor.column, 1);
  // Settings given back: key repeat, cursor lines 7 to 7, plain function keys.
  EXPECT_EQ(h.backend.keyRepeats.back(), (KeyRepeatRecord{1, 11}));
  ASSERT_FALSE(h.backend.cursorShapes.empty());
  EXPECT_EQ(h.backend.cursorShapes.back().firstLine, 7);
  EXPECT_EQ(h.backend.cursorShapes.back().lastLine, 7);
  h.backend.AddKeys({keys::F(1), keys::F(10)});
  EXPECT_EQ(h.console.WaitKey(), keys::F(1));
  EXPECT_EQ(h.console.WaitKey(), keys::F(10));
}

TEST_F(QuitTest, TheUnsavedChangeQuestion) {
  h.Key(keys::Esc).Type("y").Continue();
  EXPECT_EQ(h.Text(25), "                  Current File Not Saved. Save it Now? [Y/n]" + std::string(20, ' '));
  EXPECT_EQ(h.Attr(25, 1), 0x4F);
  EXPECT_EQ(h.Attr(25, 80), 0x4F);
  EXPECT_EQ(h.backend.tones.back(), (ToneRecord{1500, 3}));
  EXPECT_FALSE(h.state.QuitRequested);
}

TEST_F(QuitTest, NEndsWithoutSaving) {
  for (const char* no : {"n", "N"}) {
    QuitTest::SetUp();
    h.Key(keys::Esc).Type("y").Type(no).Continue();
    EXPECT_TRUE(h.state.QuitRequested) << no;
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
  }
}

TEST_F(QuitTest, EnterOpensTheSaveDialogAndAbandoningItStillEnds) {
  h.Key(keys::Esc).Type("y\r").Continue();
  EXPECT_EQ(h.Text(25, 1, 28), " Save file in which Format [");
  EXPECT_FALSE(h.state.QuitRequested);

  for (std::string abandon : {"\x1b", "a\r", "i\r\rn"}) {  // ESC, an empty name, N at the warning
    test::EditorHarness fresh;
    test::StartFresh(fresh);
    fresh.Type("drawn").Key(keys::Esc).Type("y\r" + abandon).Continue();
    EXPECT_TRUE(fresh.state.QuitRequested) << abandon;
    EXPECT_TRUE(fresh.backend.sessionEnded);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(QuitTest, ASaveAtQuitWritesTheFileAndEnds) {
  h.Key(keys::Esc).Type("y").Key(keys::Esc).Type("apic\r1\r5\r").Continue();
  EXPECT_TRUE(h.state.QuitRequested);
  EXPECT_EQ(dir.Read("PIC.ANS"), "\x1b[40;37m\r\n\x1b[0m");  // ESC at the question means yes
  EXPECT_FALSE(h.state.Modified);
}

TEST_F(QuitTest, AFailedSaveGoesBackToTheEditorWithTheDrawing) {
  h.state.WriteFileBytes = [](std::string_view, std::string_view) {
    return FileWriteResult{false, "No space left on device"};
  };
  // ESC, Y, save: Ansi, PIC, all rows and columns; a key for the message.
  h.Key(keys::Esc).Type("y\rapic\r\r\r ").Continue();
  EXPECT_FALSE(h.state.QuitRequested);
  EXPECT_FALSE(h.backend.sessionEnded);
  EXPECT_TRUE(h.state.Modified);
  EXPECT_EQ(h.Text(12, 40, 45), "drawn ");
  EXPECT_EQ(h.Text(25, 36, 42), "PIC.ANS");  // the status row is back, with the name
  EXPECT_EQ(h.Attr(25, 1), 0x17);
  EXPECT_EQ(h.console.WindowTop(), 1);

  // The user can go on: a save that works, then the quit ends the program.
  h.state.WriteFileBytes = ReplaceFileContents;
  h.Key(keys::Esc).Type("y\rA\r\r").Key(keys::Esc).Type("y").Continue();
  EXPECT_TRUE(h.state.QuitRequested);
  EXPECT_NE(dir.Read("PIC.ANS").find("drawn"), std::string::npos);
}

}  // namespace
}  // namespace kelip
