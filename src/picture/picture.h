#pragma once
// A picture as a value: 80 Cells a row and any number of rows, in the page's
// own layout (character byte, attribute byte; 160 bytes a row), and what
// travels with a picture read from a file. Files, undo, the clipboard and the
// recovery file hold Pictures; so does the editor's drawing, of which the
// page holds the 24 rows its window shows.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "page/page.h"
#include "picture/sauce_record.h"

namespace kelip {

// The bytes of the editor's drawing, rows 1 to 24.
inline constexpr int kPictureBytes = kDrawingRows * kRowBytes;  // 3840

// How reading a picture's file ended.
enum class ReadEnd : std::uint8_t {
  Whole,            // everything the file holds is in the picture
  MoreThanDrawing,  // the file goes on past what the picture holds (text below row 24, bytes after a byte 26)
  ReadLimit,        // the file is larger than the read limit; the rest was not read
  Failed,           // the file could not be opened or read
};

// How a picture's file spells its characters: one code page 437 byte a
// character, or UTF-8 (with or without a byte-order mark before it).
enum class TextEncoding : std::uint8_t { Cp437, Utf8, Utf8WithMark };

// A character font of 256 (or 512) glyphs, `height` bytes each, one bit a
// pixel, as an XBin file carries it.
struct BitmapFont {
  int height = 16;
  std::vector<std::uint8_t> glyphs;  // 256 or 512 glyphs × height bytes

  friend bool operator==(const BitmapFont&, const BitmapFont&) = default;
};

struct Picture {
  // The rows of the editor's drawing, all bytes 0.
  Picture() : Picture(kDrawingRows) {}
  // That many rows, all bytes 0.
  explicit Picture(int rows) : cells(static_cast<std::size_t>(std::max(rows, 0)) * kRowBytes, 0) {}

  std::vector<std::uint8_t> cells;  // rows() × 160 bytes, row after row
  ReadEnd readEnd = ReadEnd::Whole;
  // The file's SAUCE record, written back when the picture is saved.
  std::optional<Sauce> sauce;
  // How the file spelled its characters; a save spells them so again.
  TextEncoding encoding = TextEncoding::Cp437;
  // The font an XBin file carried, written back into an XBin file; shared,
  // since it never changes while the picture's cells do.
  std::shared_ptr<const BitmapFont> font;

  int rows() const { return static_cast<int>(cells.size() / kRowBytes); }
  // Adds rows of blanks in light grey on black below the last until the
  // picture has at least that many.
  void GrowTo(int rows) {
    if (rows <= this->rows()) return;
    // Room doubles only when it runs out, so that a picture grown a row at a
    // time is copied a few times, not once a row.
    const std::size_t needed = static_cast<std::size_t>(rows) * kRowBytes;
    if (cells.capacity() < needed) cells.reserve(std::max(cells.capacity() * 2, needed));
    while (this->rows() < rows) {
      for (int c = 0; c < kColumns; ++c) {
        cells.push_back(' ');
        cells.push_back(7);
      }
    }
  }

  // 1-based row (1 to rows()) and column (1-80).
  std::uint8_t& Char(int row, int column) { return cells[static_cast<std::size_t>(CellOffset(row, column))]; }
  std::uint8_t Char(int row, int column) const { return cells[static_cast<std::size_t>(CellOffset(row, column))]; }
  std::uint8_t& Attr(int row, int column) { return cells[static_cast<std::size_t>(CellOffset(row, column) + 1)]; }
  std::uint8_t Attr(int row, int column) const {
    return cells[static_cast<std::size_t>(CellOffset(row, column) + 1)];
  }

  friend bool operator==(const Picture&, const Picture&) = default;
};

// Whether the picture's blink bit shows as an intense background (iCE
// colours), as its SAUCE record says.
inline bool IceColours(const Picture& picture) {
  return picture.sauce && (picture.sauce->flags & kSauceIceColours) != 0;
}

// The attribute of a Cell, or light grey where the picture ends above its
// row: a file's blank rows at the end read back as no rows.
inline std::uint8_t AttrOrBlank(const Picture& picture, int row, int column) {
  return row <= picture.rows() ? picture.Attr(row, column) : 7;
}

// A picture of blanks in light grey on black, as a reader starts one.
inline Picture BlankPicture(int rows = kDrawingRows) {
  Picture picture(rows);
  for (std::size_t i = 0; i < picture.cells.size(); i += 2) {
    picture.cells[i] = ' ';
    picture.cells[i + 1] = 7;
  }
  return picture;
}

// Rows 1 to 24 of a page image as a Picture, and the rows of a Picture that
// the page shows put onto rows 1 to 24 of a page image (row 25 stays).
inline Picture PictureOf(const PageImage& page) {
  Picture picture;
  std::copy_n(page.begin(), kPictureBytes, picture.cells.begin());
  return picture;
}
inline void PutPicture(const Picture& picture, PageImage& page) {
  const std::size_t shown = std::min(picture.cells.size(), static_cast<std::size_t>(kPictureBytes));
  std::copy_n(picture.cells.begin(), shown, page.begin());
}

}  // namespace kelip
