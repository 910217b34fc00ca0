// The window on a drawing taller than the screen, and the drawing's height
// (ALT-Z).

#include <algorithm>

#include "console/question_row.h"
#include "editor/editor.h"
#include "page/attribute.h"
#include "picture/reader.h"

namespace kelip {

// A screen up or down: the cursor keeps its place on the screen.
void WindowScreenUp(Console& console, Editor& s) { SetWindowTop(console, s, s.WindowTop - kDrawingRows); }
void WindowScreenDown(Console& console, Editor& s) { SetWindowTop(console, s, s.WindowTop + kDrawingRows); }
void WindowToTop(Console& console, Editor& s) { SetWindowTop(console, s, 1); }
void WindowToBottom(Console& console, Editor& s) { SetWindowTop(console, s, LastWindowTop(s)); }

// Column 1 of the drawing's last row.
void LastRowStart(Console& console, Editor& s) { PlaceCursorInDrawing(console, s, s.Drawing.rows(), 1); }

// The wheel moves the window three rows, the cursor with it.
void WheelWindow(Console& console, Editor& s, int rows) { SetWindowTop(console, s, s.WindowTop + rows); }

bool RowsHoldDrawing(const Picture& picture, int first, int last) {
  for (int row = first; row <= last; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      if (!ShowsAsBlank(picture.Char(row, column)) || (picture.Attr(row, column) & 0x70) != 0) return true;
    }
  }
  return false;
}

void ChangeDrawingHeight(Console& console, Editor& s, int rows) {
  const int cursorRow = CursorPictureRow(s);
  Picture picture = CurrentPicture(console, s);
  picture.cells.resize(static_cast<std::size_t>(std::min(rows, picture.rows())) * kRowBytes);
  picture.GrowTo(rows);
  ShowPicture(console, s, picture);
  if (s.DrawingSauce) s.DrawingSauce->tInfo2 = static_cast<std::uint16_t>(rows);
  // The cursor stays on its row of the drawing, or on the last one left.
  PlaceCursorInDrawing(console, s, std::min(cursorRow, rows), s.Column);
}

void SetDrawingHeight(Console& console, Editor& s) {
  const int height = s.Drawing.rows();
  QuestionRow question(console, QuestionRow::Afterwards::EditorColours);
  int rows = 0;
  for (;;) {
    question.Clear(0, 7);
    console.WriteText(" Rows in the drawing [" + std::to_string(kLeastHeight) + " to " +
                      std::to_string(kPictureRowLimit) + "] - (" + std::to_string(height) + " now): ");
    console.Tone(1500, 0.5);
    console.SetColours(4, 7);
    const std::string answer = console.AskWord();
    if (answer.empty()) return;
    rows = WholeNumber(NumberValue(answer));
    if (rows >= kLeastHeight && rows <= kPictureRowLimit) break;
  }
  if (rows == height) return;
  if (rows < height && RowsHoldDrawing(CurrentPicture(console, s), rows + 1, height)) {
    question.Clear(0, 7);
    console.WriteText(" Rows " + std::to_string(rows + 1) + " to " + std::to_string(height) +
                      " hold drawing: it will be lost. Is this okay [y/N]: ");
    console.Tone(1500, 0.5);
    if (!AnswersYes(console.WaitKey(), DefaultAnswer::No)) return;
  }
  ChangeDrawingHeight(console, s, rows);
  s.Modified = true;
}

}  // namespace kelip
