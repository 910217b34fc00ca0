/*
 * Converts between a drawing's raw character and attribute byte pairs and a Picture, in both
 * directions. Reading settles the row width first, derives the height from the byte count, then
 * copies the Cells that fit and counts the rest as losses. Writing pads each row to 80 Cells, so
 * the result reads back at the default width.
 */
#include "picture/bin_format.h"

#include <algorithm>

#include "picture/reader.h"

namespace kelip {

namespace {
constexpr std::uint8_t kBinaryText = 5;  // SAUCE data type
}  // namespace

int RowsOfCellsKept(int width, int height) {
  // As many Cells as the tallest picture of 80 columns: a header's sizes
  // reach 65535 × 65535 Cells.
  const int rowsInBudget = kPictureRowLimit * kColumns / std::max(width, 1);
  // Wider rows use up the budget sooner: at width 160 half of kPictureRowLimit is kept. A negative
  // height becomes 0.
  return std::clamp(std::min(height, rowsInBudget), 0, kPictureRowLimit);
}

PictureRead PictureOfCells(std::string_view cellBytes, int width, int height) {
  PictureRead read;
  read.format = DrawingFormat::Bin;
  const int rowsHeld = RowsOfCellsKept(width, height);
  read.picture = BlankPicture(std::max(rowsHeld, kDrawingRows));
  const int columnsHeld = std::min(width, kColumns);
  for (int row = 1; row <= rowsHeld; ++row) {
    for (int column = 1; column <= columnsHeld; ++column) {
      // The stride is the file's own width, so Cells past column 80 are stepped over: at width
      // 160, row 2 starts at byte 320.
      const std::size_t at = (static_cast<std::size_t>(row - 1) * static_cast<std::size_t>(width) +
                              static_cast<std::size_t>(column - 1)) * 2;
      if (at + 1 >= cellBytes.size()) break;
      read.picture.Char(row, column) = static_cast<std::uint8_t>(cellBytes[at]);
      read.picture.Attr(row, column) = static_cast<std::uint8_t>(cellBytes[at + 1]);
    }
  }
  read.losses.rowsBelow = std::max(height - rowsHeld, 0);
  read.losses.columnsPastWidth = std::max(width - kColumns, 0);
  if (read.losses.rowsBelow > 0 || read.losses.columnsPastWidth > 0) read.picture.readEnd = ReadEnd::MoreThanDrawing;
  return read;
}

int BinWidth(const std::optional<Sauce>& sauce) {
  // A file type of 80 means 160 columns; 0 falls through to 80, since ReadBinPicture divides by
  // the row size.
  if (sauce && sauce->dataType == kBinaryText && sauce->fileType > 0) return sauce->fileType * 2;
  return kColumns;
}

PictureRead ReadBinPicture(std::string_view bytes, const std::optional<Sauce>& sauce) {
  // The byte 26 that ends the text before a SAUCE record is no half of a Cell.
  if (bytes.size() % 2 == 1 && bytes.back() == '\x1a') bytes.remove_suffix(1);
  const int width = BinWidth(sauce);
  const std::size_t rowBytes = static_cast<std::size_t>(width) * 2;
  // Rounds up to keep a partly filled last row: 161 bytes at 160 a row make 2 rows.
  const int height = static_cast<int>((bytes.size() + rowBytes - 1) / rowBytes);
  return PictureOfCells(bytes, width, height);
}

std::string BinFileBytes(const Picture& picture, int rows, int columns) {
  rows = std::clamp(rows, 0, picture.rows());
  columns = std::clamp(columns, 0, kColumns);
  std::string file;
  file.reserve(static_cast<std::size_t>(rows) * kRowBytes);
  for (int row = 1; row <= rows; ++row) {
    for (int column = 1; column <= kColumns; ++column) {
      const bool kept = column <= columns;
      file.push_back(static_cast<char>(kept ? picture.Char(row, column) : ' '));
      file.push_back(static_cast<char>(kept ? picture.Attr(row, column) : 7));
    }
  }
  return file;
}

}  // namespace kelip
