// DOS names on the host file system: drive C, both separators, case.

#include "host/attributes.h"
#include "host/directories.h"
#include "host/dos_codes.h"
#include "host/file_operations.h"
#include "host/dos_names.h"
#include "host/replace_file.h"
#include "host/search.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "temp_dir.h"

namespace kelip {
namespace {

using HostFiles = test::InTempDir;

TEST_F(HostFiles, NamesResolveWithoutRegardToCase) {
  mkdir("Art", 0755);
  dir.Write("Art/pic.ans", "x");
  dir.Write("exact.ASC", "y");
  dir.Write("EXACT.asc", "z");

  EXPECT_EQ(HostPath("ART\\PIC.ANS"), "Art/pic.ans");
  EXPECT_EQ(HostPath("art/Pic.Ans"), "Art/pic.ans");
  EXPECT_EQ(HostPath("exact.ASC"), "exact.ASC");  // an exact match wins
  EXPECT_EQ(HostPath("C:NEW.ANS"), "NEW.ANS");    // nothing matches: the name as given
  EXPECT_EQ(HostPath("ART\\NEW.ANS"), "Art/NEW.ANS");
  EXPECT_EQ(HostPath("A:PIC.ANS"), std::nullopt);
  EXPECT_EQ(HostPath("C:\\"), "/");
  EXPECT_EQ(HostPath(dir.path() + "/ART/PIC.ANS"), dir.path() + "/Art/pic.ans");
}

TEST_F(HostFiles, FileExistsWhenTheNameOpensForReading) {
  mkdir("SUB", 0755);
  dir.Write("pic.ans", "x");
  EXPECT_TRUE(FileExists("PIC.ANS"));
  EXPECT_TRUE(FileExists("c:pic.ans"));
  EXPECT_FALSE(FileExists("SUB"));
  EXPECT_FALSE(FileExists(""));
  EXPECT_FALSE(FileExists("NONE.ANS"));
  EXPECT_FALSE(FileExists("B:PIC.ANS"));
}


TEST_F(HostFiles, AListedNameIsTakenAsItStands) {
  mkdir("x", 0755);
  dir.Write("x/y", "precious");
  dir.Write("x\\y", "listed");
  dir.Write("a:b", "colon");
  dir.Write("..\\up", "dots");
  EXPECT_EQ(HostPath("x\\y"), "x\\y");
  EXPECT_EQ(HostPath("a:b"), "a:b");
  EXPECT_EQ(DeleteFile("x\\y"), 0);
  EXPECT_EQ(dir.Read("x/y"), "precious");  // the other file is untouched
  EXPECT_FALSE(FileExists("x\\y") && dir.Read("x\\y") == "listed");
  EXPECT_EQ(HostPath("X\\Y"), "x/y");  // a typed DOS name still reads as a path
  EXPECT_EQ(HostPath("..\\up"), "..\\up");  // the listed file, not one a directory up
  EXPECT_EQ(DeleteFile("..\\up"), 0);
  EXPECT_EQ(dir.Read("..\\up"), "");
}

}  // namespace
}  // namespace kelip
