#include "picture/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <vector>

#include "picture/colour_tables.h"
#include "picture/ansi_interpreter.h"
#include "picture/bin_format.h"
#include "picture/board_codes.h"
#include "picture/sauce.h"
#include "picture/utf8_text.h"
#include "picture/xbin_format.h"
#include "page/text.h"

namespace kelip {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kHeartMark = 3;
constexpr std::uint8_t kTextEnd = 26;
constexpr std::uint8_t kLineFeed = 10;

// The bytes of a drawing, one at a time: a string in memory, or an open file
// read a piece at a time. A byte 26 counts as the end, and so does the read
// limit.
class DrawingInput {
 public:
  explicit DrawingInput(std::string_view bytes) : memory_(bytes), size_(bytes.size()) {}
  explicit DrawingInput(int fd) : fd_(fd), failed_(fd < 0) {}
  ~DrawingInput() {
    if (fd_ >= 0) close(fd_);
  }
  DrawingInput(const DrawingInput&) = delete;
  DrawingInput& operator=(const DrawingInput&) = delete;

  // A byte 26 is a byte like any other (in a file of Cells).
  void TakeTextEndAsData() { textEndEnds_ = false; }
  // The file's content ends here (where its SAUCE record begins).
  void EndAt(std::size_t end) { end_ = end; }
  // The file's size, where it is known.
  void SizeIs(std::size_t size) { size_ = size; }
  // Bytes of the content that Read did not give, where the size is known.
  std::size_t BytesNotTaken() const {
    const std::size_t end = std::min(end_, size_);
    return end > taken_ && size_ != kNoEnd ? end - taken_ : 0;
  }

  // The next byte; nothing at the end, at a byte 26, at the read limit, and
  // when reading fails.
  std::optional<std::uint8_t> Read() {
    if (ended_) return std::nullopt;
    if (taken_ == kReadLimit) {
      ended_ = true;
      limitReached_ = BytesLeft();
      return std::nullopt;
    }
    if (taken_ >= end_ || !Available()) {
      ended_ = true;
      return std::nullopt;
    }
    const auto byte = static_cast<std::uint8_t>(memory_[position_++]);
    ++taken_;
    if (byte == kTextEnd && textEndEnds_) {
      ended_ = true;
      return std::nullopt;
    }
    return byte;
  }

  // The bytes not yet read of the piece in hand (the first piece of a file
  // before anything is read), without taking them.
  std::string_view PieceInHand() {
    if (!ended_ && !Available()) return {};
    const std::string_view piece = memory_.substr(position_);
    return end_ == kNoEnd ? piece : piece.substr(0, end_ > taken_ ? end_ - taken_ : 0);
  }

  // Whether a file failed to open or a read failed for another reason than
  // its end.
  bool Failed() const { return failed_; }
  bool LimitReached() const { return limitReached_; }
  // Whether bytes are left that Read did not give (after a byte 26, past
  // the limit, or where the reader stopped), its SAUCE record aside.
  bool BytesLeft() {
    return taken_ < end_ && Available();
  }

 private:
  // Whether a byte waits at position_, reading the next piece of a file
  // when the last one is used up.
  bool Available() {
    if (position_ < memory_.size()) return true;
    if (fd_ < 0 || fileEnded_) return false;
    for (;;) {
      const ssize_t n = read(fd_, buffer_.data(), buffer_.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) failed_ = true;
      if (n <= 0) {
        // A pipe without a writer, opened without waiting, reads as its end.
        fileEnded_ = true;
        return false;
      }
      memory_ = std::string_view(buffer_.data(), static_cast<std::size_t>(n));
      position_ = 0;
      return true;
    }
  }

  std::string_view memory_;
  std::size_t position_ = 0;
  std::size_t taken_ = 0;
  static constexpr std::size_t kNoEnd = static_cast<std::size_t>(-1);
  std::size_t end_ = kNoEnd;
  std::size_t size_ = kNoEnd;
  int fd_ = -1;
  bool failed_ = false;
  bool ended_ = false;
  bool fileEnded_ = false;
  bool limitReached_ = false;
  bool textEndEnds_ = true;
  std::array<char, 64 * 1024> buffer_{};
};

// The file's descriptor, opened without waiting, so that a pipe with no
// writer reads as an empty file instead of holding the program; -1 when it
// cannot be opened.
int OpenDrawing(const std::optional<std::string>& path) {
  if (!path) return -1;
  return open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

// Where plain bytes that ran on past column 80 stand on the page, as a
// terminal would have them: a full row leaves the cursor after column 80,
// which the ANSI interpretation takes as column 1 of the next row.
std::pair<int, int> TerminalPosition(int row, int column) {
  if (column <= 1) return {row, 1};
  const int placed = column - 1;
  return {row + (placed - 1) / kColumns, (placed - 1) % kColumns + 2};
}

// Everything from the first ESC on goes to our ANSI interpretation, which
// starts where the plain bytes left off. The file's last byte is not sent
// when it is the LF that ends a saved file, so that the CR before it leaves
// the cursor on the row after the picture. Returns the lowest row text
// reached; the colours shown in the nearest go to the losses.
int PassThrough(Picture& picture, DrawingInput& input, int row, int column, AnsiInterpreter::Wrap wrap,
                ReadLosses& losses) {
  const auto [startRow, startColumn] = TerminalPosition(row, column);
  AnsiInterpreter ansi(picture, startRow, startColumn, kPictureRowLimit, wrap);
  ansi.Put(kEsc);
  bool heldLineFeed = false;
  while (const std::optional<std::uint8_t> b = input.Read()) {
    if (heldLineFeed) ansi.Put(kLineFeed);
    heldLineFeed = *b == kLineFeed;
    if (!heldLineFeed) ansi.Put(*b);
  }
  losses.coloursApproximated = ansi.ApproximatedColours();
  return ansi.LowestRow();
}

// How the reading of the input ended, given whether text went below the rows
// a picture keeps.
void SetReadEnd(Picture& picture, DrawingInput& input, bool textBelowTheRows) {
  if (input.Failed()) picture.readEnd = ReadEnd::Failed;
  else if (input.LimitReached()) picture.readEnd = ReadEnd::ReadLimit;
  else if (textBelowTheRows || input.BytesLeft()) picture.readEnd = ReadEnd::MoreThanDrawing;
}

// A plain byte placed at row, column; a line longer than 80 columns runs on
// into the rows below. Returns the row it went to (kept down to
// kPictureRowLimit).
int PlacePlain(Picture& picture, int row, int column, std::uint8_t byte, int attribute) {
  const int placedRow = row + (column - 1) / kColumns;
  if (placedRow <= kPictureRowLimit) {
    picture.GrowTo(placedRow);
    const auto offset = static_cast<std::size_t>(CellOffset(row, column));
    picture.cells[offset] = byte;
    picture.cells[offset + 1] = static_cast<std::uint8_t>(attribute);
  }
  return placedRow;
}

PictureRead ReadFrom(DrawingInput& input, ReadMode mode, int attribute, bool lineFeedEndsLines);

// Whether the line ends of these bytes (a file's first piece) are LF alone:
// its first LF comes before any CR.
bool LineFeedsOnly(std::string_view bytes) {
  const std::size_t lineFeed = bytes.find('\n');
  return lineFeed != std::string_view::npos && bytes.substr(0, lineFeed).find('\r') == std::string_view::npos;
}

// Whether a file's first piece holds an ESC or a Heart mark before any byte
// 26: it is an Ansi or a Heart file, whatever its name.
bool HoldsAnsiOrHeart(std::string_view bytes) {
  for (const char c : bytes) {
    const auto b = static_cast<std::uint8_t>(c);
    if (b == kEsc || b == kHeartMark) return true;
    if (b == kTextEnd) return false;
  }
  return false;
}

// The rest of the input, up to a byte 26 (unless it is taken as data), the
// end of the content or the read limit.
std::string RestOf(DrawingInput& input) {
  std::string bytes;
  while (const std::optional<std::uint8_t> b = input.Read()) bytes.push_back(static_cast<char>(*b));
  return bytes;
}

// How reading the whole input at once ended, unless the picture says more.
void NoteInputEnd(DrawingInput& input, PictureRead& read) {
  SetReadEnd(read.picture, input, read.picture.readEnd == ReadEnd::MoreThanDrawing);
}

// The format of a file of Cells (by its first bytes, its SAUCE record's data
// type or its name's extension), or nothing.
std::optional<DrawingFormat> CellFormatOf(std::string_view name, std::string_view firstBytes,
                                          const std::optional<Sauce>& sauce) {
  constexpr std::uint8_t kBinaryText = 5;
  constexpr std::uint8_t kXBin = 6;
  if (IsXBin(firstBytes) || (sauce && sauce->dataType == kXBin)) return DrawingFormat::XBin;
  if (sauce && sauce->dataType == kBinaryText) return DrawingFormat::Bin;
  const std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos && name.find_first_of("/\\", dot) == std::string_view::npos &&
      SameIgnoringCase(name.substr(dot), FormatExtension(DrawingFormat::Bin))) {
    return DrawingFormat::Bin;
  }
  return std::nullopt;
}

// The board whose colour codes a file is read in: the one asked for, else
// the one its name's extension is, unless the file holds an ESC or a Heart
// mark; nothing for every other file.
const BoardCodes* BoardCodesFor(std::string_view name, std::string_view firstBytes, const ReadOptions& options) {
  std::optional<DrawingFormat> board = options.codes;
  if (!board) {
    board = BoardFormatOfName(name);
    if (board && HoldsAnsiOrHeart(firstBytes)) board.reset();
  }
  return board ? BoardCodesOf(*board) : nullptr;
}

PictureRead ReadInput(DrawingInput& input, ReadMode mode, int attribute, std::string_view name,
                      const ReadOptions& options, const std::optional<Sauce>& sauce = std::nullopt);

// A file of Cells, read whole up to the read limit.
PictureRead ReadCells(DrawingInput& input, DrawingFormat format, const std::optional<Sauce>& sauce) {
  input.TakeTextEndAsData();
  const std::string bytes = RestOf(input);
  PictureRead read = format == DrawingFormat::XBin ? ReadXBinPicture(bytes) : ReadBinPicture(bytes, sauce);
  NoteInputEnd(input, read);
  return read;
}

// A UTF-8 file: read whole up to the read limit, spelt in code page 437 and
// read as such a file is.
PictureRead ReadUtf8(DrawingInput& input, ReadMode mode, int attribute, std::string_view name,
                     const ReadOptions& options, TextEncoding encoding) {
  int lost = 0;
  const std::string bytes = Cp437FromUtf8(RestOf(input), lost);
  DrawingInput spelt(bytes);
  PictureRead read = ReadInput(spelt, mode, attribute, name, options);
  read.picture.encoding = encoding;
  read.losses.charactersNotInCp437 = lost;
  if (read.picture.readEnd == ReadEnd::Whole) NoteInputEnd(input, read);
  read.losses.bytesAfterEnd = input.LimitReached() ? 0 : input.BytesNotTaken();
  read.losses.bytesPastLimit = input.LimitReached() ? input.BytesNotTaken() : 0;
  return read;
}

// A file of Cells (BIN, XBin) or a UTF-8 file is told by its bytes first;
// a file of BBS colour codes (as the user asked, or by its name) is read
// whole, up to the read limit, and handed to its format's reader; any other
// goes through the reader of Ascii, Ansi and Heart files.
PictureRead ReadInput(DrawingInput& input, ReadMode mode, int attribute, std::string_view name,
                      const ReadOptions& options, const std::optional<Sauce>& sauce) {
  if (const std::optional<DrawingFormat> cells = CellFormatOf(name, input.PieceInHand(), sauce)) {
    return ReadCells(input, *cells, sauce);
  }
  if (const std::optional<TextEncoding> utf8 = Utf8EncodingOf(input.PieceInHand())) {
    return ReadUtf8(input, mode, attribute, name, options, *utf8);
  }
  const BoardCodes* codes = BoardCodesFor(name, input.PieceInHand(), options);
  if (!codes) return ReadFrom(input, mode, attribute, options.lineFeedEndsLines);
  PictureRead read = ReadBoardCodePicture(*codes, RestOf(input), attribute, options.lineFeedEndsLines);
  NoteInputEnd(input, read);
  (input.LimitReached() ? read.losses.bytesPastLimit : read.losses.bytesAfterEnd) = input.BytesNotTaken();
  return read;
}

// The file's SAUCE record on the picture read; an XBin file's own word for
// iCE colours stands beside the record's.
void KeepSauce(PictureRead& read, const std::optional<SauceFound>& sauce) {
  if (!sauce) return;
  const bool ice = IceColours(read.picture);
  read.picture.sauce = sauce->sauce;
  if (ice) read.picture.sauce->flags |= kSauceIceColours;
}

PictureRead ReadFrom(DrawingInput& input, ReadMode mode, int attribute, bool lineFeedEndsLines) {
  PictureRead read;
  read.picture = BlankPicture();
  int row = 1;
  int column = 1;
  int lowestRow = 0;  // the lowest row a Cell went to
  // ANSI art made on Unix terminals (LF line ends, often 80 columns and then
  // the LF) shows as those terminals wrap; files with CR LF as the DOS
  // console wraps.
  const AnsiInterpreter::Wrap wrap =
      LineFeedsOnly(input.PieceInHand()) ? AnsiInterpreter::Wrap::Deferred : AnsiInterpreter::Wrap::Immediate;

  for (;;) {
    std::optional<std::uint8_t> b = input.Read();
    if (!b) break;
    if (*b == kEsc) read.format = DrawingFormat::Ansi;
    if (*b == kHeartMark) read.format = DrawingFormat::Heart;
    if (*b == kLineFeed && lineFeedEndsLines) {
      row = std::min(row + 1, AnsiInterpreter::kRowLimit);
      column = 1;
      continue;
    }
    if (*b == 13) {
      input.Read();  // the LF
      // Rows far below the picture are never kept; counting on would let the
      // Cell offset of a file with millions of line ends overflow.
      row = std::min(row + 1, AnsiInterpreter::kRowLimit);
      column = 1;
      continue;
    }
    if (*b == kHeartMark) {
      std::optional<std::uint8_t> k = input.Read();
      if (!k) {
        if (mode == ReadMode::View) break;
        k = kHeartMark;  // no HeartCode: the mark is placed as a Cell
      }
      const int heartRow = FindHeartRowByCode(static_cast<char>(*k));
      if (heartRow <= kHeartRows) {
        attribute = HeartTableRow(heartRow).attribute;
        continue;
      }
      b = k;  // the mark is dropped; the byte after it is a Cell, whatever it is
    } else if (*b == kEsc) {
      lowestRow = std::max(lowestRow, PassThrough(read.picture, input, row, column, wrap, read.losses));
      break;
    }
    const int placedRow = PlacePlain(read.picture, row, column, *b, attribute);
    lowestRow = std::max(lowestRow, placedRow);
    if (column == kColumns + 1) ++read.losses.linesPastColumn80;
    ++column;
  }

  read.attribute = attribute;
  read.losses.rowsBelow = std::max(0, lowestRow - kPictureRowLimit);
  (input.LimitReached() ? read.losses.bytesPastLimit : read.losses.bytesAfterEnd) = input.BytesNotTaken();
  SetReadEnd(read.picture, input, lowestRow > kPictureRowLimit);
  return read;
}

}  // namespace

PictureRead ReadPicture(std::string_view bytes, ReadMode mode, int startAttribute, const ReadOptions& options,
                        std::string_view name) {
  DrawingInput input(bytes);
  const std::optional<SauceFound> sauce = FindSauce(bytes);
  if (sauce) input.EndAt(sauce->start);
  PictureRead read = ReadInput(input, mode, startAttribute, name, options,
                               sauce ? std::optional(sauce->sauce) : std::nullopt);
  KeepSauce(read, sauce);
  return read;
}

namespace {

// The size of an open regular file.
std::optional<std::size_t> FileSize(int fd) {
  struct stat status {};
  if (fd < 0 || fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  return static_cast<std::size_t>(status.st_size);
}

// The SAUCE record at the end of an open regular file of that size, with
// where it starts.
std::optional<SauceFound> FileSauce(int fd, std::size_t size) {
  std::string tail(std::min(size, kSauceTailBytes), '\0');
  const off_t from = static_cast<off_t>(size - tail.size());
  std::size_t got = 0;
  while (got < tail.size()) {
    const ssize_t n = pread(fd, tail.data() + got, tail.size() - got, from + static_cast<off_t>(got));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return std::nullopt;
    got += static_cast<std::size_t>(n);
  }
  std::optional<SauceFound> found = FindSauce(tail);
  if (found) found->start += static_cast<std::size_t>(from);
  return found;
}

}  // namespace

PictureRead ReadPictureAt(const std::optional<std::string>& hostPath, ReadMode mode, int startAttribute,
                          std::string_view name, const ReadOptions& options) {
  const int fd = OpenDrawing(hostPath);
  const std::optional<std::size_t> size = FileSize(fd);
  const std::optional<SauceFound> sauce = size ? FileSauce(fd, *size) : std::nullopt;
  DrawingInput input(fd);
  if (size) input.SizeIs(*size);
  if (sauce) input.EndAt(sauce->start);
  PictureRead read = ReadInput(input, mode, startAttribute,
                               name.empty() && hostPath ? std::string_view(*hostPath) : name, options,
                               sauce ? std::optional(sauce->sauce) : std::nullopt);
  KeepSauce(read, sauce);
  return read;
}

}  // namespace kelip
