#include "drawfiles/reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>

#include "colour/colour_tables.h"
#include "console/blocks.h"
#include "console/question_row.h"
#include "drawfiles/ansi_interpreter.h"
#include "drawfiles/board_codes.h"
#include "drawfiles/sauce.h"
#include "drawfiles/sauce_dialog.h"
#include "host/names.h"

namespace kelip {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kHeartMark = 3;
constexpr std::uint8_t kTextEnd = 26;
constexpr std::uint8_t kLineFeed = 10;
constexpr int kDrawingEnd = kDrawingRows * kRowBytes;  // 3840: no Cell is written from here on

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
    if (byte == kTextEnd) {
      ended_ = true;
      return std::nullopt;
    }
    return byte;
  }

  // The bytes not yet read of the piece in hand (the first piece of a file
  // before anything is read), without taking them.
  std::string_view PieceInHand() {
    if (!ended_ && !Available()) return {};
    return memory_.substr(position_);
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
// the cursor on the row after the picture. Returns whether text went below
// the page.
bool PassThrough(PageImage& page, DrawingInput& input, int row, int column, int& rowsBelow) {
  const auto [startRow, startColumn] = TerminalPosition(row, column);
  AnsiInterpreter ansi(page, startRow, startColumn);
  ansi.Put(kEsc);
  bool heldLineFeed = false;
  while (const std::optional<std::uint8_t> b = input.Read()) {
    if (heldLineFeed) ansi.Put(kLineFeed);
    heldLineFeed = *b == kLineFeed;
    if (!heldLineFeed) ansi.Put(*b);
  }
  rowsBelow = ansi.DroppedRows();
  return ansi.DroppedText();
}

// After plain text reached below row 24: the rest of the file is counted,
// not placed. Returns the rows below row 24 that text would have reached.
// The byte that got there stands at row, column.
int CountRowsBelow(DrawingInput& input, int row, int column, bool lineFeedEndsLines, int& linesPastColumn80) {
  int rowsBelow = 1;
  int lastRow = row + (column - 1) / kColumns;
  if (column == kColumns + 1) ++linesPastColumn80;
  ++column;
  for (;;) {
    std::optional<std::uint8_t> b = input.Read();
    if (!b) break;
    if (*b == 13 || (*b == kLineFeed && lineFeedEndsLines)) {
      if (*b == 13) input.Read();
      row = std::min(row + 1, AnsiInterpreter::kRowLimit);
      column = 1;
      continue;
    }
    if (*b == kHeartMark) {
      const std::optional<std::uint8_t> k = input.Read();
      if (!k) break;
      if (FindHeartRowByCode(static_cast<char>(*k)) <= kHeartRows) continue;
    }
    const int placedRow = row + (column - 1) / kColumns;
    if (placedRow != lastRow) {
      ++rowsBelow;
      lastRow = placedRow;
    }
    if (column == kColumns + 1) ++linesPastColumn80;
    ++column;
  }
  return rowsBelow;
}

PictureRead ReadFrom(DrawingInput& input, ReadMode mode, int attribute);

// A file of BBS colour codes (BoardFormatOf tells) is read whole, up to the
// read limit, and handed to its format's reader; any other goes through the
// reader of Ascii, Ansi and Heart files.
PictureRead ReadInput(DrawingInput& input, ReadMode mode, int attribute, std::string_view name) {
  const std::optional<DrawingFormat> board = BoardFormatOf(name, input.PieceInHand());
  if (!board) return ReadFrom(input, mode, attribute);
  std::string bytes;
  while (const std::optional<std::uint8_t> b = input.Read()) bytes.push_back(static_cast<char>(*b));
  PictureRead read = ReadBoardCodePicture(*BoardCodesOf(*board), bytes, attribute);
  if (input.Failed()) read.picture.readEnd = ReadEnd::Failed;
  else if (input.LimitReached()) read.picture.readEnd = ReadEnd::ReadLimit;
  else if (input.BytesLeft()) read.picture.readEnd = ReadEnd::MoreThanDrawing;
  return read;
}

PictureRead ReadFrom(DrawingInput& input, ReadMode mode, int attribute) {
  PageImage page{};
  PutPicture(BlankPicture(), page);
  PictureRead read;
  int row = 1;
  int column = 1;
  bool stoppedEarly = false;
  // A file whose first LF comes before any CR is Unix text: LF ends its
  // lines. Files with CR LF line ends keep an LF as a Cell.
  bool carriageReturnSeen = false;
  bool lineFeedSeen = false;
  bool lineFeedEndsLines = false;

  for (;;) {
    std::optional<std::uint8_t> b = input.Read();
    if (!b) break;
    if (*b == kEsc) read.format = DrawingFormat::Ansi;
    if (*b == kHeartMark) read.format = DrawingFormat::Heart;
    if (*b == kLineFeed && !lineFeedSeen) {
      lineFeedSeen = true;
      lineFeedEndsLines = !carriageReturnSeen;
    }
    if (*b == kLineFeed && lineFeedEndsLines) {
      row = std::min(row + 1, AnsiInterpreter::kRowLimit);
      column = 1;
      continue;
    }
    if (*b == 13) {
      carriageReturnSeen = true;
      input.Read();  // the LF
      // Rows far below the page are never drawn; counting on would let the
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
      stoppedEarly = PassThrough(page, input, row, column, read.losses.rowsBelow);
      break;
    }
    const int offset = CellOffset(row, column);
    if (offset >= kDrawingEnd) {
      stoppedEarly = true;
      read.losses.rowsBelow =
          CountRowsBelow(input, row, column, lineFeedEndsLines, read.losses.linesPastColumn80);
      break;
    }
    if (column == kColumns + 1) ++read.losses.linesPastColumn80;
    ByteAt(page, offset) = *b;
    ByteAt(page, offset + 1) = static_cast<std::uint8_t>(attribute);
    ++column;
  }

  read.picture = PictureOf(page);
  read.attribute = attribute;
  (input.LimitReached() ? read.losses.bytesPastLimit : read.losses.bytesAfterEnd) = input.BytesNotTaken();
  if (input.Failed()) read.picture.readEnd = ReadEnd::Failed;
  else if (input.LimitReached()) read.picture.readEnd = ReadEnd::ReadLimit;
  else if (stoppedEarly || input.BytesLeft()) read.picture.readEnd = ReadEnd::MoreThanDrawing;
  return read;
}

// A read picture on the page, rows 1 to 24 cleared first as the console
// clears them, and what the reading means for the editor's state: in load
// mode the format and colour follow the file and the drawing is unmodified;
// in view mode only the colour follows it.
void ShowRead(Console& console, EditorState& state, ReadMode mode, const PictureRead& read) {
  console.SetTextWindow(1, kDrawingRows);
  console.SetColours(7, 0);
  console.ClearWindow();
  PutPicture(read.picture, console.Page());
  state.CurrentAttribute = read.attribute;
  if (mode == ReadMode::Load) {
    state.DrawingSauce = read.picture.sauce;
    ShowIceColours(console, state);
    state.FormatName = read.format;
    state.Modified = false;
  }
  state.ErrorFlag = read.picture.readEnd == ReadEnd::Failed && console.ErrorTrapArmed();
}

// Row 25 says that only the first part of the file was read (the rest after
// the read limit) and waits for a key.
void TellReadLimit(Console& console, std::string_view name, const PictureRead& read) {
  if (read.picture.readEnd != ReadEnd::ReadLimit) return;
  QuestionRow row(console);
  row.Clear(4, 7);
  constexpr std::string_view kRest = " is over 1 MiB: the rest was not read - Press any key.";
  console.WriteText(" " + std::string(name.substr(0, kColumns - 2 - kRest.size())));
  console.SetColours(0, 7);
  console.WriteText(kRest);
  console.Tone(2000, 2);
  console.WaitKey();
}

}  // namespace

PictureRead ReadPicture(std::string_view bytes, ReadMode mode, int startAttribute, std::string_view name) {
  DrawingInput input(bytes);
  const std::optional<SauceFound> sauce = FindSauce(bytes);
  if (sauce) input.EndAt(sauce->start);
  PictureRead read = ReadInput(input, mode, startAttribute, name);
  if (sauce) read.picture.sauce = sauce->sauce;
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

PictureRead ReadPictureFile(std::string_view name, ReadMode mode, int startAttribute) {
  return ReadPictureAt(HostPath(name), mode, startAttribute, name);
}

PictureRead ReadPictureAt(const std::optional<std::string>& hostPath, ReadMode mode, int startAttribute,
                          std::string_view name) {
  const int fd = OpenDrawing(hostPath);
  const std::optional<std::size_t> size = FileSize(fd);
  const std::optional<SauceFound> sauce = size ? FileSauce(fd, *size) : std::nullopt;
  DrawingInput input(fd);
  if (size) input.SizeIs(*size);
  if (sauce) input.EndAt(sauce->start);
  PictureRead read =
      ReadInput(input, mode, startAttribute, name.empty() && hostPath ? std::string_view(*hostPath) : name);
  if (sauce) read.picture.sauce = sauce->sauce;
  return read;
}

PictureRead ReadDrawingFile(Console& console, EditorState& state, ReadMode mode, std::string_view name) {
  const PictureRead read =
      ReadPictureAt(HostPathOfName(state, name), mode, mode == ReadMode::Load ? 7 : state.CurrentAttribute, name);
  ShowRead(console, state, mode, read);
  return read;
}

void LoadDrawing(Console& console, EditorState& state) {
  const PictureRead read = ReadDrawingFile(console, state, ReadMode::Load, state.FileName);
  state.CurrentAttribute = 7;
  state.PartlyReadFile = read.picture.readEnd == ReadEnd::Whole ? std::string() : state.FileName;
  NoteDrawingKept(console, state);
  TellReadLimit(console, ShownFileName(state), read);
}

void ViewDrawing(Console& console, EditorState& state, std::string_view name, const PageImage& browserScreen,
                 std::string_view shownName) {
  const PictureRead read = ReadDrawingFile(console, state, ReadMode::View, name);
  const std::string format(FormatText(read.format));
  const std::string shown = shownName.empty() ? ShownName(name) : std::string(shownName);
  const std::string bar(1, '\xb3');
  TellReadLimit(console, shown, read);

  console.MoveCursor(25, 1);
  console.SetColours(0, 7);
  console.WriteText(std::string(47, ' ') + bar + "  Press Any Key To Exit......  ");
  console.MoveCursor(25, 1);
  console.WriteText(" Format: ");
  console.SetColours(4, 7);
  console.WriteText(format);
  console.SetColours(0, 7);
  console.WriteText("     " + bar + " Viewing: ");
  console.SetColours(4, 7);
  console.WriteText(shown);

  console.WaitKey();

  console.MoveCursor(25, 1);
  console.SetColours(0, 7);
  console.WriteText(std::string(79, ' '));
  console.MoveCursor(25, 2);
  console.WriteText(format + "         " + bar);
  console.MoveCursor(25, 63);
  console.WriteText(bar + "   Press Any Key ");
  console.SetColours(4, 7);
  console.MoveCursor(25, 40 - (static_cast<int>(shown.size()) + 1) / 2);
  console.WriteText(shown);

  SCRSAVE(console, state.AlternatePage);
  SCRREST(console, browserScreen);
  if (state.CurrentAttribute == 0) state.CurrentAttribute = 7;
}

}  // namespace kelip
