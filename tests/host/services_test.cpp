// The DOS file services on a directory the test builds: result codes, masks,
// the case rule, long names, attributes, rename, delete and copy.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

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

// Calls the DOS-style services on real files and compares their result codes with DOS numbers: 0
// for success, 2 for an empty or missing name, 3 for a path or drive that cannot be reached, 5 for
// a refusal, 18 when no entry is left. A SearchRecord carries a search from FindFirst through each
// FindNext, and FoundName, FoundSize and FoundAttribute read its current entry. Search and
// AttributeOf wrap that sequence for the tests. Their mask 0x16 is 0x10 + 0x04 + 0x02, which lets
// directories, system and hidden entries in beside plain files.
std::vector<std::string> Search(std::string_view pattern, int mask = 0x16) {
  std::vector<std::string> names;
  SearchRecord search;
  for (int code = FindFirst(search, pattern, mask); code == 0; code = FindNext(search)) {
    names.push_back(search.found.hostName);
  }
  return names;
}

// For checks that must not depend on the order in which the file system hands out its entries.
std::set<std::string> SearchSet(std::string_view pattern, int mask = 0x16) {
  const std::vector<std::string> names = Search(pattern, mask);
  return {names.begin(), names.end()};
}

// The name serves as a search pattern, so it is found in any case. A failed search gives -1, which
// no attribute value equals.
int AttributeOf(std::string_view name) {
  SearchRecord search;
  if (FindFirst(search, name, 0x16) != 0) return -1;
  return FoundAttribute(search);
}

// Tries a real write, since support depends on the file system the test directory lies on. The
// probe is removed again, leaving the file without it.
bool XattrsWork(const std::string& path) {
  if (setxattr(path.c_str(), "user.kelip-probe", "1", 1, 0) != 0) return false;
  removexattr(path.c_str(), "user.kelip-probe");
  return true;
}

using HostServices = test::InTempDir;

TEST_F(HostServices, ResultCodes) {
  dir.Write("ONE.ANS", "1");
  mkdir("SUB", 0755);

  SearchRecord search;
  ASSERT_EQ(FindFirst(search, "*.ANS", 0), 0);
  EXPECT_EQ(search.found.hostName, "ONE.ANS");
  // An empty pattern starts no search: the one before goes on.
  EXPECT_EQ(FindFirst(search, "", 0x16), 2);
  EXPECT_EQ(search.found.hostName, "ONE.ANS");
  // ONE.ANS was the only match, so the search is spent; asking again repeats 18 and does not start
  // over.
  EXPECT_EQ(FindNext(search), 18);
  EXPECT_EQ(FindNext(search), 18);

  // A directory that can be read but holds no match gives 18; a directory or drive that cannot be
  // reached gives 3.
  EXPECT_EQ(FindFirst(search, "*.XYZ", 0x16), 18);
  EXPECT_EQ(FindFirst(search, "NOWHERE\\*.*", 0x16), 3);
  EXPECT_EQ(FindFirst(search, "A:*.*", 0x16), 3);
  EXPECT_EQ(ChangeDirectory(""), 2);
  EXPECT_EQ(ChangeDirectory("NOWHERE"), 3);
  EXPECT_EQ(ChangeDirectory("ONE.ANS"), 3);
  EXPECT_EQ(RenameFile("", "X"), 2);
  EXPECT_EQ(RenameFile("ONE.ANS", ""), 2);
  EXPECT_EQ(RenameFile("NONE", "X"), 2);
  EXPECT_EQ(DeleteFile(""), 2);
  EXPECT_EQ(DeleteFile("NONE"), 2);
  EXPECT_EQ(CopyFile("ONE.ANS", ""), 2);

  // EEXIST shares code 5 with the permission errors, so the code alone does not tell a taken name
  // from a forbidden one.
  const std::pair<int, int> codes[] = {{ENOENT, 2}, {ENOTDIR, 3}, {EACCES, 5}, {EPERM, 5}, {EEXIST, 5},
                                       {EROFS, 19}, {ENXIO, 21}, {ENODEV, 21}, {EIO, 31}};
  for (const auto& [error, code] : codes) EXPECT_EQ(DosErrorCode(error), code) << error;
}

TEST_F(HostServices, MasksFollowDosRules) {
  struct Case {
    const char* mask;
    const char* name;
    bool matches;
  };
  const Case cases[] = {
      {"*.*", "README", true},     {"*.*", "pic.ans", true},     {"*.*", ".profile", true},
      {"*.ANS", "pic.ans", true},  {"*.ANS", "PIC.ASC", false},  {"*.ANS", "pic.ansi", false},
      {"P?C.*", "pic.mnu", true},  {"P?C.*", "pc.mnu", false},   {"A??.*", "a.x", true},
      {"*", "README", true},       {"*", "pic.ans", false},      {"*.", "README", true},
      {"PIC*.ANS", "Picture.Ans", true}, {"PIC*X.ANS", "PICTURE.ANS", true}, {"*.A*", "x.asc", true},
      {"?.ANS", "ab.ans", false},  {"ARCHIVE.*", "archive.tar.gz", false}, {"*.GZ", "archive.tar.gz", true},
      {"*.*", ".", true},          {"*.*", "..", true},          {"*.ANS", "..", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MatchesDosMask(c.mask, c.name), c.matches) << c.mask << " " << c.name;
  }
}

TEST_F(HostServices, SearchesListDotsFirstAndMatchWithoutRegardToCase) {
  dir.Write("pic.ans", "a");
  dir.Write("Menu.MNU", "b");
  dir.Write(".hidden.ans", "c");
  dir.Write("a_very_long_picture.ans", "d");
  mkdir("Art", 0755);

  const std::vector<std::string> all = Search("*.*");
  // Two dot entries and the five made above. It must stop the test on failure, because the
  // indexing and begin() + 2 below rely on it.
  ASSERT_GE(all.size(), 7u);
  EXPECT_EQ(all[0], ".");
  EXPECT_EQ(all[1], "..");
  EXPECT_EQ(std::set<std::string>(all.begin() + 2, all.end()),
            (std::set<std::string>{"pic.ans", "Menu.MNU", ".hidden.ans", "a_very_long_picture.ans", "Art"}));

  EXPECT_EQ(SearchSet("*.ANS"),
            (std::set<std::string>{"pic.ans", ".hidden.ans", "a_very_long_picture.ans"}));
  // Without the hidden and directory bits in the mask, those entries stay out.
  EXPECT_EQ(SearchSet("*.*", 0),
            (std::set<std::string>{"pic.ans", "Menu.MNU", "a_very_long_picture.ans"}));
  // The path goes down into Art and back up, so the mask applies to the test directory itself.
  EXPECT_EQ(Search("c:ART\\..\\MENU.*"), (std::vector<std::string>{"Menu.MNU"}));
  // Art is empty, which leaves just its dot entries.
  EXPECT_EQ(Search(dir.path() + "/art/*.*", 0x10), (std::vector<std::string>{".", ".."}));

  // The root has no dot entries.
  const std::vector<std::string> root = Search("C:\\*.*");
  ASSERT_FALSE(root.empty());
  EXPECT_NE(root[0], ".");

  // A long name shows with a numbered tail; the search keeps the real one.
  SearchRecord search;
  ASSERT_EQ(FindFirst(search, "A_VERY*.ANS", 0x16), 0);
  EXPECT_EQ(search.found.hostName, "a_very_long_picture.ans");
  // Twelve is the full length of a DOS name, 8 + 1 + 3; here six letters, the tail ~1, the dot and
  // ANS fill it exactly.
  std::string name(12, ' ');
  EXPECT_EQ(FoundName(search, name), 12);
  EXPECT_EQ(name, "A_VERY~1.ANS");
  // One byte short: the call returns -1 and leaves the buffer as it was, with no cut-off name in
  // it.
  std::string tooShort(11, '-');
  EXPECT_EQ(FoundName(search, tooShort), -1);
  EXPECT_EQ(tooShort, std::string(11, '-'));
  ASSERT_EQ(FindFirst(search, "PIC.ANS", 0x16), 0);
  // Only the 7 characters of the name are written; the other 13 keep their fill, so the caller
  // must use the returned length.
  std::string wide(20, '=');
  EXPECT_EQ(FoundName(search, wide), 7);
  EXPECT_EQ(wide, "pic.ans" + std::string(13, '='));
  std::uint32_t size = 0;
  FoundSize(search, size);
  EXPECT_EQ(size, 1u);
}

// A search with a limit reads the directory only until that many names match:
// in a directory of 40 pictures and 40 others, a limit of 10 pictures holds
// those 10 (and the others read on the way), never all 80.
TEST_F(HostServices, ALimitedSearchStopsReadingAtTheLimit) {
  for (int i = 0; i < 40; ++i) {
    dir.Write("P" + std::to_string(i) + ".ANS", "a");
    dir.Write("T" + std::to_string(i) + ".TXT", "b");
  }
  SearchRecord search;
  ASSERT_EQ(FindFirst(search, "*.ANS", 0x16, 10), 0);
  std::size_t pictures = 0;
  // FindFirst has already delivered the first match, so it is counted before FindNext is asked.
  do {
    EXPECT_EQ(search.found.hostName.substr(search.found.hostName.size() - 4), ".ANS");
    ++pictures;
  } while (FindNext(search) == 0);
  EXPECT_EQ(pictures, 10u);
  ASSERT_EQ(FindFirst(search, "*.*", 0x16, 10), 0);
  // Ten matches plus the two dot entries, out of more than 80 in the directory; the record holds
  // what was read, so its size shows where reading stopped.
  EXPECT_LE(search.entries.size(), 12u);  // "." and ".." besides
  EXPECT_EQ(Search("*.ANS").size(), 40u);  // no limit: all of them
}

TEST_F(HostServices, DriveAndDirectory) {
  mkdir("Art", 0755);
  // Taken before any directory change, then turned to backslashes, the form CurrentDirectory
  // gives.
  std::string expected = std::filesystem::current_path().string();
  for (char& c : expected) c = c == '/' ? '\\' : c;
  EXPECT_EQ(CurrentDrive(), "C");
  EXPECT_EQ(CurrentDirectory("C"), expected);
  EXPECT_EQ(CurrentDirectory(), expected);
  EXPECT_EQ(CurrentDirectory("A"), "");
  // Selecting a drive other than C changes nothing.
  SelectDrive("A");
  EXPECT_EQ(CurrentDrive(), "C");

  EXPECT_EQ(ChangeDirectory("ART"), 0);
  // Typed as ART but reported as Art, the spelling on disk.
  EXPECT_EQ(CurrentDirectory("c"), expected + "\\Art");
  EXPECT_EQ(ChangeDirectory(".."), 0);
  EXPECT_EQ(ChangeDirectory("\\"), 0);
  EXPECT_EQ(CurrentDirectory("C"), "\\");
  // From the root, a full path with its drive must lead back on its own.
  EXPECT_EQ(ChangeDirectory("C:" + expected + "\\ART"), 0);
  EXPECT_EQ(CurrentDirectory("C"), expected + "\\Art");
}

TEST_F(HostServices, AttributesFollowTheFileAndItsMarks) {
  dir.Write("PLAIN.ANS", "x");
  dir.Write(".dotted", "x");
  mkdir("SUB", 0755);
  // Plain files report 0x20, directories 0x10; a leading dot adds the hidden bit 0x02, giving
  // 0x22.
  EXPECT_EQ(AttributeOf("PLAIN.ANS"), 0x20);
  EXPECT_EQ(AttributeOf("SUB"), 0x10);
  EXPECT_EQ(AttributeOf(".DOTTED"), 0x22);

  // Read-only (0x01) is kept in the owner's write permission, so it can be checked with stat and
  // needs no extended attributes.
  SetFileAttributes("plain.ans", 1);
  EXPECT_EQ(AttributeOf("PLAIN.ANS"), 0x21);
  struct stat st {};
  stat("PLAIN.ANS", &st);
  EXPECT_FALSE(st.st_mode & S_IWUSR);
  SetFileAttributes("PLAIN.ANS", 0);
  EXPECT_EQ(AttributeOf("PLAIN.ANS"), 0x20);
  stat("PLAIN.ANS", &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);

  SetFileAttributes("SUB", 1);  // a directory's attributes are not set
  stat("SUB", &st);
  EXPECT_TRUE(st.st_mode & S_IWUSR);

  // Placed after the checks on permission bits, so those still run where extended attributes are
  // lacking.
  if (!XattrsWork(dir / "PLAIN.ANS")) GTEST_SKIP() << "no extended attributes here";
  SetFileAttributes("PLAIN.ANS", 2);
  EXPECT_EQ(AttributeOf("PLAIN.ANS"), 0x22);
  char text[16] = {};
  // The value comes back without a zero at its end, so the string is built from the returned
  // length; a failure gives an empty string.
  const ssize_t n = getxattr((dir / "PLAIN.ANS").c_str(), "user.DOSATTRIB", text, sizeof text);
  EXPECT_EQ(std::string(text, n > 0 ? static_cast<std::size_t>(n) : 0), "0x02");
  SetFileAttributes("PLAIN.ANS", 4);
  EXPECT_EQ(AttributeOf("PLAIN.ANS"), 0x24);
  // Each value replaces the whole attribute: read-only drops the system mark.
  SetFileAttributes("PLAIN.ANS", 1);
  EXPECT_EQ(AttributeOf("PLAIN.ANS"), 0x21);
  SetFileAttributes("PLAIN.ANS", 0);
  EXPECT_EQ(AttributeOf("PLAIN.ANS"), 0x20);
  // A mark another program left is read as well.
  setxattr((dir / "PLAIN.ANS").c_str(), "user.DOSATTRIB", "0x26", 4, 0);
  // 0x20 + 0x04 + 0x02: archive, system and hidden together.
  EXPECT_EQ(AttributeOf("PLAIN.ANS"), 0x26);
}

TEST_F(HostServices, RenameNeverReplaces) {
  dir.Write("old.ans", "old");
  dir.Write("taken.ans", "taken");
  mkdir("SUB", 0755);
  EXPECT_NE(RenameFile("OLD.ANS", "taken.ans"), 0);
  // The host would allow both names side by side; here taken.ans already occupies TAKEN.ANS.
  EXPECT_NE(RenameFile("OLD.ANS", "TAKEN.ANS"), 0);  // the same name but for case
  EXPECT_EQ(dir.Read("old.ans"), "old");
  EXPECT_EQ(dir.Read("taken.ans"), "taken");
  EXPECT_EQ(RenameFile("OLD.ANS", "New.Ans"), 0);
  EXPECT_EQ(dir.Read("New.Ans"), "old");
  EXPECT_FALSE(std::filesystem::exists(dir / "old.ans"));
  // The directory part is matched to SUB on disk, while the new last part is made as typed.
  EXPECT_EQ(RenameFile("new.ans", "sub\\moved.ans"), 0);
  EXPECT_EQ(dir.Read("SUB/moved.ans"), "old");
}

TEST_F(HostServices, DeleteRefusesReadOnlyFilesAndDirectories) {
  dir.Write("keep.ans", "k");
  dir.Write("gone.ans", "g");
  mkdir("SUB", 0755);
  chmod("keep.ans", 0444);
  // Unix lets a file be unlinked by the directory's permissions whatever its own mode, so this
  // refusal has to come from DeleteFile itself.
  EXPECT_EQ(DeleteFile("KEEP.ANS"), 5);
  EXPECT_EQ(DeleteFile("SUB"), 5);
  EXPECT_TRUE(std::filesystem::exists(dir / "keep.ans"));
  EXPECT_TRUE(std::filesystem::exists(dir / "SUB"));
  EXPECT_EQ(DeleteFile("GONE.ANS"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "gone.ans"));
}

TEST_F(HostServices, CopyMakesANewFileAndReplacesNone) {
  dir.Write("pic.ans", "picture");
  dir.Write("other.ans", "other");
  mkdir("Art", 0755);
  EXPECT_EQ(CopyFile("PIC.ANS", "COPY.ANS"), 0);
  EXPECT_EQ(dir.Read("COPY.ANS"), "picture");
  EXPECT_EQ(CopyFile("C:" + dir.path() + "\\PIC.ANS", "art"), 0);  // into a directory, under its own name
  EXPECT_EQ(dir.Read("Art/pic.ans"), "picture");
  EXPECT_NE(CopyFile("PIC.ANS", "OTHER.ANS"), 0);
  EXPECT_EQ(dir.Read("other.ans"), "other");
  EXPECT_NE(CopyFile("PIC.ANS", "ART"), 0);  // that copy is there already
  // A directory as source is refused before anything is made under the new name.
  EXPECT_NE(CopyFile("ART", "DIR.COPY"), 0);
  EXPECT_FALSE(std::filesystem::exists(dir / "DIR.COPY"));
  // A destination that names a shell command is just a file name.
  EXPECT_EQ(CopyFile("PIC.ANS", "x;touch pwned"), 0);
  EXPECT_EQ(dir.Read("x;touch pwned"), "picture");
  EXPECT_FALSE(std::filesystem::exists(dir / "pwned"));
}

}  // namespace
}  // namespace kelip
