#pragma once
// The reader of drawing files: it turns an Ascii, Ansi or Heart file (or any
// other file, shown as text) back into a picture.
// It finds the format itself: a BIN or XBin file and UTF-8 text by their
// bytes (and BIN by its name), then an ESC makes the file Ansi, a Heart mark
// (byte 3) Heart, and a file with neither is Ascii. A file is read in a
// board's colour codes only when its name has that board's extension (.PIP,
// .MSG, .PCB, any case) or when the user asks for them.
//
// The file is read in pieces, so memory stays small whatever its size, and
// no more than kReadLimit bytes of it are read: more than the tallest
// pictures hold, little enough to take a moment.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "picture/drawing_format.h"
#include "picture/picture.h"

namespace kelip {

enum class ReadMode { Load, View };

// 1 MiB.
inline constexpr std::size_t kReadLimit = std::size_t{1} << 20;
// The rows a picture read from a file holds at most: as many as the read
// limit fills with text 80 columns wide. Text below them is counted, not kept.
inline constexpr int kPictureRowLimit = static_cast<int>(kReadLimit / kColumns);

// What of a file did not come into its picture.
struct ReadLosses {
  int rowsBelow = 0;               // rows below the row limit that text reached
  int linesPastColumn80 = 0;       // plain lines longer than 80 columns, run on into the rows below
  std::size_t bytesAfterEnd = 0;   // bytes after the byte 26 that ended the reading, a SAUCE record aside
  std::size_t bytesPastLimit = 0;  // bytes past the read limit
  int columnsPastWidth = 0;        // columns of a BIN or XBin picture wider than 80 columns, past column 80
  int coloursApproximated = 0;     // 24-bit colour codes whose colour is none of the sixteen, shown in the nearest
  int paletteColoursChanged = 0;   // colours of an XBin file's own palette shown in the nearest of the sixteen
  int charactersNotInCp437 = 0;    // characters of a UTF-8 file that code page 437 has no glyph for, shown as '?'

  friend bool operator==(const ReadLosses&, const ReadLosses&) = default;
};

// What the user asked of a reading, beyond what the file's bytes and name
// say: its board's colour codes, whatever its name; and LF alone as a line
// end (Unix text), where the plain bytes of a file otherwise keep byte 10 as
// a Cell.
struct ReadOptions {
  std::optional<DrawingFormat> codes;  // Pipe, CtrlA or PCBoard
  bool lineFeedEndsLines = false;
};

// A picture read from a file's bytes, the format found, and the colour in
// force at the end (a Heart code's).
struct PictureRead {
  // Every row down to the lowest that text reached (24 at least, at most
  // kPictureRowLimit); readEnd says whether everything the file holds is in
  // it.
  Picture picture;
  DrawingFormat format = DrawingFormat::Ascii;
  int attribute = 7;
  ReadLosses losses;
};

// A file's bytes as a picture, from row 1, column 1, on blanks in light grey
// on black; Cells placed before any Heart code get startAttribute. Only the
// first kReadLimit bytes are looked at. In view mode a Heart mark that ends
// the file is not placed. The name, where given, is the one whose extension
// tells a board's format.
PictureRead ReadPicture(std::string_view bytes, ReadMode mode = ReadMode::Load, int startAttribute = 7,
                        const ReadOptions& options = {}, std::string_view name = {});
// The same for a host path taken as it stands (nothing: no such path); the
// name, where given, is the one whose extension tells a board's format (else
// the path's).
PictureRead ReadPictureAt(const std::optional<std::string>& hostPath, ReadMode mode = ReadMode::Load,
                          int startAttribute = 7, std::string_view name = {}, const ReadOptions& options = {});

}  // namespace kelip
