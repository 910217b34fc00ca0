#pragma once
// Pictures as PNG images read back for comparison: what ansilove (or
// kelip --png) drew, Cell by Cell, and a page written so that no display
// can place it wrong.

#ifdef KELIP_HAVE_PNG

#include <png.h>

#include <string>
#include <vector>

#include "page/attribute.h"
#include "page/page.h"

namespace kelip::e2e {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  // Outside the image is black: ansilove stops at the last row it drew.
  Rgb At(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return {0, 0, 0};
    const std::size_t o = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[o], rgb[o + 1], rgb[o + 2]};
  }
};

inline bool ReadPng(const std::string& path, Image& image) {
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_RGB;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.rgb.resize(PNG_IMAGE_SIZE(png));
  const bool ok = png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) != 0;
  png_image_free(&png);
  return ok;
}

// The page written so that no display can place it wrong: every row starts
// with its own cursor position, every cell with its full colour.
inline std::string PositionedAnsi(const PageImage& page) {
  std::string bytes;
  for (int row = 1; row <= kDrawingRows; ++row) {
    bytes += "\x1b[" + std::to_string(row) + ";1H";
    for (int column = 1; column <= kColumns; ++column) {
      const std::uint8_t a = AttrAt(page, row, column);
      bytes += "\x1b[0;";
      if (a & 8) bytes += "1;";
      if (a & 128) bytes += "5;";
      bytes += std::to_string(30 + PcToAnsiColour(a & 7)) + ";" + std::to_string(40 + PcToAnsiColour((a >> 4) & 7)) + "m";
      bytes.push_back(static_cast<char>(CharAt(page, row, column)));
    }
  }
  return bytes + "\x1b[0m";
}

// ansilove's font is 8 x 16 pixels a cell.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 16;

// Whether a cell (1-based) shows the same pixels in both pictures.
inline bool SameCell(const Image& a, const Image& b, int row, int column) {
  for (int y = 0; y < kCellHeight; ++y) {
    for (int x = 0; x < kCellWidth; ++x) {
      const int px = (column - 1) * kCellWidth + x;
      const int py = (row - 1) * kCellHeight + y;
      const Rgb p = a.At(px, py);
      const Rgb q = b.At(px, py);
      if (p.r != q.r || p.g != q.g || p.b != q.b) return false;
    }
  }
  return true;
}

}  // namespace kelip::e2e

#endif  // KELIP_HAVE_PNG
