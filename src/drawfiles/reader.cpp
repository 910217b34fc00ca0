#include "drawfiles/reader.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <optional>

#include "colour/colour_tables.h"
#include "console/blocks.h"
#include "host/names.h"

namespace kelip {
namespace {

constexpr std::uint8_t kEsc = 27;
constexpr std::uint8_t kHeartMark = 3;
constexpr std::uint8_t kTextEnd = 26;
constexpr int kDrawingEnd = kDrawingRows * kRowBytes;  // 3840: no Cell is written from here on

// The file, read one byte at a time; a byte 26 counts as its end.
class DrawingFile {
 public:
  DrawingFile(std::string_view name) {
    // Opened without waiting, so that a pipe with no writer reads as an
    // empty file instead of holding the program.
    if (const std::optional<std::string> path = HostPath(name)) {
      const int fd = open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
      if (fd >= 0 && !(file_ = fdopen(fd, "rb"))) close(fd);
    }
    failed_ = file_ == nullptr;
  }
  ~DrawingFile() {
    if (file_) std::fclose(file_);
  }
  DrawingFile(const DrawingFile&) = delete;
  DrawingFile& operator=(const DrawingFile&) = delete;

  // Whether the file failed to open or a read failed for another reason than
  // its end.
  bool Failed() const { return failed_; }

  // The next byte; nothing at the end of the file, at a byte 26, and when
  // reading fails.
  std::optional<std::uint8_t> Read() {
    if (!file_ || ended_) return std::nullopt;
    const int c = std::getc(file_);
    if (c == EOF) {
      if (std::ferror(file_)) failed_ = true;
      ended_ = true;
      return std::nullopt;
    }
    if (c == kTextEnd) {
      ended_ = true;
      return std::nullopt;
    }
    return static_cast<std::uint8_t>(c);
  }

 private:
  std::FILE* file_ = nullptr;
  bool failed_ = false;
  bool ended_ = false;
};

// Everything from the first ESC on goes to the ANSI interpretation, stretch by
// stretch (each from one ESC to the next), all but the file's very last byte.
void PassThrough(Console& console, DrawingFile& file) {
  AnsiInterpreter interpreter(console);
  std::string stretch;
  for (;;) {
    const std::optional<std::uint8_t> b = file.Read();
    if (b) stretch.push_back(static_cast<char>(*b));
    if (b && *b != kEsc) continue;
    if (!b && stretch.empty()) return;
    stretch.pop_back();
    DosConsoleWrite(interpreter, std::string(1, static_cast<char>(kEsc)) + stretch);
    stretch.clear();
    if (!b) return;
  }
}

}  // namespace

void DosConsoleWrite(AnsiInterpreter& console, std::string_view text) {
  for (char c : text) {
    const auto byte = static_cast<std::uint8_t>(c);
    console.Put(byte == 255 ? 32 : byte);
  }
}

std::string ReadDrawing(Console& console, EditorState& state, ReadMode mode, std::string_view name) {
  console.SetTextWindow(1, kDrawingRows);
  console.SetColours(7, 0);
  console.ClearWindow();
  if (mode == ReadMode::Load) {
    state.CurrentAttribute = 7;
    state.FormatName = "Ascii";
    state.Modified = 0;
  }
  std::string format = "Ascii";
  int row = 1;
  int column = 1;
  state.ErrorFlag = 0;
  DrawingFile file(name);

  for (;;) {
    std::optional<std::uint8_t> b = file.Read();
    if (!b) break;
    if (*b == kEsc) format = "Ansi";
    if (*b == kHeartMark) format = "Heart";
    if (*b == 13) {
      file.Read();  // the LF
      // Rows below the page are never drawn; counting on would let the Cell
      // offset of a file with millions of line ends overflow.
      row = std::min(row + 1, kDrawingRows + 1);
      column = 1;
      continue;
    }
    if (*b == kHeartMark) {
      std::optional<std::uint8_t> k = file.Read();
      if (!k) {
        if (mode == ReadMode::View) break;
        k = kHeartMark;  // no HeartCode: the mark is placed as a Cell
      }
      const int heartRow = FindHeartRowByCode(static_cast<char>(*k));
      if (heartRow <= kHeartRows) {
        state.CurrentAttribute = HeartTableRow(heartRow).attribute;
        continue;
      }
      b = k;  // the mark is dropped; the byte after it is a Cell, whatever it is
    } else if (*b == kEsc) {
      PassThrough(console, file);
      break;
    }
    const int offset = CellOffset(row, column);
    if (offset >= kDrawingEnd) break;
    console.WritePageByte(offset, *b);
    console.WritePageByte(offset + 1, static_cast<std::uint8_t>(state.CurrentAttribute));
    ++column;
  }

  if (file.Failed() && console.ErrorTrapArmed()) state.ErrorFlag = 1;
  if (mode == ReadMode::Load) state.FormatName = format;
  return format;
}

void LoadDrawing(Console& console, EditorState& state) {
  ReadDrawing(console, state, ReadMode::Load, state.FileName);
  state.CurrentAttribute = 7;
  NoteDrawingKept(console, state);
}

void ViewDrawing(Console& console, EditorState& state, std::string_view name, const PageImage& browserScreen,
                 std::string_view shownName) {
  const std::string format = ReadDrawing(console, state, ReadMode::View, name);
  const std::string shown = shownName.empty() ? ShownName(name) : std::string(shownName);
  const std::string bar(1, '\xb3');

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
