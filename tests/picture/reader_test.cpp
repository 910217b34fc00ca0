// Reading drawing files back into the page: the three formats, the bytes with
// a meaning of their own, the page's end, and the view's bottom line.

#include "drawfiles/load.h"
#include "picture/sauce.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "console/page_regions.h"
#include "console/memory_backend.h"
#include "picture/formats.h"
#include "temp_dir.h"

namespace kelip {
namespace {

using namespace std::string_literals;

// The worked example: "Hi" in CCA 15 over "ok" in CCA 7, in each format.
const std::string kAscii = "Hi\r\nok\r\n";
const std::string kHeart = "\x03"s "0" "\x03" "U" "Hi" "\x03" "0" "\r\n" "ok\r\n";
const std::string kAnsi = "\x1b[40;1;37mHi\x1b[0;40;37m\r\nok\r\n\x1b[0m\r\n";

struct Reader {
  test::TempDir dir;
  test::InDirectory here{dir.path()};
  MemoryBackend backend;
  Console console{backend};
  EditorState state;

  Reader() {
    // Row 25 holds a mark that no reading may touch.
    for (int c = 1; c <= 80; ++c) {
      console.WritePageByte(CellOffset(25, c), '#');
      console.WritePageByte(CellOffset(25, c) + 1, 0x4E);
    }
  }
  void Load(const std::string& bytes, const std::string& name = "PIC.ANS") {
    dir.Write(name, bytes);
    state.FileName = name;
    state.Modified = 1;
    LoadDrawing(console, state);
  }
  std::uint8_t Char(int row, int column) const { return console.ReadPageByte(CellOffset(row, column)); }
  std::uint8_t Attr(int row, int column) const { return console.ReadPageByte(CellOffset(row, column) + 1); }
  std::string Text(int row, int first, int last) const {
    std::string text;
    for (int c = first; c <= last; ++c) text.push_back(static_cast<char>(Char(row, c)));
    return text;
  }
  bool Row25Untouched() const {
    for (int c = 1; c <= 80; ++c) {
      if (Char(25, c) != '#' || Attr(25, c) != 0x4E) return false;
    }
    return true;
  }
};

TEST(Reader, LoadsTheWorkedExampleInEachFormat) {
  struct Case {
    const char* format;
    std::string bytes;
    std::uint8_t hiAttribute;
  };
  const Case cases[] = {{"Ascii", kAscii, 7}, {"Heart", kHeart, 15}, {"Ansi", kAnsi, 15}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    Reader r;
    r.state.CurrentAttribute = 30;
    r.Load(c.bytes);
    EXPECT_EQ(FormatText(r.state.FormatName), c.format);
    EXPECT_EQ(r.state.CurrentAttribute, 7);
    EXPECT_EQ(r.state.Modified, 0);
    EXPECT_EQ(r.Text(1, 1, 3), "Hi ");
    EXPECT_EQ(r.Text(2, 1, 3), "ok ");
    EXPECT_EQ(r.Attr(1, 1), c.hiAttribute);
    EXPECT_EQ(r.Attr(1, 2), c.hiAttribute);
    EXPECT_EQ(r.Attr(1, 3), 7);
    EXPECT_EQ(r.Attr(2, 1), 7);
    EXPECT_EQ(r.Attr(2, 2), 7);
    EXPECT_EQ(r.Text(3, 1, 80), std::string(80, ' '));
    EXPECT_TRUE(r.Row25Untouched());
  }
}

TEST(Reader, GivesBytesTheirMeaning) {
  struct Case {
    const char* what;
    std::string bytes;
    int row;
    std::string text;           // from column 1 of that row
    std::string attributes;     // one byte per Cell of text
    const char* format;
  };
  const Case cases[] = {
      {"byte 26 ends the file", "AB\x1a" "CD", 1, "AB  ", "\x07\x07\x07\x07", "Ascii"},
      {"a Heart mark at the end is placed", "\x03" "2A\x03", 1, "A\x03 ", "\x0e\x0e\x07", "Heart"},
      {"3 a drops the mark", "\x03" "a", 1, "a ", "\x07\x07", "Heart"},
      {"LF-only line ends are Cells: the text runs on", "a\nb\n", 1, "a\nb\n ", "\x07\x07\x07\x07\x07", "Ascii"},
      {"LF-only Heart runs on too", "\x03" "2a\nb\n", 1, "a\nb\n ", "\x0e\x0e\x0e\x0e\x07", "Heart"},
      {"an LF after a CR LF is a Cell", "a\r\nb\nc\r\n", 2, "b\nc ", "\x07\x07\x07\x07", "Ascii"},
      {"a Heart mark before an LF places it", "\x03\n" "b", 1, "\nb ", "\x07\x07\x07", "Heart"},
      {"CR swallows the byte after it", "a\rXb", 2, "b ", "\x07\x07", "Ascii"},
      {"a mark before a non-code places that byte", "\x03\x1b" "x", 1, "\x1bx", "\x07\x07", "Heart"},
      {"blanks then ESC: the console goes on where they end", "   \x1b[40;1;37mX\r\n", 1, "   X ",
       "\x07\x07\x07\x0f\x07", "Ansi"},
      {"a blank first row then ESC: the console starts on row 2", "\r\n\x1b[40;1;37mX\r\n", 2, "X ", "\x0f\x07",
       "Ansi"},
      {"a full plain row then ESC: the next row", std::string(80, 'a') + "\x1b[31mX", 2, "X ", "\x04\x07", "Ansi"},
      {"the same full row, then CR LF: an empty row", std::string(80, 'a') + "\x1b[31m\r\nX", 3, "X ",
       "\x04\x07", "Ansi"},
      {"a full row in the pass-through, then CR LF: an empty row", "\x1b[0m" + std::string(80, 'a') + "\r\nX", 3,
       "X ", "\x07\x07", "Ansi"},
      {"a full plain row then CR LF stays one row", std::string(80, 'a') + "\r\nX", 2, "X ", "\x07\x07", "Ascii"},
      {"a sequence cut off at the end", "A\x1b[1;3", 1, "A ", "\x07\x07", "Ansi"},
      {"the file's last byte is sent", "\x1b[0mAB", 1, "AB ", "\x07\x07\x07", "Ansi"},
      {"but not when it is the LF that ends the file", "\x1b[0mAB\r\n", 1, "AB ", "\x07\x07\x07", "Ansi"},
      {"an LF before the end is a line end", "\x1b[0mA\nB\n", 2, "B ", "\x07\x07", "Ansi"},
      {"LF line ends: a full row then LF is one row (deferred wrap)", "\x1b[0m" + std::string(80, 'a') + "\nX\n", 2,
       "X ", "\x07\x07", "Ansi"},
      {"LF line ends: a full row then a character wraps", "\x1b[0m" + std::string(81, 'a') + "\nX\n", 3, "X ",
       "\x07\x07", "Ansi"},
      {"LF line ends: a move after a full row stays on its row", "\x1b[0m" + std::string(80, 'a') + "\x1b[2DX\n", 1,
       std::string(77, 'a') + "Xaa", std::string(80, '\x07'), "Ansi"},
      {"a file that ends right after an ESC", "AB\x1b", 1, "AB ", "\x07\x07\x07", "Ansi"},
      {"bytes 7, 8, 9 and 255 are glyphs", "\x1b[44m\x07\x08\x09\xff" "B!", 1, "\x07\x08\x09\xff" "B! ",
       "\x17\x17\x17\x17\x17\x17\x07", "Ansi"},
      {"byte 26 ends the pass-through too", "\x1b[31mAB\x1a" "CD", 1, "AB ", "\x04\x04\x07", "Ansi"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Reader r;
    r.Load(c.bytes);
    EXPECT_EQ(r.Text(c.row, 1, static_cast<int>(c.text.size())), c.text);
    for (std::size_t i = 0; i < c.attributes.size(); ++i) {
      EXPECT_EQ(r.Attr(c.row, static_cast<int>(i) + 1), static_cast<std::uint8_t>(c.attributes[i])) << "column " << i + 1;
    }
    EXPECT_EQ(FormatText(r.state.FormatName), c.format);
    EXPECT_TRUE(r.Row25Untouched());
  }
}

// ANSI art made on a Unix terminal: 80 columns, then LF. Read as the
// terminal it was made on wraps, each line one row; the same lines with CR LF
// keep the DOS console's wrap, which leaves an empty row after each.
TEST(Reader, UnixAnsiArtOf80ColumnLinesHasNoBlankRowsBetweenThem) {
  std::string unix, dos;
  for (const char* colour : {"31", "32", "33"}) {
    const std::string line = std::string("\x1b[") + colour + "m" + std::string(80, colour[1]);
    unix += line + "\n";
    dos += line + "\r\n";
  }
  const Picture read = ReadPicture(unix).picture;
  for (int row = 1; row <= 3; ++row) {
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(read.Char(row, column), '0' + row) << row << "," << column;
  }
  EXPECT_EQ(read.Char(4, 1), ' ');
  const Picture wrapped = ReadPicture(dos).picture;
  EXPECT_EQ(wrapped.Char(2, 1), ' ');
  EXPECT_EQ(wrapped.Char(3, 1), '2');
  EXPECT_EQ(wrapped.Char(5, 1), '3');
}

// Asked to (--lf), LF alone ends the lines of a plain file; else it is a
// Cell, and a CR LF file is read the same either way.
TEST(Reader, LineFeedsEndLinesOnlyWhenAsked) {
  const ReadOptions lf{.codes = {}, .lineFeedEndsLines = true};
  const Picture asked = ReadPicture("ab\ncd\n\x03" "2ef\n", ReadMode::Load, 7, lf).picture;
  EXPECT_EQ(asked.Char(1, 3), ' ');
  EXPECT_EQ(asked.Char(2, 1), 'c');
  EXPECT_EQ(asked.Char(3, 1), 'e');
  EXPECT_EQ(asked.Attr(3, 1), 14);
  const Picture plain = ReadPicture("ab\ncd\n").picture;
  EXPECT_EQ(plain.Char(1, 3), '\n');
  EXPECT_EQ(plain.Char(1, 4), 'c');
  EXPECT_TRUE(ReadPicture("ab\r\ncd\r\n", ReadMode::Load, 7, lf).picture == ReadPicture("ab\r\ncd\r\n").picture);
}

TEST(Reader, StopsAtTheEndOfRow24) {
  std::string thirty;
  for (int i = 1; i <= 30; ++i) thirty += "L" + std::to_string(100 + i) + "\r\n";
  std::string heart = "\x03"s "U";
  for (int i = 1; i <= 30; ++i) heart += "H" + std::to_string(100 + i) + "\r\n";
  for (const auto& [bytes, mark] : {std::pair{thirty, 'L'}, std::pair{heart, 'H'}}) {
    SCOPED_TRACE(mark);
    Reader r;
    r.Load(bytes);
    EXPECT_EQ(r.Text(1, 1, 4), std::string(1, mark) + "101");
    EXPECT_EQ(r.Text(24, 1, 5), std::string(1, mark) + "124 ");
    EXPECT_TRUE(r.Row25Untouched());
  }

  // No CR at all: the bytes run on from row to row and stop after row 24.
  Reader r;
  std::string run(3000, 'x');
  r.Load(run);
  EXPECT_EQ(r.Text(24, 1, 80), std::string(80, 'x'));
  EXPECT_TRUE(r.Row25Untouched());

  // A long line runs on; the CR that ends it starts the next line over it.
  Reader longLine;
  longLine.Load(std::string(85, 'x') + "\r\ny\r\n");
  EXPECT_EQ(longLine.Text(2, 1, 6), "yxxxx ");
}

TEST(Reader, AnsiArtTallerThanThePageKeepsItsTopRows) {
  std::string art = "\x1b[2J";
  for (int i = 1; i <= 40; ++i) art += "\x1b[1;3" + std::to_string(i % 8) + "mR" + std::to_string(100 + i) + "\r\n";
  art += "\x1b[0m\r\n";
  Reader r;
  r.Load(art);
  EXPECT_EQ(r.Text(1, 1, 4), "R101");
  EXPECT_EQ(r.Text(24, 1, 4), "R124");
  EXPECT_EQ(r.Attr(20, 1), 0x09);  // row 20: ESC [1;34m, intense blue
  EXPECT_EQ(r.Attr(24, 1), 0x08);  // row 24: ESC [1;30m, intense black
  EXPECT_TRUE(r.Row25Untouched());
}

TEST(Reader, AFileThatDoesNotOpenGivesAnEmptyPicture) {
  Reader r;
  r.console.ArmErrorTrap();
  r.console.WritePageByte(CellOffset(3, 3), 'Z');
  r.state.FileName = "NONE.ANS";
  r.state.FormatName = DrawingFormat::Heart;
  LoadDrawing(r.console, r.state);
  EXPECT_EQ(r.state.ErrorFlag, 1);
  EXPECT_EQ(FormatText(r.state.FormatName), "Ascii");
  EXPECT_EQ(r.Char(3, 3), ' ');
  EXPECT_EQ(r.Attr(3, 3), 7);
}

TEST(Reader, APipeWithNoWriterReadsAsAnEmptyFile) {
  Reader r;
  ASSERT_EQ(mkfifo((r.dir / "PIPE").c_str(), 0644), 0);
  r.backend.AddKey(KeyCode::Char(' '));
  PageImage browser{};
  ViewDrawing(r.console, r.state, "pipe", browser);
  EXPECT_EQ(r.console.Page(), browser);
}

// Whether the picture holds everything in the file: saving over a file that
// held more would lose the rest.
TEST(Reader, TellsWhetherItReadTheWholeFile) {
  std::string thirty;
  for (int i = 1; i <= 30; ++i) thirty += "L" + std::to_string(100 + i) + "\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    bool wholeFile;
  };
  const Case cases[] = {
      {"the worked example, Ascii", kAscii, true},
      {"the worked example, Ansi, as saved before", kAnsi, true},
      {"an Ascii file of 30 rows: every row is in the picture", thirty, true},
      {"line ends beyond row 24 and nothing on them", std::string(24, 'x') + std::string(40, '\r') , true},
      {"a byte 26 at the end", "AB\r\n\x1a", true},
      {"a SAUCE record after the byte 26", "AB\r\n\x1a" "SAUCE00", false},
      {"Ansi text below row 24", "\x1b[30;1Hbelow", true},
      {"an Ansi cursor below row 24 that draws nothing", "\x1b[30;1H\x1b[1;1Htop", true},
      {"a plain byte after row 24, column 80", std::string(24 * 80 + 1, 'x'), true},
      {"text below the rows a picture keeps", "\x1b[0m" + [] {
         std::string rows;
         for (int i = 0; i < kPictureRowLimit; ++i) rows += "\r\n";
         return rows;
       }() + "low", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadEnd end = ReadPicture(c.bytes).picture.readEnd;
    EXPECT_EQ(end, c.wholeFile ? ReadEnd::Whole : ReadEnd::MoreThanDrawing);
  }

  // Loading notes a file that was not read whole; a tall one is read whole.
  Reader tall;
  tall.Load(thirty, "TALL.ASC");
  EXPECT_EQ(tall.state.PartlyReadFile, "");
  EXPECT_EQ(tall.state.Drawing.rows(), 30);
  tall.Load("AB\x1a" "CDE", "CUT.ASC");
  EXPECT_EQ(tall.state.PartlyReadFile, "CUT.ASC");
  tall.Load(kAscii, "SHORT.ASC");
  EXPECT_EQ(tall.state.PartlyReadFile, "");
}

TEST(Reader, BytesAndTheFileHoldingThemGiveTheSamePage) {
  const std::string art = "\x1b[1;34mBlue\r\n\x03" "U\x1b[0mA\x07\x08\x09\xff\r\n\x1b[38;5;196mred\x1b[0m\r\n";
  Reader fromFile;
  fromFile.Load(art);
  const PictureRead read = ReadPicture(art);
  EXPECT_EQ(read.format, DrawingFormat::Ansi);
  EXPECT_EQ(read.picture.cells, CurrentPicture(fromFile.console, fromFile.state).cells);
}

// Rows in CCA 0 get no colour code, so the reader's plain part meets them:
// a full one must still leave the rows after it in place.
TEST(Reader, FullRowsBeforeTheFirstColourCodeStayInPlace) {
  PageImage page{};
  for (int o = 0; o < kPageBytes; o += 2) page[o] = ' ';
  for (int c = 1; c <= 80; ++c) CharAt(page, 1, c) = 'a';
  CharAt(page, 2, 1) = 'b';
  for (int c = 1; c <= 80; ++c) CharAt(page, 3, c) = 'c';
  CharAt(page, 5, 1) = 'd';
  Reader r;
  r.Load(PictureFileBytes(PictureOf(page), DrawingFormat::Ansi, 24, 80));
  EXPECT_EQ(r.Text(1, 1, 80), std::string(80, 'a'));
  EXPECT_EQ(r.Text(2, 1, 2), "b ");
  EXPECT_EQ(r.Text(3, 1, 80), std::string(80, 'c'));
  EXPECT_EQ(r.Text(4, 1, 2), "  ");
  EXPECT_EQ(r.Text(5, 1, 2), "d ");
}

TEST(Reader, NamesMatchWithoutRegardToCase) {
  Reader r;
  r.dir.Write("art.mnu", kHeart);
  r.state.FileName = "ART.MNU";
  LoadDrawing(r.console, r.state);
  EXPECT_EQ(FormatText(r.state.FormatName), "Heart");
  EXPECT_EQ(r.Text(1, 1, 2), "Hi");
}

TEST(Reader, ViewShowsTheFileAndGivesTheBrowserItsScreenBack) {
  Reader r;
  PageImage browser{};
  for (std::size_t i = 0; i < browser.size(); ++i) browser[i] = static_cast<std::uint8_t>(i * 7);
  r.dir.Write("PIC.ANS", kAscii);
  r.state.CurrentAttribute = 30;
  r.state.FormatName = DrawingFormat::Heart;
  r.state.FileName = "OWN.MNU";
  r.backend.AddKey(KeyCode::Char(' '));
  ViewDrawing(r.console, r.state, "PIC.ANS", browser);

  EXPECT_EQ(r.console.Page(), browser);
  EXPECT_EQ(r.state.CurrentAttribute, 30);
  EXPECT_EQ(FormatText(r.state.FormatName), "Heart");
  EXPECT_EQ(r.state.FileName, "OWN.MNU");
  EXPECT_EQ(r.state.Modified, 0);

  // The view, kept for ALT-N: the text in the editor's colour, and the second
  // bottom line with the name from column 36.
  const PageImage& view = r.state.AlternatePage;
  auto at = [&](int row, int column) { return view[static_cast<std::size_t>(CellOffset(row, column))]; };
  auto attrAt = [&](int row, int column) { return view[static_cast<std::size_t>(CellOffset(row, column) + 1)]; };
  EXPECT_EQ(at(1, 1), 'H');
  EXPECT_EQ(attrAt(1, 1), 30);
  std::string bottom;
  for (int c = 1; c <= 80; ++c) bottom.push_back(static_cast<char>(at(25, c)));
  const std::string expected = " Ascii         \xb3" + std::string(19, ' ') + "PIC.ANS" + std::string(20, ' ') +
                               "\xb3   Press Any Key ";
  EXPECT_EQ(bottom, expected);
  EXPECT_EQ(attrAt(25, 36), 0x74);
  EXPECT_EQ(attrAt(25, 2), 0x70);
}

TEST(Reader, ViewShowsTheFirstBottomLineWhileItWaits) {
  Reader r;
  r.dir.Write("MENU.MNU", "\x03"s "U" "Top\r\n");
  PageImage seen{};
  r.backend.AddKey(KeyCode::Char(' '));
  PageImage browser{};
  // The page as it is when the key is asked for is the one presented last.
  ViewDrawing(r.console, r.state, "MENU.MNU", browser);
  seen = r.backend.lastPresented;
  std::string bottom;
  for (int c = 1; c <= 79; ++c) bottom.push_back(static_cast<char>(seen[static_cast<std::size_t>(CellOffset(25, c))]));
  EXPECT_EQ(bottom, " Format: Heart     \xb3 Viewing: MENU.MNU" + std::string(9, ' ') + "\xb3  Press Any Key To Exit......  ");
  EXPECT_EQ(seen[static_cast<std::size_t>(CellOffset(25, 10) + 1)], 0x74);  // the format in red
  EXPECT_EQ(seen[static_cast<std::size_t>(CellOffset(1, 1) + 1)], 15);
  EXPECT_EQ(r.state.CurrentAttribute, 15);  // a Heart code read while viewing stays

  Reader black;
  black.dir.Write("A.ASC", "a");
  black.state.CurrentAttribute = 0;
  black.backend.AddKey(KeyCode::Char(' '));
  ViewDrawing(black.console, black.state, "A.ASC", browser);
  EXPECT_EQ(black.state.CurrentAttribute, 7);
}

TEST(Reader, AHeartMarkAtTheEndOfAViewIsDropped) {
  Reader r;
  r.dir.Write("END.MNU", "A\x03");
  r.backend.AddKey(KeyCode::Char(' '));
  PageImage browser{};
  ViewDrawing(r.console, r.state, "END.MNU", browser);
  EXPECT_EQ(r.state.AlternatePage[static_cast<std::size_t>(CellOffset(1, 2))], ' ');
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

// ANSI art from the wild, where the system has the examples of a reference
// renderer installed; they are not part of the project.
TEST(Reader, LoadsAnsiArtFromTheWild) {
  const std::filesystem::path examples = "/usr/share/doc/ansilove/examples";
  std::error_code error;
  if (!std::filesystem::is_directory(examples, error)) GTEST_SKIP() << "no ANSI art examples here";
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(examples, error)) {
    if (entry.path().extension() != ".ans") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    MemoryBackend backend;
    Console console(backend);
    EditorState state;
    console.ArmErrorTrap();
    for (int c = 1; c <= 80; ++c) console.WritePageByte(CellOffset(25, c), '#');
    state.FileName = entry.path().string();
    LoadDrawing(console, state);
    EXPECT_EQ(FormatText(state.FormatName), "Ansi");
    EXPECT_EQ(state.ErrorFlag, 0);
    std::string page;
    int coloured = 0;
    for (int offset = 0; offset < CellOffset(25, 1); offset += 2) {
      page.push_back(static_cast<char>(console.ReadPageByte(offset)));
      if (console.ReadPageByte(offset + 1) != 7) ++coloured;
    }
    EXPECT_GT(coloured, 200);
    EXPECT_EQ(page.find("SAUCE"), std::string::npos);  // the record after the end mark is not text
    EXPECT_EQ(page.find('\x1b'), std::string::npos);
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(console.ReadPageByte(CellOffset(25, c)), '#');
  }
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

// A picture read holds every row down to the lowest that text reached, as
// the text put them.
TEST(Reader, ThePictureHoldsTheRowsBelowRow24) {
  const PictureRead jump = ReadPicture("\x1b[0mtop\x1b[45;3Hdown\x1b[50;1H\r\n");
  EXPECT_EQ(jump.picture.rows(), 45);
  EXPECT_EQ(jump.picture.Char(45, 3), 'd');
  EXPECT_EQ(jump.picture.Char(45, 7), ' ');
  EXPECT_EQ(jump.picture.readEnd, ReadEnd::Whole);

  // A plain line that ran on below row 24, then an ESC: the rest is Ansi and
  // writes over row 1 again.
  const std::string line(24 * 80 + 5, 'x');
  const PictureRead plain = ReadPicture(line + "\r\n\x1b[1;1HEsc");
  EXPECT_EQ(plain.format, DrawingFormat::Ansi);
  EXPECT_EQ(plain.picture.rows(), 25);
  EXPECT_EQ(plain.picture, [&] {
    Picture expected = BlankPicture(25);
    for (int r = 1; r <= 25; ++r) {
      for (int c = 1; c <= (r == 25 ? 5 : 80); ++c) expected.Char(r, c) = 'x';
    }
    expected.Char(1, 1) = 'E';
    expected.Char(1, 2) = 's';
    expected.Char(1, 3) = 'c';
    return expected;
  }());

  const PictureRead small = ReadPicture("Hi\r\n");
  EXPECT_EQ(small.picture.rows(), kDrawingRows);
  EXPECT_EQ(small.picture.readEnd, ReadEnd::Whole);
}

// What of a file stays out of its picture, counted.
TEST(Reader, CountsWhatIsNotInThePicture) {
  std::string thirty;
  for (int i = 1; i <= 30; ++i) thirty += "L" + std::to_string(100 + i) + "\r\n";
  std::string ansiBelow = "\x1b[0m";
  for (int i = 1; i <= 27; ++i) ansiBelow += "row\r\n";
  struct Case {
    const char* what;
    std::string bytes;
    ReadLosses losses;
  };
  const Case cases[] = {
      {"nothing", "Hi\r\nok\r\n", {}},
      {"30 rows of Ascii", thirty, {}},
      {"two lines past column 80", std::string(85, 'x') + "\r\ny\r\n" + std::string(81, 'z') + "\r\n", {0, 2, 0, 0}},
      {"bytes after a byte 26", "AB\x1a" "CDE", {0, 0, 3, 0}},
      {"a SAUCE record is no loss", "AB\r\n\x1a" + SauceBytes(Sauce{}), {}},
      {"27 Ansi rows", ansiBelow, {}},
      {"a long plain row that runs below the page", std::string(24 * 80 + 170, 'x'), {0, 1, 0, 0}},
      // Below the rows a picture keeps, down to the lowest row text reached.
      {"plain rows below the limit", [] {
         std::string rows;
         for (int i = 0; i < kPictureRowLimit + 2; ++i) rows += "\r\n";
         return rows + "low\r\n";
       }(), {3, 0, 0, 0}},
      {"Ansi rows below the limit", [] {
         std::string rows = "\x1b[0mtop";
         for (int i = 0; i < kPictureRowLimit + 20; ++i) rows += "\r\n";
         return rows + "down";
       }(), {21, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadLosses losses = ReadPicture(c.bytes).losses;
    EXPECT_EQ(losses.rowsBelow, c.losses.rowsBelow);
    EXPECT_EQ(losses.linesPastColumn80, c.losses.linesPastColumn80);
    EXPECT_EQ(losses.bytesAfterEnd, c.losses.bytesAfterEnd);
    EXPECT_EQ(losses.bytesPastLimit, c.losses.bytesPastLimit);
  }
  std::string big(kReadLimit + 500, 'x');
  EXPECT_EQ(ReadPicture("\x1b[0m" + big).losses.bytesPastLimit, 504u);

  // The board formats count the same, through the same fields: a tall
  // picture is kept whole, and only rows below the limit are lost.
  const Case boardCases[] = {
      {"nothing", "|07Hi\r\nok\r\n", {}},
      {"30 rows", "|07" + thirty, {}},
      {"40 rows", [] {
         std::string forty;
         for (int i = 1; i <= 40; ++i) forty += "|0" + std::to_string(1 + i % 7) + "row\r\n";
         return forty;
       }(),
       {}},
      {"two lines past column 80", std::string(85, 'x') + "\r\ny\r\n" + std::string(81, 'z') + "\r\n", {0, 2, 0, 0}},
      {"bytes after a byte 26", "AB\x1a" "CDE", {0, 0, 3, 0}},
      {"a long plain row that runs below the page", std::string(24 * 80 + 170, 'x'), {0, 1, 0, 0}},
      {"rows below the limit", [] {
         std::string rows = "|07";
         for (int i = 0; i < kPictureRowLimit + 2; ++i) rows += "\r\n";
         return rows + "low\r\n";
       }(), {3, 0, 0, 0}},
  };
  test::TempDir dir;
  for (const std::string_view extension : {".PIP", ".MSG", ".PCB"}) {
    for (const Case& c : boardCases) {
      SCOPED_TRACE(std::string(extension) + ": " + c.what);
      const std::string name = "BOARD" + std::string(extension);
      dir.Write(name, c.bytes);
      const PictureRead read = ReadPictureAt(dir / name, ReadMode::Load, 7, name);
      EXPECT_TRUE(IsBoardCodeFormat(read.format));
      EXPECT_EQ(read.losses, c.losses);
      // Lines run on into the rows below are in the picture; the rest is not.
      EXPECT_EQ(read.picture.readEnd == ReadEnd::Whole, c.losses.rowsBelow == 0 && c.losses.bytesAfterEnd == 0);
    }
  }
}

}  // namespace
}  // namespace kelip
