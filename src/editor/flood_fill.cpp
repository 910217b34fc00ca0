// The flood fill (ALT-Q): the cells joined to the cursor's side by side
// (not corner to corner) that have its glyph and colour take the current
// glyph and colour, on every row of a drawing taller than the screen.

#include <utility>
#include <vector>

#include "editor/drawing_tools.h"
#include "editor/editor.h"

namespace kelip {

void FloodFill(Console& console, Editor& s) {
  const Cell start = DrawingCellAt(console, s, CursorPictureRow(s), s.Column);
  const auto newAttribute = static_cast<std::uint8_t>(s.CurrentAttribute);
  if (start.character == s.Tools.CurrentGlyph && start.attribute == newAttribute) return;
  const int rows = s.Drawing.rows();
  std::vector<bool> seen(static_cast<std::size_t>(rows) * kColumns);
  std::vector<std::pair<int, int>> todo{{CursorPictureRow(s), s.Column}};
  while (!todo.empty()) {
    const auto [row, column] = todo.back();
    todo.pop_back();
    if (row < 1 || row > rows || column < 1 || column > kColumns) continue;
    const std::size_t at = static_cast<std::size_t>(row - 1) * kColumns + static_cast<std::size_t>(column - 1);
    if (seen[at]) continue;
    const Cell cell = DrawingCellAt(console, s, row, column);
    if (cell.character != start.character || cell.attribute != start.attribute) continue;
    seen[at] = true;
    PutDrawingCell(console, s, row, column, {s.Tools.CurrentGlyph, newAttribute});
    todo.insert(todo.end(), {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}});
  }
  s.Modified = true;
}

}  // namespace kelip
