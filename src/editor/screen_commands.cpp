// Whole-picture commands: clear, delete and insert rows, the wrap-around
// scrolls, the alternate screen, the command shell, tab space, key repeat.

#include <algorithm>
#include <array>
#include <iterator>
#include <vector>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/page_regions.h"
#include "console/question_row.h"
#include "editor/editor.h"

namespace kelip {
namespace {

constexpr std::string_view kClearQuestion = "Clear Screen....Are You Sure? [y/N]";
constexpr std::string_view kShellMessage = "Type EXIT to return to KELIP.";
constexpr std::string_view kShellFailed = " The command shell could not be started.  Press any key.";
constexpr std::string_view kTabQuestion = " Enter new TAB space: ";
constexpr std::string_view kDelayQuestion = " Enter delay before starting to repeat a key - [0 to 3]: ";
constexpr std::string_view kRateQuestion = " Enter rate at which to repeat a key - [0 to 31]: ";

// The tone of the row and picture moves.
void MoveTone(Console& console) { console.Tone(2500, 0.5); }

// A picture scroll puts the Cells that fall off one edge back in at the
// opposite one: a column for left and right, a row for up and down.
struct ScrollEdges {
  bool isColumn;
  int saved;
  int writtenBack;
};

constexpr ScrollEdges EdgesOf(Direction direction) {
  switch (direction) {
    case Direction::Left: return {true, 1, kColumns};
    case Direction::Right: return {true, kColumns, 1};
    case Direction::Down: return {false, kDrawingRows, 1};
    case Direction::Up: return {false, 1, kDrawingRows};
  }
  return {};
}

// The Cells of one picture column (24) or row (80): character, attribute.
using EdgeCells = std::array<std::uint8_t, 2 * kColumns>;

// The offset of the i-th Cell (from 1) of a column or row, top to bottom or
// left to right.
int EdgeCellOffset(bool isColumn, int edge, int i) { return isColumn ? CellOffset(i, edge) : CellOffset(edge, i); }

void ReadEdge(const Console& console, bool isColumn, int edge, EdgeCells& cells) {
  const int count = isColumn ? kDrawingRows : kColumns;
  for (int i = 1; i <= count; ++i) {
    const int offset = EdgeCellOffset(isColumn, edge, i);
    cells[static_cast<std::size_t>(2 * (i - 1))] = console.ReadPageByte(offset);
    cells[static_cast<std::size_t>(2 * (i - 1) + 1)] = console.ReadPageByte(offset + 1);
  }
}

void WriteEdge(Console& console, bool isColumn, int edge, const EdgeCells& cells) {
  const int count = isColumn ? kDrawingRows : kColumns;
  for (int i = 1; i <= count; ++i) {
    const int offset = EdgeCellOffset(isColumn, edge, i);
    console.WritePageByte(offset, cells[static_cast<std::size_t>(2 * (i - 1))]);
    console.WritePageByte(offset + 1, cells[static_cast<std::size_t>(2 * (i - 1) + 1)]);
  }
}

// The rows of a tall drawing: one row out at `row` and a blank one in at
// the bottom, or a blank one in at `row` and the last one out; the drawing
// keeps its height, as the screen's 24 rows do.
constexpr auto kBlankRow = [] {
  std::array<std::uint8_t, kRowBytes> row{};
  for (std::size_t i = 0; i < row.size(); i += 2) {
    row[i] = ' ';
    row[i + 1] = 7;
  }
  return row;
}();

std::vector<std::uint8_t>::iterator RowStartIn(Picture& picture, int row) {
  return picture.cells.begin() + static_cast<std::ptrdiff_t>(row - 1) * kRowBytes;
}

void DeletePictureRow(Picture& picture, int row) {
  picture.cells.erase(RowStartIn(picture, row), RowStartIn(picture, row + 1));
  picture.cells.insert(picture.cells.end(), kBlankRow.begin(), kBlankRow.end());
}

void InsertPictureRow(Picture& picture, int row) {
  picture.cells.resize(picture.cells.size() - kRowBytes);
  picture.cells.insert(RowStartIn(picture, row), kBlankRow.begin(), kBlankRow.end());
}

// The whole picture one Cell on, what falls off one edge back in at the
// other.
void ScrollWholePicture(Picture& picture, Direction direction) {
  auto& cells = picture.cells;
  switch (direction) {
    case Direction::Up: std::rotate(cells.begin(), cells.begin() + kRowBytes, cells.end()); break;
    case Direction::Down: std::rotate(cells.begin(), cells.end() - kRowBytes, cells.end()); break;
    case Direction::Left:
    case Direction::Right:
      for (int row = 1; row <= picture.rows(); ++row) {
        const auto first = RowStartIn(picture, row);
        const auto last = first + kRowBytes;
        if (direction == Direction::Left) std::rotate(first, first + 2, last);
        else std::rotate(first, last - 2, last);
      }
      break;
  }
}

// Takes a typed repeat code: an empty answer keeps the last accepted text, an
// answer out of range falls back to the given code.
int RepeatCode(std::string answer, std::string& lastText, int highest, int fallback) {
  if (answer.empty()) answer = lastText;
  lastText = answer;
  const int code = WholeNumber(NumberValue(lastText));
  if (code < 0 || code > highest) {
    lastText = std::to_string(fallback);
    return fallback;
  }
  return code;
}

// One of CTRL-F1's questions on row 25, with the last accepted answer shown
// in red and typed over from the answer column.
int AskRepeatCode(Console& console, QuestionRow& question, std::string_view text, std::string& lastText,
                  int answerColumn, int highest, int fallback) {
  question.Clear(0, 7);
  console.Tone(2500, 2);
  console.WriteText(text);
  console.SetColours(4, 7);
  console.WriteText(lastText);
  console.MoveCursor(kStatusRow, answerColumn);
  return RepeatCode(console.AskLine(), lastText, highest, fallback);
}

}  // namespace

void ClearScreen(Console& console, Editor& s) {
  console.SetColours(14, 4);
  console.SetCursorVisible(Visibility::Hidden);
  console.MoveCursor(kStatusRow, 1);
  console.WriteText(std::string(24, ' ') + std::string(kClearQuestion) + std::string(21, ' '));
  console.Tone(1500, 2);
  if (!AnswersYes(console.WaitKey(), DefaultAnswer::No)) {
    console.MoveCursor(s.Row, s.Column);
    return;
  }
  console.SetColours(7, 0);
  console.ClearWindow();
  // Every row of a tall drawing, and the window to its top.
  ChangeRowsOutsideWindow(s, [](std::uint8_t* row) { std::copy(kBlankRow.begin(), kBlankRow.end(), row); });
  SetWindowTop(console, s, 1);
  PlaceCursor(s, kHomeRow, kHomeColumn);
}

void DeleteRow(Console& console, Editor& s) {
  // Row 25 moves up into row 24: blank it first, so the status line does not.
  console.MoveCursor(kStatusRow, 1);
  console.SetColours(7, 0);
  console.WriteText(std::string(80, ' '));
  console.MoveCursor(s.Row, s.Column);
  MoveTone(console);
  if (DrawingIsTall(s)) {
    const int row = CursorPictureRow(s);
    ChangeWholeDrawing(console, s, [row](Picture& picture) { DeletePictureRow(picture, row); });
    return;
  }
  DeleteScreenRow(console, s.Row, 7);
}

void InsertRow(Console& console, Editor& s) {
  MoveTone(console);
  if (DrawingIsTall(s)) {
    const int row = CursorPictureRow(s);
    ChangeWholeDrawing(console, s, [row](Picture& picture) { InsertPictureRow(picture, row); });
    return;
  }
  InsertScreenRow(console, s.Row, 7);
}

void ScrollPicture(Console& console, Editor& s, Direction direction) {
  if (DrawingIsTall(s)) {
    MoveTone(console);
    ChangeWholeDrawing(console, s, [direction](Picture& picture) { ScrollWholePicture(picture, direction); });
    return;
  }
  const ScrollEdges edges = EdgesOf(direction);
  EdgeCells cells{};
  ReadEdge(console, edges.isColumn, edges.saved, cells);
  MoveTone(console);
  ScrollRegion(console, direction, 1, 1, kDrawingRows, kColumns, 1);
  WriteEdge(console, edges.isColumn, edges.writtenBack, cells);
}

void ScrollPictureLeft(Console& console, Editor& s) { ScrollPicture(console, s, Direction::Left); }
void ScrollPictureRight(Console& console, Editor& s) { ScrollPicture(console, s, Direction::Right); }
void ScrollPictureDown(Console& console, Editor& s) { ScrollPicture(console, s, Direction::Down); }
void ScrollPictureUp(Console& console, Editor& s) { ScrollPicture(console, s, Direction::Up); }

void ShowAlternate(Console& console, Editor& s) {
  CoverDrawing(console, s);
  SCRREST(console, s.AlternatePage);
  WaitOnAlternate(console, s);
  UncoverDrawing(console, s);
}

void CommandShell(Console& console, Editor& s) {
  CoverDrawing(console, s);
  console.SetColours(7, 0);
  console.ClearWindow();
  console.SetColours(15, 4);
  console.WriteLine(kShellMessage);
  console.SetColours(7, 0);
  const int status = console.RunShell("");
  UncoverDrawing(console, s);
  if (status == -1) {
    // No shell: say so on row 25 until a key is pressed, then give the
    // status line back with the picture.
    console.SetColours(15, 4);
    console.MoveCursor(kStatusRow, 1, Visibility::Hidden);
    std::string message(kShellFailed);
    message.resize(kColumns, ' ');
    console.WriteText(message);
    console.WaitKey();
    SCRREST(console, s.DrawingBackup);
  }
}

void SetTabSpace(Console& console, Editor& s) {
  const int oldTabSpace = s.TabSpace;
  QuestionRow question(console, QuestionRow::Afterwards::EditorColours);
  question.Clear(0, 7);
  console.Tone(2000, 2);
  console.WriteText(kTabQuestion);
  s.TabSpace = console.AskNumber();
  if (s.TabSpace > 79) s.TabSpace = 79;
  if (s.TabSpace < 1) s.TabSpace = oldTabSpace;
}

void SetCursorSpeed(Console& console, Editor& s) {
  QuestionRow question(console);
  s.CursorDelay = AskRepeatCode(console, question, kDelayQuestion, s.CursorDelayText, 58, 3, 1);
  s.CursorRate = AskRepeatCode(console, question, kRateQuestion, s.CursorRateText, 51, 31, 11);

  console.SetKeyRepeat(s.CursorDelay, s.CursorRate);
}

}  // namespace kelip
