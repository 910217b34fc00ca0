// The drawing file formats and their writer.

#include "picture/formats.h"

#include <algorithm>

#include "picture/colour_tables.h"
#include "picture/bin_format.h"
#include "picture/board_codes.h"
#include "picture/sauce.h"
#include "picture/utf8_text.h"
#include "picture/xbin_format.h"
#include "page/attribute.h"

namespace kelip {
namespace {

// The AnsiTable ends at CCA 143. The colours past it (blink on a background)
// get colour rows of their own past the table's search end, kExtendedRow +
// CCA, with a sequence that sets blink, background and foreground at once.
constexpr int kExtendedRow = 1000;

bool IsExtendedRow(int colourRow) { return colourRow >= kExtendedRow; }

std::string ExtendedSequence(int attribute) {
  std::string sequence = "[5;4";
  sequence += static_cast<char>('0' + PcToAnsiColour((attribute >> 4) & 7));
  sequence += ';';
  if ((attribute & 8) != 0) sequence += "1;";
  sequence += '3';
  sequence += static_cast<char>('0' + PcToAnsiColour(attribute & 7));
  sequence += 'm';
  return sequence;
}

std::string AnsiSequenceOfRow(int colourRow) {
  return IsExtendedRow(colourRow) ? ExtendedSequence(colourRow - kExtendedRow) : std::string(AnsiRowSequence(colourRow));
}

std::uint8_t AnsiAttributeOfRow(int colourRow) {
  return IsExtendedRow(colourRow) ? static_cast<std::uint8_t>(colourRow - kExtendedRow) : AnsiRowAttribute(colourRow);
}

}  // namespace

std::string HeartCodeFor(int attribute, int& colourRow) {
  colourRow = FindHeartRowByAttribute(attribute);
  // A colour the table lacks is written as row 8's code (intense blue), while
  // the colour row goes to the spare slot, which reads as CCA 0.
  const char code = colourRow == kHeartSpare ? HeartTableRow(8).code : HeartTableRow(colourRow).code;
  return {kHeartMark, code};
}

std::string AnsiCodeFor(int attribute, int& colourRow) {
  const std::string previous = AnsiSequenceOfRow(colourRow);
  const bool wasExtended = IsExtendedRow(colourRow);
  colourRow = attribute >= kAnsiRows && attribute <= 255 ? kExtendedRow + attribute : FindAnsiRowByAttribute(attribute);
  const std::string sequence = AnsiSequenceOfRow(colourRow);
  if (sequence.empty()) return {};
  // After an intense colour the new one starts with a 0 parameter, which
  // switches the intensity off; after blink on a background it switches the
  // blink off as well.
  const bool wasIntense = previous.find(";1;") != std::string::npos || previous.find("[1;") != std::string::npos;
  std::string code(1, kEsc);
  if (wasIntense || wasExtended) {
    code += "[0;";
    code += sequence.substr(1);
  } else {
    code += sequence;
  }
  return code;
}

namespace {

std::uint8_t RowAttribute(DrawingFormat format, int colourRow) {
  return format == DrawingFormat::Heart ? HeartTableRow(colourRow).attribute : AnsiAttributeOfRow(colourRow);
}

// Whether a blank in this attribute shows on the page (a background or the
// blink bit) and the format can say so; such blanks are not cut from the end
// of a line.
bool BlankShowsIn(DrawingFormat format, std::uint8_t attribute, bool ice) {
  if (!BlankShows(attribute, ice)) return false;
  switch (format) {
    case DrawingFormat::Ascii: return false;
    case DrawingFormat::Ansi: return true;
    case DrawingFormat::Heart: return FindHeartRowByAttribute(attribute) <= kHeartRows;
    case DrawingFormat::Pipe:
    case DrawingFormat::CtrlA:
    case DrawingFormat::PCBoard: return false;  // the boards' files are written by their own code tables
    case DrawingFormat::Bin:
    case DrawingFormat::XBin: return true;  // written Cell for Cell
  }
  return false;
}

// The file for rows 1 to `rows` and columns 1 to `columns` of a picture.
//
// Ansi files are also shown by displays that wrap as soon as a character
// lands in column 80 (DOS, ansilove) and by terminals that wrap only when
// the next character comes (xterm, tmux), where a CR in between cancels the
// wrap. So a row that fills all 80 columns gets no line end: both kinds go
// on to the next row by themselves. A row of blanks after such a row keeps
// its first blank, in light grey on black if it had no colour, so that the
// deferred wrap happens before its CR. The closing reset comes after the
// last line end, so that a picture of 24 rows fills an 80 x 25 screen
// without scrolling it.
std::string BuildFile(const Picture& picture, DrawingFormat format, int rows, int columns) {
  const bool ice = IceColours(picture);
  const auto cellAt = [&picture](int r, int c) {
    return std::pair<std::uint8_t, std::uint8_t>{picture.Char(r, c), picture.Attr(r, c)};
  };
  std::string file;
  int colourRow = 1;
  if (format == DrawingFormat::Heart) file += {kHeartMark, HeartTableRow(1).code};
  bool afterFullRow = false;
  bool escapeWritten = false;
  for (int r = 1; r <= rows; ++r) {
    bool allBlank = true;
    for (int c = 1; c <= columns && allBlank; ++c) allBlank = cellAt(r, c).first == ' ';
    const bool keepFirstBlank = afterFullRow && allBlank;
    std::string line;
    std::size_t keep = 0;
    bool lastCellKept = false;
    for (int c = 1; c <= columns; ++c) {
      auto [character, attribute] = cellAt(r, c);
      if (c == 1 && keepFirstBlank && attribute == 0) attribute = 7;
      AppendCell(line, format, character, attribute, colourRow, ice);
      lastCellKept = character != ' ' || BlankShowsIn(format, attribute, ice);
      if ((c == 1 && keepFirstBlank) || (character == ' ' && lastCellKept)) keep = line.size();
    }
    line.erase(std::max(keep, line.find_last_not_of(' ') + 1));
    const bool full = format == DrawingFormat::Ansi && columns == kColumns && lastCellKept;
    // Our reader places the bytes before a file's first ESC itself, and its
    // CR after a row that ran past column 80 starts the next row over the
    // run; a reset in front hands a full row to the ANSI interpretation.
    escapeWritten = escapeWritten || line.find(kEsc) != std::string::npos;
    if (full && !escapeWritten) {
      file += "\x1b[0m";
      escapeWritten = true;
    }
    file += line;
    if (!full) file += "\r\n";
    afterFullRow = full;
  }
  if (format == DrawingFormat::Ansi) file += "\x1b[0m";
  return file;
}

}  // namespace

void AppendCell(std::string& line, DrawingFormat format, std::uint8_t character, std::uint8_t attribute,
                int& colourRow, bool ice) {
  // A blank in CCA 0 goes free while the colour in force shows a blank as
  // black too.
  if (format != DrawingFormat::Ascii && attribute != RowAttribute(format, colourRow) &&
      !(character == ' ' && attribute == 0 && !BlankShows(RowAttribute(format, colourRow), ice))) {
    line += format == DrawingFormat::Heart ? HeartCodeFor(attribute, colourRow) : AnsiCodeFor(attribute, colourRow);
  }
  line.push_back(static_cast<char>(character));
}

std::string PictureFileBytes(const Picture& picture, DrawingFormat format, int rows, int columns, int sauceColumns) {
  rows = std::clamp(rows, 0, picture.rows());
  columns = std::clamp(columns, 0, kColumns);
  const BoardCodes* codes = BoardCodesOf(format);
  std::string file = format == DrawingFormat::Bin  ? BinFileBytes(picture, rows, columns)
                     : format == DrawingFormat::XBin ? XBinFileBytes(picture, rows, columns)
                     : codes                         ? BoardCodeFileBytes(*codes, picture, rows, columns)
                                                     : BuildFile(picture, format, rows, columns);
  if (!IsCellFormat(format)) file = SpeltIn(file, picture.encoding);
  // A BIN file's width is known only from its record: one goes with every such file.
  std::optional<Sauce> record = picture.sauce;
  if (!record && format == DrawingFormat::Bin) {
    record.emplace();
    record->date = TodaysSauceDate();
  }
  if (record) {
    const Sauce sauce = SauceForSave(*record, format, file.size(), rows, sauceColumns > 0 ? sauceColumns : columns);
    file += '\x1a';
    file += SauceBytes(sauce);
  }
  return file;
}

}  // namespace kelip
