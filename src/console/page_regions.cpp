/*
 * Moves, blanks and recolours rectangles of two-byte Cells in the console's page. Operations that
 * take positions clip or reject them first and only then fetch the writable page, because
 * console.Page() marks the whole page as written and due for redrawing. The small helpers do no
 * range checks and rely on that clipping. ShiftCells is given a page directly, so it checks its
 * own columns and leaves the marking to its caller.
 */
#include "console/page_regions.h"

#include <algorithm>

namespace kelip {
namespace {

struct Region {
  int top, left, bottom, right;
};

// The part of a region that lies on the page; empty when the region is
// reversed or lies off the page.
bool OnPage(Region& r) {
  r.top = std::max(r.top, 1);
  r.left = std::max(r.left, 1);
  r.bottom = std::min(r.bottom, kRows);
  r.right = std::min(r.right, kColumns);
  return r.top <= r.bottom && r.left <= r.right;
}

std::uint8_t& At(PageImage& page, int row, int column, int byte) {
  return ByteAt(page, CellOffset(row, column) + byte);
}

void BlankRows(PageImage& page, const Region& r, int fromRow, int toRow, std::uint8_t attribute) {
  for (int row = fromRow; row <= toRow; ++row) {
    for (int column = r.left; column <= r.right; ++column) {
      At(page, row, column, 0) = 32;
      At(page, row, column, 1) = attribute;
    }
  }
}

void CopyRowPart(PageImage& page, const Region& r, int fromRow, int toRow) {
  std::copy_n(&At(page, fromRow, r.left, 0), (r.right - r.left + 1) * 2, &At(page, toRow, r.left, 0));
}

// The display's window scroll: the fill attribute is the one the region's
// top-left Cell had before the move.
void ScrollRows(PageImage& page, const Region& r, bool up, int n) {
  const std::uint8_t fill = At(page, r.top, r.left, 1);
  const int height = r.bottom - r.top + 1;
  if (n <= 0) return;
  // Without this case the blanked range would leave the region: rows 5 to 10 with n 8 would be
  // blanked from row 3.
  if (n >= height) {
    BlankRows(page, r, r.top, r.bottom, fill);
    return;
  }
  if (up) {
    // Each row is read before it is overwritten, so this loop runs from the top and the downward
    // one from the bottom. With rows 5 to 10 and n 2, rows 7 to 10 move to 5 to 8, and 9 and 10
    // are blanked.
    for (int row = r.top; row <= r.bottom - n; ++row) CopyRowPart(page, r, row + n, row);
    BlankRows(page, r, r.bottom - n + 1, r.bottom, fill);
  } else {
    for (int row = r.bottom; row >= r.top + n; --row) CopyRowPart(page, r, row - n, row);
    BlankRows(page, r, r.top, r.top + n - 1, fill);
  }
}

// Left and right keep the attributes of the columns they blank.
void ScrollColumns(PageImage& page, const Region& r, bool left, int n) {
  const int width = r.right - r.left + 1;
  // Unlike in ScrollRows, a count of 0 or less blanks the whole width. Going left in columns 11 to
  // 20 with n 3, columns 14 to 20 move to 11 to 17, and 18 to 20 get blanks.
  if (n <= 0 || n > width) n = width;
  const int cells = width - n;
  for (int row = r.top; row <= r.bottom; ++row) {
    std::uint8_t* const start = &At(page, row, r.left, 0);
    if (left) {
      std::copy_n(start + 2 * n, 2 * cells, start);
    } else {
      std::copy_backward(start, start + 2 * cells, start + 2 * width);
    }
    const int firstBlank = left ? r.right - n + 1 : r.left;
    for (int column = firstBlank; column < firstBlank + n; ++column) At(page, row, column, 0) = 32;
  }
}

}  // namespace

// The const console selects the Page() that marks nothing, so saving causes no redraw; SCRREST
// takes the writable one and has the whole page shown again.
void SCRSAVE(const Console& console, PageImage& image) { image = console.Page(); }

void SCRREST(Console& console, const PageImage& image) { console.Page() = image; }

void ScrollRegion(Console& console, Direction direction, int top, int left, int bottom, int right, int n) {
  Region r{top, left, bottom, right};
  if (!OnPage(r)) return;
  PageImage& page = console.Page();
  switch (direction) {
    case Direction::Up: return ScrollRows(page, r, true, n);
    case Direction::Down: return ScrollRows(page, r, false, n);
    case Direction::Left: return ScrollColumns(page, r, true, n);
    case Direction::Right: return ScrollColumns(page, r, false, n);
  }
}


void ShiftCells(PageImage& page, int row, int from, int to, int delta, Cell fill) {
  if (row < 1 || row > kRows || delta == 0) return;
  from = std::max(from, 1);
  to = std::min(to, kColumns);
  const auto put = [&](int column, Cell cell) {
    if (column < 1 || column > kColumns) return;
    At(page, row, column, 0) = cell.character;
    At(page, row, column, 1) = cell.attribute;
  };
  const auto cellAt = [&](int column) {
    return Cell{At(page, row, column, 0), At(page, row, column, 1)};
  };
  // Columns 10 to 20 with delta -3 land on 7 to 17, and 18 to 20 take the fill; with delta 3 they
  // land on 13 to 23, and 10 to 12 are filled. Cells moved off the page are dropped by put.
  if (delta < 0) {
    for (int column = from; column <= to; ++column) put(column + delta, cellAt(column));
    for (int column = to + delta + 1; column <= to; ++column) put(column, fill);
  } else {
    for (int column = to; column >= from; --column) put(column + delta, cellAt(column));
    for (int column = from; column < from + delta; ++column) put(column, fill);
  }
}

void DeleteScreenRow(Console& console, int row, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  PageImage& page = console.Page();
  const Region all{1, 1, kRows, kColumns};
  for (int r = row; r < kRows; ++r) CopyRowPart(page, all, r + 1, r);
  BlankRows(page, all, kRows, kRows, attribute);
}

void InsertScreenRow(Console& console, int row, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  PageImage& page = console.Page();
  const Region all{1, 1, kRows, kColumns};
  if (row < kRows) {
    // From the bottom up, so that no row is overwritten before it has moved down; the old last row
    // is lost.
    for (int r = kRows - 1; r >= row; --r) CopyRowPart(page, all, r, r + 1);
  }
  BlankRows(page, all, row, row, attribute);
}

void ReplaceAttribute(Console& console, int startOffset, std::uint8_t oldAttribute, std::uint8_t newAttribute) {
  if (startOffset < 0) return;
  PageImage& page = console.Page();
  for (int i = 0, offset = startOffset + 1; i < kRows * kColumns && offset < kPageBytes; ++i, offset += 2) {
    if (ByteAt(page, offset) == oldAttribute) ByteAt(page, offset) = newAttribute;
  }
}

void FillAttributeRect(Console& console, int startOffset, int top, int left, int bottom, int right,
                       std::uint8_t attribute) {
  Region r{top, left, bottom, right};
  if (!OnPage(r)) return;
  PageImage& page = console.Page();
  for (int row = r.top; row <= r.bottom; ++row) {
    for (int column = r.left; column <= r.right; ++column) {
      // startOffset shifts the rectangle after it was clipped, hence the second check for each
      // byte. A startOffset of 160 paints one row lower.
      const int offset = startOffset + CellOffset(row, column) + 1;
      if (offset >= 0 && offset < kPageBytes) ByteAt(page, offset) = attribute;
    }
  }
}

}  // namespace kelip
