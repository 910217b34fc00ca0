// A drawing saved and loaded again comes back Cell for Cell, in each format,
// for pages that keep clear of what the formats cannot carry: the bytes that
// mean something when read (3, 13, 26 and 27 in Ascii and Heart, and 10 on
// their first row; 10, 13, 26 and 27 in Ansi; the first bytes of the BBS
// colour codes, 1, | and @, in Ascii), colours a format has no code for, and
// the blinking colours of CCA 128 to 143 followed by others (their fixed
// codes leave the blink and the background in force). Trailing blanks that
// show a background are kept.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "picture/colour_tables.h"
#include "page/attribute.h"
#include "picture/formats.h"
#include "drawfiles/load.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

struct Palette {
  DrawingFormat format;
  const char* name;
  std::vector<std::uint8_t> characters;
  std::vector<std::uint8_t> attributes;  // colours the format carries
};

Palette MakePalette(DrawingFormat format) {
  Palette p{format, format == DrawingFormat::Ascii ? "Ascii" : format == DrawingFormat::Ansi ? "Ansi" : "Heart", {}, {}};
  for (int c = 0; c < 256; ++c) {
    const bool lost = format == DrawingFormat::Ansi ? (c == 10 || c == 13 || c == 26 || c == 27)
                                                    : (c == 3 || c == 13 || c == 26 || c == 27);
    // An Ascii file whose text holds a board's colour code is read in
    // that board's codes.
    const bool boardCode = format == DrawingFormat::Ascii && (c == 1 || c == '|' || c == '@');
    if (boardCode) continue;
    if (!lost) p.characters.push_back(static_cast<std::uint8_t>(c));
  }
  switch (format) {
    case DrawingFormat::Ascii: p.attributes = {7}; break;
    case DrawingFormat::Heart:
      for (int n = 1; n <= kHeartRows; ++n) p.attributes.push_back(HeartTableRow(n).attribute);
      break;
    case DrawingFormat::Ansi:
      // CCA 128 to 143 set no background of their own, so they are left out.
      for (int a = 1; a < 256; ++a) {
        if (a < 128 || a >= 144) p.attributes.push_back(static_cast<std::uint8_t>(a));
      }
      break;
    default: break;  // the board formats have tests of their own
  }
  return p;
}

// Rows of runs of random characters in random colours; the blanks at the end
// of each row are light grey on black, as the reader leaves them. Rows are
// empty, full to column 80 or of any length, in runs, so that full rows
// meet empty ones; some pages start with empty rows, or with blanks in CCA 0
// on row 1, which no format gives a code.
PageImage RandomDrawing(const Palette& p, std::mt19937& random) {
  PageImage page{};
  const int emptyFirstRows = random() % 4 == 0 ? 1 + static_cast<int>(random() % 3) : 0;
  const int leadingBlanks = random() % 3 == 0 ? 1 + static_cast<int>(random() % 20) : 0;
  for (int row = 1; row <= 24; ++row) {
    const int kind = static_cast<int>(random() % 4);
    int length = kind == 0 ? 0 : kind == 1 ? 80 : static_cast<int>(random() % 81);
    if (row <= emptyFirstRows) length = 0;
    std::uint8_t attribute = p.attributes[random() % p.attributes.size()];
    // Blanks after the text: light grey, or a colour of the palette whose
    // background shows.
    std::uint8_t after = 7;
    if (random() % 3 == 0) after = p.attributes[random() % p.attributes.size()];
    for (int column = 1; column <= 80; ++column) {
      const int o = CellOffset(row, column);
      if (column > length) {
        page[o] = 32;
        page[o + 1] = after;
        continue;
      }
      if (random() % 6 == 0) attribute = p.attributes[random() % p.attributes.size()];
      std::uint8_t character = p.characters[random() % p.characters.size()];
      if (column == length && (character == 32 || character == 0 || character == 255)) character = 'x';
      // An LF before the first line end makes an Ascii or Heart file Unix text.
      if (row == 1 && character == 10 && p.format != DrawingFormat::Ansi) character = 'x';
      page[o] = character;
      page[o + 1] = attribute;
      if (row == 1 && column <= leadingBlanks && column < length) {
        page[o] = 32;
        page[o + 1] = 0;
      }
    }
  }
  return page;
}

// Cells that look the same: the same character and colour, or two blanks
// on the same background (a blank in CCA 0 comes back in the reader's light
// grey on black).
bool LookTheSame(const PageImage& a, const PageImage& b, int row, int column) {
  const std::uint8_t ca = CharAt(a, row, column);
  const std::uint8_t cb = CharAt(b, row, column);
  const std::uint8_t aa = AttrAt(a, row, column);
  const std::uint8_t ab = AttrAt(b, row, column);
  return ca == cb && LooksSame(ca, aa, ab);
}

PageImage SaveAndLoad(const PageImage& drawing, DrawingFormat format, test::TempDir& dir, std::string& formatFound) {
  dir.Write("PIC", PictureFileBytes(PictureOf(drawing), format, 24, 80));
  test::EditorHarness h;
  test::StartFresh(h);
  h.state.FileName = "PIC";
  h.state.Modified = true;
  h.console.ArmErrorTrap();
  LoadDrawing(h.console, h.state);
  h.console.DisarmErrorTrap();
  EXPECT_FALSE(h.state.Modified);
  formatFound = FormatText(h.state.FormatName);
  return h.console.Page();
}

void ExpectSamePicture(const PageImage& drawing, const PageImage& loaded, const std::string& what) {
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      ASSERT_TRUE(LookTheSame(drawing, loaded, row, column))
          << what << " row " << row << " column " << column << ": saved '" << int{CharAt(drawing, row, column)}
          << "' in CCA " << int{AttrAt(drawing, row, column)} << ", loaded '" << int{CharAt(loaded, row, column)}
          << "' in CCA " << int{AttrAt(loaded, row, column)};
    }
  }
}

using RoundTrip = test::InTempDir;

TEST_F(RoundTrip, SavedThenLoadedGivesTheSamePage) {
  std::mt19937 random(2026);
  for (DrawingFormat format : {DrawingFormat::Ascii, DrawingFormat::Heart, DrawingFormat::Ansi}) {
    const Palette palette = MakePalette(format);
    for (int trial = 0; trial < 40; ++trial) {
      const PageImage drawing = RandomDrawing(palette, random);
      std::string found;
      const PageImage loaded = SaveAndLoad(drawing, format, dir, found);
      EXPECT_EQ(found, format == DrawingFormat::Ascii ? "Ascii" : palette.name);
      ExpectSamePicture(drawing, loaded, std::string(palette.name) + " trial " + std::to_string(trial));
    }
  }
}

// Every attribute byte in Ansi, alone on a row (a letter, then blanks to the
// end of the row) and all 256 in a row of cells one after another.
TEST_F(RoundTrip, EveryAttributeComesBackInAnsi) {
  PageImage ascending{};
  for (int a = 0; a < 256; ++a) {
    PageImage drawing{};
    for (int o = 0; o < kPageBytes; o += 2) {
      // A letter in CCA 0 at the very start gets no code (it would show as
      // black on black): a blank stands there.
      drawing[o] = o == 0 && a != 0 ? 'X' : ' ';
      drawing[o + 1] = static_cast<std::uint8_t>(o < kRowBytes ? a : 7);
    }
    std::string found;
    ExpectSamePicture(drawing, SaveAndLoad(drawing, DrawingFormat::Ansi, dir, found), "CCA " + std::to_string(a));
    const int o = a * 2;
    ascending[o] = static_cast<std::uint8_t>(a == 0 ? ' ' : 'A' + a % 26);
    ascending[o + 1] = static_cast<std::uint8_t>(a);
  }
  for (int o = 512; o < kPageBytes; o += 2) {
    ascending[o] = ' ';
    ascending[o + 1] = 7;
  }
  std::string found;
  ExpectSamePicture(ascending, SaveAndLoad(ascending, DrawingFormat::Ansi, dir, found), "CCA 0 to 255");
}

// The cases the random pages may miss, each in every format.
TEST_F(RoundTrip, TheCasesThatMovedPicturesComeBackInPlace) {
  struct Put {
    int row;
    int column;
    std::string text;
    std::uint8_t attribute;
  };
  struct Case {
    const char* what;
    std::vector<Put> puts;
  };
  const std::string full(80, '#');
  const Case cases[] = {
      {"10 leading blanks in CCA 0, then Hello", {{1, 1, std::string(10, ' '), 0}, {1, 11, "Hello", 15}}},
      {"a blank first row in CCA 0", {{1, 1, std::string(80, ' '), 0}, {2, 1, "Second", 14}, {3, 1, "Third", 7}}},
      {"full rows, then empty rows", {{1, 1, full, 31}, {2, 1, full, 30}, {5, 1, full, 15}, {7, 1, "end", 12}}},
      {"a full last row after an empty one", {{22, 1, full, 30}, {24, 1, full, 9}}},
      {"the bullet, the inverse bullet, the circle and 255", {{1, 1, "Menu:\x07 Files \x07 Mail\x08\x09\xff!", 11}}},
      {"a bar that ends in blanks on red", {{1, 1, "Menu", 0x4F}, {1, 5, std::string(20, ' '), 0x40}, {2, 1, "x", 7}}},
      {"a full row of blanks on blue, then text", {{1, 1, std::string(80, ' '), 0x10}, {2, 1, "next", 7}}},
  };
  for (const Case& c : cases) {
    PageImage drawing{};
    for (int o = 0; o < kPageBytes; o += 2) {
      drawing[o] = ' ';
      drawing[o + 1] = 7;
    }
    for (const Put& p : c.puts) {
      int column = p.column;
      for (char ch : p.text) {
        CharAt(drawing, p.row, column) = static_cast<std::uint8_t>(ch);
        AttrAt(drawing, p.row, column++) = p.attribute;
      }
    }
    for (DrawingFormat format : {DrawingFormat::Ascii, DrawingFormat::Heart, DrawingFormat::Ansi}) {
      PageImage expected = drawing;
      if (format == DrawingFormat::Ascii) {
        for (int o = 1; o < kPageBytes; o += 2) expected[o] = 7;
      }
      std::string found;
      const PageImage loaded = SaveAndLoad(drawing, format, dir, found);
      ExpectSamePicture(expected, loaded, std::string(c.what) + ", format " + found);
    }
  }
}

// A picture of three screens' height, saved whole and loaded again: every
// row comes back, in each format (the board formats with colours all of
// them carry), in BIN and XBin, and in UTF-8.
TEST_F(RoundTrip, ATallPictureComesBackOnEveryRow) {
  constexpr int kRowsTall = 72;
  std::mt19937 random(34);
  // Under the format's own extension: a board's codes are read by a name.
  auto loadWhole = [&](const Picture& picture, DrawingFormat format) {
    const std::string name = "TALL" + std::string(FormatExtension(format));
    dir.Write(name, PictureFileBytes(picture, format, picture.rows(), 80));
    test::EditorHarness h;
    test::StartFresh(h);
    h.state.FileName = name;
    LoadDrawing(h.console, h.state);
    EXPECT_EQ(h.state.FormatName, format) << name;
    return CurrentPicture(h.console, h.state);
  };
  auto expectSame = [](const Picture& saved, const Picture& loaded, const std::string& what) {
    ASSERT_EQ(loaded.rows(), saved.rows()) << what;
    for (int row = 1; row <= saved.rows(); ++row) {
      for (int column = 1; column <= 80; ++column) {
        const std::uint8_t c = saved.Char(row, column);
        ASSERT_TRUE(c == loaded.Char(row, column) && LooksSame(c, saved.Attr(row, column), loaded.Attr(row, column)))
            << what << " row " << row << " column " << column;
      }
    }
  };
  for (DrawingFormat format : {DrawingFormat::Ascii, DrawingFormat::Heart, DrawingFormat::Ansi}) {
    const Palette palette = MakePalette(format);
    Picture picture = BlankPicture(kRowsTall);
    for (int screen = 0; screen < 3; ++screen) {
      const PageImage page = RandomDrawing(palette, random);
      std::copy_n(page.begin(), kPictureBytes, picture.cells.begin() + screen * kPictureBytes);
    }
    picture.Char(kRowsTall, 1) = 'x';  // the last row holds text: the file reaches it
    picture.Attr(kRowsTall, 1) = palette.attributes.front();
    expectSame(picture, loadWhole(picture, format), palette.name);
  }
  for (DrawingFormat format : {DrawingFormat::Pipe, DrawingFormat::CtrlA, DrawingFormat::PCBoard}) {
    Picture picture = BlankPicture(kRowsTall);
    for (int row = 1; row <= kRowsTall; ++row) {
      const std::string label = "Bulletin line " + std::to_string(row);
      for (std::size_t i = 0; i < label.size(); ++i) {
        picture.Char(row, 1 + static_cast<int>(i)) = static_cast<std::uint8_t>(label[i]);
        picture.Attr(row, 1 + static_cast<int>(i)) = row % 3 == 0 ? 14 : row % 3 == 1 ? 0x1F : 7;
      }
    }
    expectSame(picture, loadWhole(picture, format), std::string(FormatText(format)));
  }
  // Files of Cells keep any Cell; UTF-8 text is spelt back in code page 437.
  for (DrawingFormat format : {DrawingFormat::Bin, DrawingFormat::XBin}) {
    Picture picture = BlankPicture(kRowsTall);
    for (std::uint8_t& byte : picture.cells) byte = static_cast<std::uint8_t>(random());
    expectSame(picture, loadWhole(picture, format), std::string(FormatText(format)));
  }
  const Palette palette = MakePalette(DrawingFormat::Ansi);
  Picture utf8 = BlankPicture(kRowsTall);
  for (int screen = 0; screen < 3; ++screen) {
    const PageImage page = RandomDrawing(palette, random);
    std::copy_n(page.begin(), kPictureBytes, utf8.cells.begin() + screen * kPictureBytes);
  }
  utf8.Char(kRowsTall, 1) = 'x';
  utf8.Attr(kRowsTall, 1) = palette.attributes.front();
  utf8.encoding = TextEncoding::Utf8;
  const Picture back = loadWhole(utf8, DrawingFormat::Ansi);
  EXPECT_EQ(back.encoding, TextEncoding::Utf8);
  expectSame(utf8, back, "UTF-8 Ansi");
}

}  // namespace
}  // namespace kelip
