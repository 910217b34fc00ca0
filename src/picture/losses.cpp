/*
 * Counts the Cells a save would change and words the counts for the save dialog and the command
 * line. LossesIn takes one of three ways: nothing for formats of plain Cells, the board's own
 * count for BBS colour codes, and for the others a trial save in memory that is read back and
 * compared. The text functions work from the resulting Losses alone, so they need LossesIn to have
 * run with the same format.
 */
#include "picture/losses.h"

#include <algorithm>

#include "picture/board_codes.h"
#include "picture/formats.h"
#include "picture/reader.h"
#include "page/attribute.h"

namespace kelip {
namespace {

constexpr std::uint8_t kLineFeed = 10;

std::string Cells(int n) { return std::to_string(n) + (n == 1 ? " cell" : " cells"); }

}  // namespace

bool ReadAsCode(DrawingFormat format, std::uint8_t character) {
  switch (format) {
    // Ascii and Heart share a list because ReadFrom reads both in one loop: 3 takes the next byte
    // as a HeartCode, 13 swallows the byte after it, 26 ends the text and 27 hands the rest to the
    // ANSI interpretation.
    case DrawingFormat::Ascii:
    case DrawingFormat::Heart: return character == 3 || character == 13 || character == 26 || character == 27;
    case DrawingFormat::Ansi: return character == kLineFeed || character == 13 || character == 26 || character == 27;
    case DrawingFormat::Pipe:
    case DrawingFormat::CtrlA:
    case DrawingFormat::PCBoard: return false;  // counted by the board's own codes, which look at the text around
    case DrawingFormat::Bin:
    case DrawingFormat::XBin: return false;  // every byte is a Cell's
  }
  return false;
}

Losses LossesIn(const Picture& picture, DrawingFormat format, int rows, int columns) {
  // Clamping keeps the 1-based loops below inside the picture's cells; 0 rows or columns counts no
  // losses.
  rows = std::clamp(rows, 0, picture.rows());
  columns = std::clamp(columns, 0, kColumns);
  Losses losses;
  if (IsCellFormat(format)) return losses;  // every Cell is written as it is
  if (const BoardCodes* codes = BoardCodesOf(format)) {
    const BoardCodeLosses board = BoardCodeLossesIn(*codes, picture, rows, columns);
    losses.coloursLost = board.colours;
    losses.bytesReadAsCodes = board.readAsCodes;
    return losses;
  }
  // Bytes read as codes move what follows them; with a plain letter in their
  // place the colours are compared Cell for Cell.
  Picture plain = picture;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (ReadAsCode(format, picture.Char(r, c))) {
        ++losses.bytesReadAsCodes;
        // Only the character changes: the Cell keeps its attribute, so one Cell can count in both
        // losses.
        plain.Char(r, c) = 'x';
      }
    }
  }
  const bool ice = IceColours(picture);
  // ReadPicture is not told the format but finds it from the bytes, as it would when the file is
  // opened.
  const Picture back = ReadPicture(PictureFileBytes(plain, format, rows, columns)).picture;
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      if (!LooksSame(plain.Char(r, c), plain.Attr(r, c), AttrOrBlank(back, r, c), ice)) ++losses.coloursLost;
    }
  }
  return losses;
}

bool AsksAbout(const Losses& losses, DrawingFormat format) {
  return losses.bytesReadAsCodes > 0 || (format != DrawingFormat::Ascii && losses.coloursLost > 0);
}

std::string ColoursLostText(const Losses& losses, DrawingFormat format) {
  if (losses.coloursLost == 0) return {};
  return Cells(losses.coloursLost) + (losses.coloursLost == 1 ? " loses its" : " lose their") + " colour in " +
         std::string(FormatText(format));
}

std::string BytesReadAsCodesText(const Losses& losses, DrawingFormat format) {
  if (losses.bytesReadAsCodes == 0) return {};
  const bool one = losses.bytesReadAsCodes == 1;
  return Cells(losses.bytesReadAsCodes) + (one ? " holds a byte " : " hold bytes ") + std::string(FormatText(format)) +
         (one ? " reads as a code" : " reads as codes");
}

std::string LossQuestion(const Losses& losses, DrawingFormat format) {
  if (!AsksAbout(losses, format)) return {};
  constexpr std::string_view kAsk = " - Save anyway? [y/N]";
  const std::string name(FormatText(format));
  // Ascii's colours stay out of the question even when bytes read as codes are what raises it.
  const std::string colours = format == DrawingFormat::Ascii ? std::string() : ColoursLostText(losses, format);
  const std::string bytes = BytesReadAsCodesText(losses, format);
  // AsksAbout has made sure that at least one text is there, so joining them gives the single one.
  if (colours.empty() || bytes.empty()) return "  " + colours + bytes + std::string(kAsk);
  // Both kinds: the longest wording that fits the row.
  const std::string colourCells = Cells(losses.coloursLost) + (losses.coloursLost == 1 ? " loses its colour" : " lose their colour");
  const std::string codeBytes = std::to_string(losses.bytesReadAsCodes) +
                                (losses.bytesReadAsCodes == 1 ? " byte reads as a code" : " bytes read as codes");
  const std::string wordings[] = {
      "  " + colours + ", " + bytes,
      " " + colourCells + ", " + codeBytes + " in " + name,
      " " + std::to_string(losses.coloursLost) + " colours lost, " + codeBytes + " in " + name,
  };
  // The question's tail takes 21 of the 80 columns, leaving 59. With 14 colours and 2 bytes in
  // Heart the first wording has 78 characters and is passed over; the second has 59 and just fits.
  for (const std::string& what : wordings) {
    if (what.size() + kAsk.size() <= static_cast<std::size_t>(kColumns)) return what + std::string(kAsk);
  }
  // Even the shortest wording is too long here, so its end is cut and the [y/N] stays whole.
  return wordings[2].substr(0, kColumns - kAsk.size()) + std::string(kAsk);
}

}  // namespace kelip
