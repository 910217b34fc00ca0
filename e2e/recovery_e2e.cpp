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
  return bytes + "\x1b[0m\r\n";
}

void StopWith(const char* signal, bool keepExisting, bool browserOpen = false) {
  const std::string dir = MakeTempDirectory();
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
  Shell(std::string("pkill -") + signal + " -P " + std::to_string(tmux.PanePid()));
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
  const std::string name = keepExisting ? "KELIP1.SAV" : "KELIP.SAV";
  EXPECT_EQ(ReadFile(dir + "/" + name), ExpectedRecovery());
  if (keepExisting) {
    EXPECT_EQ(ReadFile(dir + "/KELIP.SAV"), "older");
  }
  EXPECT_EQ(ReadFile(dir + "/stderr.txt"), "kelip: unsaved drawing written to " + name + "\n");
  EXPECT_EQ(ReadFile(dir + "/before.txt"), ReadFile(dir + "/after.txt"));
}

TEST(Recovery, HangupWritesTheDrawingToKelipSav) { StopWith("HUP", false); }

TEST(Recovery, TerminateNeverReplacesAnEarlierRecoveryFile) { StopWith("TERM", true); }

// The file manager covers the drawing; the recovery file still holds it.
TEST(Recovery, HangupInTheFileManagerKeepsTheDrawingNotTheListing) { StopWith("HUP", false, true); }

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

}  // namespace
}  // namespace kelip::e2e
