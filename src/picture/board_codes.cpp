// The reader, writer and loss count shared by the BBS colour-code formats.

#include "picture/board_codes.h"

#include <algorithm>
#include <vector>

#include "picture/ansi_interpreter.h"
#include "picture/ctrl_a_codes.h"
#include "picture/pcboard_codes.h"
#include "picture/pipe_codes.h"
#include "picture/reader.h"
#include "page/attribute.h"
#include "page/text.h"

namespace kelip {
namespace {

constexpr char kTextEnd = 26;

// The last column of the row up to `columns` that a reader would miss if
// it were cut: no blank, or a blank whose background shows; 0 for none.
int LastShown(const Picture& picture, int row, int columns, bool ice) {
  for (int column = columns; column >= 1; --column) {
    if (picture.Char(row, column) != ' ' || BlankShows(picture.Attr(row, column), ice)) return column;
  }
  return 0;
}

// A written cell and where its byte stands in the file.
struct PlacedCell {
  std::size_t at;
  int row;
  int column;
};

// The file, and where each written cell's byte stands in it.
std::string BuildFile(const BoardCodes& codes, const Picture& picture, int rows, int columns,
                      std::vector<PlacedCell>* cellPositions) {
  rows = std::clamp(rows, 0, picture.rows());
  columns = std::clamp(columns, 0, kColumns);
  std::string file;
  int inForce = 7;
  const bool ice = IceColours(picture);
  for (int row = 1; row <= rows; ++row) {
    // Blanks that show at the end of a row are kept: a colour code, then
    // the blanks.
    const int last = LastShown(picture, row, columns, ice);
    for (int column = 1; column <= last; ++column) {
      const int attribute = picture.Attr(row, column);
      const int written = codes.writable(attribute);
      if (written != inForce) {
        file += codes.change(inForce, written);
        inForce = written;
      }
      if (cellPositions) cellPositions->push_back({file.size(), row, column});
      file.push_back(static_cast<char>(picture.Char(row, column)));
    }
    file += "\r\n";
  }
  return file;
}

// Blanks in the attribute from column `from` to 80 of the row, where the
// picture has it.
void BlankRow(Picture& picture, int row, int from, int attribute) {
  if (row < 1 || row > picture.rows()) return;
  for (int column = std::max(from, 1); column <= kColumns; ++column) {
    picture.Char(row, column) = ' ';
    picture.Attr(row, column) = static_cast<std::uint8_t>(attribute);
  }
}

bool RowIsBlank(const Picture& picture, int row) {
  if (row < 1 || row > picture.rows()) return true;
  for (int column = 1; column <= kColumns; ++column) {
    if (picture.Char(row, column) != ' ') return false;
  }
  return true;
}

// A layout code's move of the place of the next Cell (row and column, where
// column 81 is after a Cell in column 80), or its clearing.
void MoveOrClear(Picture& picture, const LayoutMove& move, int attribute, int& row, int& column) {
  const int lastRow = AnsiInterpreter::kRowLimit;
  const auto newLine = [&] {
    row = std::min(row + 1, lastRow);
    column = 1;
  };
  switch (move.kind) {
    case LayoutMove::Right: column = std::min(column + move.count, kColumns); break;
    case LayoutMove::Left: column = std::max(std::min(column, kColumns) - 1, 1); break;
    case LayoutMove::CarriageReturn: column = 1; break;
    case LayoutMove::LineFeed: row = std::min(row + 1, lastRow); break;
    case LayoutMove::NewLineUnlessFirst:
      if (column > 1) newLine();
      break;
    case LayoutMove::BlankLineUnlessFirst:
      if (column > 1) newLine();
      if (!RowIsBlank(picture, row - 1)) newLine();
      break;
    case LayoutMove::Home: row = column = 1; break;
    // The screen is rows 1 to 24, as an Ansi file's erases have it: the rows
    // below are the picture's and stay (and a file of clears reads fast).
    case LayoutMove::ClearScreen:
      for (int r = 1; r <= kDrawingRows; ++r) BlankRow(picture, r, 1, attribute);
      row = column = 1;
      break;
    case LayoutMove::ClearToLineEnd: BlankRow(picture, row, std::min(column, kColumns), attribute); break;
    case LayoutMove::ClearToScreenEnd:
      BlankRow(picture, row, std::min(column, kColumns), attribute);
      for (int r = row + 1; r <= kDrawingRows; ++r) BlankRow(picture, r, 1, attribute);
      break;
    case LayoutMove::None:
    case LayoutMove::EndOfText:
    case LayoutMove::Character: break;
  }
}

}  // namespace

PictureRead ReadBoardCodePicture(const BoardCodes& codes, std::string_view bytes, int startAttribute,
                                 bool lineFeedEndsLines) {
  PictureRead read;
  read.picture = BlankPicture();
  read.format = codes.format;
  CodeColours colours{startAttribute, startAttribute};
  int row = 1;
  int column = 1;
  int lowestRow = 0;
  bool lineRanOn = false;  // this line of the file ran past column 80
  std::size_t at = 0;
  while (at < bytes.size()) {
    const char b = bytes[at];
    if (b == kTextEnd) break;
    if (b == '\r') {
      // The byte after a CR is its LF, unless it ends the file.
      at += at + 1 < bytes.size() && bytes[at + 1] != kTextEnd ? 2 : 1;
      row = std::min(row + 1, AnsiInterpreter::kRowLimit);
      column = 1;
      lineRanOn = false;
      continue;
    }
    if (b == '\n' && lineFeedEndsLines) {
      ++at;
      row = std::min(row + 1, AnsiInterpreter::kRowLimit);
      column = 1;
      lineRanOn = false;
      continue;
    }
    if (const std::size_t length = codes.read(bytes.substr(at), colours)) {
      at += length;
      continue;
    }
    std::uint8_t cell = static_cast<std::uint8_t>(b);
    LayoutMove move;
    if (const std::size_t length = codes.layout ? codes.layout(bytes.substr(at), move) : 0) {
      at += length;
      if (move.kind == LayoutMove::EndOfText) break;
      if (move.kind != LayoutMove::Character) {
        MoveOrClear(read.picture, move, colours.attribute, row, column);
        continue;
      }
      cell = static_cast<std::uint8_t>(move.count);
      --at;  // the code's last byte stands for the Cell, taken below
    }
    // A character after column 80 goes to the next row, as on a terminal;
    // a CR right after column 80 ends the row it filled.
    if (column > kColumns) {
      if (!lineRanOn) ++read.losses.linesPastColumn80;
      lineRanOn = true;
      row = std::min(row + 1, AnsiInterpreter::kRowLimit);
      column = 1;
    }
    // Rows below the ones a picture keeps are counted, not kept.
    lowestRow = std::max(lowestRow, row);
    if (row <= kPictureRowLimit) {
      read.picture.GrowTo(row);
      read.picture.Char(row, column) = cell;
      read.picture.Attr(row, column) = static_cast<std::uint8_t>(colours.attribute);
    }
    ++column;
    ++at;
  }
  if (at < bytes.size() || lowestRow > kPictureRowLimit) read.picture.readEnd = ReadEnd::MoreThanDrawing;
  read.losses.rowsBelow = std::max(0, lowestRow - kPictureRowLimit);
  read.attribute = colours.attribute;
  return read;
}

std::string BoardCodeFileBytes(const BoardCodes& codes, const Picture& picture, int rows, int columns) {
  return BuildFile(codes, picture, rows, columns, nullptr);
}

BoardCodeLosses BoardCodeLossesIn(const BoardCodes& codes, const Picture& picture, int rows, int columns) {
  rows = std::clamp(rows, 0, picture.rows());
  columns = std::clamp(columns, 0, kColumns);
  BoardCodeLosses losses;
  std::vector<PlacedCell> cells;
  const std::string file = BuildFile(codes, picture, rows, columns, &cells);
  // Bytes read as codes move what follows them; with a plain letter in their
  // place the colours are compared Cell for Cell.
  Picture plain = picture;
  for (const PlacedCell& cell : cells) {
    CodeColours scratch;
    const char b = file[cell.at];
    LayoutMove move;
    const std::string_view rest = std::string_view(file).substr(cell.at);
    if (b == '\x1b' || b == '\x03' || codes.read(rest, scratch) > 0 || (codes.layout && codes.layout(rest, move) > 0)) {
      ++losses.readAsCodes;
      plain.Char(cell.row, cell.column) = 'x';
    }
  }
  // Colours by how the cells look when the file is read back, as for every
  // format: a colour without a code, or a blank that showed and was cut.
  const Picture back = ReadBoardCodePicture(codes, BuildFile(codes, plain, rows, columns, nullptr), 7).picture;
  const bool ice = IceColours(picture);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (!LooksSame(plain.Char(r, c), plain.Attr(r, c), AttrOrBlank(back, r, c), ice)) ++losses.colours;
    }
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
