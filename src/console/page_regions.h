#pragma once
// Operations on whole blocks of Cells of the visible page: page copies, region
// moves, row deletion and insertion, attribute passes, and the colour-number
// conversions. None of them moves the text cursor; for any arguments, none
// touches anything outside the page.

#include <cstdint>

#include "page/attribute.h"
#include "console/console.h"
#include "page/page.h"

namespace kelip {

// The whole visible page into a page image, and a page image onto the page.
void SCRSAVE(const Console& console, PageImage& image);
void SCRREST(Console& console, const PageImage& image);

enum class Direction : std::uint8_t { Up, Down, Left, Right };

// Moves the Cells of a region n rows up or down, or n columns left or
// right. Up and down are the display's window scroll: the rows left free are
// blanks in the attribute the region's top-left Cell had, and n at least the
// height blanks it all. Left and right blank only the characters of the
// columns left free, which keep their attributes; n 0 or wider than the
// region means its whole width.
void ScrollRegion(Console& console, Direction direction, int top, int left, int bottom, int right, int n);

// A Cell's two bytes.
struct Cell {
  std::uint8_t character;
  std::uint8_t attribute;
};

// The row edits' one move: the Cells of columns from..to of a row move delta
// columns (negative left, positive right), each with its attribute, and the
// |delta| Cells the run leaves free become fill: those ending at `to` for a
// left move, those starting at `from` for a right one. A run that reaches
// past column 80 ends there, so the Cell it would bring in from beyond the
// row is fill too; Cells moved past the row's ends are lost, and nothing
// outside the row changes.
void ShiftCells(PageImage& page, int row, int from, int to, int delta, Cell fill);

void DeleteScreenRow(Console& console, int row, std::uint8_t attribute);
void InsertScreenRow(Console& console, int row, std::uint8_t attribute);

void ReplaceAttribute(Console& console, int startOffset, std::uint8_t oldAttribute, std::uint8_t newAttribute);
void FillAttributeRect(Console& console, int startOffset, int top, int left, int bottom, int right,
                       std::uint8_t attribute);

}  // namespace kelip
