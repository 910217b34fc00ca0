// The browser with directories no one would make on purpose: 5,000 entries,
// and names with control bytes and invalid UTF-8, which are listed as their
// bytes (the terminal shows each as its code page 437 glyph) and which every
// operation still reaches.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "filemanager/browser.h"
#include "host/attributes.h"
#include "host/directories.h"
#include "host/dos_codes.h"
#include "host/file_operations.h"
#include "host/dos_names.h"
#include "host/replace_file.h"
#include "host/search.h"
#include "browser_fixture.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

using test::EditorHarness;

using test::kHighlight;
using test::Padded;

struct OddDirectory : test::BrowserFixture {
  // The entries as the listing orders them: real and shown names.
  static std::vector<FoundEntry> Listed() {
    std::vector<FoundEntry> entries;
    SearchRecord search;
    for (int code = FindFirst(search, "*.*", 0x16); code == 0; code = FindNext(search)) entries.push_back(search.found);
    return entries;
  }
  static int IndexOf(const std::string& hostName) {
    const std::vector<FoundEntry> listed = Listed();
    for (std::size_t i = 0; i < listed.size(); ++i) {
      if (listed[i].hostName == hostName) return static_cast<int>(i) + 1;
    }
    return 0;
  }
  // Fresh listing with the highlight on the named file (on the first page).
  EditorHarness& On(const std::string& hostName) {
    const int index = IndexOf(hostName);
    EXPECT_GT(index, 0);
    EXPECT_LE(index, 115);
    Fresh();
    for (int i = 1; i < index; ++i) run->Key(keys::Right);
    return *run;
  }
  std::string EntryAt(int i) const {
    const int row = 2 + (i - 1) / 5;
    const int column = 1 + 14 * ((i - 1) % 5);
    return h().Text(row, column, column + 11);
  }
};

TEST_F(OddDirectory, FiveThousandEntriesKeepTheFirst1500AndStayUsable) {
  for (int i = 0; i < 5000; ++i) dir.Write("E" + std::to_string(10000 + i) + ".ANS", "entry " + std::to_string(i));
  const std::vector<FoundEntry> listed = Listed();
  ASSERT_EQ(listed.size(), 5002u);

  const auto start = std::chrono::steady_clock::now();
  Fresh();
  for (int i = 0; i < 20; ++i) h().Key(keys::PgDn);  // more than there are pages
  h().Continue();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("5,000 entries listed and paged through in %.3f s\n", seconds);
  EXPECT_EQ(h().Text(1, 72, 79), "Page: 14");
  EXPECT_EQ(EntryAt(5), Padded(listed[1499].shownName));
  EXPECT_EQ(EntryAt(6), std::string(12, ' '));

  // Right at the last kept entry does nothing; Enter loads it.
  Fresh();
  for (int i = 0; i < 20; ++i) h().Key(keys::PgDn);
  for (int i = 0; i < 10; ++i) h().Key(keys::Right);
  h().Key(keys::Enter).Continue();
  EXPECT_EQ(h().state.FileName, listed[1499].hostName);
  const std::string content = dir.Read(listed[1499].hostName);
  EXPECT_EQ(h().Text(1, 1, static_cast<int>(content.size())), content);

  // And back to the first page.
  Fresh();
  for (int i = 0; i < 20; ++i) h().Key(keys::PgDn);
  for (int i = 0; i < 20; ++i) h().Key(keys::PgUp);
  h().Continue();
  EXPECT_EQ(h().Text(1, 72, 78), "Page: 1");
  EXPECT_EQ(EntryAt(1), Padded("."));
  EXPECT_EQ(h().Attr(2, 1), kHighlight);
}

TEST_F(OddDirectory, NamesWithControlBytesAndInvalidUtf8AreListedAndOperatedOn) {
  const std::vector<std::string> names = {
      "\x1b[31mX.A", "\x07\x9b\xff", "a\x01" "b.ans", "\xc3(\xfe.MNU", "\x1b]0;a long title\x07.ans",
  };
  for (const std::string& name : names) dir.Write(name, "content of " + std::to_string(name.size()));

  for (const std::string& name : names) {
    SCOPED_TRACE(testing::PrintToString(name));
    // Listed as its shown form: the name's own bytes where they fit, a
    // stand-in glyph for bytes that are not UTF-8, a numbered tail for a long name.
    Fresh().Continue();
    const int index = IndexOf(name);
    ASSERT_GT(index, 0);
    EXPECT_EQ(EntryAt(index), Padded(Listed()[static_cast<std::size_t>(index - 1)].shownName));

    // View shows the file's content.
    On(name).Key(keys::Alt('V')).Continue();
    EXPECT_EQ(h().Text(1, 1, 11), "content of ");

    // Copy, then rename the copy, then delete it.
    On(name).Key(keys::Alt('C')).Type("copy.asc").Key(keys::Enter).Continue();
    EXPECT_EQ(dir.Read("copy.asc"), dir.Read(name));
    On("copy.asc").Key(keys::Alt('R')).Type("RENAMED.ASC").Key(keys::Enter).Continue();
    EXPECT_TRUE(std::filesystem::exists(dir / "RENAMED.ASC"));
    On("RENAMED.ASC").Key(keys::Alt('D')).Type("y").Continue();
    EXPECT_FALSE(std::filesystem::exists(dir / "RENAMED.ASC"));

    // Enter loads it as the drawing.
    // The drawing goes by the name that leads back to it: its host name in
    // ASCII, else its shown form.
    const std::string shown = Listed()[static_cast<std::size_t>(index - 1)].shownName;
    On(name).Key(keys::Enter).Continue();
    EXPECT_EQ(h().state.FileName, ServiceNameOf(name, shown));
    EXPECT_EQ(h().Text(1, 1, 11), "content of ");
  }

  // Renamed to a plain name, and from it back.
  const std::string& odd = names[0];
  On(odd).Key(keys::Alt('R')).Type("PLAIN.ANS").Key(keys::Enter).Continue();
  EXPECT_FALSE(std::filesystem::exists(dir / odd));
  EXPECT_EQ(dir.Read("PLAIN.ANS"), "content of " + std::to_string(odd.size()));
  // Deleted after confirmation.
  On(names[1]).Key(keys::Alt('D')).Type("y").Continue();
  EXPECT_FALSE(std::filesystem::exists(dir / names[1]));
}

// e-acute in UTF-8 and a name of the raw byte 0x82 (the code page 437 byte
// of e-acute, not UTF-8: shown with the stand-in glyph) in one directory. A
// typed e-acute is that byte; it reaches the file shown as e-acute, never
// the one whose raw bytes it equals.
TEST_F(OddDirectory, ATypedNameReachesTheEntryItIsTheShownFormOf) {
  const std::string utf8 = "\xc3\xa9.ans";
  const std::string raw = "\x82.ans";
  const std::string typed = "\x82.ans";  // e-acute typed on the keyboard
  auto reset = [&] {
    dir.Write(utf8, "utf8 file");
    dir.Write(raw, "raw file");
    dir.Write("SRC.ASC", "source");
  };
  reset();
  Fresh().Continue();
  EXPECT_NE(IndexOf(raw), 0);
  EXPECT_EQ(Listed()[static_cast<std::size_t>(IndexOf(raw) - 1)].shownName, "\xfe.ans");

  // Copy: the question names e-acute, and Y replaces that file.
  On("SRC.ASC").Key(keys::Alt('C')).Type(typed).Key(keys::Enter);
  h().Type("y").Continue();
  EXPECT_EQ(dir.Read(utf8), "source");
  EXPECT_EQ(dir.Read(raw), "raw file");
  reset();

  // Load by the typed name (the browser takes it in upper case).
  Fresh().Type(typed).Key(keys::Enter).Continue();
  EXPECT_EQ(h().Text(1, 1, 9), "utf8 file");
  EXPECT_EQ(h().Text(25, 36, 40), "\x82.ANS");

  // Rename onto the typed name: it is taken, by the e-acute file.
  On("SRC.ASC").Key(keys::Alt('R')).Type(typed).Key(keys::Enter).Continue();
  EXPECT_EQ(dir.Read("SRC.ASC"), "source");
  EXPECT_EQ(dir.Read(utf8), "utf8 file");
  EXPECT_EQ(dir.Read(raw), "raw file");

  // The listed raw-byte file is still the one its entry works on.
  On(raw).Key(keys::Alt('V')).Continue();
  EXPECT_EQ(h().Text(1, 1, 8), "raw file");
  On(raw).Key(keys::Enter).Continue();
  EXPECT_EQ(h().Text(1, 1, 8), "raw file");
  On(raw).Key(keys::Alt('D')).Type("y").Continue();
  EXPECT_FALSE(std::filesystem::exists(dir / raw));
  EXPECT_EQ(dir.Read(utf8), "utf8 file");
}

// The save's name question: the typed e-acute name asks about e-acute and
// replaces it; the status line shows it as typed.
TEST_F(OddDirectory, TheSavesTypedNameReachesTheEntryItIsTheShownFormOf) {
  dir.Write("\xc3\xa9.ans", "utf8 file");
  dir.Write("\x82.ans", "raw file");
  for (const bool yes : {false, true}) {
    EditorHarness e;
    test::StartFresh(e);
    e.Type("drawn").Key(keys::Alt('S')).Type("A").Type("\x82.ans").Key(keys::Enter);
    if (yes) e.Type("y").Key(keys::Enter).Key(keys::Enter);
    e.Continue();
    if (!yes) {
      EXPECT_EQ(e.Text(25, 1, 39), "  \x82.ANS allready exists - Overwrite it?");
      continue;
    }
    EXPECT_NE(dir.Read("\xc3\xa9.ans").find("drawn"), std::string::npos);
    EXPECT_EQ(dir.Read("\x82.ans"), "raw file");
    EXPECT_EQ(e.Text(25, 36, 40), "\x82.ANS");
  }
}

// Only the raw-byte file and no e-acute one: a typed e-acute is a new name,
// so Copy and ALT-S make e-acute in UTF-8 without a question, and the file
// whose raw bytes equal the typed ones stays as it was.
TEST_F(OddDirectory, ATypedNameNeverReachesAnEntryWhoseRawBytesItEquals) {
  const std::string raw = "\x82.ans";
  dir.Write(raw, "raw file");
  dir.Write("A.ANS", "source");
  On("A.ANS").Key(keys::Alt('C')).Type("\x82.ans").Key(keys::Enter).Continue();
  EXPECT_EQ(dir.Read("\xc3\xa9.ans"), "source");  // as typed, in UTF-8
  EXPECT_EQ(dir.Read(raw), "raw file");
  std::filesystem::remove(dir / "\xc3\xa9.ans");

  EditorHarness e;
  test::StartFresh(e);
  e.Type("drawn").Key(keys::Alt('S')).Type("A").Type("\x82.ans").Key(keys::Enter);
  e.Key(keys::Enter).Key(keys::Enter).Continue();
  EXPECT_NE(dir.Read("\xc3\xa9.ANS").find("drawn"), std::string::npos);
  EXPECT_EQ(dir.Read(raw), "raw file");
  EXPECT_EQ(e.Text(25, 36, 40), "\x82.ANS");
}

}  // namespace
}  // namespace kelip
