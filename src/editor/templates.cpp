// The ten graphic templates on F1 to F10 and their strip on row 25.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/editor.h"

namespace kelip {
namespace {

constexpr int kTemplates = 10;

using TemplateCodes = std::array<std::uint8_t, 10>;

// The characters of each template in F-key order.
constexpr std::array<TemplateCodes, kTemplates> kTemplateCodes = {{
    {218, 191, 192, 217, 196, 179, 195, 180, 193, 194},  // single lines
    {214, 183, 211, 189, 196, 186, 199, 182, 208, 210},  // double upright, single across
    {201, 187, 200, 188, 205, 186, 204, 185, 202, 203},  // double lines
    {213, 184, 212, 190, 205, 179, 198, 181, 207, 209},  // single upright, double across
    {215, 206, 197, 216, 172, 171, 175, 174, 241, 246},  // crossings and signs
    {176, 177, 178, 219, 220, 223, 221, 222, 249, 250},  // shades, blocks, dots
    {128, 129, 130, 131, 132, 133, 134, 135, 136, 137},  // letters and signs 128-167
    {138, 139, 140, 141, 142, 143, 144, 145, 146, 147},
    {148, 149, 150, 151, 152, 153, 154, 155, 156, 157},
    {158, 159, 160, 161, 162, 163, 164, 165, 166, 167},
}};

// The strip text written from column 51: each character followed by two
// blanks, the ninth by three (room for the label "10"); the first six
// templates end with one more blank, so their strip reaches column 80.
struct DisplayText {
  std::array<char, 30> text{};
  std::size_t length = 0;
  constexpr std::string_view view() const { return {text.data(), length}; }
};

constexpr DisplayText MakeDisplay(const TemplateCodes& codes, bool trailingBlank) {
  DisplayText d;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    d.text[d.length++] = static_cast<char>(codes[i]);
    if (i == 9) break;
    d.text[d.length++] = ' ';
    d.text[d.length++] = ' ';
    if (i == 8) d.text[d.length++] = ' ';
  }
  if (trailingBlank) d.text[d.length++] = ' ';
  return d;
}

constexpr std::array<DisplayText, kTemplates> MakeDisplays() {
  std::array<DisplayText, kTemplates> displays{};
  for (std::size_t n = 0; n < displays.size(); ++n) displays[n] = MakeDisplay(kTemplateCodes[n], n < 6);
  return displays;
}

constexpr std::array<DisplayText, kTemplates> kTemplateDisplays = MakeDisplays();

static_assert(kTemplateDisplays[0].length == 30 && kTemplateDisplays[9].length == 29);
static_assert(static_cast<std::uint8_t>(kTemplateDisplays[0].text[28]) == 194);

// Label columns of F1 to F9 on row 25; F10's label "10" stands at 77-78.
constexpr int kLabelColumns[9] = {50, 53, 56, 59, 62, 65, 68, 71, 74};

// The template's own characters, with the glyphs the user picked into its
// slots (ALT-J) in their places.
void MakeCurrent(Editor& s, int n) {
  const auto index = static_cast<std::size_t>(n - 1);
  s.TemplateIndex = n;
  s.TemplateCodes = kTemplateCodes[index];
  bool picked = false;
  for (std::size_t slot = 0; slot < s.TemplateCodes.size(); ++slot) {
    if (const std::optional<std::uint8_t> glyph = s.Tools.SlotGlyph[index][slot]) {
      s.TemplateCodes[slot] = *glyph;
      picked = true;
    }
  }
  s.TemplateDisplay = std::string(picked ? MakeDisplay(s.TemplateCodes, n <= 6).view() : kTemplateDisplays[index].view());
}

}  // namespace

void SelectTemplate(Console& console, Editor& s, KeyCode key) {
  const int n = key.scan() - 83;
  if (n < 1 || n > kTemplates) return;
  MakeCurrent(s, n);
  ApplyTemplate(console, s);
}

void ApplyTemplate(Console& console, Editor& s) {
  console.SetColours(14, 1);
  console.MoveCursor(kStatusRow, 51);
  console.WriteText(s.TemplateDisplay);
  console.SetColours(7, 1);
  for (int i = 0; i < 9; ++i) {
    console.MoveCursor(kStatusRow, kLabelColumns[i]);
    console.WriteText(std::string(1, static_cast<char>('1' + i)));
  }
  console.MoveCursor(kStatusRow, 77);
  console.WriteText("10");
  BindTemplateKeys(console, s);
}

void ReapplyTemplate(Console& console, Editor& s) {
  const int n = (s.TemplateIndex >= 1 && s.TemplateIndex <= kTemplates) ? s.TemplateIndex : 1;
  MakeCurrent(s, n);
  ApplyTemplate(console, s);
}

}  // namespace kelip
