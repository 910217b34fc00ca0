// What the system does to the program from outside: signals whose default
// would end it, a file-size limit that a save runs into, and a stop signal
// while the terminal takes no output.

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

// Every signal whose default would end the program ends it as a hangup does:
// the terminal given back, the drawing kept in the recovery file, the
// signal's exit status. SIGXFSZ from another process is no file-size limit.
struct StopSignal {
  const char* name;
  int number;
};
void PrintTo(const StopSignal& s, std::ostream* os) { *os << "SIG" << s.name; }
class LimitsOnSignal : public ::testing::TestWithParam<StopSignal> {};

TEST_P(LimitsOnSignal, EndsAsAHangupDoes) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(WithTerminalCheck(Quote(kBinary) + " 2> stderr.txt"), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("Hi");
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  Shell(std::string("pkill -") + GetParam().name + " -P " + std::to_string(tmux.PanePid()));
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
  EXPECT_EQ(ReadFile(dir + "/status.txt"), std::to_string(128 + GetParam().number) + "\n");
  EXPECT_NE(ReadFile(dir + "/KELIP.SAV").find("Hi"), std::string::npos);
  EXPECT_EQ(ReadFile(dir + "/stderr.txt").rfind("kelip: unsaved drawing written to ", 0), 0u) << ReadFile(dir + "/stderr.txt");
  EXPECT_EQ(ReadFile(dir + "/before.txt"), ReadFile(dir + "/after.txt"));
}

INSTANTIATE_TEST_SUITE_P(Signals, LimitsOnSignal,
                         ::testing::Values(StopSignal{"USR1", SIGUSR1}, StopSignal{"USR2", SIGUSR2},
                                           StopSignal{"ALRM", SIGALRM}, StopSignal{"XCPU", SIGXCPU},
                                           StopSignal{"VTALRM", SIGVTALRM}, StopSignal{"PROF", SIGPROF},
                                           StopSignal{"XFSZ", SIGXFSZ}, StopSignal{"HUP", SIGHUP}),
                         [](const auto& tested) { return std::string(tested.param.name); });

// Under `ulimit -f 0` every write to a file fails: the save says why on row 25
// and the program, the drawing and the directory stay as they were.
TEST(Limits, AFileSizeLimitFailsTheSaveWithItsReason) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(WithTerminalCheck("(ulimit -f 0; exec " + Quote(kBinary) + ")"), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("Hi");
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  ASSERT_TRUE(SaveAsAnsi(tmux, "pic"));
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
