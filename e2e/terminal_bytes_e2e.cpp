// What the program writes to a pseudo-terminal: how many bytes a key costs,
// and that a crash still gives the terminal back.

#include <gtest/gtest.h>
#include <signal.h>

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

}  // namespace
}  // namespace kelip::e2e
