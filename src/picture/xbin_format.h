#pragma once
// XBin files: "XBIN", a byte 26, the width and height (16 bits each, low
// byte first), the font's height and a byte of flags (1 palette, 2 font,
// 4 compressed, 8 no blink: the blink bit is an intense background,
// 16 a font of 512 glyphs); then the palette (16 colours of three bytes
// 0-63), the font and the Cells, compressed or not.
//
// Read: the Cells; a palette that is not the standard one is shown in the
// nearest of the sixteen colours (each colour that differs is counted); the
// font is kept with the picture. Written: uncompressed, no palette (the
// standard one), the picture's font where it has one, the no-blink flag for
// a picture in iCE colours.

#include <string>
#include <string_view>

#include "picture/picture.h"

namespace kelip {

struct PictureRead;

// Whether the bytes begin an XBin file.
bool IsXBin(std::string_view bytes);

// An XBin file's bytes (without its SAUCE record) as a picture.
PictureRead ReadXBinPicture(std::string_view bytes);

// Rows 1 to `rows` of the picture as an XBin file, 80 Cells a row; the Cells
// past `columns` are written as blanks in light grey on black.
std::string XBinFileBytes(const Picture& picture, int rows, int columns);

}  // namespace kelip
