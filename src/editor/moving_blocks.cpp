// Blocks that move: M while a block is marked lifts it, the arrows carry it
// (a mouse drag inside a marked block does the same), and the cells it
// leaves become blanks in the current colour. While it moves it keeps all
// its Cells, also those carried beyond the drawing's edges, and what it
// passes over comes back behind it; put down, what stands beyond the edges
// is gone. Its rows are rows of the drawing: on a drawing taller than the
// screen it moves past the window, which follows it.

#include <algorithm>
#include <string>
#include <utility>

#include "editor/drawing_tools.h"
#include "editor/editor.h"

namespace kelip {
namespace {

constexpr std::string_view kMovingKeys = "Arrows Move  M/Enter Put down  ESC Put down and end";

// The part of the moving block that is on the drawing, in rows of the
// drawing.
CellRect OnDrawing(const Editor& s) {
  const DrawingTools& t = s.Tools;
  return {std::max(1, t.MovingTop), std::max(1, t.MovingLeft),
          std::min(s.Drawing.rows(), t.MovingTop + t.MovingCells.rows - 1),
          std::min(kColumns, t.MovingLeft + t.MovingCells.columns - 1)};
}

// The window shows the block's top left corner, where the cursor goes, and
// the block shows in inverse colours.
void ShowMovingBlock(Console& console, Editor& s) {
  const CellRect rect = OnDrawing(s);
  PlaceCursorInDrawing(console, s, rect.top, rect.left);
  if (const std::optional<CellRect> shown = RectOnScreen(s, rect)) {
    console.ShowInverse(shown->top, shown->left, shown->bottom, shown->right);
  }
}

}  // namespace

void StartMovingBlock(Console& console, Editor& s) {
  DrawingTools& t = s.Tools;
  const CellRect rect = MarkedBlock(s);
  t.MovingCells = LiftDrawingBlock(console, s, rect);
  t.Underneath = CurrentPicture(console, s);
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int column = rect.left; column <= rect.right; ++column) {
      t.Underneath.Char(row, column) = ' ';
      t.Underneath.Attr(row, column) = static_cast<std::uint8_t>(s.CurrentAttribute);
    }
  }
  t.MovingTop = rect.top;
  t.MovingLeft = rect.left;
  t.Moving = true;
  ++t.Strokes;
  ShowMovingBlock(console, s);
}

// At least one of the block's Cells stays on the drawing. Only the Cells the
// block left and the ones it comes to are written, whatever the drawing's
// height.
void MoveBlockTo(Console& console, Editor& s, int top, int left) {
  DrawingTools& t = s.Tools;
  top = std::clamp(top, 2 - t.MovingCells.rows, s.Drawing.rows());
  left = std::clamp(left, 2 - t.MovingCells.columns, kColumns);
  if (top == t.MovingTop && left == t.MovingLeft) return;
  const CellRect leftBehind = OnDrawing(s);
  for (int row = leftBehind.top; row <= leftBehind.bottom; ++row) {
    for (int column = leftBehind.left; column <= leftBehind.right; ++column) {
      PutDrawingCell(console, s, row, column, {t.Underneath.Char(row, column), t.Underneath.Attr(row, column)});
    }
  }
  t.MovingTop = top;
  t.MovingLeft = left;
  PutDrawingBlock(console, s, t.MovingCells, top, left);
  s.Modified = true;
  s.UndoRun = "block-move " + std::to_string(t.Strokes);  // one move, one step
  console.ClearInverse();
  ShowMovingBlock(console, s);
}

void PutMovingBlockDown(Console& console, Editor& s, bool staysMarked) {
  DrawingTools& t = s.Tools;
  if (!t.Moving) return;
  const CellRect rect = OnDrawing(s);
  t.Moving = false;
  t.MovingCells = {};
  t.Underneath = Picture(0);
  if (!staysMarked) {
    EndBlock(console, s);
    return;
  }
  s.BlockRow = rect.top;
  s.BlockColumn = rect.left;
  PlaceCursorInDrawing(console, s, rect.bottom, rect.right);
  if (const std::optional<CellRect> shown = RectOnScreen(s, rect)) {
    console.ShowInverse(shown->top, shown->left, shown->bottom, shown->right);
  }
}

bool MovingBlockKey(Console& console, Editor& s, KeyCode key) {
  if (key.IsMouse()) return false;
  const DrawingTools& t = s.Tools;
  if (key == keys::Up || key == keys::ShiftUp) {
    MoveBlockTo(console, s, t.MovingTop - 1, t.MovingLeft);
  } else if (key == keys::Down || key == keys::ShiftDown) {
    MoveBlockTo(console, s, t.MovingTop + 1, t.MovingLeft);
  } else if (key == keys::Left || key == keys::ShiftLeft) {
    MoveBlockTo(console, s, t.MovingTop, t.MovingLeft - 1);
  } else if (key == keys::Right || key == keys::ShiftRight) {
    MoveBlockTo(console, s, t.MovingTop, t.MovingLeft + 1);
  } else if (UpperCaseKey(key) == KeyCode::Char('M') || key == keys::Enter) {
    PutMovingBlockDown(console, s, true);
  } else if (key == keys::Esc || key == keys::Alt('M')) {
    PutMovingBlockDown(console, s, false);
  } else {
    PutMovingBlockDown(console, s, false);
    return false;
  }
  return true;
}

std::string MovingBlockStatus(const Editor& s) {
  const CellBlock& block = s.Tools.MovingCells;
  return " Moving " + std::to_string(block.columns) + "x" + std::to_string(block.rows) + ": " + std::string(kMovingKeys);
}

}  // namespace kelip
