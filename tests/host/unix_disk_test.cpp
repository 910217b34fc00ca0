// DOS names and files on a real Unix disk: shown forms unique in their
// directory, UTF-8 names, DOS devices, COPY's destinations and overwrites,
// special files, and saves where the directory or the links stand in the way.

#include <gtest/gtest.h>
#include <grp.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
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

namespace fs = std::filesystem;

std::vector<std::string> Entries(const std::string& path) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(path)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

struct stat StatOf(const std::string& path) {
  struct stat st {};
  stat(path.c_str(), &st);
  return st;
}

TEST(ShownNames, EachNameGetsAFormUniqueInItsDirectory) {
  struct Case {
    std::vector<std::string> names;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      {{"pic.ans", "PIC.ANS", ".profile"}, {"pic.ans", "PIC.ANS", ".profile"}},
      {{"averyveryverylongname.ans", "averyveryverylongnamf.ans"}, {"AVERYV~1.ANS", "AVERYV~2.ANS"}},
      // The numbers go by the host names, whatever order the directory has.
      {{"averyveryverylongnamf.ans", "averyveryverylongname.ans"}, {"AVERYV~2.ANS", "AVERYV~1.ANS"}},
      // A real name that looks like a tail keeps it; the long name takes the next.
      {{"AVERYV~1.ANS", "averyveryverylongname.ans"}, {"AVERYV~1.ANS", "AVERYV~2.ANS"}},
      {{"archive.tar.gz", "document.backup", "my long picture.ans"}, {"ARCHIV~1.GZ", "DOCUME~1.BAC", "MYLONG~1.ANS"}},
      {{".profile_of_mine", "x\\y", "a*b.ans", "c:d"}, {"PROFIL~1", "X_Y~1", "A_B~1.ANS", "C_D~1"}},
      // UTF-8 in code page 437 shows as its glyphs; what the code page lacks,
      // and bytes that are not UTF-8, as the stand-in glyph.
      {{"b\xc3\xa4r.ans", "\xe6\x97\xa5.ans", "a\xff.ans"}, {"b\x84r.ans", "\xfe.ans", "a\xfe.ans"}},
      // A stand-in spelling that another name shares gets a tail.
      {{"a\xe2\x96\xa0.ans", "a\xff.ans", "a\xfe.ans"}, {"a\xfe.ans", "A\xfe~2.ANS", "A\xfe~1.ANS"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShownNames(c.names), c.shown) << testing::PrintToString(c.names);
  }
  std::vector<std::string> many;
  for (int i = 0; i < 12; ++i) many.push_back("averyveryverylongname" + std::to_string(100 + i) + ".ans");
  const std::vector<std::string> shown = ShownNames(many);
  EXPECT_EQ(shown[0], "AVERYV~1.ANS");
  EXPECT_EQ(shown[8], "AVERYV~9.ANS");
  EXPECT_EQ(shown[9], "AVERY~10.ANS");
  EXPECT_EQ(shown[11], "AVERY~12.ANS");
}

TEST(HostNames, TypedShownFormsAndCodePage437NamesReachTheirFiles) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("averyveryverylongname.ans", "first");
  dir.Write("averyveryverylongnamf.ans", "second");
  dir.Write("b\xc3\xa4r.ans", "umlaut");
  dir.Write("odd\xff.ans", "invalid");
  dir.Write("\xc3\xa9.ans", "e-acute");
  dir.Write("\x82.ans", "raw byte");
  fs::create_directory(dir / "x\\y");
  dir.Write("x\\y/inner.ans", "inside");

  struct Case {
    const char* typed;
    const char* host;
  };
  const Case cases[] = {
      {"AVERYV~1.ANS", "averyveryverylongname.ans"},
      {"averyv~2.ans", "averyveryverylongnamf.ans"},
      {"AVERYVERYVERYLONGNAMF.ANS", "averyveryverylongnamf.ans"},  // the long name itself
      {"B\x84R.ANS", "b\xc3\xa4r.ans"},                            // as typed: a-umlaut, the rest upper case
      {"B\x8eR.ANS", "b\xc3\xa4r.ans"},                            // A-umlaut
      {"ODD\xfe.ANS", "odd\xff.ans"},                              // the stand-in glyph reaches the real bytes
      {"X_Y~1\\INNER.ANS", "x\\y/inner.ans"},
      {"NEW\x84.ANS", "NEW\xc3\xa4.ANS"},                          // a new name is made in UTF-8
      // e-acute typed (0x82) and a file whose name is that raw byte: the
      // typed name reaches the file shown as e-acute, the raw one its ■ form.
      {"\x82.ans", "\xc3\xa9.ans"},
      {"\x82.ANS", "\xc3\xa9.ans"},
      {"\x90.ANS", "\xc3\xa9.ans"},  // E-acute
      {"\xfe.ans", "\x82.ans"},
  };
  for (const Case& c : cases) EXPECT_EQ(HostPath(c.typed), std::optional<std::string>(c.host)) << c.typed;
  EXPECT_TRUE(FileExists("AVERYV~2.ANS"));
  EXPECT_FALSE(FileExists("AVERYV~3.ANS"));

  // A save under a typed name with a code page 437 letter makes a UTF-8 name.
  ASSERT_TRUE(ReplaceFileContents("K\x84SE.ASC", "cheese").written);
  EXPECT_EQ(dir.Read("K\xc3\xa4SE.ASC"), "cheese");

  // The directory with a backslash is entered through its shown form, and
  // the current directory reads back as the glyphs and shown forms.
  SearchRecord search;
  ASSERT_EQ(FindFirst(search, "X_Y~1\\*.ANS", 0x16), 0);
  EXPECT_EQ(search.found.hostName, "inner.ans");
  fs::create_directory(dir / "gr\xc3\xbc\xc3\x9f");
  ASSERT_EQ(ChangeDirectory("GR\x81\xe1"), 0);
  std::string expected = dir.path();
  for (char& c : expected) c = c == '/' ? '\\' : c;
  EXPECT_EQ(CurrentDirectory(), expected + "\\gr\x81\xe1");
  ASSERT_EQ(ChangeDirectory("..\\X_Y~1"), 0);
  EXPECT_EQ(CurrentDirectory(), expected + "\\X_Y~1");
  ASSERT_EQ(ChangeDirectory(CurrentDirectory()), 0);  // the shown path leads back to itself
  EXPECT_EQ(fs::current_path().filename().string(), "x\\y");
}

TEST(HostNames, DosDevicesAreNeverMadeAsFiles) {
  const std::pair<const char*, bool> names[] = {
      {"NUL", true},   {"nul.ans", true}, {"C:\\ART\\CON.TXT", true}, {"PRN", true},  {"AUX.MNU", true},
      {"COM1", true},  {"LPT9.ASC", true}, {"CLOCK$", true},          {"COM0", false}, {"NULL", false},
      {"CONS.ANS", false}, {"ANUL", false}, {"", false},
  };
  for (const auto& [name, device] : names) EXPECT_EQ(IsDosDevice(name), device) << name;
  EXPECT_TRUE(IsNullDevice("nul.ans"));
  EXPECT_FALSE(IsNullDevice("CON"));

  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("pic.ans", "picture");
  EXPECT_EQ(CopyFile("PIC.ANS", "NUL"), 0);  // read nothing, wrote nothing
  EXPECT_EQ(CopyFile("PIC.ANS", "nul.ans"), 0);
  std::string reason;
  EXPECT_NE(CopyFile("PIC.ANS", "CON", false, &reason), 0);
  EXPECT_EQ(reason, "the name is a DOS device");
  const FileWriteResult saved = ReplaceFileContents("NUL.ANS", "drawing");
  EXPECT_FALSE(saved.written);
  EXPECT_EQ(saved.reason, "the name is a DOS device");
  EXPECT_NE(RenameFile("PIC.ANS", "PRN"), 0);
  EXPECT_FALSE(FileExists("CON"));
  EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{"pic.ans"});
}

TEST(Copy, PatternsAndDirectoriesNameTheCopyAsCopyDid) {
  struct Case {
    const char* source;
    const char* destination;
    const char* made;  // the host name of the copy
  };
  const Case cases[] = {
      {"a.ans", "*.bak", "A.BAK"},
      {"pic.ans", "x*.*", "XIC.ANS"},
      {"pic.ans", "??Z.*", "PIZ.ANS"},
      {"pic.ans", "*.?", "PIC.A"},
      {"pic.ans", "SUB\\*.OLD", "Sub/PIC.OLD"},
      {"pic.ans", "sub", "Sub/pic.ans"},
      {"averyveryverylongname.ans", "*.bak", "AVERYVERYVERYLONGNAME.BAK"},
      {"b\x84r.ans", "*.bak", "B\xc3\xa4R.BAK"},  // as the browser passes it: code page 437
      {"pic.ans", "x;touch pwned", "x;touch pwned"},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    test::InDirectory here(dir.path());
    fs::create_directory(dir / "Sub");
    dir.Write(HostSpelling(c.source), "picture");
    const CopyPlan plan = PlanCopy(c.source, c.destination);
    EXPECT_EQ(plan.code, 0) << c.destination << " " << plan.reason;
    EXPECT_FALSE(plan.exists);
    EXPECT_EQ(CopyFile(c.source, c.destination), 0) << c.destination;
    EXPECT_EQ(dir.Read(c.made), "picture") << c.source << " to " << c.destination;
  }
}

TEST(Copy, AnExistingFileIsReplacedOnlyWhenAskedAndThenWhole) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("pic.ans", "new picture");
  dir.Write("a.bak", "old");
  const ino_t before = StatOf(dir / "a.bak").st_ino;

  const CopyPlan plan = PlanCopy("PIC.ANS", "A.BAK");
  EXPECT_TRUE(plan.exists);
  EXPECT_EQ(plan.shownName, "A.BAK");
  EXPECT_NE(CopyFile("PIC.ANS", "A.BAK"), 0);
  EXPECT_EQ(dir.Read("a.bak"), "old");
  EXPECT_EQ(CopyFile("PIC.ANS", "A.BAK", true), 0);
  EXPECT_EQ(dir.Read("a.bak"), "new picture");
  EXPECT_NE(StatOf(dir / "a.bak").st_ino, before);  // a new file renamed over the old
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.bak", "pic.ans"}));

  std::string reason;
  EXPECT_NE(CopyFile("PIC.ANS", "pic.ans", true, &reason), 0);
  EXPECT_EQ(reason, "a file cannot be copied onto itself");
  SetFileAttributes("A.BAK", dos::kReadOnly);
  EXPECT_NE(CopyFile("PIC.ANS", "A.BAK", true, &reason), 0);
  EXPECT_EQ(reason, "the file is read-only");
  // A directory that is not there: the reason, and nothing left behind.
  EXPECT_NE(CopyFile("PIC.ANS", "NOWHERE\\A.BAK", true, &reason), 0);
  EXPECT_EQ(reason, "No such file or directory");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"a.bak", "pic.ans"}));
}

TEST(Copy, OnlyPlainFilesAreCopiedAndNothingIsMadeForTheRest) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0644), 0);
  fs::create_symlink("/dev/zero", dir / "zero");
  fs::create_directory(dir / "sub");
  const std::pair<const char*, const char*> cases[] = {
      {"PIPE", "a named pipe is not copied"},
      {"ZERO", "a device is not copied"},
      {"SUB", "a directory is not copied"},
      {"NONE", "No such file or directory"},
  };
  for (const auto& [source, why] : cases) {
    // Run apart, so that a copy that blocks fails the test instead of hanging it.
    auto result = std::make_shared<std::promise<std::pair<int, std::string>>>();
    std::future<std::pair<int, std::string>> done = result->get_future();
    std::thread([result, source = std::string(source)] {
      std::string reason;
      const int code = CopyFile(source, "COPY.OUT", false, &reason);
      result->set_value({code, reason});
    }).detach();
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready) << source << " blocked";
    const auto [code, reason] = done.get();
    EXPECT_NE(code, 0) << source;
    EXPECT_EQ(reason, why) << source;
    EXPECT_FALSE(fs::exists(dir / "COPY.OUT")) << source;
  }
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"pipe", "sub", "zero"}));
}

TEST(Save, AReadOnlyMarkStopsTheSaveWhoeverRunsIt) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("RO.ANS", "read only");
  chmod((dir / "RO.ANS").c_str(), 0444);
  dir.Write("MARKED.ANS", "marked");
  SetFileAttributes("MARKED.ANS", dos::kReadOnly);  // ALT-A R
  for (const char* name : {"RO.ANS", "MARKED.ANS"}) {
    const FileWriteResult result = ReplaceFileContents(name, "new");
    EXPECT_FALSE(result.written) << name;
    EXPECT_EQ(result.reason, "the file is read-only") << name;
  }
  EXPECT_EQ(dir.Read("RO.ANS"), "read only");
  EXPECT_EQ(dir.Read("MARKED.ANS"), "marked");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"MARKED.ANS", "RO.ANS"}));
}

TEST(Save, AHardLinkedFileIsWrittenInPlaceAndKeepsItsLinks) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  dir.Write("PIC.ANS", "old drawing");
  chmod((dir / "PIC.ANS").c_str(), 0640);
  ASSERT_EQ(link((dir / "PIC.ANS").c_str(), (dir / "OTHER.ANS").c_str()), 0);
  const FileWriteResult result = ReplaceFileContents("PIC.ANS", "new");
  EXPECT_TRUE(result.written);
  EXPECT_TRUE(result.inPlace);
  EXPECT_EQ(dir.Read("OTHER.ANS"), "new");
  EXPECT_EQ(StatOf(dir / "PIC.ANS").st_nlink, 2u);
  EXPECT_EQ(StatOf(dir / "PIC.ANS").st_mode & 07777, 0640u);

  // A write that fails half-way puts the old bytes back.
  struct rlimit before {};
  getrlimit(RLIMIT_FSIZE, &before);
  const auto oldHandler = signal(SIGXFSZ, SIG_IGN);
  struct rlimit small = before;
  small.rlim_cur = 100;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  const FileWriteResult tooBig = ReplaceFileContents("PIC.ANS", std::string(1000, 'x'));
  setrlimit(RLIMIT_FSIZE, &before);
  signal(SIGXFSZ, oldHandler);
  EXPECT_FALSE(tooBig.written);
  EXPECT_EQ(tooBig.reason, "File too large");
  EXPECT_EQ(dir.Read("OTHER.ANS"), "new");
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"OTHER.ANS", "PIC.ANS"}));
}

TEST(Save, StaleTemporaryFilesOfKilledSavesAreRemoved) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  // A process that is gone: a child that ended and was reaped.
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string stale = ".kelip-" + std::to_string(child) + "-0.tmp";
  const std::string alive = ".kelip-" + std::to_string(getppid()) + "-0.tmp";
  dir.Write(stale, "half a drawing");
  dir.Write(alive, "a save going on");
  dir.Write(".kelip-notes.tmp", "not ours");
  ASSERT_TRUE(ReplaceFileContents("PIC.ANS", "drawing").written);
  std::vector<std::string> left = {".kelip-notes.tmp", alive, "PIC.ANS"};
  std::sort(left.begin(), left.end());
  EXPECT_EQ(Entries(dir.path()), left);
}

// A batch looks for stale temporaries once per directory: at its first file
// there, not at each (what made a batch conversion read its output
// directory once a file); each file of it is still whole and in place.
TEST(Save, ABatchSweepsEachDirectoryOnceAndWritesEveryFile) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  const pid_t child = fork();
  if (child == 0) _exit(0);
  ASSERT_GT(child, 0);
  waitpid(child, nullptr, 0);
  const std::string stale = ".kelip-" + std::to_string(child) + "-0.tmp";
  dir.Write(stale, "half a drawing");
  {
    WriteBatch batch;
    ASSERT_TRUE(ReplaceFileInBatch("ONE.ANS", "one", batch).written);
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"ONE.ANS"}));
    dir.Write(stale, "half a drawing");  // left by another run meanwhile
    ASSERT_TRUE(ReplaceFileInBatch("TWO.ANS", "two", batch).written);
    ASSERT_TRUE(ReplaceFileInBatch("ONE.ANS", "one again", batch).written);
    EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{stale, "ONE.ANS", "TWO.ANS"}));
  }
  EXPECT_EQ(dir.Read("ONE.ANS"), "one again");
  EXPECT_EQ(dir.Read("TWO.ANS"), "two");
  // Outside a batch every save sweeps.
  ASSERT_TRUE(ReplaceFileContents("TWO.ANS", "two again").written);
  EXPECT_EQ(Entries(dir.path()), (std::vector<std::string>{"ONE.ANS", "TWO.ANS"}));
}

// Runs the body in a child process as an ordinary user (nobody, when the
// tests run as root); its exit status is the result.
int AsOrdinaryUser(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setresgid(65534, 65534, 65534) != 0 ||
                           setresuid(65534, 65534, 65534) != 0)) {
      _exit(99);
    }
    _exit(body());
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

TEST(Save, AnOrdinaryUserSavesInPlaceWhereTheDirectoryIsNotWritable) {
  test::TempDir dir;
  const uid_t user = geteuid() == 0 ? 65534 : geteuid();
  const gid_t group = geteuid() == 0 ? 65534 : getegid();
  chmod(dir.path().c_str(), 0755);
  fs::create_directory(dir / "locked");
  dir.Write("locked/PIC.ANS", "an old drawing, longer than the new one");
  dir.Write("locked/RO.ANS", "read only");
  chmod((dir / "locked/RO.ANS").c_str(), 0444);  // whoever runs the tests, not theirs to write
  ASSERT_EQ(chown((dir / "locked/PIC.ANS").c_str(), user, group), 0);
  chmod((dir / "locked/PIC.ANS").c_str(), 0640);
  fs::create_directory(dir / "open");
  ASSERT_EQ(chown((dir / "open").c_str(), user, group), 0);
  dir.Write("open/LINKED.ANS", "old");
  ASSERT_EQ(chown((dir / "open/LINKED.ANS").c_str(), user, group), 0);
  ASSERT_EQ(link((dir / "open/LINKED.ANS").c_str(), (dir / "open/ALSO.ANS").c_str()), 0);
  chmod((dir / "locked").c_str(), 0555);
  // Where the copy of the old bytes waits while the locked file is written
  // over: the user's state directory.
  fs::create_directory(dir / "state");
  ASSERT_EQ(chown((dir / "state").c_str(), user, group), 0);

  const std::string locked = dir / "locked";
  const std::string open = dir / "open";
  const std::string state = dir / "state";
  EXPECT_EQ(AsOrdinaryUser([&] {
              setenv("XDG_STATE_HOME", state.c_str(), 1);
              if (chdir(locked.c_str()) != 0) return 10;
              const FileWriteResult saved = ReplaceFileContents("PIC.ANS", "new drawing");
              if (!saved.written) return 11;
              if (!saved.inPlace) return 12;
              if (ReplaceFileContents("NEW.ANS", "x").written) return 13;  // no new file in this directory
              if (ReplaceFileContents("RO.ANS", "x").written) return 14;   // not this user's to write
              if (chdir(open.c_str()) != 0) return 15;
              const FileWriteResult linked = ReplaceFileContents("LINKED.ANS", "new");
              return linked.written && linked.inPlace ? 0 : 16;
            }),
            0);
  EXPECT_EQ(dir.Read("locked/PIC.ANS"), "new drawing");
  EXPECT_EQ(StatOf(dir / "locked/PIC.ANS").st_mode & 07777, 0640u);
  EXPECT_EQ(StatOf(dir / "locked/PIC.ANS").st_uid, user);
  EXPECT_EQ(dir.Read("locked/RO.ANS"), "read only");
  EXPECT_EQ(Entries(dir / "locked"), (std::vector<std::string>{"PIC.ANS", "RO.ANS"}));
  EXPECT_EQ(dir.Read("open/ALSO.ANS"), "new");
  EXPECT_EQ(StatOf(dir / "open/LINKED.ANS").st_nlink, 2u);
  EXPECT_EQ(Entries(dir / "open"), (std::vector<std::string>{"ALSO.ANS", "LINKED.ANS"}));
  // The copies are gone once the new bytes are whole.
  EXPECT_EQ(Entries(dir / "state/kelip"), std::vector<std::string>{});
}

}  // namespace
}  // namespace kelip
