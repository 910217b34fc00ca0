// Saving a drawing from the real terminal, and quitting: the information box
// left on the normal screen with the shell's prompt below it.

#include <gtest/gtest.h>

#include <string>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// The program, started through a link of its own in the test's directory: a
// test elsewhere that signals processes by the binary's path leaves it alone.
std::string ProgramIn(const std::string& dir) {
  Shell("ln -sf " + Quote(kBinary) + " " + Quote(dir + "/kelip"));
  return "./kelip";
}

TEST(SaveAndQuit, AltSWritesTheAnsiFile) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(ProgramIn(dir), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("Hi");
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  ASSERT_TRUE(SaveAsAnsi(tmux, "pic"));
  ASSERT_TRUE(tmux.WaitForText("PIC.ANS"));  // the status line names the saved drawing

  // Row 1's blanks are light grey and need their code; rows 2 to 24 follow in
  // that colour; row 12 holds "Hi" from column 40.
  std::string expected = "\x1b[40;37m\r\n";
  for (int r = 2; r <= 11; ++r) expected += "\r\n";
  expected += std::string(39, ' ') + "Hi\r\n";
  for (int r = 13; r <= 24; ++r) expected += "\r\n";
  expected += "\x1b[0m";
  EXPECT_EQ(ReadFile(dir + "/PIC.ANS"), expected);
  const auto lines = tmux.Lines();
  EXPECT_EQ(lines[24].substr(0, 7), " 12, 42");
  EXPECT_NE(lines[24].find("Ansi"), std::string::npos);
}

TEST(SaveAndQuit, QuitLeavesTheBoxAboveTheShellPromptAndTheTerminalAsItWas) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(WithTerminalCheck(ProgramIn(dir), "PS1='prompt> ' exec sh"), dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText("Are you sure you want to Quit? [y/N]"));
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/after.txt").empty(); }));
  EXPECT_EQ(ReadFile(dir + "/status.txt"), "0\n");
  EXPECT_EQ(ReadFile(dir + "/before.txt"), ReadFile(dir + "/after.txt"));

  ASSERT_TRUE(tmux.WaitForText("prompt>"));
  const auto lines = tmux.Lines();
  const auto cells = tmux.Cells();
  EXPECT_EQ(lines[0].substr(0, 3), "\u250c");  // ┌ and the top border
  EXPECT_NE(lines[3].find("V 1.1a"), std::string::npos);
  EXPECT_NE(lines[13].find("If you would like to see more enhancements to KELIP"), std::string::npos);
  EXPECT_EQ(lines[19].substr(0, 3), "\u2514");  // └ of the bottom border
  for (int r = 0; r < 20; ++r) {
    EXPECT_EQ(cells[r][0].background, 1) << r;  // red
    EXPECT_EQ(cells[r][77].background, 1) << r;
    EXPECT_EQ(cells[r][10].foreground, 15) << r;  // intense white
  }
  // The prompt follows below the box, where the cursor was left.
  EXPECT_EQ(lines[22].rfind("prompt>", 0), 0u) << lines[22];
  for (int r = 20; r < 22; ++r) EXPECT_EQ(lines[r].find_first_not_of(' '), std::string::npos) << r;
  EXPECT_FALSE(tmux.Ended());
}

}  // namespace
}  // namespace kelip::e2e
