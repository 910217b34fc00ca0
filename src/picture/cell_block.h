#pragma once
// A rectangle of Cells lifted off the page: what a block copy or cut keeps,
// what the clipboard file holds, what a paste puts down.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "page/page.h"

namespace kelip {

// Rows and columns 1-based and inclusive; top <= bottom, left <= right.
struct CellRect {
  int top = 1, left = 1, bottom = 1, right = 1;
  int Rows() const { return bottom - top + 1; }
  int Columns() const { return right - left + 1; }
  friend bool operator==(const CellRect&, const CellRect&) = default;
};

// The rectangle with these two corners, in either order.
inline CellRect RectBetween(int row1, int column1, int row2, int column2) {
  return {std::min(row1, row2), std::min(column1, column2), std::max(row1, row2), std::max(column1, column2)};
}

struct CellBlock {
  int rows = 0;
  int columns = 0;
  std::vector<std::uint8_t> cells;  // character, attribute; row after row

  bool empty() const { return rows <= 0 || columns <= 0; }
  std::uint8_t& Char(int row, int column) { return cells[Index(row, column)]; }
  std::uint8_t Char(int row, int column) const { return cells[Index(row, column)]; }
  std::uint8_t& Attr(int row, int column) { return cells[Index(row, column) + 1]; }
  std::uint8_t Attr(int row, int column) const { return cells[Index(row, column) + 1]; }
  friend bool operator==(const CellBlock&, const CellBlock&) = default;

 private:
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(((row - 1) * columns + (column - 1)) * 2);
  }
};

inline CellBlock BlankBlock(int rows, int columns) {
  CellBlock block;
  block.rows = rows;
  block.columns = columns;
  block.cells.assign(static_cast<std::size_t>(rows * columns * 2), 0);
  for (std::size_t i = 0; i < block.cells.size(); i += 2) block.cells[i] = ' ';
  return block;
}

// The Cells of a rectangle of a page image.
inline CellBlock LiftBlock(const PageImage& page, const CellRect& rect) {
  CellBlock block = BlankBlock(rect.Rows(), rect.Columns());
  for (int r = 1; r <= block.rows; ++r) {
    for (int c = 1; c <= block.columns; ++c) {
      block.Char(r, c) = CharAt(page, rect.top + r - 1, rect.left + c - 1);
      block.Attr(r, c) = AttrAt(page, rect.top + r - 1, rect.left + c - 1);
    }
  }
  return block;
}

// The block put down with its top left at a row and column of the drawing
// (rows 1-24), every Cell replacing the one below it; what falls beyond the
// drawing's edges is left out.
inline void PutBlock(PageImage& page, const CellBlock& block, int row, int column) {
  for (int r = 1; r <= block.rows; ++r) {
    const int pageRow = row + r - 1;
    if (pageRow < 1 || pageRow > kDrawingRows) continue;
    for (int c = 1; c <= block.columns; ++c) {
      const int pageColumn = column + c - 1;
      if (pageColumn < 1 || pageColumn > kColumns) continue;
      CharAt(page, pageRow, pageColumn) = block.Char(r, c);
      AttrAt(page, pageRow, pageColumn) = block.Attr(r, c);
    }
  }
}

}  // namespace kelip
