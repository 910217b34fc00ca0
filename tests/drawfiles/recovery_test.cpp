// The recovery file keeps the drawing itself, also while a whole-screen
// dialog covers it, and never replaces a file.

#include "drawfiles/recovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "picture/formats.h"
#include "harness.h"
#include "printers.h"
#include "temp_dir.h"

namespace kelip {
namespace {

using Recovery = test::InTempDir;

TEST_F(Recovery, TheDrawingIsKnownWhileADialogCoversIt) {
  for (KeyCode dialog : {keys::Alt('H'), keys::Alt('I'), keys::Alt('N'), keys::Alt('A'), keys::Alt('L'),
                         keys::Alt('D')}) {
    SCOPED_TRACE(::testing::PrintToString(dialog));
    test::EditorHarness h;
    test::StartFresh(h);
    h.Type("HELLO").Continue();
    const PageImage drawing = h.console.Page();
    // The keys run out while the dialog waits, as when a signal stops it there.
    h.backend.onShell = [&](const std::string&) { throw SessionEnd{}; };
    h.Key(dialog).Continue();
    EXPECT_NE(h.console.Page(), drawing);
    EXPECT_TRUE(h.state.DrawingCovered);
    EXPECT_EQ(CurrentDrawing(h.console, h.state), drawing);
  }
  // Once the dialog is over, the page is the drawing again.
  test::EditorHarness h;
  test::StartFresh(h);
  h.Type("HELLO").Key(keys::Alt('H')).Type(" ").Continue();
  EXPECT_FALSE(h.state.DrawingCovered);
  EXPECT_EQ(&CurrentDrawing(h.console, h.state), &h.console.Page());
}

TEST_F(Recovery, WritesTheNextFreeNameAndNeverReplaces) {
  PageImage page{};
  for (int o = 0; o < kPageBytes; o += 2) {
    page[o] = 'x';
    page[o + 1] = 7;
  }
  dir.Write("KELIP.SAV", "older");
  EXPECT_EQ(WriteRecoveryFile(page, {dir.path()}), dir / "KELIP1.SAV");
  EXPECT_EQ(WriteRecoveryFile(page, {dir.path()}), dir / "KELIP2.SAV");
  EXPECT_EQ(dir.Read("KELIP.SAV"), "older");
  EXPECT_EQ(dir.Read("KELIP1.SAV"), PictureFileBytes(PictureOf(page), DrawingFormat::Ansi, 24, 80));
}

TEST_F(Recovery, TheHistoryGoesBesideTheDrawingAndBelongsToIt) {
  PageImage page{};
  page[0] = 'x';
  EXPECT_EQ(HistoryFileName(dir / "KELIP.SAV"), dir / "KELIP.UND");
  EXPECT_EQ(HistoryFileName("kelip3.sav"), "kelip3.UND");
  EXPECT_EQ(HistoryFileName("MENU.ANS"), "");
  EXPECT_EQ(WriteRecoveryFile(page, {dir.path()}, "steps"), dir / "KELIP.SAV");
  EXPECT_EQ(ReadRecoveryHistory(dir / "KELIP.SAV").history, "steps");
  // A history left from before takes the pair of names with it.
  dir.Write("KELIP1.UND", "older");
  EXPECT_EQ(WriteRecoveryFile(page, {dir.path()}, "more"), dir / "KELIP2.SAV");
  EXPECT_FALSE(std::filesystem::exists(dir / "KELIP1.SAV"));
  EXPECT_EQ(dir.Read("KELIP1.UND"), "older");
  EXPECT_EQ(ReadRecoveryHistory(dir / "KELIP2.SAV").history, "more");
  // Once the drawing file has changed, its history is not its own any more.
  dir.Write("KELIP.SAV", dir.Read("KELIP.SAV") + " ");
  EXPECT_EQ(ReadRecoveryHistory(dir / "KELIP.SAV").history, std::nullopt);
  EXPECT_EQ(ReadRecoveryHistory(dir / "KELIP1.SAV").history, std::nullopt);
}

TEST_F(Recovery, GoesToTheStartDirectoryElseHomeElseTmp) {
  test::TempDir start, home;
  PageImage page{};
  {
    // Asked at start-up: the directory the program is in, then $HOME, then /tmp.
    test::InDirectory inStart(start.path());
    const char* oldHome = std::getenv("HOME");
    const std::string keptHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    const std::vector<std::string> directories = RecoveryDirectories();
    if (oldHome) setenv("HOME", keptHome.c_str(), 1);
    EXPECT_EQ(directories, (std::vector<std::string>{start.path(), home.path(), "/tmp"}));
  }
  // A start directory where no file can be made (here: not a directory at
  // all) gives way to the next.
  start.Write("file", "x");
  EXPECT_EQ(WriteRecoveryFile(page, {start / "file", home.path()}), home / "KELIP.SAV");
  EXPECT_EQ(WriteRecoveryFile(page, {start / "missing", start / "file"}), std::nullopt);
}


TEST_F(Recovery, WorkThatLeavesModifiedAloneStillCounts) {
  test::EditorHarness h;
  test::StartFresh(h);
  EXPECT_FALSE(HasUnkeptWork(h.console, h.state));
  // Typing in insert mode leaves Modified at 0, but the drawing has changed.
  h.Key(keys::Ins).Type("kept?").Continue();
  EXPECT_FALSE(h.state.Modified);
  EXPECT_TRUE(HasUnkeptWork(h.console, h.state));
  // Saved: Ascii, all rows and columns, yes to the colour warning, a name.
  h.Key(keys::Alt('S')).Type("i\r\rypic\r").Continue();
  EXPECT_EQ(dir.Read("PIC.ASC").substr(0, 22), "\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n\r\n");
  EXPECT_FALSE(HasUnkeptWork(h.console, h.state));
  h.Key(keys::Home).Key(keys::Del).Continue();  // the row's text moves one Cell left
  EXPECT_FALSE(h.state.Modified);
  EXPECT_TRUE(HasUnkeptWork(h.console, h.state));
}

}  // namespace
}  // namespace kelip
