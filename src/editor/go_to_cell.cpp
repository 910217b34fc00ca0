// Go to a cell (ALT-X): the row (of the whole drawing) and the column asked
// on row 25.

#include <string>
#include <string_view>

#include "console/question_row.h"
#include "editor/drawing_tools.h"
#include "editor/editor.h"

namespace kelip {
namespace {

constexpr std::string_view kColumnQuestion = " Go to Column [1 to 80]: ";
constexpr int kQuestionHertz = 1500;
constexpr double kQuestionTicks = 2;

// An empty answer keeps the cursor's; one outside 1..highest is asked again.
int AskPlace(Console& console, std::string_view question, int current, int highest) {
  for (;;) {
    console.WriteText(question);
    const std::string answer = console.AskLine();
    if (answer.empty()) return current;
    const int value = WholeNumber(NumberValue(answer));
    if (value >= 1 && value <= highest) return value;
  }
}

}  // namespace

void GoToCell(Console& console, Editor& s) {
  QuestionRow question(console);
  question.Clear(7, 1);
  console.Tone(kQuestionHertz, kQuestionTicks);
  // A row of the drawing: the window moves to show it.
  const int height = s.Drawing.rows();
  const std::string rowQuestion = " Go to Row [1 to " + std::to_string(height) + "]: ";
  const int row = AskPlace(console, rowQuestion, CursorPictureRow(s), height);
  const int column = AskPlace(console, kColumnQuestion, s.Column, kColumns);
  PlaceCursorInDrawing(console, s, row, column);
}

}  // namespace kelip
