// Blocks that move: M while a block is marked lifts it, the arrows carry it
// (a mouse drag inside a marked block does the same), and the cells it
// leaves become blanks in the current colour. While it moves it keeps all
// its Cells, also those carried beyond the page's edges, and what it passes
// over comes back behind it; put down, what stands beyond the edges is gone.

#include <algorithm>
#include <string>
#include <utility>

#include "editor/drawing_tools.h"
#include "editor/editor.h"

namespace kelip {
namespace {

constexpr std::string_view kMovingKeys = "Arrows Move  M/Enter Put down  ESC Put down and end";

// The part of the moving block that is on the page.
CellRect OnPage(const Editor& s) {
  const DrawingTools& t = s.Tools;
  return {std::max(1, t.MovingTop), std::max(1, t.MovingLeft),
          std::min(kDrawingRows, t.MovingTop + t.MovingCells.rows - 1),
          std::min(kColumns, t.MovingLeft + t.MovingCells.columns - 1)};
}

void ShowMovingBlock(Console& console, Editor& s) {
  const CellRect rect = OnPage(s);
  console.ShowInverse(rect.top, rect.left, rect.bottom, rect.right);
  PlaceCursor(s, rect.top, rect.left);
}

}  // namespace

void StartMovingBlock(Console& console, Editor& s) {
  DrawingTools& t = s.Tools;
  const CellRect rect = MarkedBlock(s);
  const PageImage& page = std::as_const(console).Page();
  t.MovingCells = LiftBlock(page, rect);
  t.Underneath = page;
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int column = rect.left; column <= rect.right; ++column) {
      CharAt(t.Underneath, row, column) = ' ';
      AttrAt(t.Underneath, row, column) = static_cast<std::uint8_t>(s.CurrentAttribute);
    }
  }
  t.MovingTop = rect.top;
  t.MovingLeft = rect.left;
  t.Moving = true;
  ++t.Strokes;
  ShowMovingBlock(console, s);
}

// At least one of the block's Cells stays on the page.
void MoveBlockTo(Console& console, Editor& s, int top, int left) {
  DrawingTools& t = s.Tools;
  top = std::clamp(top, 2 - t.MovingCells.rows, kDrawingRows);
  left = std::clamp(left, 2 - t.MovingCells.columns, kColumns);
  if (top == t.MovingTop && left == t.MovingLeft) return;
  t.MovingTop = top;
  t.MovingLeft = left;
  PageImage& page = console.Page();
  std::copy(t.Underneath.begin(), t.Underneath.begin() + CellOffset(kStatusRow, 1), page.begin());
  PutBlock(page, t.MovingCells, top, left);
  s.Modified = true;
  s.UndoRun = "block-move " + std::to_string(t.Strokes);  // one move, one step
  ShowMovingBlock(console, s);
}

void PutMovingBlockDown(Console& console, Editor& s, bool staysMarked) {
  DrawingTools& t = s.Tools;
  if (!t.Moving) return;
  const CellRect rect = OnPage(s);
  t.Moving = false;
  t.MovingCells = {};
  if (!staysMarked) {
    EndBlock(console, s);
    return;
  }
  s.BlockRow = rect.top;
  s.BlockColumn = rect.left;
  PlaceCursor(s, rect.bottom, rect.right);
  console.ShowInverse(rect.top, rect.left, rect.bottom, rect.right);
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
