// Half-block painting (ALT-W): each cell two pixels, painted with ▀ ▄ █ and
// blanks so that the half not painted keeps its colour.

#include <gtest/gtest.h>

#include <vector>

#include "harness.h"
#include "printers.h"

namespace kelip {
namespace {

using test::EditorHarness;

constexpr std::uint8_t kUpper = 0xDF;  // ▀
constexpr std::uint8_t kLower = 0xDC;  // ▄
constexpr std::uint8_t kFull = 0xDB;   // █

// What a viewer shows in the two halves of a cell, from the glyph's shape:
// ▀ the foreground above the background, ▄ below it, █ the foreground in
// both, a blank the background in both; the background is bright only with
// iCE colours.
struct Shown {
  int upper, lower;
  friend bool operator==(const Shown&, const Shown&) = default;
};
Shown ShownHalves(std::uint8_t glyph, std::uint8_t attribute, bool ice) {
  const int foreground = attribute & 15;
  const int background = ((attribute >> 4) & 7) + (ice && (attribute & 0x80) ? 8 : 0);
  if (glyph == kUpper) return {foreground, background};
  if (glyph == kLower) return {background, foreground};
  if (glyph == kFull) return {foreground, foreground};
  return {background, background};
}

// Every cell a half-block picture can hold (and a letter, which counts as its
// background), every colour painted into either half, with and without iCE:
// the painted half shows the colour; the other half keeps its own, except
// where both are bright and the background cannot show bright without iCE,
// when it shows its dark counterpart; the cell never blinks without iCE.
TEST(HalfBlocks, EveryPaintKeepsTheOtherHalfAsAViewerShowsIt) {
  int cases = 0;
  for (const bool ice : {false, true}) {
    for (const std::uint8_t glyph : {kUpper, kLower, kFull, std::uint8_t(' '), std::uint8_t('A')}) {
      for (int attribute = 0; attribute < 256; ++attribute) {
        const Shown before = ShownHalves(glyph, static_cast<std::uint8_t>(attribute), ice);
        for (const bool lower : {false, true}) {
          for (int colour = 0; colour < 16; ++colour) {
            SCOPED_TRACE(testing::Message() << "ice " << ice << " glyph " << int(glyph) << " attribute " << attribute
                                            << (lower ? " lower " : " upper ") << colour);
            const Cell painted = PaintedHalf({glyph, static_cast<std::uint8_t>(attribute)}, lower, colour, ice);
            ASSERT_TRUE(painted.character == kUpper || painted.character == kLower || painted.character == kFull ||
                        painted.character == ' ');
            if (!ice) {
              ASSERT_EQ(painted.attribute & 0x80, 0);
            }
            int other = lower ? before.upper : before.lower;
            if (!ice && other >= 8 && colour >= 8 && other != colour) other -= 8;
            const Shown after = ShownHalves(painted.character, painted.attribute, ice);
            const Shown expected = lower ? Shown{other, colour} : Shown{colour, other};
            ASSERT_EQ(after, expected);
            ++cases;
          }
        }
      }
    }
  }
  EXPECT_EQ(cases, 2 * 5 * 256 * 2 * 16);
}

// Strokes through the key loop, each from a cell and a colour, to the cell's
// glyph and attribute: which glyph, and which colour goes in front.
TEST(HalfBlocks, StrokesMakeTheseCells) {
  struct Case {
    const char* name;
    Cell before;
    bool ice;
    int colour;  // the current attribute
    std::vector<KeyCode> keys;  // after ALT-W, the pixel cursor on the upper half of 5, 10
    Cell after;
  };
  const KeyCode pen = KeyCode::Char(' ');
  const Case cases[] = {
      {"upper red on a black blank", {' ', 0x07}, false, 4, {pen}, {kUpper, 0x04}},
      {"lower red on a black blank", {' ', 0x07}, false, 4, {keys::Down, pen}, {kLower, 0x04}},
      {"lower blue under a red upper: the painted half in front", {kUpper, 0x04}, false, 1, {keys::Down, pen}, {kLower, 0x41}},
      {"both halves red: a blank in red", {kUpper, 0x04}, false, 4, {keys::Down, pen}, {' ', 0x44}},
      {"upper yellow over blue", {' ', 0x17}, false, 14, {pen}, {kUpper, 0x1E}},
      {"upper blue over yellow: swapped, yellow in front", {kLower, 0x0E}, false, 1, {pen}, {kLower, 0x1E}},
      {"upper blue over yellow with iCE: bright background", {kLower, 0x0E}, true, 1, {pen}, {kUpper, 0xE1}},
      {"white over yellow: yellow's dark counterpart behind", {kLower, 0x0E}, false, 15, {pen}, {kUpper, 0x6F}},
      {"white over yellow with iCE", {kLower, 0x0E}, true, 15, {pen}, {kUpper, 0xEF}},
      {"yellow over yellow: a full block", {kLower, 0x0E}, false, 14, {pen}, {kFull, 0x0E}},
      {"yellow over yellow with iCE: a blank", {kLower, 0x0E}, true, 14, {pen}, {' ', 0xEE}},
      {"blink in the current colour is not painted", {' ', 0x07}, false, 0x84, {pen}, {kUpper, 0x04}},
      {"a letter counts as its background", {'A', 0x1F}, false, 4, {pen}, {kUpper, 0x14}},
      {"Down twice: the next cell's upper half", {' ', 0x07}, false, 4, {keys::Down, keys::Down, pen}, {' ', 0x07}},
      {"brush 2: both halves", {' ', 0x07}, false, 2, {KeyCode::Char('b'), pen}, {' ', 0x22}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHarness h;
    test::StartFresh(h);
    h.console.SetIceColours(c.ice);
    h.Put(5, 10, std::string(1, static_cast<char>(c.before.character)), c.before.attribute);
    h.state.CurrentAttribute = c.colour;
    PlaceCursor(h.state, 5, 10);
    h.Key(keys::Alt('W'));
    for (KeyCode key : c.keys) h.Key(key);
    h.Continue();
    EXPECT_EQ(h.Char(5, 10), c.after.character);
    EXPECT_EQ(h.Attr(5, 10), c.after.attribute);
  }
}

TEST(HalfBlocks, ThePixelCursorMovesHalfACellAndTheBrushCoversItsSquare) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 12;
  PlaceCursor(h.state, 5, 10);
  // Brush 3 from the lower half of 5, 10: three pixel rows (5 lower, 6 both)
  // and three columns.
  h.Keys({keys::Alt('W'), keys::Down, KeyCode::Char('B'), KeyCode::Char('b'), KeyCode::Char(' ')}).Continue();
  EXPECT_EQ(h.Text(4, 9, 13), "     ");
  EXPECT_EQ(h.Text(5, 9, 13), " \xdc\xdc\xdc ");
  EXPECT_EQ(h.Text(6, 9, 13), " \xdb\xdb\xdb ");
  EXPECT_EQ(h.Text(7, 9, 13), "     ");
  EXPECT_EQ(h.Attr(5, 11), 0x0C);
  EXPECT_EQ(h.Attr(6, 12), 0x0C);  // bright red both halves, no iCE: a full block
  // Row 25: the half, the brush, the pen; the cursor on its cell.
  EXPECT_EQ(h.Text(25, 20, 22), "\xdc" "3+");
  EXPECT_EQ(h.state.Row, 5);
  // The brush steps 1, 2, 3, 4 and round; the pixel cursor stops at the edges.
  h.Keys({KeyCode::Char(' '), KeyCode::Char('b'), KeyCode::Char('b')}).Continue();
  EXPECT_EQ(h.state.Tools.Brush, 1);
  for (int i = 0; i < 60; ++i) h.Key(keys::Down);
  h.Continue();
  EXPECT_EQ(h.state.Row, 24);
  EXPECT_TRUE(h.state.Tools.LowerHalf);
  EXPECT_EQ(h.Text(25, 20, 22), "\xdc" "1 ");
  // ESC ends the mode: the arrows move the cursor again, ESC no quit question.
  h.Keys({keys::Esc, keys::Up}).Continue();
  EXPECT_FALSE(h.state.Tools.HalfBlocks);
  EXPECT_EQ(h.state.Row, 23);
  EXPECT_EQ(h.Text(25, 20, 22), "Typ");
}

TEST(HalfBlocks, EachStrokeIsOneUndoStep) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 4;
  PlaceCursor(h.state, 5, 10);
  const KeyCode pen = KeyCode::Char(' ');
  // Two strokes: three cells along row 5's upper half, then down column 20.
  h.Keys({keys::Alt('W'), pen, keys::Right, keys::Right, pen}).Continue();
  EXPECT_EQ(h.Text(5, 10, 12), "\xdf\xdf\xdf");
  PlaceCursor(h.state, 5, 20);
  h.Keys({pen, keys::Down, keys::Down, pen}).Continue();
  EXPECT_EQ(h.Char(5, 20), ' ');
  EXPECT_EQ(h.Attr(5, 20), 0x44);
  EXPECT_EQ(h.Char(6, 20), kUpper);
  // Undo takes the second stroke whole, then the first.
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(h.Text(5, 10, 12), "\xdf\xdf\xdf");
  EXPECT_EQ(h.Text(6, 20, 20), " ");
  EXPECT_EQ(h.Attr(5, 20), 0x07);
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(h.Text(5, 10, 12), "   ");
}

TEST(HalfBlocks, AMouseDragPaintsEveryCellOnItsWayAsOneStep) {
  EditorHarness h;
  test::StartFresh(h);
  h.state.CurrentAttribute = 2;
  h.Keys({keys::Alt('W'), test::MouseAt(MouseEvent::Press, 3, 5), test::MouseAt(MouseEvent::Drag, 3, 9), test::MouseAt(MouseEvent::Drag, 5, 9),
          test::MouseAt(MouseEvent::Release, 5, 9)})
      .Continue();
  EXPECT_EQ(h.Text(3, 4, 10), " \xdf\xdf\xdf\xdf\xdf ");  // 5 to 9, none left out
  EXPECT_EQ(h.Text(4, 9, 9), "\xdf");
  EXPECT_EQ(h.Text(5, 9, 9), "\xdf");
  EXPECT_EQ(h.Attr(3, 7), 0x02);
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(h.Text(3, 5, 9), "     ");
  EXPECT_EQ(h.Text(5, 9, 9), " ");
}

}  // namespace
}  // namespace kelip
