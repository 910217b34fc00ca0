// Undo in the real program: a cleared screen brought back, and the history
// brought back with the recovery file after a hangup.

#include <gtest/gtest.h>

#include <filesystem>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// The text of row r (1-24) from column c on.
// The row as the terminal shows it: a capture leaves out trailing blanks,
// and a row read while the screen is still being drawn may be short.
bool RowHas(const std::vector<std::string>& lines, int row, int column, const std::string& text) {
  if (lines.size() < 25) return false;
  std::string line = lines[static_cast<std::size_t>(row - 1)];
  const std::size_t end = static_cast<std::size_t>(column - 1) + text.size();
  if (line.size() < end) line.resize(end, ' ');
  return line.compare(static_cast<std::size_t>(column - 1), text.size(), text) == 0;
}

TEST(Undo, AltUBringsBackAClearedScreen) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(Quote(kBinary) + "; sleep 30", dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Type("Hello");
  ASSERT_TRUE(tmux.WaitForText(" 12, 45"));
  tmux.Keys({"M-c"});
  ASSERT_TRUE(tmux.WaitForText("Clear Screen....Are You Sure? [y/N]"));
  tmux.Type("y");
  ASSERT_TRUE(tmux.WaitFor([](const auto& lines) { return !RowHas(lines, 12, 40, "Hello") && lines[24].rfind(" 12, 40", 0) == 0; }));
  tmux.Keys({"M-u"});
  // The drawing is back, the cursor where the clearing began.
  ASSERT_TRUE(tmux.WaitFor([](const auto& lines) { return RowHas(lines, 12, 40, "Hello") && lines[24].rfind(" 12, 45", 0) == 0; }));
  // ALT-E clears it again.
  tmux.Keys({"M-e"});
  ASSERT_TRUE(tmux.WaitFor([](const auto& lines) { return !RowHas(lines, 12, 40, "Hello") && lines[24].rfind(" 12, 40", 0) == 0; }));
}

TEST(Undo, AfterAHangupTheRecoveryFileBringsBackTheHistory) {
  const std::string dir = MakeTempDirectory();
  {
    TmuxSession tmux(Quote(kBinary) + " 2> stderr.txt; sleep 30", dir);
    ASSERT_TRUE(tmux.WaitForEditor());
    tmux.Type("Hi");
    ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
    tmux.Keys({"C-Left"});  // the last step: the picture one column left
    ASSERT_TRUE(tmux.WaitFor([](const auto& lines) { return RowHas(lines, 12, 39, "Hi "); }));
    Shell("pkill -HUP -P " + std::to_string(tmux.PanePid()));
    ASSERT_TRUE(tmux.WaitFor([&](const auto&) { return !ReadFile(dir + "/stderr.txt").empty(); }));
  }
  ASSERT_TRUE(std::filesystem::exists(dir + "/KELIP.SAV"));
  ASSERT_TRUE(std::filesystem::exists(dir + "/KELIP.UND"));

  TmuxSession again(Quote(kBinary) + " KELIP.SAV; sleep 30", dir);
  // A file named at the start goes straight to the drawing: no title.
  // The drawing as it was, under its own name (none yet), not KELIP.SAV.
  ASSERT_TRUE(again.WaitFor([](const auto& lines) {
    return RowHas(lines, 12, 39, "Hi ") && lines[24].find("No Name!") != std::string::npos;
  }));
  again.Keys({"M-u"});
  ASSERT_TRUE(again.WaitFor([](const auto& lines) { return RowHas(lines, 12, 40, "Hi") && RowHas(lines, 12, 39, " "); }));
  again.Keys({"M-u"});
  ASSERT_TRUE(again.WaitFor([](const auto& lines) { return !RowHas(lines, 12, 40, "Hi"); }));
}

}  // namespace
}  // namespace kelip::e2e
