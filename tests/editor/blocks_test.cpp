// Blocks: marking, the keys that act on a marked block, the paste, and the
// clipboard file that other runs of the program share.

#include <gtest/gtest.h>

#include "block_fixture.h"
#include "drawfiles/clipboard.h"
#include "picture/sauce.h"
#include "harness.h"
#include "printers.h"
#include "temp_dir.h"

namespace kelip {
namespace {

using test::EditorHarness;

void PutFixture(EditorHarness& h) { test::PutBlockFixture(h); }

// Starts the editor with the fixture, marks rows 5-7, columns 10-12 from
// its top left corner and presses the keys.
void MarkFixtureAndPress(EditorHarness& h, std::initializer_list<KeyCode> keys, std::string_view typed = {}) {
  test::StartFresh(h);
  PutFixture(h);
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::Alt('M'), keys::Down, keys::Down, keys::Right, keys::Right});
  h.Keys(keys);
  h.Type(typed);
  h.Continue();
}

std::string Rows(const EditorHarness& h, int top, int left, int bottom, int right) {
  std::string text;
  for (int r = top; r <= bottom; ++r) text += h.Text(r, left, right) + "|";
  return text;
}

TEST(Blocks, EachKeyActsOnTheMarkedBlock) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::string rows;    // rows 5-7, columns 10-12 afterwards
    bool stillMarked;
    bool copied;
  };
  const std::string blank = "   |   |   |";
  const Case cases[] = {
      {"C copies", {KeyCode::Char('c')}, "\xda\xc4\xbf|\x11x\x10|\xdf\xdd\xdc|", false, true},
      {"X cuts", {KeyCode::Char('X')}, blank, false, true},
      {"Del deletes", {keys::Del}, blank, false, false},
      {"H mirrors across", {KeyCode::Char('h')}, "\xda\xc4\xbf|\x11x\x10|\xdc\xde\xdf|", true, false},
      {"V mirrors upright", {KeyCode::Char('V')}, "\xdc\xdd\xdf|\x11x\x10|\xc0\xc4\xd9|", true, false},
      {"B draws the box", {KeyCode::Char('b')}, "\xda\xc4\xbf|\xb3x\xb3|\xc0\xc4\xd9|", true, false},
      {"ESC ends", {keys::Esc}, "\xda\xc4\xbf|\x11x\x10|\xdf\xdd\xdc|", false, false},
      {"ALT-M ends", {keys::Alt('M')}, "\xda\xc4\xbf|\x11x\x10|\xdf\xdd\xdc|", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHarness h;
    test::StartFresh(h);
    PutFixture(h);
    PlaceCursor(h.state, 5, 10);
    h.Keys({keys::Alt('M'), keys::Down, keys::Down, keys::Right, keys::Right});
    for (KeyCode k : c.keys) h.Key(k);
    h.Continue();
    EXPECT_EQ(Rows(h, 5, 10, 7, 12), c.rows);
    EXPECT_EQ(h.state.BlockMarked, c.stillMarked);
    EXPECT_EQ(!h.state.Clipboard.empty(), c.copied);
  }
}

TEST(Blocks, MirrorsFlipTheWholeRowsAndColumnsWithTheirColours) {
  // H on a box corner: ┌ ↔ ┐ moves with its colour; the x keeps the middle.
  EditorHarness h;
  MarkFixtureAndPress(h, {KeyCode::Char('H')});
  EXPECT_EQ(h.Char(5, 10), 0xDA);  // ┐ mirrored from column 12 is ┌
  EXPECT_EQ(h.Char(6, 10), 0x11);  // ► from column 12 became ◄
  EXPECT_EQ(h.Attr(6, 10), 0x4F);
  // V: row 7 comes to row 5, its colour with it.
  EditorHarness v;
  MarkFixtureAndPress(v, {KeyCode::Char('V')});
  EXPECT_EQ(v.Attr(5, 10), 0x2A);
  EXPECT_EQ(v.Attr(7, 12), 0x1E);
  EXPECT_EQ(v.Char(7, 10), 0xC0);  // ┌ upside down is └
}

TEST(Blocks, CutAndDeleteLeaveBlanksInTheCurrentColour) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 0x5C;
  PutFixture(h);
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::Alt('M'), keys::Down, keys::Right, KeyCode::Char('x')}).Continue();
  EXPECT_EQ(h.Attr(5, 10), 0x5C);
  EXPECT_EQ(h.Attr(6, 11), 0x5C);
  EXPECT_EQ(h.Attr(6, 12), 0x4F);  // outside the block
  EXPECT_EQ(h.Char(7, 10), 0xDF);
  EXPECT_EQ(h.state.Clipboard.rows, 2);
  EXPECT_EQ(h.state.Clipboard.columns, 2);
  EXPECT_EQ(h.state.Modified, 1);
}

TEST(Blocks, FillAndReColourAskAsTheirScreenCommands) {
  EditorHarness fill;
  fill.state.CurrentAttribute = 7;
  MarkFixtureAndPress(fill, {KeyCode::Char('f'), KeyCode::Char('h')}, "176\r");
  EXPECT_EQ(Rows(fill, 5, 10, 7, 12), "\xb0\xb0\xb0|\xb0\xb0\xb0|\xb0\xb0\xb0|");
  EXPECT_EQ(fill.Char(5, 13), ' ');

  EditorHarness colour;
  MarkFixtureAndPress(colour, {KeyCode::Char('F'), KeyCode::Char('C')});
  EXPECT_EQ(Rows(colour, 5, 10, 7, 12), "   |   |   |");

  EditorHarness recolour;
  MarkFixtureAndPress(recolour, {KeyCode::Char('r')}, "31\r");
  EXPECT_EQ(Rows(recolour, 5, 10, 7, 12), "\xda\xc4\xbf|\x11x\x10|\xdf\xdd\xdc|");
  for (int r = 5; r <= 7; ++r) {
    for (int c = 10; c <= 12; ++c) EXPECT_EQ(recolour.Attr(r, c), 31);
  }
  EXPECT_TRUE(recolour.state.BlockMarked);
}

TEST(Blocks, AnotherKeyEndsTheBlockAndDoesWhatItDoes) {
  EditorHarness h;
  MarkFixtureAndPress(h, {KeyCode::Char('A')});
  EXPECT_FALSE(h.state.BlockMarked);
  EXPECT_EQ(h.Char(7, 12), 'A');  // typed at the cursor, the block's far corner
  EXPECT_EQ(h.state.Column, 13);
}

TEST(Blocks, TheBlockShowsInInverseAndRow25TellsItsSizeAndKeys) {
  EditorHarness h;
  test::StartFresh(h);
  PutFixture(h);
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::Alt('M'), keys::ShiftDown, keys::ShiftRight, keys::ShiftRight}).Continue();
  h.console.Flush();
  const PageImage& shown = h.backend.lastPresented;
  EXPECT_EQ(AttrAt(shown, 5, 10), 0x61);  // yellow on blue shown as blue on brown
  EXPECT_EQ(AttrAt(shown, 6, 12), 0x74);  // white on red as red on grey
  EXPECT_EQ(AttrAt(shown, 7, 10), 0x2A);  // row 7 is outside
  EXPECT_EQ(h.Attr(5, 10), 0x1E);         // the drawing itself keeps its colours
  EXPECT_EQ(h.Text(25, 1, 16), " Block 3x2: C Co");
  // Ended: the status row comes back and the inverse goes.
  h.Key(keys::Esc).Continue();
  h.console.Flush();
  EXPECT_EQ(AttrAt(h.backend.lastPresented, 5, 10), 0x1E);
  EXPECT_EQ(h.Text(25, 1, 8), " 6, 12  ");
}

TEST(Blocks, ShiftArrowsStartABlockWithoutAltM) {
  EditorHarness h;
  test::StartFresh(h);
  PutFixture(h);
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::ShiftRight, keys::ShiftDown, KeyCode::Char('c')}).Continue();
  EXPECT_EQ(h.state.Clipboard.rows, 2);
  EXPECT_EQ(h.state.Clipboard.columns, 2);
  EXPECT_EQ(h.state.Clipboard.Char(2, 2), 'x');
}

TEST(Paste, PutsTheBlockAtTheCursorClippedAtTheEdges) {
  EditorHarness h;
  MarkFixtureAndPress(h, {KeyCode::Char('C')});
  PlaceCursor(h.state, 23, 79);
  h.Key(keys::Alt('P')).Continue();
  EXPECT_EQ(h.Char(23, 79), 0xDA);
  EXPECT_EQ(h.Attr(23, 80), 0x1E);
  EXPECT_EQ(h.Char(24, 79), 0x11);
  EXPECT_EQ(h.Attr(24, 80), 0x4F);
  EXPECT_EQ(h.Text(25, 1, 8), " 23, 79 ");  // nothing written into row 25
  EXPECT_EQ(h.Char(24, 1), ' ');           // nothing wrapped to column 1
}

TEST(Paste, WithNothingCopiedSoundsTheToneAndChangesNothing) {
  test::TempDir dir;
  EditorHarness h;
  h.state.ClipboardFile = dir / "none/clipboard.ans";
  test::StartFresh(h);
  const Picture before = CurrentPicture(h.console, h.state);
  h.Key(keys::Alt('P')).Continue();
  EXPECT_EQ(CurrentPicture(h.console, h.state), before);
  ASSERT_FALSE(h.backend.tones.empty());
  EXPECT_EQ(h.backend.tones.back(), (ToneRecord{1500, 2}));
}

TEST(Clipboard, ACopyInOneRunPastesWithItsColoursInAnother) {
  test::TempDir dir;
  const std::string file = dir / "state/kelip/clipboard.ans";
  EditorHarness first;
  first.state.ClipboardFile = file;
  MarkFixtureAndPress(first, {KeyCode::Char('C')});
  EditorHarness second;
  second.state.ClipboardFile = file;
  test::StartFresh(second);
  PlaceCursor(second.state, 1, 1);
  second.Key(keys::Alt('P')).Continue();
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) {
      EXPECT_EQ(second.Char(1 + r, 1 + c), first.Char(5 + r, 10 + c)) << r << "," << c;
      EXPECT_EQ(second.Attr(1 + r, 1 + c), first.Attr(5 + r, 10 + c)) << r << "," << c;
    }
  }
}

TEST(Clipboard, EveryColourAndCharacterComesBackFromTheFile) {
  // All 256 attributes, and every character an Ansi text can hold.
  CellBlock block = BlankBlock(16, 16);
  for (int r = 1; r <= 16; ++r) {
    for (int c = 1; c <= 16; ++c) {
      const int n = (r - 1) * 16 + (c - 1);
      block.Attr(r, c) = static_cast<std::uint8_t>(n);
      block.Char(r, c) = (n == '\r' || n == '\n' || n == 27 || n == 26) ? ' ' : static_cast<std::uint8_t>(n);
    }
  }
  block.Char(16, 16) = ' ';  // trailing blanks stay, in their colour
  const std::optional<CellBlock> back = BlockFromClipboardBytes(ClipboardBytes(block));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, block);
  // A full-width block keeps its rows apart.
  CellBlock wide = BlankBlock(2, 80);
  wide.Char(1, 80) = 'E';
  wide.Char(2, 1) = 'S';
  ASSERT_TRUE(BlockFromClipboardBytes(ClipboardBytes(wide)));
  EXPECT_EQ(*BlockFromClipboardBytes(ClipboardBytes(wide)), wide);
}

TEST(Clipboard, TheFileIsAnAnsiPictureWithASauceRecord) {
  test::TempDir dir;
  const std::string file = dir / "kelip/clipboard.ans";
  CellBlock block = BlankBlock(2, 5);
  block.Char(1, 1) = 'K';
  ASSERT_TRUE(WriteClipboardFile(file, block));
  const std::string bytes = dir.Read("kelip/clipboard.ans");
  ASSERT_GE(bytes.size(), 129u);
  EXPECT_EQ(bytes.substr(0, 11), "\x1b[0;30;40mK");
  EXPECT_EQ(bytes.substr(bytes.size() - 128, 7), "SAUCE00");
  EXPECT_EQ(bytes[bytes.size() - 129], '\x1a');
  EXPECT_EQ(static_cast<unsigned char>(bytes[bytes.size() - 128 + 96]), 5u);  // width
  EXPECT_EQ(static_cast<unsigned char>(bytes[bytes.size() - 128 + 98]), 2u);  // rows
  EXPECT_EQ(ReadClipboardFile(file), block);
  // Its directory is the user's alone.
  const auto perms = std::filesystem::status(dir / "kelip").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::all, std::filesystem::perms::owner_all);
}

TEST(Clipboard, ItsPlaceFollowsTheStateDirectory) {
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const std::string keptState = savedState ? savedState : "";
  setenv("XDG_STATE_HOME", "/somewhere/state", 1);
  EXPECT_EQ(ClipboardFileFromEnvironment(), "/somewhere/state/kelip/clipboard.ans");
  setenv("XDG_STATE_HOME", "relative", 1);  // not absolute: ignored
  setenv("HOME", "/home/user", 1);
  EXPECT_EQ(ClipboardFileFromEnvironment(), "/home/user/.local/state/kelip/clipboard.ans");
  if (savedState) setenv("XDG_STATE_HOME", keptState.c_str(), 1); else unsetenv("XDG_STATE_HOME");
}

TEST(Blocks, SaveWritesTheBlockAloneUnderANameOfItsOwn) {
  EditorHarness h;
  std::string written;
  std::string writtenName;
  test::TempDir dir;
  test::InDirectory here(dir.path());
  test::StartFresh(h);
  h.state.WriteFileBytes = [&](std::string_view name, std::string_view bytes) {
    writtenName = std::string(name);
    written = std::string(bytes);
    return FileWriteResult{true, {}};
  };
  PutFixture(h);
  h.state.FileName = "MENU.ANS";
  h.state.FormatName = DrawingFormat::Ansi;
  h.state.Modified = 1;
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::Alt('M'), keys::Down, keys::Right, keys::Right, KeyCode::Char('s'), KeyCode::Char('i')});
  h.Type("part\r").Key(KeyCode::Char('y')).Continue();
  EXPECT_EQ(writtenName, "PART.ASC");
  EXPECT_EQ(written, "\xda\xc4\xbf\r\n\x11x\x10\r\n");
  EXPECT_EQ(h.state.FileName, "MENU.ANS");  // the drawing keeps its name
  EXPECT_EQ(FormatText(h.state.FormatName), "Ansi");  // and its format
  EXPECT_EQ(h.state.Modified, 1);
  EXPECT_FALSE(h.state.BlockMarked);

  // A drawing with a SAUCE record gives the block file the record, sized to
  // the block, as every save sizes it to what it saves.
  Sauce sauce;
  sauce.title = "Harbour";
  h.state.DrawingSauce = sauce;
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::Alt('M'), keys::Down, keys::Right, keys::Right, KeyCode::Char('s'), KeyCode::Char('h')});
  h.Type("part\r").Continue();
  EXPECT_EQ(writtenName, "PART.MNU");
  const std::optional<SauceFound> found = FindSauce(written);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->sauce.title, "Harbour");
  EXPECT_EQ(found->sauce.tInfo1, 3);
  EXPECT_EQ(found->sauce.tInfo2, 2);
  EXPECT_EQ(FormatText(h.state.FormatName), "Ansi");
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

TEST(Blocks, ABlockOfTheAlternatePageIsCopiedIntoTheDrawing) {
  test::EditorHarness h;
  test::StartFresh(h);
  CharAt(h.state.AlternatePage, 12, 40) = 'V';
  AttrAt(h.state.AlternatePage, 12, 40) = 0x4E;
  CharAt(h.state.AlternatePage, 13, 41) = 'W';
  const PageImage drawing = h.console.Page();
  // ALT-N, the block from the cursor (12, 40) to 13, 41, C; back in the drawing.
  h.Keys({keys::Alt('N'), keys::Alt('M'), keys::Right, keys::Down, KeyCode::Char('c')}).Continue();
  EXPECT_EQ(h.console.Page(), drawing);
  EXPECT_EQ(h.state.Row, 12);
  EXPECT_EQ(h.state.Column, 40);
  PlaceCursor(h.state, 1, 1);
  h.Key(keys::Alt('P')).Continue();
  EXPECT_EQ(h.Char(1, 1), 'V');
  EXPECT_EQ(h.Attr(1, 1), 0x4E);
  EXPECT_EQ(h.Char(2, 2), 'W');
  // Without ALT-M any key goes back at once, as before.
  h.Keys({keys::Alt('N'), keys::Right}).Continue();
  EXPECT_EQ(h.state.Column, 1);
  EXPECT_EQ(h.Char(1, 1), 'V');
}

}  // namespace
}  // namespace kelip
