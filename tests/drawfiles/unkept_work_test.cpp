// Work that is not kept is never lost without a question: the quit and the
// load ask whenever the drawing differs from the one last started, saved or
// loaded (typing in insert mode leaves Modified alone), and a save over a
// loaded file that held more than the drawing asks first.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "picture/formats.h"
#include "picture/reader.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

const std::string kSaveQuestion = "                  Current File Not Saved. Save it Now? [Y/n]" + std::string(20, ' ');

// Each run goes to the end of its script (a question that runs out of keys
// ends the run there); a later state is checked with a longer script.
struct UnkeptWork : ::testing::Test {
  test::TempDir dir;
  test::InDirectory here{dir.path()};
  std::unique_ptr<test::EditorHarness> run;

  test::EditorHarness& Fresh() {
    run = std::make_unique<test::EditorHarness>();
    test::StartFresh(*run);
    return *run;
  }
};

TEST_F(UnkeptWork, TheQuitAfterTypingInInsertModeAsks) {
  test::EditorHarness& h = Fresh();
  h.Key(keys::Ins).Type("Menu").Continue();
  ASSERT_FALSE(h.state.Modified);  // insert mode leaves it alone
  h.Key(keys::Esc).Type("y").Continue();
  EXPECT_FALSE(h.state.QuitRequested);
  EXPECT_EQ(h.Text(25), kSaveQuestion);
  // N still ends the program: the user was asked.
  test::EditorHarness& n = Fresh();
  n.Key(keys::Ins).Type("Menu").Key(keys::Esc).Type("yn").Continue();
  EXPECT_TRUE(n.state.QuitRequested);
}

TEST_F(UnkeptWork, TheLoadAfterTypingInInsertModeAsks) {
  dir.Write("OTHER.ASC", "other");
  test::EditorHarness& h = Fresh();
  h.Key(keys::Ins).Type("Menu").Key(keys::Alt('L')).Type("OTHER.*").Keys({keys::Enter, keys::Enter}).Continue();
  EXPECT_EQ(h.Text(25), kSaveQuestion);
  EXPECT_EQ(h.Text(12, 40, 43), "Menu");  // the drawing is on the screen while it asks
  test::EditorHarness& n = Fresh();
  n.Key(keys::Ins).Type("Menu").Key(keys::Alt('L')).Type("OTHER.*").Keys({keys::Enter, keys::Enter}).Type("n").Continue();
  EXPECT_EQ(n.Text(1, 1, 5), "other");
}

// A picture of 30 rows, of which the page shows 24.
std::string TallPicture() {
  std::string bytes;
  for (int row = 1; row <= 30; ++row) bytes += "\x1b[1;3" + std::to_string(row % 8) + "mRow " + std::to_string(row) + "\r\n";
  return bytes + "\x1b[0m\r\n";
}

// A tall file is read whole: saving over it keeps every row and asks
// nothing more than any save.
TEST_F(UnkeptWork, SavingOverATallLoadedFileKeepsEveryRow) {
  dir.Write("TALL.ANS", TallPicture());
  test::EditorHarness& h = Fresh();
  h.Key(keys::Alt('L')).Type("TALL.*").Keys({keys::Enter, keys::Enter}).Continue();
  EXPECT_EQ(h.state.Drawing.rows(), 30);
  EXPECT_EQ(h.state.PartlyReadFile, "");
  const std::size_t tones = h.backend.tones.size();
  h.Key(keys::Alt('S')).Type("a\r\r").Continue();
  EXPECT_EQ(h.backend.tones.size(), tones + 3);  // the format, rows and columns questions only
  EXPECT_EQ(dir.Read("TALL.ANS"), PictureFileBytes(CurrentPicture(h.console, h.state), DrawingFormat::Ansi, 30, 80));
  EXPECT_EQ(ReadPicture(dir.Read("TALL.ANS")).picture.cells, ReadPicture(TallPicture()).picture.cells);
}

// A file that holds more than its picture (here: bytes after a byte 26).
TEST_F(UnkeptWork, SavingOverAFileThatHeldMoreAsks) {
  const std::string tall = TallPicture() + "\x1a" "notes after the end of text";
  dir.Write("TALL.ANS", tall);
  // Loads the tall file, then runs the keys.
  auto loadThen = [&](std::string_view keys) -> test::EditorHarness& {
    test::EditorHarness& h = Fresh();
    h.Key(keys::Alt('L')).Type("TALL.*").Keys({keys::Enter, keys::Enter}).Continue();
    EXPECT_EQ(h.Text(24, 1, 6), "Row 24");
    EXPECT_EQ(FormatText(h.state.FormatName), "Ansi");
    h.Key(keys::Alt('S')).Type(keys).Continue();
    return h;
  };

  // Ansi, the name kept, all rows and columns: the question, in the colours
  // of the one about an existing file.
  test::EditorHarness& asked = loadThen("a\r\r");
  const std::string loadedName = asked.state.FileName;
  const std::string question = "  " + loadedName + " holds more than the drawing - Overwrite it? [y/N]";
  EXPECT_EQ(asked.Text(25, 1, static_cast<int>(question.size())), question);
  EXPECT_EQ(asked.Attr(25, 3), 0x74);
  EXPECT_EQ(asked.Attr(25, static_cast<int>(question.size())), 0x70);
  EXPECT_EQ(asked.backend.tones.back(), (ToneRecord{800, 2}));

  // N asks for another name; none leaves the file as it was, byte for byte.
  test::EditorHarness& no = loadThen("a\r\rn");
  EXPECT_EQ(no.Text(25, 1, 25), " Please Enter File Name: ");
  test::EditorHarness& none = loadThen("a\r\rn\r");
  EXPECT_EQ(dir.Read("TALL.ANS"), tall);
  EXPECT_EQ(none.state.FileName, loadedName);
  EXPECT_EQ(none.state.PartlyReadFile, loadedName);

  // Another name needs no question, and the tall file stays.
  test::EditorHarness& other = loadThen("a\r\rncopy\r");
  EXPECT_EQ(dir.Read("TALL.ANS"), tall);
  EXPECT_EQ(dir.Read("COPY.ANS"), PictureFileBytes(CurrentPicture(other.console, other.state), DrawingFormat::Ansi, 30, 80));

  // Y replaces it; the file then holds the drawing alone, and the next save
  // over it asks nothing.
  test::EditorHarness& yes = loadThen("a\r\ry");
  EXPECT_EQ(dir.Read("TALL.ANS"), PictureFileBytes(CurrentPicture(yes.console, yes.state), DrawingFormat::Ansi, 30, 80));
  EXPECT_EQ(yes.state.PartlyReadFile, "");
  const std::size_t tones = yes.backend.tones.size();
  yes.Key(keys::Alt('S')).Type("a\r\r").Continue();
  EXPECT_EQ(yes.backend.tones.size(), tones + 3);  // the format, rows and columns questions only
}

}  // namespace
}  // namespace kelip
