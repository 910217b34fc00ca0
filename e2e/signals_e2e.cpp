// Every signal the program can be sent: none leaves the terminal raw or the
// drawing unkept. Job control from an interactive shell gives the terminal
// back on a stop and takes it again, drawn whole, on fg.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "pty_session.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// The pid of the program run by the pane's shell (its only child).
int ProgramPid(TmuxSession& tmux) {
  return std::atoi(Shell("pgrep -P " + std::to_string(tmux.PanePid()) + " -x kelip | head -1").c_str());
}

bool ShowsDrawingWithHi(const std::vector<std::string>& lines) {
  return lines.size() == 25 && lines[11].substr(39, 2) == "Hi" && lines[24].rfind(" 12, 42", 0) == 0 &&
         lines[24].find("\u2502Pg: 1\u2502") != std::string::npos;
}

// What a signal does to the program, by number.
enum class Outcome {
  Ends,       // as a hangup: the terminal given back, the drawing in KELIP.SAV, status 128 + n
  Continues,  // ignored, or a stop the program comes back from: it still runs and takes keys
};

struct SignalCase {
  int number;
  Outcome outcome;
};

std::vector<SignalCase> AllSignals() {
  std::vector<SignalCase> cases;
  for (int n = 1; n <= 31; ++n) {
    if (n == SIGKILL || n == SIGSTOP) continue;  // no program can catch them
    const bool continues = n == SIGCHLD || n == SIGURG || n == SIGWINCH || n == SIGCONT || n == SIGPIPE ||
                           n == SIGTSTP || n == SIGTTIN || n == SIGTTOU;
    cases.push_back({n, continues ? Outcome::Continues : Outcome::Ends});
  }
  // The C library keeps the first real-time signals for itself and ignores
  // them from outside; every one from SIGRTMIN on is the program's.
  for (int n = 32; n < SIGRTMIN; ++n) cases.push_back({n, Outcome::Continues});
  for (int n = SIGRTMIN; n <= SIGRTMAX; ++n) cases.push_back({n, Outcome::Ends});
  return cases;
}

void PrintTo(const SignalCase& c, std::ostream* os) { *os << "signal " << c.number; }

class EverySignal : public ::testing::TestWithParam<SignalCase> {};

TEST_P(EverySignal, LeavesNeitherARawTerminalNorAnUnkeptDrawing) {
  const SignalCase c = GetParam();
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(WithTerminalCheck(Quote(kBinary) + " 2> stderr.txt"), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("Hi");
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  const int pid = ProgramPid(tmux);
  ASSERT_GT(pid, 0);
  ASSERT_EQ(kill(pid, c.number), 0) << strsignal(c.number);
  if (c.outcome == Outcome::Continues) {
    // A stop signal stops the program in this shell's process group only
    // where a shell does job control; CONT brings it back either way.
    if (c.number == SIGTSTP || c.number == SIGTTIN || c.number == SIGTTOU) kill(pid, SIGCONT);
    // Still running, the drawing on the screen, keys taken at once.
    tmux.Type("!");
    ASSERT_TRUE(tmux.WaitForText(" 12, 43")) << strsignal(c.number);
    EXPECT_EQ(tmux.Lines()[11].substr(39, 3), "Hi!");
    EXPECT_EQ(ReadFile(dir + "/status.txt"), "");
    // And it still ends as it should.
    kill(pid, SIGHUP);
    ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
    EXPECT_EQ(ReadFile(dir + "/status.txt"), std::to_string(128 + SIGHUP) + "\n");
  } else {
    ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }))
        << strsignal(c.number);
    EXPECT_EQ(ReadFile(dir + "/status.txt"), std::to_string(128 + c.number) + "\n") << strsignal(c.number);
    EXPECT_NE(ReadFile(dir + "/KELIP.SAV").find("Hi"), std::string::npos) << strsignal(c.number);
    EXPECT_EQ(ReadFile(dir + "/stderr.txt").rfind("kelip: unsaved drawing written to ", 0), 0u)
        << ReadFile(dir + "/stderr.txt");
  }
  EXPECT_EQ(ReadFile(dir + "/before.txt"), ReadFile(dir + "/after.txt")) << strsignal(c.number);
}

INSTANTIATE_TEST_SUITE_P(Signals, EverySignal, ::testing::ValuesIn(AllSignals()),
                         [](const auto& tested) { return "Signal" + std::to_string(tested.param.number); });

// An interactive shell with job control: kill -TSTP stops the program as
// CTRL-Z stops others, with the shell's own screen and line mode back; fg
// brings the drawing back whole, raw mode and all. CTRL-Z itself is a key.
TEST(JobControl, AStopGivesTheTerminalBackAndFgTakesItAgain) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux("env PS1='$ ' bash --norc --noprofile -i", dir);
  ASSERT_TRUE(tmux.WaitForText("$ "));
  tmux.Type("stty -a > before.txt\n");
  tmux.Type("clear; " + Quote(kBinary) + "\n");
  ASSERT_TRUE(tmux.WaitForTitle());
  tmux.Keys({"Space"});
  ASSERT_TRUE(tmux.WaitForEditorIdle());
  tmux.Type("Hi");
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  const int pid = ProgramPid(tmux);
  ASSERT_GT(pid, 0);

  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(tmux.WaitForText("Stopped"));
  // The shell's screen: its prompt after the Stopped line, none of the
  // editor's status line, the shell's line mode.
  ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.find("Pg: 1") != std::string::npos) return false;
    }
    return true;
  }));
  tmux.Type("stty -a > stopped.txt\n");
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/stopped.txt").empty(); }));
  EXPECT_EQ(ReadFile(dir + "/stopped.txt"), ReadFile(dir + "/before.txt"));

  tmux.Type("fg\n");
  ASSERT_TRUE(tmux.WaitFor(ShowsDrawingWithHi)) << tmux.Lines()[24];
  // Every row drawn again: nothing of the shell's lines is left.
  for (int row = 0; row < 24; ++row) {
    if (row == 11) continue;
    EXPECT_EQ(tmux.Lines()[static_cast<std::size_t>(row)], std::string(80, ' ')) << row;
  }
  // Raw mode: a key is taken at once; CTRL-Z places the glyph of byte 26.
  tmux.Keys({"C-z"});
  ASSERT_TRUE(tmux.WaitForText(" 12, 43"));
  EXPECT_EQ(tmux.Lines()[11].substr(39, 5), "Hi\u2192");

  // SIGTTIN and SIGTTOU sent by hand in the foreground stop it the same way,
  // the terminal given back first: no mouse or keypad modes left to the shell.
  for (const int stop : {SIGTTIN, SIGTTOU}) {
    ASSERT_EQ(kill(pid, stop), 0);
    ASSERT_TRUE(tmux.WaitForText("Stopped")) << stop;
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& lines) {
      for (const std::string& line : lines) {
        if (line.find("Pg: 1") != std::string::npos) return false;
      }
      return true;
    })) << stop;
    EXPECT_EQ(tmux.Tmux("display-message -p '#{mouse_any_flag}#{alternate_on}#{keypad_flag}'"), "000\n") << stop;
    tmux.Type("clear; fg\n");
    ASSERT_TRUE(tmux.WaitForText(" 12, 43")) << stop;
  }

  // Stopped while in the background: CONT to a job the shell does not give
  // the terminal waits without harm until fg.
  ASSERT_EQ(kill(pid, SIGTSTP), 0);
  ASSERT_TRUE(tmux.WaitForText("Stopped"));
  tmux.Type("bg; sleep 1; echo still-here\n");
  ASSERT_TRUE(tmux.WaitForText("still-here"));
  tmux.Type("fg\n");
  ASSERT_TRUE(tmux.WaitForText(" 12, 43"));
  EXPECT_EQ(tmux.Lines()[11].substr(39, 5), "Hi\u2192");

  // Quit as usual: the shell's modes are as they were.
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Are you sure you want to Quit? [y/N]"));
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitForText("Save it Now? [Y/n]"));
  tmux.Type("n");
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return ProgramPid(tmux) == 0; }));
  tmux.Type("stty -a > after.txt\n");
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
  EXPECT_EQ(ReadFile(dir + "/after.txt"), ReadFile(dir + "/before.txt"));
}

// With a terminal that takes nothing (its output stopped, as by a stopped
// SSH session or XOFF), the whole way out (the modes, the message about the
// recovery file) waits one second in all, not a second for each step: a
// bound that two waits, two seconds, cannot meet.
TEST(LeavingWithABlockedTerminal, TakesOneDeadlineInAll) {
  const std::string dir = MakeTempDirectory();
  PtySession pty(kBinary, dir);
  pty.ReadUntilQuiet(std::chrono::milliseconds(300));
  pty.Send(" ");
  pty.ReadUntilQuiet(std::chrono::milliseconds(300));
  pty.Send("Hi");
  pty.ReadUntilQuiet(std::chrono::milliseconds(200));
  char terminal[256] = {};
  const std::string link = "/proc/" + std::to_string(pty.Pid()) + "/fd/0";
  ASSERT_GT(readlink(link.c_str(), terminal, sizeof terminal - 1), 0);
  const int slave = open(terminal, O_RDWR | O_NOCTTY);
  ASSERT_GE(slave, 0);
  ASSERT_EQ(tcflow(slave, TCOOFF), 0);
  pty.Send("\x1bh");  // the help screen, which cannot go out
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  const auto start = std::chrono::steady_clock::now();
  kill(pty.Pid(), SIGTERM);
  EXPECT_EQ(pty.Wait(std::chrono::seconds(15), false), 128 + SIGTERM);
  const auto took = std::chrono::steady_clock::now() - start;
  tcflow(slave, TCOON);
  close(slave);
  EXPECT_LT(took, std::chrono::milliseconds(1600)) << "the way out took "
                                                   << std::chrono::duration<double>(took).count() << " s";
  EXPECT_NE(ReadFile(dir + "/KELIP.SAV").find("Hi"), std::string::npos);
}

}  // namespace
}  // namespace kelip::e2e
