// A save written over the old bytes in place (a file with a second hard
// link; a directory the user may not write) keeps a synced copy of the old
// bytes until the new ones are whole: killed in between, the old file is
// found again, and the next start in that directory says where.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;
const std::string kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string WhyStraceCannotInject() {
  if (!Installed("strace")) return "strace is not installed";
  if (Shell("strace -o /dev/null -e inject=ftruncate:delay_enter=1 true && echo injected").find("injected") ==
      std::string::npos) {
    return "strace cannot trace or inject here (no ptrace)";
  }
  return "";
}

// The old file: far longer than the new one, so that its tail would stay
// behind the new bytes if the cut to length never came.
const std::string kOld = [] {
  std::string old;
  for (int i = 0; i < 200; ++i) old += "old line " + std::to_string(i) + "\r\n";
  return old;
}();

// Converts in.asc over pic.ans with the cut to length held up for seconds,
// kills the program with SIGKILL while it is held, and returns what the next
// start in the directory says (on standard error, with no terminal). `user`
// goes before the program (setpriv and an environment), `home` is its HOME.
std::string KillDuringTheCut(const std::string& dir, const std::string& user, const std::string& home) {
  const std::string started = dir + "/started";
  // Each step execs the next, so that the job's pid is strace's own.
  const std::string command = "cd " + Quote(dir) + " && (exec " + user + "env HOME=" + Quote(home) +
                              " strace -f -o /dev/null -e inject=ftruncate:delay_enter=20000000 " + Quote(kBinary) +
                              " --convert --force in.asc pic.ans) >/dev/null 2>&1 & echo $! > " + Quote(started);
  Shell("sh -c " + Quote(command));
  // The new bytes are written once pic.ans begins with them (an SGR); the program then
  // waits in ftruncate.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
  while (ReadFile(dir + "/pic.ans").rfind("\x1b[", 0) != 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  const std::string tracer = ReadFile(started);
  const std::string program = Shell("pgrep -P " + tracer.substr(0, tracer.find('\n')) + " -x kelip");
  EXPECT_FALSE(program.empty()) << "the program under strace was not found";
  if (!program.empty()) kill(std::atoi(program.c_str()), SIGKILL);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  return Shell("cd " + Quote(dir) + " && " + user + "env HOME=" + Quote(home) + " " + Quote(kBinary) +
               " </dev/null 2>&1");
}

TEST(InPlaceSave, KilledBetweenTheWriteAndTheCutLeavesTheOldFileInACopyBeside) {
  if (const std::string why = WhyStraceCannotInject(); !why.empty()) GTEST_SKIP() << why;
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/in.asc", "new\r\n");
  WriteFile(dir + "/pic.ans", kOld);
  ASSERT_EQ(link((dir + "/pic.ans").c_str(), (dir + "/other.ans").c_str()), 0);  // written in place

  const std::string told = KillDuringTheCut(dir, "", dir);
  // The file has the new bytes and the old tail, as the kill left it...
  EXPECT_EQ(ReadFile(dir + "/pic.ans").rfind("\x1b[", 0), 0u);
  // ...and the old bytes are whole in the copy that the next start names.
  const std::string prefix = "kelip: a save of pic.ans was cut short; its old bytes are in .pic.ans.";
  ASSERT_EQ(told.rfind(prefix, 0), 0u) << told;
  const std::size_t at = prefix.size() - std::string(".pic.ans.").size();
  const std::string copy = told.substr(at, told.find('\n') - at);
  EXPECT_EQ(ReadFile(dir + "/" + copy), kOld);
  std::filesystem::remove_all(dir);
}

// As an ordinary user in a directory it may not write: the copy goes to the
// user's state directory, with a record of the file it belongs to.
TEST(InPlaceSave, AsAnOrdinaryUserInADirectoryItCannotWriteTheCopyIsInTheStateDirectory) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become an ordinary user";
  if (const std::string why = WhyStraceCannotInject(); !why.empty()) GTEST_SKIP() << why;
  const std::string dir = MakeTempDirectory();
  const std::string home = MakeTempDirectory();
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  ASSERT_EQ(chown(home.c_str(), 65534, 65534), 0);
  WriteFile(dir + "/in.asc", "new\r\n");
  WriteFile(dir + "/pic.ans", kOld);
  ASSERT_EQ(chown((dir + "/pic.ans").c_str(), 65534, 65534), 0);
  if (Shell(kAsNobody + "true && echo ok").find("ok") == std::string::npos) {
    GTEST_SKIP() << "cannot run as the user nobody (uid 65534) with setpriv";
  }

  const std::string told = KillDuringTheCut(dir, kAsNobody, home);
  EXPECT_EQ(ReadFile(dir + "/pic.ans").rfind("\x1b[", 0), 0u);
  const std::string state = home + "/.local/state/kelip/";
  const std::string prefix = "kelip: a save of " + dir + "/pic.ans was cut short; its old bytes are in " + state;
  ASSERT_EQ(told.rfind(prefix, 0), 0u) << told;
  const std::string copy = told.substr(prefix.size() - state.size(), told.find('\n') - (prefix.size() - state.size()));
  EXPECT_EQ(ReadFile(copy), kOld);
  EXPECT_EQ(ReadFile(copy + ".where"), dir + "/pic.ans");
  std::filesystem::remove_all(dir);
  std::filesystem::remove_all(home);
}

// Saved to its end, nothing is left behind: the copy is gone.
TEST(InPlaceSave, AWholeSaveLeavesNoCopy) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/in.asc", "new\r\n");
  WriteFile(dir + "/pic.ans", kOld);
  ASSERT_EQ(link((dir + "/pic.ans").c_str(), (dir + "/other.ans").c_str()), 0);
  EXPECT_EQ(Shell("cd " + Quote(dir) + " && " + Quote(kBinary) + " --convert --force in.asc pic.ans && echo ok"),
            "ok\n");
  EXPECT_EQ(ReadFile(dir + "/other.ans").rfind("\x1b[", 0), 0u);
  std::size_t entries = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
  EXPECT_EQ(entries, 3u);
  EXPECT_EQ(Shell("cd " + Quote(dir) + " && " + Quote(kBinary) + " </dev/null 2>&1"),
            "kelip: standard input and output must be a terminal\n");
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelip::e2e
