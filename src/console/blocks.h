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

void ScrollRegionUp(Console& console, int top, int left, int bottom, int right, int n);
void ScrollRegionDown(Console& console, int top, int left, int bottom, int right, int n);
void ScrollRegionLeft(Console& console, int top, int left, int bottom, int right, int n);
void ScrollRegionRight(Console& console, int top, int left, int bottom, int right, int n);

void DeleteScreenRow(Console& console, int row, std::uint8_t attribute);
void InsertScreenRow(Console& console, int row, std::uint8_t attribute);

void ReplaceAttribute(Console& console, int startOffset, std::uint8_t oldAttribute, std::uint8_t newAttribute);
void FillAttributeRect(Console& console, int startOffset, int top, int left, int bottom, int right,
                       std::uint8_t attribute);

}  // namespace kelip
