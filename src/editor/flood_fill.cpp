// The flood fill (ALT-Q): the cells joined to the cursor's side by side
// (not corner to corner) that have its glyph and colour take the current
// glyph and colour.

#include <array>
#include <utility>
#include <vector>

#include "editor/drawing_tools.h"
#include "editor/editor.h"

namespace kelip {

void FloodFill(Console& console, Editor& s) {
  const std::uint8_t glyph = console.ReadPageByte(s.CursorOffset);
  const std::uint8_t attribute = console.ReadPageByte(s.CursorOffset + 1);
  const auto newAttribute = static_cast<std::uint8_t>(s.CurrentAttribute);
  if (glyph == s.Tools.CurrentGlyph && attribute == newAttribute) return;
  std::array<bool, kDrawingRows * kColumns> seen{};
  std::vector<std::pair<int, int>> todo{{s.Row, s.Column}};
  while (!todo.empty()) {
    const auto [row, column] = todo.back();
    todo.pop_back();
    if (row < 1 || row > kDrawingRows || column < 1 || column > kColumns) continue;
    bool& was = seen[static_cast<std::size_t>((row - 1) * kColumns + column - 1)];
    const int offset = CellOffset(row, column);
    if (was || console.ReadPageByte(offset) != glyph || console.ReadPageByte(offset + 1) != attribute) continue;
    was = true;
    console.WritePageByte(offset, s.Tools.CurrentGlyph);
    console.WritePageByte(offset + 1, newAttribute);
    todo.insert(todo.end(), {{row - 1, column}, {row + 1, column}, {row, column - 1}, {row, column + 1}});
  }
  s.Modified = true;
}

}  // namespace kelip
