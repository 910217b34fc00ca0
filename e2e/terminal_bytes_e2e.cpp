// What the program writes to a pseudo-terminal: how many bytes a key costs,
// and that a crash still gives the terminal back.

#include <gtest/gtest.h>
#include <signal.h>

#include <fstream>
#include <set>
#include <thread>

#include "../tests/terminal/terminal_model.h"
#include "pty_session.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// Ends the title screen, if one shows, with a key the title takes.
void WaitForEditorOnPty(PtySession& pty) {
  pty.ReadUntilQuiet(std::chrono::milliseconds(300));
  pty.Send(" ");
  pty.ReadUntilQuiet(std::chrono::milliseconds(300));
}

TEST(TerminalBytes, TypedCharacterAndCursorMoveCostFewBytes) {
  const std::string dir = MakeTempDirectory();
  PtySession pty(kBinary, dir);
  WaitForEditorOnPty(pty);
  // Start from a known place: Home on the current row, then measure.
  pty.Send("\x1b[H");
  pty.ReadUntilQuiet();
  pty.Send("A");
  const std::string typed = pty.ReadUntilQuiet();
  pty.Send("\x1b[C");
  const std::string moved = pty.ReadUntilQuiet();
  std::printf("bytes for one typed character: %zu, for one cursor move: %zu\n", typed.size(), moved.size());
  EXPECT_GT(typed.size(), 0u);
  EXPECT_LE(typed.size(), 30u);
  EXPECT_GT(moved.size(), 0u);
  EXPECT_LE(moved.size(), 30u);
}

TEST(TerminalBytes, AbortGivesTheTerminalBack) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(WithTerminalCheck(Quote(kBinary)), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  Shell("pkill -ABRT -P " + std::to_string(tmux.PanePid()));
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
  EXPECT_EQ(ReadFile(dir + "/status.txt"), "134\n");
  EXPECT_EQ(ReadFile(dir + "/before.txt"), ReadFile(dir + "/after.txt"));
}

// The times the process was woken from a wait (its voluntary context
// switches), -1 when they cannot be read.
long WakeUps(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("voluntary_ctxt_switches:", 0) == 0) return std::stol(line.substr(24));
  }
  return -1;
}

// In kitty (by KITTY_WINDOW_ID), which shows no blink, the program blinks the
// blinking cells itself: their glyphs drawn and blanked in turn, those cells
// alone rewritten, no SGR 5; and while nothing blinks it does not wake up.
TEST(TerminalBytes, BlinkingCellsDrawnAndBlankedByTheProgram) {
  const std::string dir = MakeTempDirectory();
  setenv("KITTY_WINDOW_ID", "1", 1);
  PtySession pty(kBinary, dir);
  unsetenv("KITTY_WINDOW_ID");
  WaitForEditorOnPty(pty);
  pty.ReadUntilQuiet(std::chrono::milliseconds(500));
  const long idleFrom = WakeUps(pty.Pid());
  EXPECT_EQ(pty.ReadUntilQuiet(std::chrono::milliseconds(1200)), "");
  if (idleFrom >= 0) {
    EXPECT_EQ(WakeUps(pty.Pid()), idleFrom) << "woke up while nothing blinks";
  }

  // Colour 23 (light grey, blinking) on black, then "AB" at 12,40.
  pty.Send("\x1b" "a");
  pty.ReadUntilQuiet();
  pty.Send("23\r");
  pty.ReadUntilQuiet();
  pty.Send("\r");
  pty.ReadUntilQuiet();
  pty.Send("AB");
  pty.ReadUntilQuiet(std::chrono::milliseconds(50));
  test::TerminalModel model(/*backColourErase=*/true);
  model.Feed(pty.Output());
  // The attribute in the status line; the terminal is sent no blink for it.
  ASSERT_NE(model.RowText(25).find(" 135 "), std::string::npos) << model.RowText(25);
  const std::string row25 = model.RowText(25);

  std::set<int> seen;
  const long blinkFrom = WakeUps(pty.Pid());
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(2000)) {
    const std::string phase = pty.ReadUntilQuiet(std::chrono::milliseconds(100), std::chrono::milliseconds(400));
    if (phase.empty()) continue;
    // A phase is the two cells and a move or two; a loaded machine may read
    // two phases at once.
    EXPECT_LE(phase.size(), 48u) << "more than the two cells rewritten: " << phase;
    EXPECT_EQ(phase.find("\x1b[5"), std::string::npos);
    EXPECT_EQ(phase.find(";5;"), std::string::npos);
    if (seen.empty()) std::printf("bytes of a blink phase: %zu\n", phase.size());
    model.Feed(phase);
    seen.insert(model.CharAt(12, 40) * 256 + model.CharAt(12, 41));
    EXPECT_EQ(model.RowText(25), row25);
    EXPECT_EQ(model.CharAt(12, 39), ' ');
    EXPECT_EQ(model.CharAt(12, 42), ' ');
  }
  EXPECT_EQ(seen, (std::set<int>{'A' * 256 + 'B', ' ' * 256 + ' '})) << "both phases, drawn and blanked";
  if (blinkFrom >= 0) {
    const long wakeUps = WakeUps(pty.Pid()) - blinkFrom;
    std::printf("wake-ups in 2 s of blinking: %ld; phases seen: %zu\n", wakeUps, seen.size());
    EXPECT_GE(wakeUps, 4);  // about 1.9 blinks a second: a phase every 267 ms
    EXPECT_LE(wakeUps, 40);
  }
  EXPECT_EQ(pty.Output().find(";5;"), std::string::npos) << "no SGR 5 where the program blinks";
}

}  // namespace
}  // namespace kelip::e2e
