/*
 * Scrolls, blanks and re-colours rectangles of the text page by changing the page image in place.
 * Rows and columns count from 1 with both edges included, and a Cell is two bytes, character then
 * attribute. The region routines first clip to the page through OnPage and do nothing if no Cell
 * is left. Moves within the page run in the direction that reads each Cell before it is
 * overwritten. Up and down scrolls fill with one attribute, while left and right scrolls leave the
 * attributes of the blanked columns.
 */
#include "console/blocks.h"

#include <algorithm>

namespace kelip {
namespace {

struct Region {
  int top, left, bottom, right;
};

// The part of a region that lies on the page; empty when the region is
// reversed or lies off the page.
bool OnPage(Region& r) {
  // Clips the caller's region in place, so it must run before any offset is worked out from it.
  // Columns -3 to 90 become 1 to kColumns; left 10 with right 5 stays reversed and gives false.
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
  // Two bytes a Cell: columns 3 to 5 copy 6 bytes, characters and attributes together.
  std::copy_n(&At(page, fromRow, r.left, 0), (r.right - r.left + 1) * 2, &At(page, toRow, r.left, 0));
}

}  // namespace

void SCRSAVE(const Console& console, PageImage& image) { image = console.Page(); }

void SCRREST(Console& console, const PageImage& image) { console.Page() = image; }

// The display's window scroll: the fill attribute is the one the region's
// top-left Cell had before the move.
void ScrollRegionUp(Console& console, int top, int left, int bottom, int right, int n) {
  Region r{top, left, bottom, right};
  if (!OnPage(r)) return;
  PageImage& page = console.Page();
  // Read before the rows move, because the copying overwrites this Cell.
  const std::uint8_t fill = At(page, r.top, r.left, 1);
  const int height = r.bottom - r.top + 1;
  if (n <= 0) return;
  // Nothing would survive the move, so the whole region is blanked without copying.
  if (n >= height) {
    BlankRows(page, r, r.top, r.bottom, fill);
    return;
  }
  // Runs from the top down so each source row is still intact. For rows 5 to 10 and n = 2, rows 7
  // to 10 go to 5 to 8, then 9 and 10 are blanked.
  for (int row = r.top; row <= r.bottom - n; ++row) CopyRowPart(page, r, row + n, row);
  BlankRows(page, r, r.bottom - n + 1, r.bottom, fill);
}

void ScrollRegionDown(Console& console, int top, int left, int bottom, int right, int n) {
  Region r{top, left, bottom, right};
  if (!OnPage(r)) return;
  PageImage& page = console.Page();
  const std::uint8_t fill = At(page, r.top, r.left, 1);
  const int height = r.bottom - r.top + 1;
  if (n <= 0) return;
  if (n >= height) {
    BlankRows(page, r, r.top, r.bottom, fill);
    return;
  }
  // Runs from the bottom up for the same reason: with rows 5 to 10 and n = 2, row 10 takes row 8
  // first and row 7 takes row 5 last, then 5 and 6 are blanked.
  for (int row = r.bottom; row >= r.top + n; --row) CopyRowPart(page, r, row - n, row);
  BlankRows(page, r, r.top, r.top + n - 1, fill);
}

// Left and right keep the attributes of the columns they blank.
void ScrollRegionLeft(Console& console, int top, int left, int bottom, int right, int n) {
  Region r{top, left, bottom, right};
  if (!OnPage(r)) return;
  const int width = r.right - r.left + 1;
  // Zero or a negative n blanks the full width here, whereas the up and down scrolls do nothing
  // for it.
  if (n <= 0 || n > width) n = width;
  PageImage& page = console.Page();
  for (int row = r.top; row <= r.bottom; ++row) {
    // Goes left to right: for columns 10 to 14 and n = 2, 12 to 14 move to 10 to 12, and 13 and 14
    // get blanks.
    for (int column = r.left; column <= r.right - n; ++column) {
      At(page, row, column, 0) = At(page, row, column + n, 0);
      At(page, row, column, 1) = At(page, row, column + n, 1);
    }
    for (int column = r.right - n + 1; column <= r.right; ++column) At(page, row, column, 0) = 32;
  }
}

void ScrollRegionRight(Console& console, int top, int left, int bottom, int right, int n) {
  Region r{top, left, bottom, right};
  if (!OnPage(r)) return;
  const int width = r.right - r.left + 1;
  if (n <= 0 || n > width) n = width;
  PageImage& page = console.Page();
  for (int row = r.top; row <= r.bottom; ++row) {
    // Goes right to left, or the first Cells copied would be repeated across the row.
    for (int column = r.right; column >= r.left + n; --column) {
      At(page, row, column, 0) = At(page, row, column - n, 0);
      At(page, row, column, 1) = At(page, row, column - n, 1);
    }
    for (int column = r.left; column <= r.left + n - 1; ++column) At(page, row, column, 0) = 32;
  }
}

void DeleteScreenRow(Console& console, int row, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  PageImage& page = console.Page();
  const Region all{1, 1, kRows, kColumns};
  // For the last row the loop does not run, and that row is only blanked.
  for (int r = row; r < kRows; ++r) CopyRowPart(page, all, r + 1, r);
  BlankRows(page, all, kRows, kRows, attribute);
}

void InsertScreenRow(Console& console, int row, std::uint8_t attribute) {
  if (row < 1 || row > kRows) return;
  PageImage& page = console.Page();
  const Region all{1, 1, kRows, kColumns};
  if (row < kRows) {
    // Starts at the bottom so no row is copied twice; the old last row is lost.
    for (int r = kRows - 1; r >= row; --r) CopyRowPart(page, all, r, r + 1);
  }
  BlankRows(page, all, row, row, attribute);
}

void ReplaceAttribute(Console& console, int startOffset, std::uint8_t oldAttribute, std::uint8_t newAttribute) {
  if (startOffset < 0) return;
  PageImage& page = console.Page();
  // Visits attribute bytes only, at startOffset + 1, + 3 and so on, and stops after one screen of
  // Cells or at the end of the page.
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
      // The rectangle was clipped without startOffset, so the shifted offset can still leave the
      // page and is tested for each Cell.
      const int offset = startOffset + CellOffset(row, column) + 1;
      if (offset >= 0 && offset < kPageBytes) ByteAt(page, offset) = attribute;
    }
  }
}

}  // namespace kelip
