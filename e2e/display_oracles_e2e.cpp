// Saved Ansi files as other programs show them: ansilove, which wraps as soon
// as a character lands in column 80 (as DOS does), and tmux, a terminal that
// wraps only when the next character comes. Both must show the page as it
// is, for pictures with full rows, empty rows after them, and all 24 rows.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>


#include "page/attribute.h"
#include "console/memory_backend.h"
#include "page/page.h"
#include "picture/formats.h"
#include "drawfiles/load.h"
#include "picture/reader.h"
#include "png_oracle.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

enum class RowKind { Empty, Short, Full };

// A page whose rows are of the kinds given (the rest empty): printable
// characters in colours with a background of their own now and then, and
// blanks in light grey on black after a short row, as the reader leaves them.
PageImage MakePage(const std::vector<RowKind>& kinds, std::mt19937& random) {
  PageImage page{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      CharAt(page, row, column) = ' ';
      AttrAt(page, row, column) = 7;
    }
  }
  for (int row = 1; row <= kDrawingRows && row <= static_cast<int>(kinds.size()); ++row) {
    const RowKind kind = kinds[static_cast<std::size_t>(row - 1)];
    if (kind == RowKind::Empty) continue;
    const int length = kind == RowKind::Full ? kColumns : 1 + static_cast<int>(random() % 79);
    std::uint8_t attribute = static_cast<std::uint8_t>(1 + random() % 127);
    for (int column = 1; column <= length; ++column) {
      if (random() % 7 == 0) attribute = static_cast<std::uint8_t>(1 + random() % 127);
      // A blank now and then, in its colour; never at the row's end.
      const bool blank = random() % 9 == 0 && column < length;
      CharAt(page, row, column) = blank ? ' ' : static_cast<std::uint8_t>('!' + random() % 94);
      AttrAt(page, row, column) = attribute;
    }
  }
  return page;
}

// The pictures both displays are tried with.
std::vector<PageImage> Pictures() {
  using enum RowKind;
  std::mt19937 random(13);
  std::vector<PageImage> pictures;
  // Full rows followed by empty rows, by full rows and by short rows; a full
  // last row.
  pictures.push_back(MakePage({Full, Empty, Full, Full, Empty, Empty, Short, Full, Short, Full, Empty, Short, Empty,
                               Full, Full, Full, Empty, Short, Short, Full, Empty, Full, Empty, Full},
                              random));
  // A blank first row, a full row before an empty last row.
  pictures.push_back(MakePage({Empty, Full, Short, Empty, Full, Empty, Empty, Empty, Short, Full, Full, Empty, Full,
                               Short, Empty, Full, Short, Short, Empty, Full, Short, Empty, Full, Empty},
                              random));
  // Every row full.
  pictures.push_back(MakePage(std::vector<RowKind>(24, Full), random));
  // Rows of every kind at random.
  for (int i = 0; i < 4; ++i) {
    std::vector<RowKind> kinds;
    for (int row = 1; row <= kDrawingRows; ++row) kinds.push_back(static_cast<RowKind>(random() % 3));
    pictures.push_back(MakePage(kinds, random));
  }
  return pictures;
}

std::string Describe(const PageImage& page, int row, int column) {
  char text[64];
  std::snprintf(text, sizeof text, "row %d column %d: '%c' in CCA %d", row, column, CharAt(page, row, column),
                AttrAt(page, row, column));
  return text;
}

#ifdef KELIP_HAVE_PNG

// Renders the page's saved Ansi file and the page itself with ansilove
// (given its options, such as -i for iCE colours) and counts the cells that
// differ, among those `compared` picks; the first few are reported.
template <typename Compared>
int CellsAnsiloveShowsWrong(const PageImage& page, const std::string& dir, Compared compared,
                            DrawingFormat format = DrawingFormat::Ansi, const std::string& options = "") {
  const std::string saved_name = "SAVED" + std::string(FormatExtension(format));
  WriteBytes(dir + "/" + saved_name, PictureFileBytes(PictureOf(page), format, kDrawingRows, kColumns));
  WriteBytes(dir + "/PAGE.ANS", PositionedAnsi(page));
  Shell("cd " + Quote(dir) + " && rm -f saved.png page.png && ansilove -q " + options + " -o saved.png " +
        saved_name + " >/dev/null 2>&1 && ansilove -q " + options + " -o page.png PAGE.ANS >/dev/null 2>&1");
  Image saved, expected;
  if (!ReadPng(dir + "/saved.png", saved) || !ReadPng(dir + "/page.png", expected)) {
    ADD_FAILURE() << "ansilove made no picture";
    return -1;
  }
  EXPECT_EQ(expected.width, kColumns * kCellWidth);
  // Nothing below the picture either.
  EXPECT_LE(saved.height, kDrawingRows * kCellHeight + kCellHeight);
  int wrong = 0;
  for (int row = 1; row <= kDrawingRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!compared(row, column)) continue;
      if (!SameCell(saved, expected, row, column) && ++wrong <= 5) {
        ADD_FAILURE() << "ansilove differs at " << Describe(page, row, column);
      }
    }
  }
  return wrong;
}

TEST(DisplayOracles, AnsiloveShowsASavedFileAsThePage) {
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string dir = MakeTempDirectory();
  int picture = 0;
  for (const PageImage& page : Pictures()) {
    SCOPED_TRACE("picture " + std::to_string(++picture));
    EXPECT_EQ(CellsAnsiloveShowsWrong(page, dir, [](int, int) { return true; }), 0);
  }
  Shell("rm -rf " + Quote(dir));
}

// ansilove reads PCBoard's @X codes with a parser of its own: a saved .PCB
// file shows the page. Rows stop short of column 80: after a full row the
// CR LF that every row ends with is an empty row on a display that wraps at
// column 80 at once, as ansilove does. No character is an @, which could
// start a code in the text.
TEST(DisplayOracles, AnsiloveShowsASavedPCBoardFileAsThePage) {
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string dir = MakeTempDirectory();
  std::mt19937 random(1015);
  for (int picture = 1; picture <= 4; ++picture) {
    SCOPED_TRACE("picture " + std::to_string(picture));
    std::vector<RowKind> kinds;
    for (int row = 1; row <= kDrawingRows; ++row) kinds.push_back(random() % 4 == 0 ? RowKind::Empty : RowKind::Short);
    PageImage page = MakePage(kinds, random);
    for (int offset = 0; offset < kPageBytes; offset += 2) {
      if (ByteAt(page, offset) == '@') ByteAt(page, offset) = '#';
    }
    EXPECT_EQ(CellsAnsiloveShowsWrong(page, dir, [](int, int) { return true; }, DrawingFormat::PCBoard), 0);
  }
  Shell("rm -rf " + Quote(dir));
}

// Every attribute byte, blink on a background (CCA 144 to 255) included,
// in cells and in blanks, and all 256 one after another: ansilove shows the saved file as the page, with
// blink ignored (the background alone) and with -i, its iCE colours, where
// blink shows as an intense background.
TEST(DisplayOracles, AnsiloveShowsEveryAttributeAsThePage) {
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string dir = MakeTempDirectory();
  std::mt19937 random(255);
  PageImage page{};
  for (int row = 1; row <= kRows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const bool drawn = row <= kDrawingRows && column <= 20 + static_cast<int>(random() % 61);
      CharAt(page, row, column) = drawn ? static_cast<std::uint8_t>(random() % 4 == 0 ? ' ' : '!' + random() % 94) : ' ';
      // CCA 128 to 143 keep their fixed codes, which leave the background
      // and the blink in force: they come in the row of all 256 alone.
      std::uint8_t attribute = static_cast<std::uint8_t>(random() % 256);
      if (attribute >= 128 && attribute < 144) attribute += 16;
      AttrAt(page, row, column) = drawn ? attribute : 7;
    }
  }
  // A letter in CCA 0 first in a file gets no code: light grey there.
  for (int a = 1; a < 256; ++a) {
    CharAt(page, 1 + a / 80, 1 + a % 80) = 'A' + a % 26;
    AttrAt(page, 1 + a / 80, 1 + a % 80) = static_cast<std::uint8_t>(a);
  }
  for (const std::string options : {"", "-i"}) {
    SCOPED_TRACE("ansilove " + options);
    // With -i, ansilove shows a second SGR 5 with no reset between, as the
    // fixed codes of CCA 129 to 143 after another blinking cell have it, in
    // another colour; those cells are compared without -i only.
    const auto compared = [&](int row, int column) {
      const std::uint8_t a = AttrAt(page, row, column);
      return options.empty() || a < 128 || a >= 144;
    };
    EXPECT_EQ(CellsAnsiloveShowsWrong(page, dir, compared, DrawingFormat::Ansi, options), 0);
  }
  Shell("rm -rf " + Quote(dir));
}

// ansilove's own example art, loaded and saved again: every cell looks as
// before.
TEST(DisplayOracles, AnsiloveShowsRealArtAsLoadedAfterASave) {
  const std::filesystem::path examples = "/usr/share/doc/ansilove/examples";
  std::error_code error;
  if (!Installed("ansilove") || !std::filesystem::is_directory(examples, error)) {
    GTEST_SKIP() << "ansilove and its examples are not installed";
  }
  const std::string dir = MakeTempDirectory();
  int files = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(examples, error)) {
    if (entry.path().extension() != ".ans") continue;
    SCOPED_TRACE(entry.path().string());
    ++files;
    PageImage page{};
    PutPicture(ReadPictureAt(entry.path().string()).picture, page);
    EXPECT_EQ(CellsAnsiloveShowsWrong(page, dir, [](int, int) { return true; }), 0);
  }
  EXPECT_GT(files, 0);
  Shell("rm -rf " + Quote(dir));
}

// Files as DOS-era tools left them: full rows followed by a line end or a
// cursor move, which a display that wraps at once after column 80 shows
// otherwise than a terminal that waits for the next character.
std::vector<std::pair<std::string, std::string>> WrapCases() {
  const std::string full = "\x1b[0;1;33;44m" + std::string(80, '\xdb');
  return {
      {"full row, CR LF", full + "\r\n\x1b[0;31mnext\r\n\x1b[0m"},
      {"full row, cursor right", full + "\x1b[5C\x1b[0;32mx\r\n\x1b[0m"},
      {"full rows, CR LF each", full + "\r\n" + full + "\r\n\x1b[0mend\r\n"},
      {"full row, cursor up", "top\r\n" + full + "\x1b[A\x1b[0;35mup\r\n\x1b[0m"},
  };
}

// ansilove's own example art, and the files above, as the reader places
// them: rows 1 to 24 of the page are what ansilove draws from the file
// itself, cell for cell, and the picture read is as tall as ansilove draws
// it, rows below row 24 with no text on them included.
TEST(DisplayOracles, RealArtReadsAsAnsiloveShowsIt) {
  const std::filesystem::path examples = "/usr/share/doc/ansilove/examples";
  std::error_code error;
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string dir = MakeTempDirectory();
  std::vector<std::pair<std::string, std::string>> cases = WrapCases();
  std::string gaps = "top\r\n";
  for (int i = 0; i < 30; ++i) gaps += "\r\n";
  cases.emplace_back("plain rows below row 24 with empty rows between", gaps + "low\r\n\r\n\r\nlower\r\n");
  cases.emplace_back("a cursor jump below row 24", "\x1b[0mtop\x1b[45;3Hdown\x1b[2Bend\r\n");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(examples, error)) {
    if (entry.path().extension() != ".ans") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    cases.emplace_back(entry.path().filename().string(), std::string(std::istreambuf_iterator<char>(in), {}));
  }
  int files = 0;
  int filesEqual = 0;
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    ++files;
    PageImage page{};
    const PictureRead picked = ReadPicture(bytes);
    PutPicture(picked.picture, page);
    WriteBytes(dir + "/PAGE.ANS", PositionedAnsi(page));
    WriteBytes(dir + "/ART.ANS", bytes);
    Shell("cd " + Quote(dir) + " && rm -f art.png page.png && ansilove -q -o art.png ART.ANS >/dev/null 2>&1 && " +
          "ansilove -q -o page.png PAGE.ANS >/dev/null 2>&1");
    Image art, read;
    ASSERT_TRUE(ReadPng(dir + "/art.png", art) && ReadPng(dir + "/page.png", read)) << "ansilove made no picture";
    int wrong = 0;
    for (int row = 1; row <= kDrawingRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        if (!SameCell(art, read, row, column) && ++wrong <= 3) {
          ADD_FAILURE() << "ansilove shows otherwise at " << Describe(page, row, column);
        }
      }
    }
    const int drawnRows = std::max(kDrawingRows, art.height / kCellHeight);
    EXPECT_EQ(picked.picture.rows(), drawnRows);
    EXPECT_EQ(picked.losses.rowsBelow, 0);
    // The picture saved as the editor saves it, every row: ansilove draws
    // it as it draws the file, on every row.
    WriteBytes(dir + "/SAVED.ANS", PictureFileBytes(picked.picture, DrawingFormat::Ansi, picked.picture.rows(), kColumns));
    Shell("cd " + Quote(dir) + " && rm -f saved.png && ansilove -q -o saved.png SAVED.ANS >/dev/null 2>&1");
    Image saved;
    ASSERT_TRUE(ReadPng(dir + "/saved.png", saved)) << "ansilove made no picture of the saved file";
    int wrongSaved = 0;
    for (int row = 1; row <= drawnRows; ++row) {
      for (int column = 1; column <= kColumns; ++column) {
        if (!SameCell(art, saved, row, column) && ++wrongSaved <= 3) {
          ADD_FAILURE() << "the saved picture shows otherwise at row " << row << ", column " << column;
        }
      }
    }
    EXPECT_EQ(std::max(kDrawingRows, saved.height / kCellHeight), drawnRows);
    std::printf("%s: %d cells of rows 1-24 differ from ansilove, %d of the saved picture's %d rows\n", name.c_str(),
                wrong, wrongSaved, drawnRows);
    filesEqual += wrong == 0 && wrongSaved == 0;
  }
  EXPECT_GT(files, 0);
  EXPECT_EQ(filesEqual, files);
  Shell("rm -rf " + Quote(dir));
}

#endif  // KELIP_HAVE_PNG

// The value ansilove -s gives for a field ("Title: ..."), trailing blanks cut.
std::string SauceField(const std::string& listing, const std::string& field) {
  const std::size_t at = listing.find("\n" + field + ": ");
  if (at == std::string::npos) return "(none)";
  const std::size_t from = at + field.size() + 3;
  std::string value = listing.substr(from, listing.find('\n', from) - from);
  value.erase(value.find_last_not_of(' ') + 1);
  return value;
}

// A SAUCE record written by a save reads back in ansilove's own SAUCE
// reader with the same title, author, group, width, rows and flags.
TEST(DisplayOracles, AnsiloveReadsTheSauceASaveWrites) {
  if (!Installed("ansilove")) GTEST_SKIP() << "ansilove is not installed";
  const std::string dir = MakeTempDirectory();
  Picture picture;
  for (int o = 0; o < kPictureBytes; o += 2) {
    picture.cells[static_cast<std::size_t>(o)] = 'a' + (o / 2) % 26;
    picture.cells[static_cast<std::size_t>(o + 1)] = static_cast<std::uint8_t>((o / 2) % 256);
  }
  Sauce sauce;
  sauce.title = "A Menu For The Callers";
  sauce.author = "The Sysop";
  sauce.group = "Local Group";
  sauce.date = "20261225";
  sauce.flags = kSauceIceColours;
  sauce.comments = {"drawn in KELIP"};
  picture.sauce = sauce;
  WriteBytes(dir + "/SAUCE.ANS", PictureFileBytes(picture, DrawingFormat::Ansi, 20, 64));
  const std::string listing = Shell("cd " + Quote(dir) + " && ansilove -s SAUCE.ANS 2>&1");
  EXPECT_EQ(SauceField(listing, "Title"), sauce.title) << listing;
  EXPECT_EQ(SauceField(listing, "Author"), sauce.author);
  EXPECT_EQ(SauceField(listing, "Group"), sauce.group);
  EXPECT_EQ(SauceField(listing, "Date"), sauce.date);
  EXPECT_EQ(SauceField(listing, "Datatype"), "1");
  EXPECT_EQ(SauceField(listing, "Filetype"), "1");
  EXPECT_EQ(SauceField(listing, "Tinfo1"), "64");
  EXPECT_EQ(SauceField(listing, "Tinfo2"), "20");
  EXPECT_EQ(SauceField(listing, "Flags"), "0b00000001");
  Shell("rm -rf " + Quote(dir));
}

// The cells of rows 1 to lastRow that tmux shows otherwise than the page
// (the first few reported).
int CellsTmuxShowsOtherwise(const PageImage& page, const std::vector<std::vector<ScreenCell>>& cells,
                            int lastRow = kDrawingRows) {
  int wrong = 0;
  for (int row = 1; row <= lastRow; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const ScreenCell& cell = cells[static_cast<std::size_t>(row - 1)][static_cast<std::size_t>(column - 1)];
      const std::uint8_t ch = CharAt(page, row, column);
      const std::uint8_t a = AttrAt(page, row, column);
      const int background = cell.background < 0 ? 0 : cell.background;
      int foreground = cell.foreground < 0 ? 7 : cell.foreground;
      if (cell.bold && foreground < 8) foreground += 8;
      bool same = background == PcToAnsiColour((a >> 4) & 7);
      if (ch == ' ') {
        same = same && cell.glyph == " ";
      } else {
        same = same && cell.glyph == std::string(1, static_cast<char>(ch)) &&
               foreground == PcToAnsiColour(a & 7) + (a & 8);
      }
      if (!same && ++wrong <= 5) {
        ADD_FAILURE() << "tmux differs at " << Describe(page, row, column) << ": shows '" << cell.glyph << "' "
                      << foreground << " on " << background;
      }
    }
  }
  return wrong;
}

// A fresh 80 x 25 terminal that is sent the file with cat: rows 1 to 24 are
// the page, nothing scrolled, and what comes after the file (an X) is in the
// terminal's own colours on row 25.
TEST(DisplayOracles, CatIntoAFreshTerminalShowsThePage) {
  const std::string dir = MakeTempDirectory();
  int picture = 0;
  for (const PageImage& page : Pictures()) {
    SCOPED_TRACE("picture " + std::to_string(++picture));
    WriteBytes(dir + "/PIC.ANS", PictureFileBytes(PictureOf(page), DrawingFormat::Ansi, kDrawingRows, kColumns));
    TmuxSession tmux("cat PIC.ANS; printf X; sleep 30", dir);
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& lines) {
      return lines.size() >= 25 && lines[24].rfind("X", 0) == 0;
    })) << "the X after the file did not come to row 25";
    const auto cells = tmux.Cells();
    ASSERT_GE(cells.size(), 25u);
    EXPECT_EQ(CellsTmuxShowsOtherwise(page, cells), 0);
    const ScreenCell& after = cells[24][0];
    EXPECT_EQ(after.foreground, -1);
    EXPECT_EQ(after.background, -1);
    EXPECT_FALSE(after.bold);
  }
  Shell("rm -rf " + Quote(dir));
}

// ANSI art made on a Unix terminal, with LF line ends: the reader places it
// as a terminal that wraps only when the next character comes (tmux) shows
// it: full rows followed by an LF or a cursor move up or right, short rows,
// empty rows. (After a full row, a move left and an erase of the row's end
// start from column 80 in xterm, as in the reader, and from beyond it in
// tmux; they are left out here.)
TEST(DisplayOracles, UnixAnsiArtReadsAsATerminalShowsIt) {
  const std::string dir = MakeTempDirectory();
  std::string art;
  const char* colours[] = {"31", "1;32", "33;44", "0;35", "1;36;41"};
  for (int i = 0; i < 5; ++i) art += std::string("\x1b[") + colours[i] + "m" + std::string(80, static_cast<char>('a' + i)) + "\n";
  art += "\x1b[0;37mshort\n\n";
  art += "\x1b[34m" + std::string(80, 'f') + "\x1b[3Cx\n";
  art += "\x1b[32m" + std::string(80, 'g') + "\x1b[Au\n\n";
  art += "\x1b[0;1;37mlast\n\x1b[0m";  // row 10; the X comes on row 11
  WriteBytes(dir + "/UNIX.ANS", art);
  TmuxSession tmux("cat UNIX.ANS; printf X; sleep 30", dir);
  ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& lines) {
    for (const std::string& line : lines) {
      if (line.rfind("X", 0) == 0) return true;
    }
    return false;
  })) << "the X after the file did not come";
  const auto cells = tmux.Cells();
  ASSERT_GE(cells.size(), 25u);
  PageImage page{};
  PutPicture(ReadPicture(art).picture, page);
  EXPECT_EQ(CellsTmuxShowsOtherwise(page, cells, 10), 0);
  EXPECT_EQ(CharAt(page, 2, 1), 'b');  // no empty row between the full ones
  EXPECT_EQ(CharAt(page, 8, 80), 'u');
  Shell("rm -rf " + Quote(dir));
}

}  // namespace
}  // namespace kelip::e2e
