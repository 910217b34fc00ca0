// The graphic templates: SHIFT-F1 to SHIFT-F10 choose one, F1 to F10 type its
// characters, and its strip stands at the right of row 25.

#include <gtest/gtest.h>

#include <string>

#include "harness.h"

namespace kelip {
namespace {

using test::EditorHarness;
using test::StartFresh;

// Each test sends keys through an editor harness and then reads the screen cells and editor state
// they leave. A template is checked in two places that must agree: the strip on row 25, and the
// characters the function keys put at the cursor, which starts at row 12, column 40. One
// parameterised test walks the whole table of templates, while the single tests cover start-up, a
// redraw, insert mode and keys that must leave the selection alone.
constexpr std::uint8_t kLabel = 23;      // light grey on blue
constexpr std::uint8_t kCharacter = 30;  // yellow on blue

// Checks row 25 from column 49 to 80: the text and the colours of the labels
// and the characters.
void ExpectStrip(const EditorHarness& h, const std::string& text) {
  // The 32 cells are a leading space, nine groups of label, character and space, then the
  // two-digit label 10, its character and a closing space.
  EXPECT_EQ(h.Text(25, 49, 80), text);
  EXPECT_EQ(h.Attr(25, 49), kLabel);
  // Groups are three cells apart: for i = 8 the label 9 is at column 74 and its character at 75.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(h.Attr(25, 50 + 3 * i), kLabel) << "label " << i + 1;
    EXPECT_EQ(h.Attr(25, 51 + 3 * i), kCharacter) << "character " << i + 1;
  }
  // Label 10 takes two cells, 77 and 78, which pushes its character to 79, off the three-cell
  // pattern.
  EXPECT_EQ(h.Attr(25, 77), kLabel);
  EXPECT_EQ(h.Attr(25, 78), kLabel);
  EXPECT_EQ(h.Attr(25, 79), kCharacter);
}

using Templates = test::FreshEditor;

TEST_F(Templates, StartUpBindsTemplateOneAndDrawsItsStrip) {
  ExpectStrip(h, " 1\xda 2\xbf 3\xc0 4\xd9 5\xc4 6\xb3 7\xc3 8\xb4 9\xc1 10\xc2 ");
  EXPECT_EQ(h.Attr(25, 80), kCharacter);

  h.state.CurrentAttribute = 30;
  h.Keys({keys::F(1), keys::F(10)}).Continue();
  EXPECT_EQ(h.Char(12, 40), 218);
  EXPECT_EQ(h.Char(12, 41), 194);
  EXPECT_EQ(h.Attr(12, 40), 30);
  EXPECT_EQ(h.Attr(12, 41), 30);
  EXPECT_EQ(h.state.Column, 42);
  EXPECT_TRUE(h.state.Modified);
}

// The characters of every template in F-key order.
struct TemplateCase {
  int n;
  const char* codes;
};

// GoogleTest finds this by argument-dependent lookup and prints the template number for a failing
// case.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << "template " << c.n; }

class EveryTemplate : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(EveryTemplate, ShiftFSelectsItAndTheFunctionKeysTypeIt) {
  const auto& [n, codes] = GetParam();
  EditorHarness h;
  StartFresh(h);
  h.Key(keys::ShiftF(n));
  for (int k = 1; k <= 10; ++k) h.Key(keys::F(k));
  h.Continue();
  EXPECT_EQ(h.state.TemplateIndex, n);
  // The ten characters fill columns 40 to 49 in key order; no code is zero, so the C string keeps
  // all ten.
  EXPECT_EQ(h.Text(12, 40, 49), std::string(codes));
  for (int k = 0; k < 10; ++k) {
    const int column = k < 9 ? 51 + 3 * k : 79;
    // Plain char may be signed, so without the cast a code such as 0xDA could compare as a
    // negative number.
    EXPECT_EQ(h.Char(25, column), static_cast<std::uint8_t>(codes[k])) << "F" << k + 1;
    EXPECT_EQ(h.Attr(25, column), kCharacter) << "F" << k + 1;
  }
  EXPECT_EQ(h.Char(25, 80), ' ');
}

INSTANTIATE_TEST_SUITE_P(
    Table, EveryTemplate,
    ::testing::Values(TemplateCase{1, "\xda\xbf\xc0\xd9\xc4\xb3\xc3\xb4\xc1\xc2"},
                      TemplateCase{2, "\xd6\xb7\xd3\xbd\xc4\xba\xc7\xb6\xd0\xd2"},
                      TemplateCase{3, "\xc9\xbb\xc8\xbc\xcd\xba\xcc\xb9\xca\xcb"},
                      TemplateCase{4, "\xd5\xb8\xd4\xbe\xcd\xb3\xc6\xb5\xcf\xd1"},
                      TemplateCase{5, "\xd7\xce\xc5\xd8\xac\xab\xaf\xae\xf1\xf6"},
                      TemplateCase{6, "\xb0\xb1\xb2\xdb\xdc\xdf\xdd\xde\xf9\xfa"},
                      TemplateCase{7, "\x80\x81\x82\x83\x84\x85\x86\x87\x88\x89"},
                      TemplateCase{8, "\x8a\x8b\x8c\x8d\x8e\x8f\x90\x91\x92\x93"},
                      TemplateCase{9, "\x94\x95\x96\x97\x98\x99\x9a\x9b\x9c\x9d"},
                      TemplateCase{10, "\x9e\x9f\xa0\xa1\xa2\xa3\xa4\xa5\xa6\xa7"}),
    [](const auto& tested) { return "Template" + std::to_string(tested.param.n); });

TEST_F(Templates, ShiftFSixThenFFourPlacesAFullBlock) {
  h.Keys({keys::ShiftF(6), keys::F(4)}).Continue();
  // 219 is 0xDB, the fourth code of template 6.
  EXPECT_EQ(h.Char(12, 40), 219);
  EXPECT_EQ(h.Attr(12, 40), 7);
}

TEST_F(Templates, ShiftFTenThenFOnePlacesPeseta) {
  h.Keys({keys::ShiftF(10), keys::F(1)}).Continue();
  EXPECT_EQ(h.Char(12, 40), 158);
}

TEST_F(Templates, TemplateFiveShowsQuarterBeforeHalf) {
  h.Key(keys::ShiftF(5)).Continue();
  ExpectStrip(h, " 1\xd7 2\xce 3\xc5 4\xd8 5\xac 6\xab 7\xaf 8\xae 9\xf1 10\xf6 ");
  // Selecting places nothing.
  EXPECT_EQ(h.Char(12, 40), 32);
  EXPECT_FALSE(h.state.Modified);
}

TEST_F(Templates, ARedrawnStatusLineShowsTheTemplateChosenLast) {
  // ALT-C answered N redraws the frame, which blanks the strip; the strip of
  // template 3 comes back and the keys still type it.
  h.Keys({keys::ShiftF(3), keys::Alt('C'), KeyCode::Char('n'), keys::F(1)}).Continue();
  // 201 is 0xC9 and 203 is 0xCB, the first and last codes of template 3.
  EXPECT_EQ(h.Char(25, 51), 201);
  EXPECT_EQ(h.Char(25, 79), 203);
  EXPECT_EQ(h.Char(12, 40), 201);
}

TEST_F(Templates, InInsertModeAFunctionKeyInserts) {
  h.Put(12, 40, "AB");
  h.Keys({keys::Ins, keys::F(5)}).Continue();
  // The literal is split because A and B are hex digits and would otherwise be read as part of the
  // \xc4 escape.
  EXPECT_EQ(h.Text(12, 40, 42), "\xc4" "AB");
}

TEST_F(Templates, DelAndCtrlF1SelectNoTemplate) {
  h.Keys({keys::ShiftF(2), keys::Del, keys::CtrlF1, KeyCode::Char('\r'), KeyCode::Char('\r')}).Continue();
  EXPECT_EQ(h.state.TemplateIndex, 2);
  // 214 is 0xD6, the first code of template 2, so the strip still agrees with the index.
  EXPECT_EQ(h.Char(25, 51), 214);
}

}  // namespace
}  // namespace kelip
