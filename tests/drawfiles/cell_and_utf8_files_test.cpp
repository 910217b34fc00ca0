// UTF-8, BIN and XBin files in the editor: a UTF-8 file loads as its
// glyphs and is saved in UTF-8 again, a BIN file loads under its format and
// is saved in it, an XBin file's font stays with the drawing, and the file
// manager views them.

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include "drawfiles/load.h"
#include "drawfiles/save.h"
#include "harness.h"
#include "picture/formats.h"
#include "picture/reader.h"
#include "temp_dir.h"

namespace kelip {
namespace {

struct CellAndUtf8Files : ::testing::Test {
  test::TempDir dir;
  test::InDirectory here{dir.path()};
  test::EditorHarness h;
  void SetUp() override { test::StartFresh(h); }
};

// An IcyBoard display file: @X codes and box glyphs in UTF-8 after the mark.
TEST_F(CellAndUtf8Files, AUtf8FileComesBackAsUtf8FromALoadAndASave) {
  const std::string file = "\xEF\xBB\xBF@X1F\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Hi\r\n";
  dir.Write("NEWS.PCB", file);
  h.Key(keys::Alt('L')).Type("NEWS.PCB").Key(keys::Enter).Continue();
  EXPECT_EQ(h.Text(1, 1, 6), "\xC9\xCD\xBB Hi");
  EXPECT_EQ(h.Attr(1, 1), 0x1f);
  EXPECT_EQ(h.state.DrawingEncoding, TextEncoding::Utf8WithMark);
  // Saved as Ansi under another name, the glyphs are still UTF-8.
  h.Key(keys::Alt('S')).Type("a").Type("news.ans\r").Type("\r").Type("\r").Continue();
  const std::string saved = dir.Read("NEWS.ANS");
  EXPECT_TRUE(saved.starts_with("\xEF\xBB\xBF"));
  EXPECT_NE(saved.find("\xE2\x95\x94\xE2\x95\x90\xE2\x95\x97 Hi"), std::string::npos);
  EXPECT_EQ(saved.find('\xC9'), std::string::npos);
}

TEST_F(CellAndUtf8Files, ABinFileLoadsUnderItsFormatAndIsSavedInIt) {
  dir.Write("ART.BIN", std::string("H\x1fi\x1f!\x4e", 6));
  h.Key(keys::Alt('L')).Type("ART.BIN").Key(keys::Enter).Continue();
  EXPECT_EQ(h.Text(1, 1, 3), "Hi!");
  EXPECT_EQ(h.Attr(1, 3), 0x4e);
  EXPECT_EQ(h.Text(25, 12, 15), "Bin ");
  // ALT-B keeps the format of a drawing loaded from a file of Cells, and
  // its name.
  h.Key(keys::Alt('B')).Type("\r").Type("\r").Continue();
  EXPECT_EQ(FormatText(h.state.FormatName), "Bin");
  const PictureRead copy = ReadPicture(dir.Read("ART.BIN"));
  EXPECT_EQ(copy.format, DrawingFormat::Bin);
  EXPECT_EQ(copy.picture.Char(1, 2), 'i');
  EXPECT_EQ(copy.picture.Attr(1, 3), 0x4e);
  // ALT-S writes the format answered, whatever the name: A is Ansi.
  h.Key(keys::Alt('S')).Type("a").Type("ansi.bin\r").Type("\r").Type("\r").Continue();
  EXPECT_TRUE(dir.Read("ANSI.BIN").starts_with("\x1b["));
}

TEST_F(CellAndUtf8Files, AltBSavesBinAndXBinAsAnswered) {
  for (const auto& [answer, file, format] : {std::tuple{"i", "ART.BIN", DrawingFormat::Bin},
                                             std::tuple{"X", "ART.XB", DrawingFormat::XBin}}) {
    test::EditorHarness e;
    test::StartFresh(e);
    e.state.CurrentAttribute = 0x1e;
    e.Type("Hi");
    e.Key(keys::Alt('B')).Type(answer).Type("art\r").Type("\r").Type("\r").Continue();
    const PictureRead saved = ReadPicture(dir.Read(file));
    EXPECT_EQ(saved.format, format) << file;
    EXPECT_EQ(saved.picture.Char(12, 41), 'i') << file;  // typed where a fresh drawing starts: 12, 40
    EXPECT_EQ(saved.picture.Attr(12, 41), 0x1e) << file;
  }
}

TEST_F(CellAndUtf8Files, AnXBinFontStaysWithTheDrawingThroughASave) {
  std::string file("XBIN\x1a\x02\x00\x01\x00\x08\x02", 11);
  file += std::string(256 * 8, '\x3c');
  file += std::string("A\x0e" "B\x0f", 4);
  dir.Write("FONT.XB", file);
  h.Key(keys::Alt('L')).Type("FONT.XB").Key(keys::Enter).Continue();
  EXPECT_EQ(h.Text(1, 1, 2), "AB");
  ASSERT_TRUE(h.state.DrawingFont);
  // The drawing as a save writes it carries the font into an XBin file.
  const PictureRead again = ReadPicture(
      PictureFileBytes(CurrentPicture(h.console, h.state), DrawingFormat::XBin, 1, kColumns));
  ASSERT_TRUE(again.picture.font);
  EXPECT_EQ(again.picture.font->glyphs, std::vector<std::uint8_t>(256 * 8, 0x3c));
  EXPECT_EQ(again.picture.Char(1, 2), 'B');
  EXPECT_EQ(again.picture.Attr(1, 2), 0x0f);
}

TEST_F(CellAndUtf8Files, TheFileManagerViewsABinFile) {
  dir.Write("VIEW.BIN", std::string("V\x1e", 2));
  const PageImage browser = h.console.Page();
  h.Key(KeyCode::Char(' '));
  ViewDrawing(h.console, h.state, "VIEW.BIN", browser);
  EXPECT_EQ(CharAt(h.state.AlternatePage, 1, 1), 'V');
  EXPECT_EQ(AttrAt(h.state.AlternatePage, 1, 1), 0x1e);
  EXPECT_EQ(CharAt(h.state.AlternatePage, 25, 2), 'B');
}

}  // namespace
}  // namespace kelip
