// The mouse on the drawing: a click places the cursor, a drag marks a block
// (or moves the marked block it starts in), and in line mode a drag draws a
// line.

#include <algorithm>

#include "editor/editor.h"

namespace kelip {

constexpr int kWheelRows = 3;

void MouseOnDrawing(Console& console, Editor& s, KeyCode key) {
  const MouseEvent& event = key.mouse();
  // The wheel moves the window on a drawing taller than the screen.
  if ((event.button == 4 || event.button == 5) && event.action == MouseEvent::Press) {
    WheelWindow(console, s, event.button == 4 ? -kWheelRows : kWheelRows);
    return;
  }
  if (event.button != 0 || event.row < 1 || event.column < 1) return;  // only the left button acts
  const int row = std::min<int>(event.row, kDrawingRows);
  const int column = std::min<int>(event.column, kColumns);
  const int pictureRow = s.WindowTop + row - 1;  // blocks are in rows of the drawing
  switch (event.action) {
    case MouseEvent::Press:
      if (event.row > kDrawingRows) return;  // row 25 is no part of the drawing
      s.MouseHeld = true;
      // A press inside a marked block takes hold of it: a drag moves it.
      if (s.BlockMarked && MarkedBlock(s).Contains(pictureRow, column)) {
        StartMovingBlock(console, s);
        s.Tools.GripRow = pictureRow - s.Tools.MovingTop;
        s.Tools.GripColumn = column - s.Tools.MovingLeft;
        break;
      }
      EndBlock(console, s);
      PlaceCursor(s, row, column);
      break;
    case MouseEvent::Drag:
      if (!s.MouseHeld) return;
      if (s.Tools.Moving) {
        MoveBlockTo(console, s, pictureRow - s.Tools.GripRow, column - s.Tools.GripColumn);
      } else if (s.LineMode) {
        LineTo(console, s, row, column);
        s.UndoRun = "line-mouse";  // one drag, one stroke
      } else {
        if (!s.BlockMarked) MarkBlock(console, s);
        PlaceCursor(s, row, column);
        if (const std::optional<CellRect> shown = RectOnScreen(s, MarkedBlock(s))) {
          console.ShowInverse(shown->top, shown->left, shown->bottom, shown->right);
        }
      }
      break;
    case MouseEvent::Release:
      s.MouseHeld = false;
      PutMovingBlockDown(console, s, true);
      break;
  }
}

}  // namespace kelip
