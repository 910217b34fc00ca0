// Stopped from outside with unsaved changes, the program keeps the drawing in
// a recovery file and gives the terminal back.

#include <gtest/gtest.h>

#include <fstream>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// The Ansi file of a start-up page (blanks in light grey on black) with
// "Hi" typed at row 12, column 40.
std::string ExpectedRecovery() {
  std::string bytes = "\x1b[40;37m\r\n";
  for (int row = 2; row <= 11; ++row) bytes += "\r\n";
  bytes += std::string(39, ' ') + "Hi\r\n";
  for (int row = 13; row <= 24; ++row) bytes += "\r\n";
  return bytes + "\x1b[0m";
}

void StopWith(const char* signal, bool keepExisting, bool browserOpen = false, bool browserMoved = false) {
  const std::string dir = MakeTempDirectory();
  Shell("mkdir " + Quote(dir + "/sub"));
  if (keepExisting) {
    std::ofstream(dir + "/KELIP.SAV") << "older";
  }
  TmuxSession tmux(WithTerminalCheck(Quote(kBinary) + " 2> stderr.txt"), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("Hi");
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  if (browserOpen) {
    tmux.Keys({"M-l"});
    ASSERT_TRUE(tmux.WaitForText("Page: 1"));
  }
  if (browserMoved) {
    // Into the subdirectory and out of the browser: the current directory
    // is now sub, but the recovery file goes where the program started.
    tmux.Type("sub\\*.*");
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("\\sub\""));
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitForText("No Name!"));
  }
  Shell(std::string("pkill -") + signal + " -P " + std::to_string(tmux.PanePid()));
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
  const std::string name = keepExisting ? "KELIP1.SAV" : "KELIP.SAV";
  EXPECT_EQ(ReadFile(dir + "/" + name), ExpectedRecovery());
  if (keepExisting) {
    EXPECT_EQ(ReadFile(dir + "/KELIP.SAV"), "older");
  }
  EXPECT_EQ(ReadFile(dir + "/stderr.txt"), "kelip: unsaved drawing written to " + dir + "/" + name + "\n");
  EXPECT_EQ(ReadFile(dir + "/sub/KELIP.SAV"), "");
  EXPECT_EQ(ReadFile(dir + "/before.txt"), ReadFile(dir + "/after.txt"));
}

TEST(Recovery, HangupWritesTheDrawingToKelipSav) { StopWith("HUP", false); }

TEST(Recovery, TerminateNeverReplacesAnEarlierRecoveryFile) { StopWith("TERM", true); }

// The file manager covers the drawing; the recovery file still holds it.
TEST(Recovery, HangupInTheFileManagerKeepsTheDrawingNotTheListing) { StopWith("HUP", false, true); }

// The browser moved into another directory; the file still goes to the
// directory the program was started in.
TEST(Recovery, HangupAfterTheBrowserMovedWritesWhereTheProgramStarted) { StopWith("HUP", false, true, true); }

TEST(Recovery, NothingIsWrittenWithoutUnsavedChanges) {
  const std::string dir = MakeTempDirectory();
  const std::string script = Quote(kBinary) + "; echo $? > status.txt; sleep 30";
  TmuxSession tmux("sh -c " + Quote(script), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  Shell("pkill -QUIT -P " + std::to_string(tmux.PanePid()));
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/status.txt").empty(); }));
  EXPECT_EQ(ReadFile(dir + "/status.txt"), "131\n");
  EXPECT_EQ(ReadFile(dir + "/KELIP.SAV"), "");
}

// A picture with a SAUCE record, typed on and hung up: the recovery brings
// back the record and the cursor, a save over the picture keeps the record,
// and the recovery pair is gone once the drawing is saved.
TEST(Recovery, TheSauceRecordAndTheCursorComeBackAndTheSaveRemovesThePair) {
  const std::string dir = MakeTempDirectory();
  std::string sauce = "\x1aSAUCE00";
  sauce += std::string("Harbour Menu") + std::string(35 - 12, ' ');
  sauce += std::string("Artist") + std::string(14, ' ') + std::string(20, ' ');
  sauce += "20270104";
  sauce += std::string("\x05\0\0\0", 4);            // file size
  sauce += std::string("\x01\x01\x50\0\x18\0", 6);  // character, Ansi, 80 x 24
  sauce += std::string(4 + 1 + 1 + 22, '\0');
  ASSERT_EQ(sauce.size(), 129u);
  std::ofstream(dir + "/MENU.ANS", std::ios::binary) << "\x1b[0mMenu\r\n" + sauce;
  {
    TmuxSession tmux(WithTerminalCheck(Quote(kBinary) + " MENU.ANS 2> stderr.txt"), dir);
    ASSERT_TRUE(tmux.WaitForText("MENU.ANS"));
    tmux.Type("Hi");
    tmux.Keys({"Up", "Up", "Left"});
    ASSERT_TRUE(tmux.WaitForText(" 10, 41"));
    Shell("pkill -HUP -P " + std::to_string(tmux.PanePid()));
    ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
  }
  ASSERT_NE(ReadFile(dir + "/KELIP.SAV"), "");
  EXPECT_NE(ReadFile(dir + "/KELIP.SAV").find("Harbour Menu"), std::string::npos);
  Shell("rm -f " + Quote(dir + "/after.txt") + " " + Quote(dir + "/before.txt"));
  TmuxSession again(WithTerminalCheck(Quote(kBinary) + " KELIP.SAV"), dir);
  ASSERT_TRUE(again.WaitForText(" 10, 41"));
  EXPECT_TRUE(again.WaitForText("MENU.ANS"));
  again.Keys({"M-o"});
  EXPECT_TRUE(again.WaitForText("Harbour Menu"));
  again.Keys({"Enter", "Enter", "Enter", "Enter"});  // every field kept, iCE colours not asked for
  ASSERT_TRUE(again.WaitForText(" 10, 41"));
  again.Keys({"M-s"});
  ASSERT_TRUE(again.WaitForText("Format"));
  again.Type("a");
  ASSERT_TRUE(again.WaitForText("Rows"));
  again.Keys({"Enter"});
  ASSERT_TRUE(again.WaitForText("Columns"));
  again.Keys({"Enter"});
  ASSERT_TRUE(again.WaitFor([&](const auto&) { return ReadFile(dir + "/MENU.ANS").find("Hi") != std::string::npos; }))
      << again.Lines()[24];
  const std::string saved = ReadFile(dir + "/MENU.ANS");
  EXPECT_NE(saved.find("Harbour Menu"), std::string::npos);
  EXPECT_EQ(saved.substr(saved.size() - 128, 7), "SAUCE00");
  EXPECT_TRUE(again.WaitFor([&](const auto&) { return ReadFile(dir + "/KELIP.SAV").empty(); }));
  EXPECT_EQ(ReadFile(dir + "/KELIP.UND"), "");
}

}  // namespace
}  // namespace kelip::e2e
