// The save dialog (ALT-S) on row 25, through the real key loop, writing into
// the test's own directory.

#include "drawfiles/save.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "picture/formats.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

// Each test works in a temporary directory of its own, made the current one, so the bare names the
// dialog writes land there. The order of the members matters: here is built from dir's path and so
// must come after it, and it is destroyed first, before dir goes.
struct SaveTest : ::testing::Test {
  test::TempDir dir;
  test::InDirectory here{dir.path()};
  test::EditorHarness h;
  void SetUp() override { test::StartFresh(h); }

  // A ToneRecord is matched whole, pitch and length both; each match adds 1 to the count.
  int TonesOf(ToneRecord tone) const {
    int n = 0;
    for (const ToneRecord& t : h.backend.tones) n += t == tone;
    return n;
  }
  // A question sounds this tone each time it is put, so one asked again after a bad answer counts
  // again. The sums in the tests rely on that.
  int QuestionTones() const { return TonesOf({1500, 0.5}); }
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
      names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no fixed order, so the names are sorted before tests compare them
    // with a fixed list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A writer that records what it was given and fails.
  void FailWrites(std::string reason) {
    // The reason is captured by value because the writer runs later, when FailWrites has returned.
    // Name and bytes arrive as views, so they are copied into the fixture for the test to look at
    // after the save.
    h.state.WriteFileBytes = [this, reason](std::string_view name, std::string_view bytes) {
      failedName = name;
      failedBytes = bytes;
      return FileWriteResult{false, reason};
    };
  }
  std::string failedName, failedBytes;
};

TEST_F(SaveTest, NewNameInANewFormatWritesTheWholeDrawing) {
  h.Type("Hi");
  // The keys are a for Ansi, then the name, then Enter for 24 rows and Enter for 80 columns. The
  // name is asked right after the format because the format changed from Ascii; pic becomes
  // PIC.ANS.
  h.Key(keys::Alt('S')).Type("a").Type("pic\r").Type("\r").Type("\r").Continue();
  std::string expected = "\x1b[40;37m\r\n";  // row 1: its blanks in light grey need their code
  for (int r = 2; r <= 11; ++r) expected += "\r\n";
  // Typing began at row 12, column 40, so 39 blanks stand before the text. Blanks after the last
  // character of a row are not written, which is why the empty rows are bare line ends.
  expected += std::string(39, ' ') + "Hi\r\n";
  for (int r = 13; r <= 24; ++r) expected += "\r\n";
  expected += "\x1b[0m";
  EXPECT_EQ(dir.Read("PIC.ANS"), expected);
  EXPECT_EQ(h.state.FileName, "PIC.ANS");
  EXPECT_EQ(FormatText(h.state.FormatName), "Ansi");
  EXPECT_FALSE(h.state.Modified);
  EXPECT_EQ(h.Text(25, 12, 15), "Ansi");
  EXPECT_EQ(h.Text(25, 36, 42), "PIC.ANS");
  EXPECT_EQ(h.Text(12, 40, 41), "Hi");  // the drawing is only read
  EXPECT_EQ(h.console.WindowTop(), 1);
  EXPECT_EQ(QuestionTones(), 4);  // format, name, rows, columns
}

TEST_F(SaveTest, TheFormatQuestionAndItsRedLetters) {
  h.Key(keys::Alt('S')).Continue();
  EXPECT_EQ(h.Text(25, 1, 51), " Save file in which Format [Ansi - Ascii - Heart]: ");
  for (int column = 1; column <= 80; ++column) {
    // The red letters are the keys to press: A of Ansi in column 29, the last i of Ascii in column
    // 40, since A is taken, and H of Heart in column 44.
    const bool red = column == 29 || column == 40 || column == 44;
    EXPECT_EQ(h.Attr(25, column), red ? 0x74 : 0x70) << column;
  }
}

TEST_F(SaveTest, EscAtTheFormatQuestionChangesNothing) {
  h.Type("x");
  h.Key(keys::Alt('S')).Type("q").Key(keys::F(1)).Key(keys::Esc).Continue();
  EXPECT_EQ(FormatText(h.state.FormatName), "Ascii");
  EXPECT_EQ(h.state.FileName, "  No Name!");
  EXPECT_TRUE(h.state.Modified);
  EXPECT_EQ(QuestionTones(), 1);  // other keys are ignored without a sound
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(h.Text(12, 40, 41), "x ");  // neither q nor F1 reached the drawing
  EXPECT_EQ(h.Text(25, 36, 45), "  No Name!");
}

// Choosing h changes Ascii to Heart, so the name is asked at once. The empty answer ends the save,
// but the format chosen before it stays.
TEST_F(SaveTest, AnEmptyNameAfterAFormatChangeKeepsTheFormatAndTheOldName) {
  h.state.FileName = "OLD.ASC";
  h.Key(keys::Alt('S')).Type("h\r").Continue();
  EXPECT_EQ(FormatText(h.state.FormatName), "Heart");
  EXPECT_EQ(h.state.FileName, "OLD.ASC");
  EXPECT_TRUE(Files().empty());
}

TEST_F(SaveTest, SameFormatAndANameAlreadySetWritesOverWithoutAsking) {
  dir.Write("OLD.ANS", "the old drawing");
  h.state.FileName = "OLD.ANS";
  h.state.FormatName = DrawingFormat::Ansi;
  h.state.Modified = true;
  h.Key(keys::Alt('S')).Type("A\r\r").Continue();
  EXPECT_EQ(dir.Read("OLD.ANS"), PictureFileBytes(PictureOf(h.console.Page()), DrawingFormat::Ansi, 24, 80));
  // The tone of 800 for 2 belongs to the overwrite question, so none may sound when the drawing is
  // saved under the name it already has.
  EXPECT_EQ(TonesOf({800, 2}), 0);
  EXPECT_EQ(QuestionTones(), 3);  // format, rows, columns
  EXPECT_FALSE(h.state.Modified);
}

TEST_F(SaveTest, RowsAndColumnsAnswers) {
  h.Put(1, 1, "0123456789ABCDEF");
  h.Put(2, 1, "row two");
  h.Put(3, 1, "row three");
  h.state.FileName = "R.ASC";
  // Rows: 30 and abc are asked again, 2.5 is 2. Columns: 0 again, 10.
  h.Key(keys::Alt('S')).Type("i30\rabc\r2.5\r0\r10\ry").Continue();
  // Row 1 is cut after ten columns, row 2 ends at its own text without padding, and row 3 lies
  // beyond the 2 rows asked for.
  EXPECT_EQ(dir.Read("R.ASC"), "0123456789\r\nrow two\r\n");
  EXPECT_EQ(QuestionTones(), 1 + 3 + 2 + 1);  // format, rows thrice, columns twice, warning
}

TEST_F(SaveTest, EnterTakesTheDefaults) {
  h.state.FileName = "D.MNU";
  h.state.FormatName = DrawingFormat::Heart;
  h.Put(24, 80, "Z", 63);
  h.Key(keys::Alt('S')).Type("h\r\r").Continue();
  const std::string bytes = dir.Read("D.MNU");
  EXPECT_EQ(bytes, PictureFileBytes(PictureOf(h.console.Page()), DrawingFormat::Heart, 24, 80));
  // Only one Z was put on the page; the Z before it belongs to the colour code that byte 3 starts.
  EXPECT_EQ(bytes.substr(bytes.size() - 5), "\x03ZZ\r\n");  // the last cell of row 24 is in
}

TEST_F(SaveTest, ARepeatedRowsQuestionIsRedAndTheColumnsQuestionAlwaysBlack) {
  // 30 is above the 24 rows of the page, so the question is put a second time, now in red.
  h.Key(keys::Alt('S')).Type("i30\r").Continue();
  EXPECT_EQ(h.Text(25, 1, 50), " Number of Rows to Save [1 to 24] - (24 default): ");
  EXPECT_EQ(h.Attr(25, 2), 0x74);
}

TEST_F(SaveTest, TheColumnsQuestionIsBlackAfterARepeat) {
  // Enter takes 24 rows, then 81 is one column too many. Unlike the rows question, this one stays
  // black when repeated.
  h.Key(keys::Alt('S')).Type("i\r81\r").Continue();
  EXPECT_EQ(h.Text(25, 1, 53), " Number of Columns to Save [1 to 80] - (80 default): ");
  EXPECT_EQ(h.Attr(25, 2), 0x70);
}

TEST_F(SaveTest, TheFirstRowsQuestionIsBlack) {
  h.Key(keys::Alt('S')).Type("i").Continue();
  EXPECT_EQ(h.Text(25, 1, 50), " Number of Rows to Save [1 to 24] - (24 default): ");
  EXPECT_EQ(h.Attr(25, 2), 0x70);
}

TEST_F(SaveTest, TheAsciiWarning) {
  h.state.FileName = "W.ASC";
  h.Key(keys::Alt('S')).Type("i\r\r").Continue();
  EXPECT_EQ(h.Text(25, 1, 55), " All Colors will be lost in Ascii. Is this okay [y/N]: ");
  EXPECT_EQ(h.Attr(25, 2), 0x70);
  // Both n and Enter-free capitals count: here n ends the save with no file, and further down a
  // capital Y is taken like y.
  h.Key(keys::Alt('S')).Type("i\r\rn").Continue();
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(FormatText(h.state.FormatName), "Ascii");
  h.Key(keys::Alt('S')).Type("i\r\rY").Continue();
  EXPECT_EQ(Files(), std::vector<std::string>{"W.ASC"});
}

// A typed ◙ (byte 10) is a Cell in Ascii and Heart files: saved with no
// question beyond the Ascii warning and loaded back in its place, row 1 as
// any other.
TEST_F(SaveTest, ALineFeedGlyphSurvivesAsciiAndHeart) {
  for (const char* format : {"i", "h"}) {
    SCOPED_TRACE(format);
    test::EditorHarness e;
    test::StartFresh(e);
    e.Key(keys::CtrlHome).Type("AB").Key(KeyCode::Char(10)).Type("CD");
    // Ascii is the format already: rows, columns, the warning, then the
    // name; Heart is a new format: the name first.
    const std::string answers = format[0] == 'i' ? "i\r\ryPIC\r" : "hPIC\r\r\r";
    e.Key(keys::Alt('S')).Type(answers).Continue();
    const std::string file = format[0] == 'i' ? "PIC.ASC" : "PIC.MNU";
    ASSERT_EQ(e.state.FileName, file);
    EXPECT_FALSE(e.state.Modified);  // written: no loss question stood in the way
    EXPECT_NE(dir.Read(file).find("AB\nCD\r\n"), std::string::npos);
    test::EditorHarness back;
    test::StartFresh(back);
    back.Key(keys::Alt('L')).Type(file).Key(keys::Enter).Continue();
    EXPECT_EQ(back.Text(1, 1, 6), "AB\nCD ");
    EXPECT_EQ(back.Text(2), std::string(80, ' '));
  }
}

TEST_F(SaveTest, NoNameAndAnEmptyAnswerLeaveTheNameEmpty) {
  // With the format unchanged, the name comes last, after rows, columns and the Ascii warning. An
  // empty answer here replaces the No Name text with an empty string, whereas after a format
  // change the old name is kept.
  h.Key(keys::Alt('S')).Type("i\r\ry\r").Continue();
  EXPECT_EQ(h.state.FileName, "");
  EXPECT_EQ(h.Text(25, 36, 47), std::string(12, ' '));
  EXPECT_TRUE(Files().empty());
  // The next save asks for a name again.
  h.Key(keys::Alt('S')).Type("i\r\ry").Continue();
  EXPECT_EQ(h.Text(25, 1, 25), " Please Enter File Name: ");
}

TEST_F(SaveTest, TheSavingNoticeStandsWhileTheCursorWalksTheArea) {
  std::string row25;
  std::pair<int, int> cursor;
  // The notice is gone once the save ends, so row 25 and the cursor are caught from inside the
  // writer. It then hands on to the real one, so that the file is still written.
  h.state.WriteFileBytes = [&](std::string_view name, std::string_view bytes) {
    row25 = h.Text(25);
    cursor = {h.console.CursorRow(), h.console.Cursor().column};
    return ReplaceFileContents(name, bytes);
  };
  h.state.FileName = "N.ASC";
  h.Key(keys::Alt('S')).Type("i5\r7\ry").Continue();
  EXPECT_EQ(row25, std::string(36, ' ') + "Saving...." + std::string(34, ' '));
  // The cursor has reached the last cell of the area saved, row 5 and column 7, by the time the
  // bytes are written.
  EXPECT_EQ(cursor, std::make_pair(5, 7));
  EXPECT_EQ(dir.Read("N.ASC"), "\r\n\r\n\r\n\r\n\r\n");
}

TEST_F(SaveTest, AnExistingFileThatDiffersInCaseIsAskedAboutAndReplaced) {
  dir.Write("pic.ans", "old");
  h.Put(1, 1, "new", 15);
  h.Key(keys::Alt('S')).Type("apic\r").Continue();
  const std::string question = "  PIC.ANS allready exists - Overwrite it? [y/N]";
  EXPECT_EQ(h.Text(25, 1, static_cast<int>(question.size())), question);
  EXPECT_EQ(h.Attr(25, 3), 0x74);
  EXPECT_EQ(TonesOf({800, 2}), 1);

  // N asks for the name again; Y replaces the file under its own spelling.
  // (The format is Ansi already, so the name is asked after rows and columns.)
  h.Key(keys::Alt('S')).Type("a1\r3\rpic\rnpic\ry").Continue();
  EXPECT_EQ(h.state.FileName, "PIC.ANS");
  // The drawing takes the name as typed, in capitals, but the file on disk keeps its small letters
  // and no second file appears beside it.
  EXPECT_EQ(Files(), std::vector<std::string>{"pic.ans"});
  EXPECT_EQ(dir.Read("pic.ans"), "\x1b[40;1;37mnew\r\n\x1b[0m");
}

TEST_F(SaveTest, AFailedWriteIsReportedAndKeepsTheDrawingModified) {
  FailWrites("No space left on device");
  h.Type("ab");
  h.Key(keys::Alt('S')).Type("apic\r\r\r").Continue();
  EXPECT_EQ(failedName, "PIC.ANS");
  EXPECT_EQ(failedBytes, PictureFileBytes(PictureOf(h.console.Page()), DrawingFormat::Ansi, 24, 80));
  const std::string message = " PIC.ANS Not saved: No space left on device - Press any key.";
  EXPECT_EQ(h.Text(25), message + std::string(80 - message.size(), ' '));
  // Column 2 is in the file name, shown in red; column 12 is in the words after it, shown in
  // black.
  EXPECT_EQ(h.Attr(25, 2), 0x74);
  EXPECT_EQ(h.Attr(25, 12), 0x70);
  EXPECT_EQ(TonesOf({2000, 2}), 1);
  EXPECT_TRUE(h.state.Modified);
}

// A loaded host name is UTF-8; the message spells it in the page's glyphs.
TEST_F(SaveTest, AFailedWriteNamesAUtf8FileInItsGlyphs) {
  FailWrites("Permission denied");
  h.state.FileName = "b\xc3\xa4r.ANS";
  h.state.FormatName = DrawingFormat::Ansi;
  h.Type("ab");
  h.Key(keys::Alt('S')).Type("a\r\r").Continue();
  // The two bytes C3 A4 become the single page byte 84, so the name takes 7 columns, one for each
  // glyph.
  const std::string message = " b\x84r.ANS Not saved: Permission denied - Press any key.";
  EXPECT_EQ(h.Text(25), message + std::string(80 - message.size(), ' '));
}

TEST_F(SaveTest, AfterAFailedWriteAKeyGoesBackToTheEditor) {
  FailWrites("Permission denied");
  h.Type("ab");
  h.Key(keys::Alt('S')).Type("apic\r\r\r").Type("z").Continue();
  EXPECT_TRUE(h.state.Modified);
  EXPECT_EQ(h.Text(12, 40, 42), "ab ");  // the key was taken by the message
  EXPECT_EQ(h.Text(25, 36, 42), "PIC.ANS");  // the status line is back
  EXPECT_EQ(h.Attr(25, 1), 0x17);
  EXPECT_TRUE(Files().empty());
}

TEST_F(SaveTest, TheRealWriterFailsOnADirectoryAndLeavesNothingBehind) {
  // A directory in the file's place makes the real writer fail. It raises no overwrite question:
  // the two Enters after the name would answer No and then give an empty name, and the message
  // would never show.
  std::filesystem::create_directory(dir / "PIC.ANS");
  h.Type("ab");
  h.Key(keys::Alt('S')).Type("apic\r\r\r").Continue();
  EXPECT_NE(h.Text(25).find("Is a directory - Press any key."), std::string::npos) << h.Text(25);
  EXPECT_TRUE(h.state.Modified);
  // The list holds just the directory itself, and the next check finds it empty, so the failed
  // write left no partial file in either place.
  EXPECT_EQ(Files(), std::vector<std::string>{"PIC.ANS"});
  EXPECT_TRUE(std::filesystem::is_empty(dir / "PIC.ANS"));
}

TEST_F(SaveTest, ALongReasonIsCutToTheRow) {
  FailWrites(std::string(200, 'r'));
  h.state.FileName = "ABCDEFGH.ANS";
  h.state.FormatName = DrawingFormat::Ansi;
  h.Key(keys::Alt('S')).Type("a\r\r").Continue();
  const std::string row = h.Text(25);
  // The reason gives way and the prompt is kept whole. The message stops at column 79, leaving
  // column 80 blank, and the cursor stays on row 25.
  EXPECT_EQ(row.substr(62), " - Press any key. ");  // in columns 63 to 79
  EXPECT_EQ(h.console.CursorRow(), 25);
}

TEST_F(SaveTest, ALongLoadedNameStillLeavesRoomForTheMessage) {
  FailWrites("Permission denied");
  // This name is 77 characters long, so with the blank before it the row would be nearly full. The
  // name has to be shortened too, not just the reason, for the prompt to fit.
  h.state.FileName = "C:\\" + std::string(70, 'N') + ".ANS";  // as a loaded file may be named
  h.state.FormatName = DrawingFormat::Ansi;
  h.Key(keys::Alt('S')).Type("a\r\r").Continue();
  const std::string row = h.Text(25);
  EXPECT_EQ(row.substr(0, 4), " C:\\");
  EXPECT_NE(row.find(" - Press any key."), std::string::npos) << row;
  EXPECT_EQ(h.console.CursorRow(), 25);
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

// A Heart save of colours the table lacks asks once what is lost; N writes
// nothing, Y writes the file. A save that loses nothing does not ask.
TEST_F(SaveTest, ALossySaveAsksOnce) {
  h.state.FileName = "L.MNU";
  h.state.FormatName = DrawingFormat::Heart;
  h.Put(1, 1, "blue", 1);
  // Byte 26 means something to the reader of a Heart file, so it counts as the 1 byte in the
  // question; the four letters of blue, in a colour outside the table, are the 4 cells.
  h.Put(2, 1, std::string("\x1a", 1), 7);
  const int tonesBefore = QuestionTones();
  h.Key(keys::Alt('S')).Type("h\r\r").Continue();
  EXPECT_EQ(h.Text(25), " 4 cells lose their colour, 1 byte reads as a code in Heart - Save anyway? [y/N]");
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(h.Attr(25, column), 0x70) << column;
  EXPECT_EQ(QuestionTones() - tonesBefore, 4);  // format, rows, columns and the loss question
  h.Type("n").Continue();
  EXPECT_TRUE(Files().empty());
  EXPECT_EQ(h.Text(1, 1, 4), "blue");
  h.Key(keys::Alt('S')).Type("h\r\r\r").Continue();  // Enter is No too
  EXPECT_TRUE(Files().empty());
  h.Key(keys::Alt('S')).Type("h\r\ry").Continue();
  EXPECT_EQ(Files(), std::vector<std::string>{"L.MNU"});
  EXPECT_EQ(h.state.Modified, 0);
}

TEST_F(SaveTest, NoQuestionWhereNothingIsLost) {
  h.state.FileName = "K.ANS";
  h.state.FormatName = DrawingFormat::Ansi;
  // Ansi has codes for blinking white on red and for blanks that show a red background, so neither
  // counts as a loss and the file is written straight after the columns answer.
  h.Put(1, 1, "blink on red", 0xCF);
  h.Put(2, 1, "   ", 0x40);
  h.Key(keys::Alt('S')).Type("a\r\r").Continue();
  EXPECT_EQ(Files(), std::vector<std::string>{"K.ANS"});
  // The Ascii warning alone covers colours in Ascii.
  h.state.FileName = "K.ASC";
  // Going from Ansi to Ascii changes the format, so the name is asked before rows and columns. The
  // single y answers the Ascii warning, and no loss question follows it.
  h.Key(keys::Alt('S')).Type("i").Type("K.ASC\r").Type("\r\ry").Continue();
  EXPECT_EQ(Files(), (std::vector<std::string>{"K.ANS", "K.ASC"}));
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

// Turning down the overwrite and then giving the empty answer keeps the name
// the drawing had; the next save asks for one again after the rows.
TEST_F(SaveTest, DecliningAnOverwriteLeavesTheNameAsItWas) {
  dir.Write("OLD.ANS", "old");
  h.Key(keys::Alt('S')).Type("a").Continue();  // the format was Ascii: the name comes first
  h.Type("old\r").Type("n").Type("\r").Continue();
  EXPECT_EQ(h.state.FileName, kNoName);
  h.Key(keys::Alt('S')).Type("a").Type("\r\r").Type("old\r").Type("n").Type("\r").Continue();
  EXPECT_EQ(h.state.FileName, kNoName);
  EXPECT_EQ(h.Text(25, 36, 45), "  No Name!");
  EXPECT_EQ(dir.Read("OLD.ANS"), "old");
  // The empty answer alone still leaves no name.
  h.Key(keys::Alt('S')).Type("a").Type("\r\r").Type("\r").Continue();
  EXPECT_EQ(h.state.FileName, "");
}

}  // namespace
}  // namespace kelip
