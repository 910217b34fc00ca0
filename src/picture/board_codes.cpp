// The reader, writer and loss count shared by the BBS colour-code formats.

#include "picture/board_codes.h"

#include <algorithm>
#include <vector>

#include "picture/ctrl_a_codes.h"
#include "picture/pcboard_codes.h"
#include "picture/pipe_codes.h"
#include "picture/reader.h"
#include "page/text.h"

namespace kelip {
namespace {

constexpr char kTextEnd = 26;
constexpr int kDrawingEnd = kDrawingRows * kRowBytes;  // 3840: no Cell is placed from here on

// The last column of the row up to `columns` that is no blank; 0 for none.
int LastNonBlank(const Picture& picture, int row, int columns) {
  for (int column = columns; column >= 1; --column) {
    if (picture.Char(row, column) != ' ') return column;
  }
  return 0;
}

// The file, and where each written cell's byte stands in it.
std::string BuildFile(const BoardCodes& codes, const Picture& picture, int rows, int columns,
                      std::vector<std::size_t>* cellPositions, int* uncoloured) {
  rows = std::clamp(rows, 0, kDrawingRows);
  columns = std::clamp(columns, 0, kColumns);
  std::string file;
  int inForce = 7;
  for (int row = 1; row <= rows; ++row) {
    const int last = LastNonBlank(picture, row, columns);
    for (int column = 1; column <= last; ++column) {
      const int attribute = picture.Attr(row, column);
      const int written = codes.writable(attribute);
      if (uncoloured && written != attribute) ++*uncoloured;
      if (written != inForce) {
        file += codes.change(inForce, written);
        inForce = written;
      }
      if (cellPositions) cellPositions->push_back(file.size());
      file.push_back(static_cast<char>(picture.Char(row, column)));
    }
    file += "\r\n";
  }
  return file;
}

}  // namespace

PictureRead ReadBoardCodePicture(const BoardCodes& codes, std::string_view bytes, int startAttribute,
                                 bool lineFeedEndsLines) {
  PictureRead read;
  read.format = codes.format;
  for (std::size_t offset = 0; offset < read.picture.cells.size(); offset += 2) {
    read.picture.cells[offset] = ' ';
    read.picture.cells[offset + 1] = 7;
  }
  CodeColours colours{startAttribute, startAttribute};
  int row = 1;
  int column = 1;
  std::size_t at = 0;
  while (at < bytes.size()) {
    const char b = bytes[at];
    if (b == kTextEnd) break;
    if (b == '\r') {
      // The byte after a CR is its LF, unless it ends the file.
      at += at + 1 < bytes.size() && bytes[at + 1] != kTextEnd ? 2 : 1;
      row = std::min(row + 1, kDrawingRows + 1);
      column = 1;
      continue;
    }
    if (b == '\n' && lineFeedEndsLines) {
      ++at;
      row = std::min(row + 1, kDrawingRows + 1);
      column = 1;
      continue;
    }
    if (const std::size_t length = codes.read(bytes.substr(at), colours)) {
      at += length;
      continue;
    }
    // A character after column 80 goes to the next row, as on a terminal;
    // a CR right after column 80 ends the row it filled.
    if (column > kColumns) {
      row = std::min(row + 1, kDrawingRows + 1);
      column = 1;
    }
    const int offset = CellOffset(row, column);
    if (offset >= kDrawingEnd) break;
    read.picture.cells[static_cast<std::size_t>(offset)] = static_cast<std::uint8_t>(b);
    read.picture.cells[static_cast<std::size_t>(offset) + 1] = static_cast<std::uint8_t>(colours.attribute);
    ++column;
    ++at;
  }
  if (at < bytes.size()) read.picture.readEnd = ReadEnd::MoreThanDrawing;
  read.attribute = colours.attribute;
  return read;
}

std::string BoardCodeFileBytes(const BoardCodes& codes, const Picture& picture, int rows, int columns) {
  return BuildFile(codes, picture, rows, columns, nullptr, nullptr);
}

BoardCodeLosses BoardCodeLossesIn(const BoardCodes& codes, const Picture& picture, int rows, int columns) {
  BoardCodeLosses losses;
  std::vector<std::size_t> cells;
  const std::string file = BuildFile(codes, picture, rows, columns, &cells, &losses.colours);
  for (const std::size_t at : cells) {
    CodeColours scratch;
    const char b = file[at];
    if (b == '\x1b' || b == '\x03' || codes.read(std::string_view(file).substr(at), scratch) > 0) ++losses.readAsCodes;
  }
  return losses;
}

const BoardCodes* BoardCodesOf(DrawingFormat format) {
  switch (format) {
    case DrawingFormat::Pipe: return &kPipeCodes;
    case DrawingFormat::CtrlA: return &kCtrlACodes;
    case DrawingFormat::PCBoard: return &kPCBoardCodes;
    default: return nullptr;
  }
}

std::optional<DrawingFormat> BoardFormatOfName(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || name.find_first_of("/\\", dot) != std::string_view::npos) return std::nullopt;
  for (const DrawingFormatFacts& facts : kDrawingFormats) {
    if (IsBoardCodeFormat(facts.format) && SameIgnoringCase(name.substr(dot), facts.extension)) return facts.format;
  }
  return std::nullopt;
}

}  // namespace kelip
