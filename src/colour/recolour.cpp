// Re-colouring (ALT-R) and filling (ALT-F) the picture. Every question is
// asked on row 25 alone; the key loop redraws the status line afterwards.

#include <optional>
#include <string>
#include <string_view>

#include "colour/recolour.h"

#include "colour/glyph_picker.h"
#include "console/page_regions.h"
#include "console/question_row.h"

namespace kelip {
namespace {

// A question written in pieces of two colours on one background.
struct QuestionPiece {
  std::string_view text;
  bool highlighted;
};

constexpr QuestionPiece kReColorQuestion[] = {
    {" Re-Color all text on ", false}, {"S", true}, {"creen or Re-Color a specific ", false},
    {"A", true},                       {"rea [S/A]: ", false},
};
constexpr int kReColorText = 7;       // light grey on blue
constexpr int kReColorHighlight = 15; // intense white on blue
constexpr int kReColorBackground = 1;

constexpr QuestionPiece kFillQuestion[] = {
    {" Fill screen with ", false}, {"C", true}, {"olor or with a C", false}, {"h", true}, {"aracter [C/H]: ", false},
};
constexpr QuestionPiece kFillBlockQuestion[] = {
    {" Fill block with ", false}, {"C", true}, {"olor or with a C", false}, {"h", true}, {"aracter [C/H]: ", false},
};
constexpr int kFillText = 0;       // black on light grey
constexpr int kFillHighlight = 4;  // red on light grey
constexpr int kFillBackground = 7;

constexpr std::string_view kNewScreenColour = " Enter new Character Color Attribute (CCA)  [0 to 255]: ";
constexpr std::string_view kBottomRowQuestion = " Cursor is on Top row & Left column - Enter Bottom Row: ";
constexpr std::string_view kRightColumnQuestion = " Enter Right column: ";
constexpr std::string_view kAreaColour = " Enter desired Character Color Attribute (CCA) to change to: ";
constexpr std::string_view kFillCharacterQuestion =
    " Please enter the ASCII number of character to fill screen with: ";
constexpr std::string_view kFillBlockGlyphQuestion = " Fill block with the glyph of a key, a number or ALT-J: ";
constexpr std::string_view kOverwriteQuestion = " Overwrite Current Screen? [y/N]: ";

constexpr int kFillBeepHertz = 1500;
constexpr int kOverwriteBeepHertz = 1200;
constexpr double kBeepTicks = 2;

void WriteQuestion(Console& console, const QuestionPiece (&pieces)[5], int text, int highlight, int background) {
  for (const QuestionPiece& piece : pieces) {
    console.SetColours(piece.highlighted ? highlight : text, background);
    console.WriteText(piece.text);
  }
  console.SetColours(text, background);
}

// A typed answer read as a number: the number it begins with, rounded.
int NumberOf(std::string_view answer) { return WholeNumber(NumberValue(answer)); }

// A colour answer, or nothing when it is empty or no CCA.
std::optional<std::uint8_t> AskAttribute(Console& console, std::string_view question) {
  console.WriteText(question);
  const std::string answer = console.AskLine();
  if (answer.empty()) return std::nullopt;
  const int value = NumberOf(answer);
  if (value < 0 || value > 255) return std::nullopt;
  return static_cast<std::uint8_t>(value);
}

void ReColorScreen(Console& console, EditorState& s, int cursorOffset) {
  console.ClearWindow();
  const std::uint8_t oldAttribute = console.ReadPageByte(cursorOffset + 1);
  const auto newAttribute = AskAttribute(console, kNewScreenColour);
  if (!newAttribute) return;
  ReplaceAttribute(console, 0, oldAttribute, *newAttribute);
  // And every other row of a tall drawing.
  ChangeRowsOutsideWindow(s, [&](std::uint8_t* row) {
    for (int i = 1; i < kRowBytes; i += 2) {
      if (row[i] == oldAttribute) row[i] = *newAttribute;
    }
  });
  s.Modified = true;
}

// The rectangle runs from the cursor's row and column to the answers. A right
// column left of the cursor's counts as the cursor's, so the rectangle is
// never reversed and never leaves the page.
void ReColorArea(Console& console, EditorState& s, int row, int column) {
  console.ClearWindow();
  console.WriteText(kBottomRowQuestion);
  const std::string bottomAnswer = console.AskLine();
  int bottom = bottomAnswer.empty() ? row : NumberOf(bottomAnswer);
  if (bottom < row || bottom > kDrawingRows) bottom = row;

  console.WriteText(kRightColumnQuestion);
  const std::string rightAnswer = console.AskLine();
  int right = NumberOf(rightAnswer.empty() ? std::string_view("80") : std::string_view(rightAnswer));
  if (right > kColumns) right = kColumns;
  if (right < column) right = column;

  const auto attribute = AskAttribute(console, kAreaColour);
  if (!attribute) return;
  FillAttributeRect(console, 0, row, column, bottom, right, *attribute);
  s.Modified = true;
}

// Asked before a fill overwrites unsaved changes; true to go on.
bool OverwritePrompt(Console& console) {
  console.Tone(kOverwriteBeepHertz, kBeepTicks);
  console.SetColours(kFillText, kFillBackground);
  console.ClearWindow();
  console.WriteText(kOverwriteQuestion);
  return AnswersYes(console.WaitKey(), DefaultAnswer::No);
}

// What a fill covers: the drawing (asking before it overwrites unsaved
// changes) or a block.
struct FillTarget {
  CellRect rect{1, 1, kDrawingRows, kColumns};
  bool asksOverwrite = true;
  bool wholeDrawing = true;  // every row of a tall drawing too
  std::string_view characterQuestion = kFillCharacterQuestion;
  // The question takes a glyph as well as its number (a block's).
  bool asksGlyph = false;
};

void FillCells(Console& console, EditorState& s, const FillTarget& target, std::uint8_t character,
               std::uint8_t attribute) {
  const CellRect& rect = target.rect;
  if (!target.wholeDrawing) {  // a block, in rows of the drawing
    for (int row = rect.top; row <= rect.bottom; ++row) {
      for (int column = rect.left; column <= rect.right; ++column) PutDrawingCell(console, s, row, column, {character, attribute});
    }
    return;
  }
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int column = rect.left; column <= rect.right; ++column) {
      console.WritePageByte(CellOffset(row, column), character);
      console.WritePageByte(CellOffset(row, column) + 1, attribute);
    }
  }
  ChangeRowsOutsideWindow(s, [&](std::uint8_t* row) {
    for (int i = 0; i < kRowBytes; i += 2) {
      row[i] = character;
      row[i + 1] = attribute;
    }
  });
}

void FillColor(Console& console, EditorState& s, const FillTarget& target) {
  if (target.asksOverwrite && s.Modified && !OverwritePrompt(console)) return;
  FillCells(console, s, target, ' ', static_cast<std::uint8_t>(s.CurrentAttribute));
  s.Modified = true;
}

// How a character fill ends: done (filled or turned down), or back at the
// C/H question.
enum class FillEnd { Done, AskAgain };

FillEnd FillCharacter(Console& console, EditorState& s, const FillTarget& target) {
  if (target.asksGlyph) {
    console.Tone(kFillBeepHertz, kBeepTicks);
    const std::optional<std::uint8_t> glyph =
        AskGlyph(console, s, target.characterQuestion, kFillText, kFillHighlight, kFillBackground, target.rect);
    if (!glyph) return FillEnd::AskAgain;
    FillCells(console, s, target, *glyph, static_cast<std::uint8_t>(s.CurrentAttribute));
    s.Modified = true;
    return FillEnd::Done;
  }
  console.ClearWindow();
  console.WriteText(target.characterQuestion);
  console.SetColours(kFillHighlight, kFillBackground);
  console.Tone(kFillBeepHertz, kBeepTicks);
  const std::string answer = console.AskLine();
  if (answer.empty() || answer.size() > 3) return FillEnd::AskAgain;
  const auto character = static_cast<std::uint8_t>(NumberOf(answer) & 0xFF);
  if (target.asksOverwrite && s.Modified && !OverwritePrompt(console)) return FillEnd::Done;
  FillCells(console, s, target, character, static_cast<std::uint8_t>(s.CurrentAttribute));
  s.Modified = true;
  return FillEnd::Done;
}

void Fill(Console& console, EditorState& s, const QuestionPiece (&question)[5], const FillTarget& target) {
  QuestionRow row(console);
  for (;;) {
    row.Clear(kFillText, kFillBackground);
    WriteQuestion(console, question, kFillText, kFillHighlight, kFillBackground);
    console.Tone(kFillBeepHertz, kBeepTicks);
    const KeyCode key = UpperCaseKey(console.WaitKey());
    if (key == keys::Esc) break;
    if (key == KeyCode::Char('C')) {
      FillColor(console, s, target);
      break;
    }
    if (key == KeyCode::Char('H') && FillCharacter(console, s, target) == FillEnd::Done) break;
  }
}

}  // namespace

void ReColor(Console& console, EditorState& s, int row, int column, int cursorOffset) {
  QuestionRow question(console);
  question.Clear(kReColorText, kReColorBackground);
  WriteQuestion(console, kReColorQuestion, kReColorText, kReColorHighlight, kReColorBackground);
  for (;;) {
    const KeyCode key = UpperCaseKey(console.WaitKey());
    if (key == keys::Esc) break;
    if (key == KeyCode::Char('S')) {
      ReColorScreen(console, s, cursorOffset);
      break;
    }
    if (key == KeyCode::Char('A')) {
      ReColorArea(console, s, row, column);
      break;
    }
  }
}

void FillScreen(Console& console, EditorState& s) { Fill(console, s, kFillQuestion, FillTarget{}); }

void FillBlock(Console& console, EditorState& s, const CellRect& block) {
  Fill(console, s, kFillBlockQuestion, FillTarget{block, false, false, kFillBlockGlyphQuestion, true});
}

void ReColorBlock(Console& console, EditorState& s, const CellRect& block) {
  QuestionRow question(console);
  question.Clear(kReColorText, kReColorBackground);
  const auto attribute = AskAttribute(console, kAreaColour);
  if (!attribute) return;
  for (int row = block.top; row <= block.bottom; ++row) {
    for (int column = block.left; column <= block.right; ++column) {
      PutDrawingCell(console, s, row, column, {DrawingCellAt(console, s, row, column).character, *attribute});
    }
  }
  s.Modified = 1;
}

}  // namespace kelip
