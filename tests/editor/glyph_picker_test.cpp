// The glyph picker (ALT-J): its screen, and its choice at the cursor, in a
// template slot and as the answer to a block's fill.

#include <gtest/gtest.h>

#include "harness.h"
#include "printers.h"

namespace kelip {
namespace {

using test::EditorHarness;
using test::FreshEditor;

using GlyphPicker = FreshEditor;

const std::string kPickerScreen = test::ScreenPicture(R"(

                                     Glyphs

                 0  1  2  3  4  5  6  7  8  9 10 11 12 13 14 15

             0   ␀  ☺  ☻  ♥  ♦  ♣  ♠  •  ◘  ○  ◙  ♂  ♀  ♪  ♫  ☼
            16   ►  ◄  ↕  ‼  ¶  §  ▬  ↨  ↑  ↓  →  ←  ∟  ↔  ▲  ▼
            32      !  "  #  $  %  &  '  (  )  *  +  ,  -  .  /
            48   0  1  2  3  4  5  6  7  8  9  :  ;  <  =  >  ?
            64   @  A  B  C  D  E  F  G  H  I  J  K  L  M  N  O
            80   P  Q  R  S  T  U  V  W  X  Y  Z  [  \  ]  ^  _
            96   `  a  b  c  d  e  f  g  h  i  j  k  l  m  n  o
           112   p  q  r  s  t  u  v  w  x  y  z  {  |  }  ~  ⌂
           128   Ç  ü  é  â  ä  à  å  ç  ê  ë  è  ï  î  ì  Ä  Å
           144   É  æ  Æ  ô  ö  ò  û  ù  ÿ  Ö  Ü  ¢  £  ¥  ₧  ƒ
           160   á  í  ó  ú  ñ  Ñ  ª  º  ¿  ⌐  ¬  ½  ¼  ¡  «  »
           176   ░  ▒  ▓  │  ┤  ╡  ╢  ╖  ╕  ╣  ║  ╗  ╝  ╜  ╛  ┐
           192   └  ┴  ┬  ├  ─  ┼  ╞  ╟  ╚  ╔  ╩  ╦  ╠  ═  ╬  ╧
           208   ╨  ╤  ╥  ╙  ╘  ╒  ╓  ╫  ╪  ┘  ┌  █  ▄  ▌  ▐  ▀
           224   α  ß  Γ  π  Σ  σ  µ  τ  Φ  Θ  Ω  δ  ∞  φ  ε  ∩
           240   ≡  ±  ≥  ≤  ⌠  ⌡  ÷  ≈  °  ∙  ·  √  ⁿ  ²  ■   

 Arrows, a key or a number  Enter: at the cursor  F1 to F10: template  ESC: none
Enter Glyph Number [0 to 255]:     Glyph █ 219
)");

TEST_F(GlyphPicker, ShowsAllTheGlyphsWithTheCurrentOneMarked) {
  h.Key(keys::Alt('J')).Continue();
  EXPECT_EQ(h.Screen(1, 24), kPickerScreen);
  // Glyph 219 (row 13 of the grid, column 11) is the one chosen at start-up:
  // black on light grey; the others intense white on black.
  EXPECT_EQ(h.Attr(19, 51), 0x70);
  EXPECT_EQ(h.Attr(19, 48), 0x0F);
  EXPECT_EQ(h.Attr(6, 18), 0x0F);
  EXPECT_EQ(h.Attr(24, 1), 0x0E);  // the question in yellow
}

TEST_F(GlyphPicker, EscLeavesItWithNothingChosen) {
  const PageImage before = h.console.Page();
  h.Keys({keys::Alt('J'), KeyCode::Char('6'), keys::Esc}).Continue();
  EXPECT_EQ(h.console.Page(), before);
  EXPECT_EQ(h.state.Tools.CurrentGlyph, 219);
  // F1 types its template's glyph again, not its own KeyCode.
  h.Key(keys::F(1)).Continue();
  EXPECT_EQ(h.Char(12, 40), 0xDA);
}

// The keys that choose: a typed number, the arrows from the glyph chosen,
// a key for its own glyph; Enter places it at the cursor in the current
// colour and makes it the flood fill's glyph.
TEST(GlyphPickerChoice, IntoTheCursor) {
  struct Case {
    const char* name;
    std::vector<KeyCode> keys;
    std::uint8_t placed;
  };
  const Case cases[] = {
      {"a number", {KeyCode::Char('1'), KeyCode::Char('7'), KeyCode::Char('7')}, 177},
      {"a number taken back", {KeyCode::Char('1'), KeyCode::Char('7'), keys::Backspace, KeyCode::Char('6')}, 16},
      {"a number above 255 refused", {KeyCode::Char('2'), KeyCode::Char('5'), KeyCode::Char('6')}, 25},
      {"the arrows from 219", {keys::Right, keys::Right, keys::Up}, 205},
      {"the arrows round the ends", {keys::Down, keys::Down, keys::Down}, 11},
      {"a key's own glyph", {KeyCode::Char('x')}, 'x'},
      {"Enter alone: the glyph it started on", {}, 219},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHarness h;
    test::StartFresh(h);
    h.state.CurrentAttribute = 0x1E;
    PlaceCursor(h.state, 3, 5);
    h.Key(keys::Alt('J'));
    for (KeyCode key : c.keys) h.Key(key);
    h.Keys({keys::Enter}).Continue();
    EXPECT_EQ(h.Char(3, 5), c.placed);
    EXPECT_EQ(h.Attr(3, 5), 0x1E);
    EXPECT_EQ(h.state.Column, 6);
    EXPECT_EQ(h.state.Tools.CurrentGlyph, c.placed);
    EXPECT_EQ(h.Text(25, 50, 52), "1\xda ");  // row 25 drawn again, with the strip
    h.Key(keys::Alt('U')).Continue();         // one step
    EXPECT_EQ(h.Char(3, 5), ' ');
  }
}

TEST(GlyphPickerChoice, IntoATemplateSlotThatStays) {
  EditorHarness h;
  test::StartFresh(h);
  PlaceCursor(h.state, 3, 5);
  // ▒ into F3 of template 1, ♣ into F10 of template 6.
  h.Keys({keys::Alt('J'), KeyCode::Char('1'), KeyCode::Char('7'), KeyCode::Char('7'), keys::F(3)}).Continue();
  EXPECT_EQ(h.Char(3, 5), ' ');  // nothing placed
  EXPECT_EQ(h.Text(25, 50, 57), "1\xda 2\xbf 3\xb1");
  h.Keys({keys::ShiftF(6), keys::Alt('J'), KeyCode::Char('5'), keys::F(10)}).Continue();
  EXPECT_EQ(h.Char(25, 79), 5);
  // A glyph whose key is a command (3 is CTRL-C, 13 Enter) keeps the slot's own, with the tone.
  h.backend.tones.clear();
  h.Keys({keys::Alt('J'), KeyCode::Char('1'), KeyCode::Char('3'), keys::F(9)}).Continue();
  EXPECT_EQ(h.Char(25, 75), 249);
  EXPECT_EQ(h.backend.tones.size(), 1u);
  // Other templates, and commands that draw row 25 again, keep them.
  h.Keys({keys::ShiftF(1), keys::Alt('C'), KeyCode::Char('y'), keys::F(3), keys::F(4)}).Continue();
  EXPECT_EQ(h.Text(25, 57, 57), "\xb1");
  EXPECT_EQ(h.Text(12, 40, 41), "\xb1\xd9");
  h.Keys({keys::ShiftF(6), keys::F(10), keys::F(9)}).Continue();
  EXPECT_EQ(h.Text(12, 42, 43), "\x05\xf9");
}

// Mark rows 5-6, columns 10-12, then F, H and the keys of the answer.
void FillBlockWith(EditorHarness& h, std::initializer_list<KeyCode> answer) {
  test::StartFresh(h);
  h.state.CurrentAttribute = 0x4E;
  PlaceCursor(h.state, 5, 10);
  h.Keys({keys::Alt('M'), keys::Down, keys::Right, keys::Right, KeyCode::Char('f'), KeyCode::Char('h')});
  h.Keys(answer).Continue();
}

TEST(GlyphPickerChoice, AnswersTheBlocksFillWithTheGlyphShown) {
  struct Case {
    const char* name;
    std::initializer_list<KeyCode> answer;
    std::uint8_t filled;
  };
  const Case cases[] = {
      {"the picker", {keys::Alt('J'), KeyCode::Char('1'), KeyCode::Char('7'), KeyCode::Char('6'), keys::Enter}, 176},
      {"the picker's F key", {keys::Alt('J'), keys::Left, keys::F(2)}, 218},
      {"a number", {KeyCode::Char('1'), KeyCode::Char('7'), KeyCode::Char('8'), keys::Enter}, 178},
      {"a key", {KeyCode::Char('#'), keys::Enter}, '#'},
      {"a template's glyph", {keys::F(5), keys::Enter}, 196},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EditorHarness h;
    FillBlockWith(h, c.answer);
    EXPECT_EQ(h.Text(5, 9, 13), " " + std::string(3, static_cast<char>(c.filled)) + " ");
    EXPECT_EQ(h.Text(6, 10, 12), std::string(3, static_cast<char>(c.filled)));
    EXPECT_EQ(h.Attr(6, 12), 0x4E);
    EXPECT_TRUE(h.state.BlockMarked);
    // F1 types its template's glyph again (it ends the block and is placed
    // at the cursor, the block's far corner).
    h.Key(keys::F(1)).Continue();
    EXPECT_EQ(h.Char(6, 12), 0xDA);
  }
}

TEST(GlyphPickerChoice, TheBlocksFillQuestionShowsTheGlyph) {
  EditorHarness h;
  FillBlockWith(h, {KeyCode::Char('1'), KeyCode::Char('7'), KeyCode::Char('7')});
  const std::string question = " Fill block with the glyph of a key, a number or ALT-J: ";
  EXPECT_EQ(h.Screen(25, 25), question + "177 = \u2592\n");
  EXPECT_EQ(h.Attr(25, 63), 0x4E);  // in the colour the block takes
  EXPECT_EQ(h.Attr(25, 57), 0x74);  // the answer red on light grey
  // A key's glyph stands in the answer; Backspace takes back a digit.
  EditorHarness key;
  FillBlockWith(key, {KeyCode::Char('1'), KeyCode::Char('7'), keys::Backspace, KeyCode::Char('%')});
  EXPECT_EQ(key.Screen(25, 25), question + "%   = %\n");
  // ESC, or Enter with nothing, goes back to the C/H question; nothing filled.
  EditorHarness none;
  FillBlockWith(none, {KeyCode::Char('7'), keys::Esc});
  EXPECT_EQ(none.Screen(25, 25), " Fill block with Color or with a Character [C/H]:\n");
  EXPECT_EQ(none.Char(5, 10), ' ');
  EditorHarness empty;
  FillBlockWith(empty, {keys::Enter});
  EXPECT_EQ(empty.Screen(25, 25), " Fill block with Color or with a Character [C/H]:\n");
}

// ALT-F's own question still takes only a number.
TEST(GlyphPickerChoice, TheScreensFillStillAsksForTheNumber) {
  EditorHarness h;
  test::StartFresh(h);
  h.Keys({keys::Alt('F'), KeyCode::Char('h')}).Type("#").Key(keys::Enter).Continue();
  EXPECT_EQ(h.Char(1, 1), 0);  // "#" is no number: code 0
  EXPECT_EQ(h.Char(24, 80), 0);
}

}  // namespace
}  // namespace kelip
