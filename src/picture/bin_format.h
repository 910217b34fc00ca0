#pragma once
// BIN files: the Cells themselves, a character byte and an attribute byte
// each, row after row, with nothing else. The width comes from the SAUCE
// record (a BinaryText record's file type is half the width); without one a
// row is 80 Cells. The height is what the bytes fill.

#include <optional>
#include <string>
#include <string_view>

#include "picture/picture.h"
#include "picture/sauce_record.h"

namespace kelip {

struct PictureRead;

// How many rows of a width × height picture of Cells a picture keeps: every
// one, up to kPictureRowLimit and as many Cells as that many rows of 80.
int RowsOfCellsKept(int width, int height);

// The Cells of a width × height picture (2 bytes each, row after row; fewer
// bytes leave blanks) as a picture: the rows it keeps and columns 1 to 80;
// what lies past them is counted in the read's losses.
PictureRead PictureOfCells(std::string_view cellBytes, int width, int height);

// The width a BIN file's SAUCE record gives, 80 without one.
int BinWidth(const std::optional<Sauce>& sauce);

// A BIN file's bytes (without its SAUCE record) as a picture.
PictureRead ReadBinPicture(std::string_view bytes, const std::optional<Sauce>& sauce);

// Rows 1 to `rows` of the picture as BIN bytes, 80 Cells a row; the Cells
// past `columns` are written as blanks in light grey on black.
std::string BinFileBytes(const Picture& picture, int rows, int columns);

}  // namespace kelip
