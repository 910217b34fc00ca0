// The colour chooser (ALT-A) and attribute stepping (PgUp, PgDn).

#include <optional>
#include <string>
#include <string_view>

#include "colour/chooser.h"

#include "picture/colour_tables.h"
#include "console/page_regions.h"

namespace kelip {
namespace {

constexpr std::string_view kHeartListHeading =
    "Heart  CTRL-P     Description             Heart  CTRL-P       Description";
constexpr std::string_view kHeartQuestion = "Enter New Heart Code Color Attribute [1 to 36]: ";
constexpr std::string_view kCurrentAttribute = " Current Attribute ";
constexpr std::string_view kForegroundQuestion = "Enter Foreground [0 to 31]:          ";
constexpr std::string_view kBackgroundQuestion = "Enter Background [0 to 7] :          ";

constexpr int kHeartListRows = 18;  // HeartTable rows 1-18 on the left, 19-36 on the right
// Sized so that a list row fills the 80 columns: index 8, description 30, bar with its blanks 4,
// index 8, description 30.
constexpr int kDescriptionWidth = 30;
// The questions start in column 20 and their colon falls in column 46, which leaves one blank
// before the answer.
constexpr int kAnswerColumn = 48;

// Decides for both the chooser and the stepping whether attributes come from the heart table or
// from free numbers.
bool IsHeartFormat(const EditorState& s) { return s.FormatName == DrawingFormat::Heart; }

void SetAttributeColours(Console& console, int attribute) {
  const ColourNumbers colours = SplitAttribute(static_cast<std::uint8_t>(attribute));
  console.SetColours(colours.foreground, colours.background);
}

// A horizontal rule across row 2 or 21 with a T-piece under the middle bar.
void WriteRule(Console& console, int row, char piece) {
  // Index 40 is column 41, where the list rows have their bar: 8 + 30 characters, two blanks, then
  // the bar.
  std::string rule(80, '\xc4');
  rule[40] = piece;
  console.MoveCursor(row, 1);
  console.WriteText(rule);
}

// " 1 .... " or "10 .... ": the index right-aligned in two columns.
std::string IndexText(int n) { return (n < 10 ? " " : "") + std::to_string(n) + " .... "; }

// "(0)   Light Grey on Black", padded to the field's width.
std::string DescriptionField(const HeartRow& row) {
  // The code and its brackets take 6 of the 30 characters. The resize also cuts a description
  // longer than 24, which would otherwise push the bar and the right half out of line.
  std::string field = "(" + std::string(1, row.code) + ")   " + std::string(row.description);
  field.resize(kDescriptionWidth, ' ');
  return field;
}

// Shows the whole table, then asks for one index. The attribute is both the sample shown and the
// result; an answer outside the table leaves it as it was.
void HeartCodeList(Console& console, int& attribute) {
  console.SetColours(7, 0);
  console.MoveCursor(1, 1);
  console.WriteText(kHeartListHeading);
  WriteRule(console, 2, '\xc2');
  // Entry k shares a screen row with entry k + 18: row 3 shows 1 and 19, row 20 shows 18 and 36,
  // just between the rules on rows 2 and 21.
  for (int k = 1; k <= kHeartListRows; ++k) {
    const HeartRow& left = HeartTableRow(k);
    const HeartRow& right = HeartTableRow(k + kHeartListRows);
    console.MoveCursor(2 + k, 1);
    console.SetColours(7, 0);
    console.WriteText(IndexText(k));
    SetAttributeColours(console, left.attribute);
    console.WriteText(DescriptionField(left));
    console.SetColours(7, 0);
    console.WriteText("  \xb3 " + IndexText(k + kHeartListRows));
    SetAttributeColours(console, right.attribute);
    console.WriteText(DescriptionField(right));
  }
  console.SetColours(7, 0);
  WriteRule(console, 21, '\xc1');
  console.MoveCursor(22, 32);
  SetAttributeColours(console, attribute);
  console.WriteText(kCurrentAttribute);

  console.MoveCursor(24, 1);
  console.SetColours(14, 0);
  console.WriteText(kHeartQuestion);
  console.SetColours(15, 0);
  const int answer = console.AskNumber();
  if (answer >= 1 && answer <= kHeartRows) attribute = HeartTableRow(answer).attribute;
}

// The numbers first..last from a column, separated by single blanks, each in
// its own colour on black; the first on light grey, so that black shows.
void WriteColourNumbers(Console& console, int row, int column, int first, int last) {
  // The separating blank goes back to black first, or the one after the first number would carry
  // on its light grey background. The numbers 16 to 31 from column 15 take 32 digits and 15
  // blanks, ending in column 61.
  console.MoveCursor(row, column);
  for (int n = first; n <= last; ++n) {
    if (n > first) {
      console.SetColours(7, 0);
      console.WriteText(" ");
    }
    console.SetColours(n, n == first ? 7 : 0);
    console.WriteText(std::to_string(n));
  }
}

// The sides stand in columns 26 and 53, with 26 columns between them, enough for the sample on row
// 14 and the current numbers on row 16.
void WriteBox(Console& console) {
  console.SetColours(2, 0);
  const std::string line(26, '\xc4');
  console.MoveCursor(13, 26);
  console.WriteText("\xda" + line + "\xbf");
  for (int row = 14; row <= 16; ++row) {
    console.MoveCursor(row, 26);
    console.WriteText("\xb3");
    console.MoveCursor(row, 53);
    console.WriteText("\xb3");
  }
  console.MoveCursor(17, 26);
  console.WriteText("\xc0" + line + "\xd9");
}

// One typed colour number: empty keeps the old value; more than maxLength
// characters, or a value outside 0..highest, is refused (nothing).
std::optional<int> ColourAnswer(std::string_view text, std::size_t maxLength, int highest, int old) {
  // The length is checked before the value, so "031" is refused for a foreground although 31 is in
  // range.
  if (text.size() > maxLength) return std::nullopt;
  if (text.empty()) return old;
  const int value = WholeNumber(NumberValue(text));
  if (value < 0 || value > highest) return std::nullopt;
  return value;
}

// Draws the palette, then asks for foreground and background in turn, each until its answer is
// accepted. The attribute given serves only for the sample until both are known; the two old
// numbers are what empty answers fall back on.
void ColorPicker(Console& console, int& attribute, int foreground, int background) {
  console.SetColours(14, 0);
  console.MoveCursor(2, 34);
  console.WriteText("Foreground");
  WriteColourNumbers(console, 4, 20, 0, 15);
  WriteColourNumbers(console, 6, 15, 16, 31);
  console.SetColours(14, 0);
  console.MoveCursor(9, 34);
  console.WriteText("Background");
  WriteColourNumbers(console, 11, 31, 0, 7);
  WriteBox(console);
  console.MoveCursor(14, 30);
  SetAttributeColours(console, attribute);
  console.WriteText(kCurrentAttribute);
  console.SetColours(14, 0);
  console.MoveCursor(16, 29);
  console.WriteText("Fore: ");
  console.WriteNumber(foreground);
  console.WriteText("    Back: ");
  console.WriteNumber(background);

  std::optional<int> newForeground;
  // A refused answer writes both questions again; the ten blanks at the end of the foreground
  // question wipe what was typed in columns 47 to 56.
  while (!newForeground) {
    console.SetColours(7, 0);
    console.MoveCursor(20, 20);
    console.WriteText(kForegroundQuestion);
    console.MoveCursor(22, 20);
    console.WriteText(kBackgroundQuestion);
    console.MoveCursor(20, kAnswerColumn);
    console.SetColours(15, 0);
    newForeground = ColourAnswer(console.AskWord(), 2, 31, foreground);
  }
  std::optional<int> newBackground;
  while (!newBackground) {
    console.MoveCursor(22, kAnswerColumn);
    // Only the background's answer field is wiped, columns 48 to 76, so the accepted foreground
    // stays on the screen.
    console.WriteText(std::string(29, ' '));
    console.MoveCursor(22, kAnswerColumn);
    console.SetColours(15, 0);
    newBackground = ColourAnswer(console.AskWord(), 1, 7, background);
  }
  attribute = ComposeAttribute(*newForeground, *newBackground);
}

}  // namespace

// The screen is cleared and drawn over between CoverDrawing and UncoverDrawing, so a new way out
// of this function must still pass through the second. The choice goes back through the attribute
// reference, and the console is left in colours 7 on 1.
void ChangeColor(Console& console, EditorState& s, int& attribute) {
  CoverDrawing(console, s);
  const ColourNumbers colours = SplitAttribute(static_cast<std::uint8_t>(attribute));
  console.SetColours(7, 0);
  console.ClearWindow();
  if (IsHeartFormat(s)) {
    HeartCodeList(console, attribute);
  } else {
    ColorPicker(console, attribute, colours.foreground, colours.background);
  }
  UncoverDrawing(console, s);
  console.SetColours(7, 1);
}

// Steps stop at the ends and do not wrap round. In the heart format the position in the table is
// what moves, and the attribute follows from it; otherwise the attribute itself moves, and a step
// up from 254 stays at 254.
void StepAttribute(Console&, EditorState& s, int direction) {
  if (IsHeartFormat(s)) {
    s.HeartIndex += direction;
    // Both bounds are applied before the lookup, so a step of any size still names a row of the
    // table.
    if (s.HeartIndex > kHeartRows) s.HeartIndex = kHeartRows;
    if (s.HeartIndex < 1) s.HeartIndex = 1;
    s.CurrentAttribute = HeartTableRow(s.HeartIndex).attribute;
    return;
  }
  s.CurrentAttribute += direction;
  if (s.CurrentAttribute > 254) s.CurrentAttribute = 254;
  if (s.CurrentAttribute < 0) s.CurrentAttribute = 0;
}

}  // namespace kelip
