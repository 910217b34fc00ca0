#pragma once
// The text page: 25 rows of 80 Cells, each a character byte (code page 437)
// followed by an attribute byte, row-major, 160 bytes a row.

#include <array>
#include <cstdint>

namespace kelip {

inline constexpr int kRows = 25;
inline constexpr int kColumns = 80;
inline constexpr int kRowBytes = kColumns * 2;
inline constexpr int kPageBytes = kRows * kRowBytes;  // 4000
inline constexpr int kDrawingRows = 24;
inline constexpr int kStatusRow = 25;

using PageImage = std::array<std::uint8_t, kPageBytes>;

// Byte offset of the Cell at a 1-based row and column.
constexpr int CellOffset(int row, int column) { return (row - 1) * kRowBytes + (column - 1) * 2; }

// The byte at an offset of a page image; the caller keeps the offset on the page.
constexpr std::uint8_t& ByteAt(PageImage& page, int offset) { return page[static_cast<std::size_t>(offset)]; }
constexpr std::uint8_t ByteAt(const PageImage& page, int offset) { return page[static_cast<std::size_t>(offset)]; }
// The character and the attribute byte of the Cell at a 1-based row and column.
constexpr std::uint8_t& CharAt(PageImage& page, int row, int column) { return ByteAt(page, CellOffset(row, column)); }
constexpr std::uint8_t CharAt(const PageImage& page, int row, int column) { return ByteAt(page, CellOffset(row, column)); }
constexpr std::uint8_t& AttrAt(PageImage& page, int row, int column) { return ByteAt(page, CellOffset(row, column) + 1); }
constexpr std::uint8_t AttrAt(const PageImage& page, int row, int column) {
  return ByteAt(page, CellOffset(row, column) + 1);
}

}  // namespace kelip
