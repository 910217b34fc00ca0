// Writing a saved drawing onto the host file system: a file is replaced only
// by a complete new one, keeps its permission bits, and a link is followed.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "host/attributes.h"
#include "host/directories.h"
#include "host/dos_codes.h"
#include "host/file_operations.h"
#include "host/dos_names.h"
#include "host/replace_file.h"
#include "host/search.h"
#include "temp_dir.h"

namespace kelip {
namespace {

namespace fs = std::filesystem;

// Saves through ReplaceFileContents under DOS names and then checks the real directory behind it:
// bytes, permission bits, links and the number of entries. Each test builds its own scratch
// directory and then works inside it with relative names; the directory object is declared first,
// so it is destroyed last. A counted total matters as much as the bytes, since a leftover
// temporary file or a second file in another case shows up only there. ModeOf and EntriesIn ask
// the host directly, apart from the code under test.
std::size_t EntriesIn(const std::string& path) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(path)) ++n;
  return n;
}

// Follows links and drops the file type bits, so the result compares with a plain octal mode such
// as 0640. The zeroed struct makes a name that cannot be read come out as 0.
mode_t ModeOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

TEST(ReplaceFileContents, NewAndReplacedFiles) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  ASSERT_TRUE(ReplaceFileContents("NEW.ANS", "fresh").written);
  EXPECT_EQ(dir.Read("NEW.ANS"), "fresh");
  // The mask can only be read by setting it, so it is put back at once. With a mask of 022 the new
  // file must have mode 0644.
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(ModeOf(dir / "NEW.ANS"), 0666 & ~mask);

  dir.Write("old.mnu", "a much longer old drawing");
  chmod((dir / "old.mnu").c_str(), 0640);
  ASSERT_TRUE(ReplaceFileContents("OLD.MNU", "short").written);  // the file of another case
  EXPECT_EQ(dir.Read("old.mnu"), "short");
  EXPECT_EQ(ModeOf(dir / "old.mnu"), 0640u);
  // The two are NEW.ANS and old.mnu; a save that made its own OLD.MNU would bring the count to
  // three.
  EXPECT_EQ(EntriesIn(dir.path()), 2u);  // no temporary file left

  ASSERT_TRUE(ReplaceFileContents("EMPTY.ASC", "").written);
  EXPECT_TRUE(fs::exists(dir / "EMPTY.ASC"));
  EXPECT_EQ(fs::file_size(dir / "EMPTY.ASC"), 0u);
}

TEST(ReplaceFileContents, AHiddenFileStaysHidden) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("P.ANS", "old");
  SetFileAttributes("P.ANS", 2);
  char marks[16] = {};
  if (getxattr((dir / "P.ANS").c_str(), "user.DOSATTRIB", marks, sizeof marks) <= 0) {
    GTEST_SKIP() << "no extended attributes here";
  }
  ASSERT_TRUE(ReplaceFileContents("P.ANS", "new").written);
  EXPECT_EQ(dir.Read("P.ANS"), "new");
  // Cleared so that the mark read before the save cannot pass for the one read after it, and so
  // that a zero byte ends the text: getxattr adds none.
  std::fill(std::begin(marks), std::end(marks), 0);
  ASSERT_GT(getxattr((dir / "P.ANS").c_str(), "user.DOSATTRIB", marks, sizeof marks), 0);
  EXPECT_STREQ(marks, "0x02");
}

TEST(ReplaceFileContents, ALinkSavesIntoTheFileItPointsTo) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  fs::create_directory(dir / "art");
  dir.Write("art/real.ans", "old");
  // A mode that a new file does not get under a usual mask (022 gives 0644), so the check below
  // tells kept bits from default ones.
  chmod((dir / "art/real.ans").c_str(), 0604);
  fs::create_symlink("art/real.ans", dir / "LINK.ANS");
  fs::create_symlink("nowhere.ans", dir / "art/DANGLING.ANS");

  ASSERT_TRUE(ReplaceFileContents("C:LINK.ANS", "new").written);
  EXPECT_TRUE(fs::is_symlink(dir / "LINK.ANS"));
  EXPECT_EQ(dir.Read("art/real.ans"), "new");
  EXPECT_EQ(ModeOf(dir / "art/real.ans"), 0604u);

  // The link's relative target counts from art, where the link lies, so the file made is
  // art/nowhere.ans and not one in the current directory.
  ASSERT_TRUE(ReplaceFileContents("ART\\DANGLING.ANS", "made").written);
  EXPECT_TRUE(fs::is_symlink(dir / "art/DANGLING.ANS"));
  EXPECT_EQ(dir.Read("art/nowhere.ans"), "made");
  // real.ans, the link DANGLING.ANS and the new nowhere.ans.
  EXPECT_EQ(EntriesIn(dir / "art"), 3u);
}

TEST(ReplaceFileContents, FailuresLeaveTheOldFileAndNoTemporaryFile) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  fs::create_directory(dir / "PIC.ANS");
  fs::create_symlink("LOOP.ANS", dir / "LOOP.ANS");
  dir.Write("KEEP.ASC", "kept");
  struct Case {
    const char* name;
    const char* reason;
  };
  const Case cases[] = {
      {"PIC.ANS", "Is a directory"},
      {"NODIR\\PIC.ANS", "No such file or directory"},
      {"KEEP.ASC\\X.ASC", "Not a directory"},
      {"A:PIC.ANS", "Drive not found"},
      {"LOOP.ANS", "Too many levels of symbolic links"},
      {"", "No such file or directory"},
  };
  // The reason must match to the letter; most are the system's own error texts.
  for (const Case& c : cases) {
    const FileWriteResult result = ReplaceFileContents(c.name, "bytes");
    EXPECT_FALSE(result.written) << c.name;
    EXPECT_EQ(result.reason, c.reason) << c.name;
  }
  EXPECT_EQ(dir.Read("KEEP.ASC"), "kept");
  // The directory PIC.ANS, the link LOOP.ANS and KEEP.ASC, as before the failed saves.
  EXPECT_EQ(EntriesIn(dir.path()), 3u);
  EXPECT_TRUE(fs::is_empty(dir / "PIC.ANS"));
}

TEST(ReplaceFileContents, AFileThatMayNotBeWrittenIsNotReplaced) {
  // The read-only mark stops the superuser's save too, as it stops Delete.
  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("RO.ANS", "read only");
  chmod((dir / "RO.ANS").c_str(), 0444);
  const FileWriteResult result = ReplaceFileContents("RO.ANS", "new");
  EXPECT_FALSE(result.written);
  EXPECT_EQ(result.reason, "the file is read-only");
  EXPECT_EQ(dir.Read("RO.ANS"), "read only");
  if (geteuid() != 0) {  // the superuser may write into any directory
    chmod(dir.path().c_str(), 0555);
    EXPECT_FALSE(ReplaceFileContents("NEW.ANS", "new").written);
    // Removing RO.ANS from the directory later needs this write permission again.
    chmod(dir.path().c_str(), 0755);
  }
  EXPECT_EQ(EntriesIn(dir.path()), 1u);
}

}  // namespace
}  // namespace kelip
