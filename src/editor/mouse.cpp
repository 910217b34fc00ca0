// The mouse on the drawing: a click places the cursor, a drag marks a block
// (or moves the marked block it starts in), and in line mode a drag draws a
// line.

#include <algorithm>

#include "editor/editor.h"

namespace kelip {

void MouseOnDrawing(Console& console, Editor& s, KeyCode key) {
  const MouseEvent& event = key.mouse();
  if (event.button != 0 || event.row < 1 || event.column < 1) return;  // only the left button acts
  const int row = std::min<int>(event.row, kDrawingRows);
  const int column = std::min<int>(event.column, kColumns);
  switch (event.action) {
    case MouseEvent::Press:
      if (event.row > kDrawingRows) return;  // row 25 is no part of the drawing
      s.MouseHeld = true;
      // A press inside a marked block takes hold of it: a drag moves it.
      if (s.BlockMarked && MarkedBlock(s).Contains(row, column)) {
        StartMovingBlock(console, s);
        s.Tools.GripRow = row - s.Tools.MovingTop;
        s.Tools.GripColumn = column - s.Tools.MovingLeft;
        break;
      }
      EndBlock(console, s);
      PlaceCursor(s, row, column);
      break;
    case MouseEvent::Drag:
      if (!s.MouseHeld) return;
      if (s.Tools.Moving) {
        MoveBlockTo(console, s, row - s.Tools.GripRow, column - s.Tools.GripColumn);
      } else if (s.LineMode) {
        LineTo(console, s, row, column);
        s.UndoRun = "line-mouse";  // one drag, one stroke
      } else {
        if (!s.BlockMarked) MarkBlock(console, s);
        PlaceCursor(s, row, column);
        const CellRect block = MarkedBlock(s);
        console.ShowInverse(block.top, block.left, block.bottom, block.right);
      }
      break;
    case MouseEvent::Release:
      s.MouseHeld = false;
      PutMovingBlockDown(console, s, true);
      break;
  }
}

}  // namespace kelip
