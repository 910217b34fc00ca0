// The glyph picker (ALT-J) and the glyph question of a block's fill, in the
// colour chooser's manner: a screen of choices in light grey on black, the
// question in yellow, the answer in intense white.

#include <string>

#include "colour/glyph_picker.h"

#include "page/attribute.h"
#include "picture/cell_block.h"

namespace kelip {
namespace {

constexpr std::string_view kHeading = "Glyphs";
constexpr std::string_view kQuestion = "Enter Glyph Number [0 to 255]: ";
constexpr std::string_view kCursorHint = " Arrows, a key or a number  Enter: at the cursor  F1 to F10: template  ESC: none";
constexpr std::string_view kAnswerHint = " Arrows, a key or a number  Enter or F1 to F10: this glyph  ESC: none";

// Both hints are written from column 1 of a single row, so neither may be longer than the row's 80
// columns.
static_assert(kCursorHint.size() <= 80 && kAnswerHint.size() <= 80);

constexpr int kGridTop = 6;       // the row of glyphs 0 to 15
constexpr int kGridLeft = 18;     // the column of glyphs 0, 16, 32, ...
constexpr int kGridStep = 3;      // columns from one glyph to the next
// kQuestion is written at column 1 and is 31 characters long, so the answer begins at column 32.
// Change the two together.
constexpr int kAnswerColumn = 32; // after kQuestion on row 24
constexpr int kGlyphs = 256;
constexpr int kFirstFunctionScan = 59;  // F1

constexpr int kRefusedHertz = 1500;
constexpr double kRefusedTicks = 2;

void Write(Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.WriteText(text);
}

// A number right-aligned in `width` columns.
std::string Aligned(int n, std::size_t width) {
  std::string text = std::to_string(n);
  // The width test comes before the subtraction because both sizes are unsigned and would wrap.
  // Aligned(7, 3) gives two blanks and the 7; a number wider than the width comes out whole.
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

void SetAttributeColours(Console& console, int attribute) {
  const ColourNumbers colours = SplitAttribute(static_cast<std::uint8_t>(attribute));
  console.SetColours(colours.foreground, colours.background);
}

// Redrawn whole for every key without clearing first, so each changing field has a fixed width
// that covers its earlier contents.
void DrawPicker(Console& console, const EditorState& s, int chosen, const std::string& typed, PickerUse use) {
  console.SetColours(14, 0);
  Write(console, 2, 38, kHeading);
  console.SetColours(7, 0);
  // Starting one column left of the glyphs puts the last digit of each two-column heading right
  // above its glyph: heading 0 takes columns 17 and 18, its glyphs column 18.
  for (int column = 0; column < 16; ++column) Write(console, 4, kGridLeft - 1 + column * kGridStep, Aligned(column, 2));
  for (int row = 0; row < 16; ++row) {
    console.SetColours(7, 0);
    Write(console, kGridTop + row, kGridLeft - 6, Aligned(row * 16, 3));
    for (int column = 0; column < 16; ++column) {
      const int glyph = row * 16 + column;
      // The chosen glyph stands out in black on light grey.
      console.SetColours(glyph == chosen ? 0 : 15, glyph == chosen ? 7 : 0);
      Write(console, kGridTop + row, kGridLeft + column * kGridStep, std::string(1, static_cast<char>(glyph)));
    }
  }
  console.SetColours(7, 0);
  Write(console, 23, 1, use == PickerUse::Cursor ? kCursorHint : kAnswerHint);
  console.SetColours(14, 0);
  Write(console, 24, 1, kQuestion);
  console.SetColours(15, 0);
  // Continues where the question ended. The padding wipes a digit taken back with Backspace;
  // TypeDigit keeps typed to three characters, so the count never falls below 1.
  console.WriteText(typed + std::string(4 - typed.size(), ' '));
  console.SetColours(14, 0);
  console.WriteText("Glyph ");
  SetAttributeColours(console, s.CurrentAttribute);
  console.WriteText(std::string(1, static_cast<char>(chosen)));
  console.SetColours(14, 0);
  console.WriteText(" " + Aligned(chosen, 3));
  console.MoveCursor(24, kAnswerColumn + static_cast<int>(typed.size()), Visibility::Shown);
}

// F1 to F10 deliver their own KeyCodes while the picker runs, not the
// template's characters.
void BindFunctionKeysToThemselves(Console& console) {
  for (int n = 1; n <= 10; ++n) {
    // F1 gives scan 59 and F10 gives 68. The view needs its explicit length of 2, since the
    // leading zero byte would otherwise end the text at once.
    const char keyCode[] = {'\0', static_cast<char>(kFirstFunctionScan - 1 + n)};
    console.BindSoftKey(n, std::string_view(keyCode, 2));
  }
}

bool IsDigit(KeyCode key) { return key.size() == 1 && key.first() >= '0' && key.first() <= '9'; }

// A digit added to a typed glyph number; refused with the tone where the
// number would pass 255.
bool TypeDigit(Console& console, std::string& typed, KeyCode digit) {
  const std::string longer = typed + static_cast<char>(digit.first());
  // The length is tested first, so stoi only sees one to three digits. After "25" a 6 would make
  // 256 and is refused, leaving "25" as it was; "007" is accepted as 7.
  if (longer.size() > 3 || std::stoi(longer) >= kGlyphs) {
    console.Tone(kRefusedHertz, kRefusedTicks);
    return false;
  }
  typed = longer;
  return true;
}

// A key that stands for its own glyph: one byte, not a key the answer uses.
bool IsGlyphKey(KeyCode key) {
  // Digits pass this test too, so callers ask IsDigit first.
  return key.size() == 1 && key != keys::Enter && key != keys::Esc && key != keys::Backspace;
}

}  // namespace

// Saves the window rows, covers the drawing, then draws and reads keys until one of the breaks.
// The loop has no return, so each way out runs the restoring steps below it. Here chosen always
// holds a glyph from 0 to 255, while typed holds only the digits of a number in progress.
std::optional<PickedGlyph> PickGlyph(Console& console, EditorState& s, std::uint8_t start, PickerUse use,
                                     std::optional<CellRect> shownBlock) {
  const int windowTop = console.WindowTop();
  const int windowBottom = console.WindowBottom();
  // The window is opened to all 25 rows so that ClearWindow and the rows 23 and 24 of the picker
  // are not confined to the caller's window.
  console.SetTextWindow(1, 25);
  console.ClearInverse();
  CoverDrawing(console, s);
  console.SetColours(7, 0);
  console.ClearWindow();
  // Undone by BindTemplateKeys after the loop.
  BindFunctionKeysToThemselves(console);
  int chosen = start;
  std::string typed;
  std::optional<PickedGlyph> picked;
  for (;;) {
    DrawPicker(console, s, chosen, typed, use);
    const KeyCode key = console.WaitKey();
    if (key == keys::Esc) break;
    if (key == keys::Enter) {
      picked = PickedGlyph{static_cast<std::uint8_t>(chosen), 0};
      break;
    }
    // Scans 59 to 68 become slots 1 to 10, so F3 with scan 61 gives slot 3.
    if (key.IsExtended() && key.scan() >= kFirstFunctionScan && key.scan() < kFirstFunctionScan + 10) {
      picked = PickedGlyph{static_cast<std::uint8_t>(chosen), key.scan() - kFirstFunctionScan + 1};
      break;
    }
    const int step = key == keys::Left ? -1 : key == keys::Right ? 1 : key == keys::Up ? -16 : key == keys::Down ? 16 : 0;
    if (step != 0) {
      // Adding 256 before the remainder keeps it from going negative: Up from 5 gives 245, and
      // Down from 250 gives 10. Clearing typed makes the next digit start a new number.
      chosen = (chosen + step + kGlyphs) % kGlyphs;
      typed.clear();
    } else if (key == keys::Backspace) {
      // Taking back the last digit leaves chosen alone: "65" becomes "6" and chooses 6, then the
      // empty answer still shows 6.
      if (!typed.empty()) typed.pop_back();
      if (!typed.empty()) chosen = std::stoi(typed);
    } else if (IsDigit(key)) {
      if (TypeDigit(console, typed, key)) chosen = std::stoi(typed);
    } else if (IsGlyphKey(key)) {
      chosen = key.first();
      typed.clear();
    }
  }
  UncoverDrawing(console, s);
  BindTemplateKeys(console, s);
  // A marked block (the question of its fill; rows of the drawing) shows as
  // it did where the window has it.
  if (const std::optional<CellRect> shown = shownBlock ? RectOnScreen(s, *shownBlock) : std::nullopt) {
    // Comes after UncoverDrawing, since the inverse was cleared before the picker was drawn. A
    // block with no part on the screen gives no rectangle and is skipped.
    console.ShowInverse(shown->top, shown->left, shown->bottom, shown->right);
  }
  console.SetTextWindow(windowTop, windowBottom);
  console.SetColours(7, 1);
  return picked;
}

// Asks in a loop that rewrites the row for every key. When typed has digits, glyph is their
// number; when typed is empty, glyph is either unset or came from a key.
std::optional<std::uint8_t> AskGlyph(Console& console, EditorState& s, std::string_view question, int foreground,
                                     int answerForeground, int background, std::optional<CellRect> shownBlock) {
  std::string typed;
  std::optional<std::uint8_t> glyph;
  for (;;) {
    console.SetColours(foreground, background);
    console.ClearWindow();
    console.WriteText(question);
    // Read back from the console, so the question may have any length that fits the row.
    const int answerColumn = console.CursorColumn();
    console.SetColours(answerForeground, background);
    console.WriteText(glyph && typed.empty() ? std::string(1, static_cast<char>(*glyph)) : typed);
    const int cursorColumn = console.CursorColumn();
    if (glyph) {
      // Three digits at most and one blank fit before the equals sign, so the sample stays in
      // place while the number grows.
      console.MoveCursor(kStatusRow, answerColumn + 4);
      console.SetColours(foreground, background);
      console.WriteText("= ");
      SetAttributeColours(console, s.CurrentAttribute);
      console.WriteText(std::string(1, static_cast<char>(*glyph)));
    }
    // Writing the sample moved the cursor, so it goes back behind the answer.
    console.MoveCursor(kStatusRow, cursorColumn, Visibility::Shown);
    const KeyCode key = console.WaitKey();
    if (key == keys::Enter) return glyph;
    if (key == keys::Esc) return std::nullopt;
    if (key == keys::Alt('J')) {
      // The picker starts on the answer so far, or else on the current glyph. Its slot is ignored
      // here, and leaving it with ESC returns to the question with the answer kept.
      if (const std::optional<PickedGlyph> picked = PickGlyph(console, s, glyph.value_or(s.Tools.CurrentGlyph), PickerUse::Answer, shownBlock)) {
        return picked->glyph;
      }
    } else if (key == keys::Backspace) {
      if (!typed.empty()) typed.pop_back();
      // Unlike in the picker, an emptied answer leaves no glyph, so Enter then returns nothing. A
      // glyph given by a key has no digits and goes with one Backspace.
      glyph.reset();
      if (!typed.empty()) glyph = static_cast<std::uint8_t>(std::stoi(typed));
    } else if (IsDigit(key)) {
      if (TypeDigit(console, typed, key)) glyph = static_cast<std::uint8_t>(std::stoi(typed));
    } else if (IsGlyphKey(key)) {
      typed.clear();
      glyph = key.first();
    }
  }
}

}  // namespace kelip
