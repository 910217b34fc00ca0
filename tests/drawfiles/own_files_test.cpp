// The files the program keeps for itself, with anything put at their names:
// each is refused at once with a notice and the editor goes on; and names
// read from a history file reach no file outside the recovery file's place.

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "console/question_row.h"
#include "drawfiles/clipboard.h"
#include "drawfiles/recovery.h"
#include "editor/editor.h"
#include "host/replace_file.h"
#include "picture/recovery_bytes.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

namespace fs = std::filesystem;

// What may be found at the name of one of the program's files.
enum class Hostile { Fifo, LinkToDevZero, SparseGiant, ForeignDirectory };

void Plant(Hostile kind, const fs::path& at) {
  fs::create_directories(at.parent_path());
  switch (kind) {
    case Hostile::Fifo: ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); break;
    case Hostile::LinkToDevZero: fs::create_symlink("/dev/zero", at); break;
    case Hostile::SparseGiant: {
      const int fd = open(at.c_str(), O_WRONLY | O_CREAT, 0600);
      ASSERT_GE(fd, 0);
      ASSERT_EQ(ftruncate(fd, off_t{3} << 30), 0);
      close(fd);
      break;
    }
    case Hostile::ForeignDirectory: {
      // A plain-looking file in a directory that is not the user's alone.
      std::ofstream(at) << "\x1b[0;31;40mX\x1b[0m\r\n";
      if (geteuid() == 0) {
        ASSERT_EQ(chown(at.parent_path().c_str(), 65534, 65534), 0);
      } else {
        fs::permissions(at.parent_path(), fs::perms::all);
      }
      break;
    }
  }
}

const char* KindName(Hostile kind) {
  switch (kind) {
    case Hostile::Fifo: return "a FIFO";
    case Hostile::LinkToDevZero: return "a link to /dev/zero";
    case Hostile::SparseGiant: return "a 3 GiB sparse file";
    case Hostile::ForeignDirectory: return "a file in a foreign directory";
  }
  return "";
}

using Clock = std::chrono::steady_clock;

// Types a character and sees it land: the editor is still working.
void ExpectEditorWorks(test::EditorHarness& h) {
  PlaceCursor(h.state, 3, 3);
  h.Type("Q").Continue();
  EXPECT_EQ(h.Char(3, 3), 'Q');
}

TEST(OwnFiles, EveryHostileFileIsRefusedAtOnceAndTheEditorGoesOn) {
  for (const Hostile kind : {Hostile::Fifo, Hostile::LinkToDevZero, Hostile::SparseGiant, Hostile::ForeignDirectory}) {
    SCOPED_TRACE(KindName(kind));
    // The clipboard, read by ALT-P.
    {
      test::TempDir dir;
      const fs::path file = dir / "state/kelip/clipboard.ans";
      Plant(kind, file);
      test::EditorHarness h;
      h.state.ClipboardFile = file;
      test::StartFresh(h);
      const auto start = Clock::now();
      h.Key(keys::Alt('P'));
      h.Continue();
      EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
      EXPECT_EQ(h.Text(25, 1, 21), " Clipboard not read: ") << h.Text(25);
      ExpectEditorWorks(h);
    }
    // The record of where a kept copy's file is, read at the start.
    {
      test::TempDir dir;
      const char* saved = std::getenv("XDG_STATE_HOME");
      const std::string kept = saved ? saved : "";
      setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
      fs::create_directories(dir / "state/kelip");
      fs::permissions(dir / "state/kelip", fs::perms::owner_all, fs::perm_options::replace);
      dir.Write("state/kelip/.MENU.ANS.1.kelip-old", "old bytes");
      const fs::path where = dir / "state/kelip/.MENU.ANS.1.kelip-old.where";
      if (kind == Hostile::ForeignDirectory) {
        fs::create_directories(dir / "elsewhere");
        std::ofstream(dir / "elsewhere/record") << dir.path();
        fs::create_symlink(dir / "elsewhere/record", where);  // a link is no record either
      } else {
        Plant(kind, where);
      }
      const auto start = Clock::now();
      const std::vector<KeptOldFile> found = KeptOldFiles(dir.path());
      EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
      ASSERT_EQ(found.size(), 1u);
      EXPECT_NE(found[0].refused.find(".where not read: "), std::string::npos) << found[0].refused;
      if (saved) setenv("XDG_STATE_HOME", kept.c_str(), 1); else unsetenv("XDG_STATE_HOME");
    }
    // The recovery pair, read at the start.
    for (const char* which : {"KELIP.SAV", "KELIP.UND"}) {
      if (kind == Hostile::ForeignDirectory) continue;  // the user names its directory
      SCOPED_TRACE(which);
      test::TempDir dir;
      test::InDirectory here(dir.path());
      PageImage page{};
      PutPicture(BlankPicture(), page);
      ASSERT_TRUE(WriteRecoveryFile(page, {dir.path()}, "history"));
      fs::remove(dir / which);
      Plant(kind, dir / which);
      test::EditorHarness h;
      const auto start = Clock::now();
      try {
        StartEditor(h.console, h.state, "KELIP.SAV");
      } catch (const SessionEnd&) {
      }
      EXPECT_LT(Clock::now() - start, std::chrono::seconds(1));
      // Told on row 25 (for a drawing file too large, by the reader's own notice).
      const std::string row25 = h.Text(25);
      EXPECT_NE(row25.find(std::string(" ") + which), std::string::npos) << row25;
      EXPECT_NE(row25.find("not read"), std::string::npos) << row25;
      ExpectEditorWorks(h);
    }
  }
}

// A link at the clipboard's name is replaced, never written through; a
// clipboard directory of another user's is never written into.
TEST(OwnFiles, TheClipboardIsNeverWrittenThroughALinkOrIntoAForeignDirectory) {
  test::TempDir dir;
  dir.Write("victim.txt", "keep me");
  fs::create_directories(dir / "own/kelip");
  fs::permissions(dir / "own/kelip", fs::perms::owner_all, fs::perm_options::replace);
  fs::create_symlink(dir / "victim.txt", dir / "own/kelip/clipboard.ans");
  CellBlock block = BlankBlock(1, 2);
  block.Char(1, 1) = 'K';
  ASSERT_TRUE(WriteClipboardFile(dir / "own/kelip/clipboard.ans", block));
  EXPECT_EQ(dir.Read("victim.txt"), "keep me");
  EXPECT_FALSE(fs::is_symlink(dir / "own/kelip/clipboard.ans"));
  EXPECT_EQ(ReadClipboardFile(dir / "own/kelip/clipboard.ans"), block);

  Plant(Hostile::ForeignDirectory, dir / "foreign/kelip/clipboard.ans");
  std::string failure;
  EXPECT_FALSE(WriteClipboardFile(dir / "foreign/kelip/clipboard.ans", block, &failure));
  EXPECT_NE(failure.find("its directory"), std::string::npos) << failure;
  EXPECT_NE(dir.Read("foreign/kelip/clipboard.ans").find("X"), std::string::npos);
}

// Runs copying at once: every write leaves one whole clipboard, and none
// fails unseen.
TEST(OwnFiles, RunsCopyingAtOnceEachWriteAWholeClipboard) {
  test::TempDir dir;
  const std::string file = dir / "state/kelip/clipboard.ans";
  CellBlock block = BlankBlock(3, 30);
  for (int c = 1; c <= 30; ++c) block.Char(2, c) = static_cast<std::uint8_t>('A' + c % 26);
  constexpr int kRuns = 4;
  constexpr int kWrites = 200;
  pid_t children[kRuns];
  for (pid_t& child : children) {
    child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      int failures = 0;
      for (int i = 0; i < kWrites; ++i) failures += WriteClipboardFile(file, block) ? 0 : 1;
      _exit(failures == 0 ? 0 : 1);
    }
  }
  int faults = 0;
  // Read meanwhile: never a part of a file (nothing, before the first one).
  for (int i = 0; i < kWrites; ++i) {
    const std::optional<CellBlock> back = ReadClipboardFile(file);
    if (back && *back != block) ++faults;
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(faults, 0);
  EXPECT_EQ(ReadClipboardFile(file), block);
  // No temporary file is left behind.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir / "state/kelip")) ++entries;
  EXPECT_EQ(entries, 1);
}

// A history whose stored name leads elsewhere: the drawing comes back under
// the recovery file's name, and the save writes there, not over the other.
TEST(OwnFiles, AStoredNameOutsideTheRecoveryFilesDirectoryIsNotTaken) {
  struct Case {
    const char* stored;
    const char* restored;
  };
  const Case cases[] = {
      {"/anywhere/important.ans", "KELIP.SAV"},
      {"..\\IMPORTANT.ANS", "KELIP.SAV"},
      {"C:IMPORTANT.ANS", "KELIP.SAV"},
      {"MENU.ANS", "MENU.ANS"},  // a plain name where the recovery file is
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    test::TempDir dir;
    test::InDirectory here(dir.path());
    dir.Write("important.ans", "important");
    test::EditorHarness first;
    test::StartFresh(first);
    first.Type("work").Continue();
    first.state.FileName = c.stored;
    first.state.FormatName = DrawingFormat::Ansi;
    RecordInterruptedStep(first.console, first.state);
    ASSERT_TRUE(WriteRecoveryFile(CurrentPicture(first.console, first.state), {dir.path()},
                                  HistoryFileBytes(first.console, first.state)));
    test::EditorHarness again;
    try {
      StartEditor(again.console, again.state, "KELIP.SAV");
    } catch (const SessionEnd&) {
    }
    EXPECT_EQ(again.state.FileName, c.restored);
    again.Key(keys::Alt('S')).Type("a").Key(keys::Enter).Key(keys::Enter).Continue();
    EXPECT_EQ(dir.Read("important.ans"), "important");
    EXPECT_NE(dir.Read(c.restored).find("work"), std::string::npos);
  }
}

// Every notice about a file, with a 12-character name, stands whole on row
// 25 within 79 columns; a longer name is shortened, never the end.
TEST(RowMessages, EveryNoticeFitsWholeWithATwelveCharacterName) {
  const std::string longestRead = " not read: larger than " + std::to_string(HistoryFileLimit()) + " bytes";
  const std::string messages[] = {
      " Not saved: no copy of the old file could be kept",
      " Not copied: a file cannot be copied onto itself",
      " Not copied: the destination is not a plain file",
      " Not saved: Invalid or incomplete multibyte or wide character",
      " Not copied: Value too large for defined data type",
      " is over 1 MiB: the rest was not read",
      " not written: its directory belongs to another user",
      " not written: its directory is open to other users",
      longestRead,
      " not read: a symbolic link",
      " a name that begins with a dot is always hidden",
      " a directory keeps its attributes",
      " Not copied: the pattern makes no usable name",
      " Not copied: the name is a DOS device",
  };
  for (const std::string& message : messages) {
    for (const std::string& name : {std::string("ABCDEFGH.ANS"), std::string(60, 'N')}) {
      test::EditorHarness h;
      try {
        TellAboutFile(h.console, name, message);
      } catch (const SessionEnd&) {  // the key it waits for
      }
      std::string row = h.Text(25);
      row.erase(row.find_last_not_of(' ') + 1);
      EXPECT_LE(row.size(), kTellWidth) << row;
      EXPECT_TRUE(row.ends_with(kPressAnyKey)) << row;
      const bool fitsWhole = 1 + 12 + message.size() + kPressAnyKey.size() <= kTellWidth;
      if (name.size() == 12 && fitsWhole) {
        EXPECT_EQ(row, " " + name + message + std::string(kPressAnyKey));
      }
      if (fitsWhole) {
        EXPECT_NE(row.find(message), std::string::npos) << row;
      }
    }
  }
}

}  // namespace
}  // namespace kelip
