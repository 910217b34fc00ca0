// Whole-picture commands: clear, delete and insert rows, the wrap-around
// scrolls, the alternate screen, the command shell, tab space, key repeat.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/blocks.h"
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

// The Cells of one picture column (24) or row (80): character, attribute.
using EdgeCells = std::array<std::uint8_t, 2 * kColumns>;

void ReadColumn(const Console& console, int column, EdgeCells& edge) {
  for (int row = 1; row <= kDrawingRows; ++row) {
    const int offset = CellOffset(row, column);
    edge[static_cast<std::size_t>(2 * (row - 1))] = console.ReadPageByte(offset);
    edge[static_cast<std::size_t>(2 * (row - 1) + 1)] = console.ReadPageByte(offset + 1);
  }
}

void WriteColumn(Console& console, int column, const EdgeCells& edge) {
  for (int row = 1; row <= kDrawingRows; ++row) {
    const int offset = CellOffset(row, column);
    console.WritePageByte(offset, edge[static_cast<std::size_t>(2 * (row - 1))]);
    console.WritePageByte(offset + 1, edge[static_cast<std::size_t>(2 * (row - 1) + 1)]);
  }
}

void ReadRow(const Console& console, int row, EdgeCells& edge) {
  const int start = CellOffset(row, 1);
  for (std::size_t i = 0; i < edge.size(); ++i) edge[i] = console.ReadPageByte(start + static_cast<int>(i));
}

void WriteRow(Console& console, int row, const EdgeCells& edge) {
  const int start = CellOffset(row, 1);
  for (std::size_t i = 0; i < edge.size(); ++i) console.WritePageByte(start + static_cast<int>(i), edge[i]);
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

}  // namespace

void ClearScreen(Console& console, EditorState& s) {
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
  PlaceCursor(s, kHomeRow, kHomeColumn);
}

void DeleteRow(Console& console, EditorState& s) {
  // Row 25 moves up into row 24: blank it first, so the status line does not.
  console.MoveCursor(kStatusRow, 1);
  console.SetColours(7, 0);
  console.WriteText(std::string(80, ' '));
  console.MoveCursor(s.Row, s.Column);
  MoveTone(console);
  DeleteScreenRow(console, s.Row, 7);
}

void InsertRow(Console& console, EditorState& s) {
  MoveTone(console);
  InsertScreenRow(console, s.Row, 7);
}

void ScrollPictureLeft(Console& console, EditorState&) {
  EdgeCells edge{};
  ReadColumn(console, 1, edge);
  MoveTone(console);
  ScrollRegionLeft(console, 1, 1, kDrawingRows, kColumns, 1);
  WriteColumn(console, kColumns, edge);
}

void ScrollPictureRight(Console& console, EditorState&) {
  EdgeCells edge{};
  ReadColumn(console, kColumns, edge);
  MoveTone(console);
  ScrollRegionRight(console, 1, 1, kDrawingRows, kColumns, 1);
  WriteColumn(console, 1, edge);
}

void ScrollPictureDown(Console& console, EditorState&) {
  EdgeCells edge{};
  ReadRow(console, kDrawingRows, edge);
  MoveTone(console);
  ScrollRegionDown(console, 1, 1, kDrawingRows, kColumns, 1);
  WriteRow(console, 1, edge);
}

void ScrollPictureUp(Console& console, EditorState&) {
  EdgeCells edge{};
  ReadRow(console, 1, edge);
  MoveTone(console);
  ScrollRegionUp(console, 1, 1, kDrawingRows, kColumns, 1);
  WriteRow(console, kDrawingRows, edge);
}

void ShowAlternate(Console& console, EditorState& s) {
  CoverDrawing(console, s);
  SCRREST(console, s.AlternatePage);
  WaitOnAlternate(console, s);
  UncoverDrawing(console, s);
}

void CommandShell(Console& console, EditorState& s) {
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

void SetTabSpace(Console& console, EditorState& s) {
  const int oldTabSpace = s.TabSpace;
  QuestionRow question(console, QuestionRow::Afterwards::EditorColours);
  question.Clear(0, 7);
  console.Tone(2000, 2);
  console.WriteText(kTabQuestion);
  s.TabSpace = console.AskNumber();
  if (s.TabSpace > 79) s.TabSpace = 79;
  if (s.TabSpace < 1) s.TabSpace = oldTabSpace;
}

void SetCursorSpeed(Console& console, EditorState& s) {
  QuestionRow question(console);
  question.Clear(0, 7);
  console.Tone(2500, 2);
  console.WriteText(kDelayQuestion);
  console.SetColours(4, 7);
  console.WriteText(s.CursorDelayText);
  console.MoveCursor(kStatusRow, 58);
  s.CursorDelay = RepeatCode(console.AskLine(), s.CursorDelayText, 3, 1);

  question.Clear(0, 7);
  console.Tone(2500, 2);
  console.WriteText(kRateQuestion);
  console.SetColours(4, 7);
  console.WriteText(s.CursorRateText);
  console.MoveCursor(kStatusRow, 51);
  s.CursorRate = RepeatCode(console.AskLine(), s.CursorRateText, 31, 11);

  console.SetKeyRepeat(s.CursorDelay, s.CursorRate);
}

}  // namespace kelip
