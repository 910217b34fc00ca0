// What the system does to the program from outside: a file-size limit that a
// save runs into, and a stop signal while the terminal takes no output.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "pty_session.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// Under `ulimit -f 0` every write to a file fails: the save says why on row 25
// and the program, the drawing and the directory stay as they were.
TEST(Limits, AFileSizeLimitFailsTheSaveWithItsReason) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(WithTerminalCheck("(ulimit -f 0; exec " + Quote(kBinary) + ")"), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("Hi");
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  tmux.Keys({"M-s"});
  ASSERT_TRUE(tmux.WaitForText("Save file in which Format [Ansi - Ascii - Heart]:"));
  tmux.Type("A");
  ASSERT_TRUE(tmux.WaitForText("Please Enter File Name:"));
  tmux.Type("pic");
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Number of Rows to Save"));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Number of Columns to Save"));
  tmux.Keys({"Enter"});
  EXPECT_TRUE(tmux.WaitForText("Not saved: File too large")) << tmux.Lines()[24];
  tmux.Keys({"Space"});
  EXPECT_TRUE(tmux.WaitForText(" 12, 42"));
  EXPECT_EQ(ReadFile(dir + "/status.txt"), "");  // still running
  EXPECT_EQ(tmux.Lines()[11].substr(39, 2), "Hi");
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    EXPECT_EQ(entry.path().filename(), "before.txt") << "left behind";
  }
}

// A terminal that is not being read (a stopped SSH session) fills up and the
// program's output waits; SIGTERM still ends it at once, with the drawing kept.
// As an ordinary user who may not open the terminal again (it belongs to
// root here), the program writes on the descriptor it was given.
void TerminateWhileBlocked(bool asOrdinaryUser) {
  const std::string dir = MakeTempDirectory();
  std::string program = kBinary;
  if (asOrdinaryUser) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become an ordinary user";
    chmod(dir.c_str(), 0777);
    program = dir + "/as-nobody.sh";
    std::ofstream(program) << "#!/bin/sh\nexec setpriv --reuid=65534 --regid=65534 --clear-groups " << Quote(kBinary)
                           << "\n";
    chmod(program.c_str(), 0755);
  }
  PtySession pty(program, dir);
  pty.ReadUntilQuiet(std::chrono::milliseconds(300));
  pty.Send(" ");  // ends the title
  pty.ReadUntilQuiet(std::chrono::milliseconds(300));
  pty.Send("Hi");
  pty.ReadUntilQuiet(std::chrono::milliseconds(200));
  // From here on nothing is read: each help screen shown and left adds a
  // few KiB to what the terminal holds, far more than it can.
  for (int i = 0; i < 300; ++i) pty.Send("\x1bh ");
  std::this_thread::sleep_for(std::chrono::seconds(1));
  kill(pty.Pid(), SIGTERM);
  EXPECT_EQ(pty.Wait(std::chrono::seconds(15), false), 128 + SIGTERM);
  EXPECT_NE(ReadFile(dir + "/KELIP.SAV").find("Hi"), std::string::npos);
}

TEST(Limits, TerminateWhileTheTerminalTakesNoOutputStillEndsAndKeepsTheDrawing) { TerminateWhileBlocked(false); }

TEST(Limits, TerminateWhileTheTerminalTakesNoOutputAsAnOrdinaryUser) { TerminateWhileBlocked(true); }

}  // namespace
}  // namespace kelip::e2e
