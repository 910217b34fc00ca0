// The save dialog (ALT-S).

#include "drawfiles/save.h"

#include <filesystem>
#include <span>

#include "console/question_row.h"
#include "page/text.h"
#include "picture/formats.h"
#include "picture/losses.h"
#include "drawfiles/file_names.h"
#include "drawfiles/recovery.h"
#include "host/dos_names.h"

namespace kelip {

FileWriteResult WriteDrawingFile(Console& console, EditorState& state, int rows, int columns) {
  const std::string bytes = PictureFileBytes(CurrentPicture(console, state), state.FormatName, rows, columns);
  // Where walking the saved area Cell by Cell would leave the cursor.
  if (rows >= 1 && columns >= 1) console.MoveCursor(std::min(rows, kDrawingRows), columns, Visibility::Shown);
  // The file named on the command line is written at that very path.
  FileWriteResult result = NamesCommandLineFile(state, state.FileName)
                               ? ReplaceHostFile(state.CommandLineFile, bytes)
                           : state.WriteFileBytes ? state.WriteFileBytes(state.FileName, bytes)
                                                  : FileWriteResult{false, "No file writer"};
  if (result.written) {
    state.Modified = false;
    NoteDrawingKept(console, state);
    // The recovered work is kept now: its recovery pair has done its job.
    if (!state.RecoveryFile.empty()) {
      RemoveRecoveryPair(state.RecoveryFile, NamesCommandLineFile(state, state.FileName));
      state.RecoveryFile.clear();
    }
  }
  return result;
}

namespace {

void QuestionTone(Console& console) { console.Tone(1500, 0.5); }

// Asks until the answer, taken to the nearest whole number, is from 1 to
// largest; the empty answer is the largest. Black on light grey is set for
// the first asking only when setColoursEachTime is false.
int AskCount(Console& console, std::string_view question, int largest, bool setColoursEachTime) {
  for (;;) {
    console.ClearWindow();
    if (setColoursEachTime) console.SetColours(0, 7);
    console.WriteText(question);
    QuestionTone(console);
    console.SetColours(4, 7);
    const std::string answer = console.AskWord();
    const int n = answer.empty() ? largest : WholeNumber(NumberValue(answer));
    if (n >= 1 && n <= largest) return n;
  }
}

// Row 25 says why the file was not written and waits for a key.
void TellNotSaved(Console& console, std::string_view name, std::string_view reason) {
  TellAboutFile(console, name, " Not saved: " + std::string(reason));
}

}  // namespace

bool AskSaveName(Console& console, EditorState& state, bool* declined) {
  for (;;) {
    console.SetColours(0, 7);
    console.ClearWindow();
    console.WriteText(" Please Enter File Name: ");
    console.SetColours(4, 7);
    QuestionTone(console);
    const std::string answer = console.AskWord();
    if (answer.empty()) return false;
    const std::optional<std::string> name = NameRule(answer, state.FormatName);
    if (!name) continue;
    if (!OverwriteAllowed(console, *name, true)) {
      if (declined) *declined = true;
      continue;
    }
    state.FileName = *name;
    console.SetColours(0, 7);
    return true;
  }
}

namespace {

// A question whose answers are letters shown in red, and the format each
// letter chooses.
struct QuestionPiece {
  int foreground;
  std::string_view text;
};
struct FormatAnswer {
  char key;
  DrawingFormat format;
};

// Asks until one of the answers (any other key is ignored without a sound);
// nothing for ESC.
std::optional<DrawingFormat> AskFormatOf(Console& console, std::span<const QuestionPiece> question,
                                         std::span<const FormatAnswer> answers) {
  for (const QuestionPiece& piece : question) {
    console.SetColours(piece.foreground, 7);
    console.WriteText(piece.text);
  }
  QuestionTone(console);
  for (;;) {
    const KeyCode key = console.WaitKey();
    if (key == keys::Esc) return std::nullopt;
    if (key.IsExtended()) continue;
    const char c = AsciiUpper(static_cast<char>(key.first()));
    for (const FormatAnswer& answer : answers) {
      if (c == answer.key) return answer.format;
    }
  }
}

// " Save file in which Format [Ansi - Ascii - Heart]: " until A, I, H or ESC;
// the format chosen is FormatName at once. False for ESC.
bool AskFormat(Console& console, EditorState& state) {
  static constexpr QuestionPiece kQuestion[] = {
      {0, " Save file in which Format ["}, {4, "A"}, {0, "nsi - Asci"}, {4, "i"},
      {0, " - "},                          {4, "H"}, {0, "eart]: "},
  };
  static constexpr FormatAnswer kAnswers[] = {
      {'A', DrawingFormat::Ansi}, {'I', DrawingFormat::Ascii}, {'H', DrawingFormat::Heart}};
  const std::optional<DrawingFormat> format = AskFormatOf(console, kQuestion, kAnswers);
  if (format) state.FormatName = *format;
  return format.has_value();
}

// ALT-B's first question: a board's codes, or a file of Cells (BIN, XBin);
// none for a drawing loaded from such a file, which keeps its format.
bool AskBoard(Console& console, EditorState& state) {
  if (IsBoardCodeFormat(state.FormatName) || IsCellFormat(state.FormatName)) return true;
  static constexpr QuestionPiece kQuestion[] = {
      {0, " Save in which Board's Codes ["}, {4, "P"}, {0, "ipe - "}, {4, "C"}, {0, "trl-A - PC"}, {4, "B"},
      {0, "oard] or as [B"},                  {4, "I"}, {0, "N - "},  {4, "X"}, {0, "Bin]: "},
  };
  static constexpr FormatAnswer kAnswers[] = {{'P', DrawingFormat::Pipe},
                                              {'C', DrawingFormat::CtrlA},
                                              {'B', DrawingFormat::PCBoard},
                                              {'I', DrawingFormat::Bin},
                                              {'X', DrawingFormat::XBin}};
  const std::optional<DrawingFormat> format = AskFormatOf(console, kQuestion, kAnswers);
  if (format) state.FormatName = *format;
  return format.has_value();
}

// " All Colors will be lost in Ascii. Is this okay [y/N]: "
bool AsciiAccepted(Console& console) {
  console.ClearWindow();
  console.SetColours(0, 7);
  console.WriteText(" All Colors will be lost in Ascii. Is this okay [y/N]: ");
  QuestionTone(console);
  return AnswersYes(console.WaitKey(), DefaultAnswer::No);
}

// What the format cannot hold of the saved rectangle, asked once, after the
// Ascii warning's model; true when nothing is lost or the answer is Y.
bool LossesAccepted(Console& console, const EditorState& state, const Picture& picture, int rows, int columns) {
  const std::string question = LossQuestion(LossesIn(picture, state.FormatName, rows, columns), state.FormatName);
  if (question.empty()) return true;
  console.ClearWindow();
  console.SetColours(0, 7);
  console.WriteText(question);
  QuestionTone(console);
  return AnswersYes(console.WaitKey(), DefaultAnswer::No);
}

// Whether the save would write over the loaded file that the reader did not
// read to its end (rows below the page, what follows a byte 26, more than the
// read limit): all of that would be lost.
bool ReplacesPartlyReadFile(const EditorState& state) {
  if (state.PartlyReadFile.empty()) return false;
  const std::optional<std::string> loaded = HostPathOfName(state, state.PartlyReadFile);
  const std::optional<std::string> target = HostPathOfName(state, state.FileName);
  if (!loaded || !target) return false;
  std::error_code error;
  return std::filesystem::equivalent(*loaded, *target, error);
}

// "  NAME holds more than the drawing - Overwrite it? [y/N]", as the
// question about an existing file is asked.
bool PartlyReadFileReplaced(Console& console, std::string_view name) {
  console.ClearWindow();
  console.SetColours(4, 7);
  constexpr std::string_view kQuestion = " holds more than the drawing - Overwrite it? [y/N]";
  console.WriteText("  ");
  console.WriteText(NameInRoom(AsciiUpper(DosSpelling(name)), kTellWidth - 2 - kQuestion.size()));
  console.SetColours(0, 7);
  console.WriteText(kQuestion);
  console.Tone(800, 2);
  return AnswersYes(console.WaitKey(), DefaultAnswer::No);
}

// The "Saving...." notice, the file written, and a failure told.
SaveOutcome WriteAndTell(Console& console, EditorState& state, int rows, int columns) {
  console.ClearWindow();
  console.SetColours(4, 7);
  console.WriteText(std::string(36, ' ') + "Saving....");
  console.SetTextWindow(1, kStatusRow);
  const bool replacesPartlyReadFile = ReplacesPartlyReadFile(state);
  const FileWriteResult result = WriteDrawingFile(console, state, rows, columns);
  if (result.written) {
    // The file now holds the drawing and nothing more.
    if (replacesPartlyReadFile) state.PartlyReadFile.clear();
    return SaveOutcome::Written;
  }
  TellNotSaved(console, DosSpelling(state.FileName), result.reason);
  return SaveOutcome::Failed;
}

// The save dialog with its first question: the format (ALT-S) or the board
// (ALT-B).
SaveOutcome RunSave(Console& console, EditorState& state, bool (*askFormat)(Console&, EditorState&)) {
  const std::string oldName = state.FileName;
  const DrawingFormat oldFormat = state.FormatName;
  QuestionRow question(console, QuestionRow::Afterwards::EditorColours);
  question.Clear(0, 7);
  if (!askFormat(console, state)) return SaveOutcome::Abandoned;

  // A new format may need a new extension on the name.
  if (state.FormatName != oldFormat && !AskSaveName(console, state)) {
    state.FileName = oldName;
    return SaveOutcome::Abandoned;
  }

  console.SetColours(0, 7);
  // Every row of the drawing by default.
  const int height = state.Drawing.rows();
  const std::string rowsQuestion = " Number of Rows to Save [1 to " + std::to_string(height) + "] - (" +
                                   std::to_string(height) + " default): ";
  const int rows = AskCount(console, rowsQuestion, height, false);
  const int columns = AskCount(console, " Number of Columns to Save [1 to 80] - (80 default): ", kColumns, true);
  if (state.FormatName == DrawingFormat::Ascii && !AsciiAccepted(console)) return SaveOutcome::Abandoned;
  const Picture drawing = CurrentPicture(console, state);
  if (!LossesAccepted(console, state, drawing, rows, columns)) return SaveOutcome::Abandoned;

  if (state.FileName.empty() || state.FileName == kNoName) {
    bool declined = false;
    if (!AskSaveName(console, state, &declined)) {
      // The empty answer leaves no name; after a name was turned down for
      // an existing file's sake, the name stays as it was.
      if (!declined) state.FileName.clear();
      return SaveOutcome::Abandoned;
    }
  }
  // Over the loaded file when it held more than the drawing: only after a Y;
  // otherwise another name, or none.
  while (ReplacesPartlyReadFile(state) && !PartlyReadFileReplaced(console, state.FileName)) {
    const std::string kept = state.FileName;
    if (!AskSaveName(console, state)) {
      state.FileName = kept;
      return SaveOutcome::Abandoned;
    }
  }
  return WriteAndTell(console, state, rows, columns);
}

}  // namespace

std::optional<DrawingFormat> AskWhichBoard(Console& console, std::string_view verb) {
  const std::string lead = " " + std::string(verb) + " in which Board's Codes [";
  const QuestionPiece question[] = {
      {0, lead}, {4, "P"}, {0, "ipe - "}, {4, "C"}, {0, "trl-A - PC"}, {4, "B"}, {0, "oard]: "},
  };
  static constexpr FormatAnswer kAnswers[] = {
      {'P', DrawingFormat::Pipe}, {'C', DrawingFormat::CtrlA}, {'B', DrawingFormat::PCBoard}};
  return AskFormatOf(console, question, kAnswers);
}

SaveOutcome RunSaveDialog(Console& console, EditorState& state) { return RunSave(console, state, AskFormat); }
void SaveDrawing(Console& console, EditorState& state) { RunSaveDialog(console, state); }
void SaveInBoardCodes(Console& console, EditorState& state) { RunSave(console, state, AskBoard); }

SaveOutcome SaveBlockDialog(Console& console, EditorState& state, const CellBlock& block) {
  const std::string drawingName = state.FileName;
  // The format answered is the block file's: the drawing keeps its own,
  // however the dialog ends.
  struct KeepFormat {
    EditorState& state;
    DrawingFormat drawing = state.FormatName;
    ~KeepFormat() { state.FormatName = drawing; }
  } keepFormat{state};
  QuestionRow question(console, QuestionRow::Afterwards::EditorColours);
  question.Clear(0, 7);
  if (!AskFormat(console, state)) return SaveOutcome::Abandoned;
  // The block goes to a file of its own: the drawing keeps its name.
  const bool named = AskSaveName(console, state);
  const std::string blockName = state.FileName;
  state.FileName = drawingName;
  if (!named) return SaveOutcome::Abandoned;
  if (state.FormatName == DrawingFormat::Ascii && !AsciiAccepted(console)) return SaveOutcome::Abandoned;
  PageImage page{};
  PutBlock(page, block, 1, 1);
  // With the drawing's SAUCE record, if it has one, sized to the block.
  Picture picture = PictureOf(page);
  picture.sauce = state.DrawingSauce;
  if (!LossesAccepted(console, state, picture, block.rows, block.columns)) return SaveOutcome::Abandoned;
  console.ClearWindow();
  console.SetColours(4, 7);
  console.WriteText(std::string(36, ' ') + "Saving....");
  const std::string bytes = PictureFileBytes(picture, state.FormatName, block.rows, block.columns);
  const FileWriteResult result = state.WriteFileBytes ? state.WriteFileBytes(blockName, bytes)
                                                      : FileWriteResult{false, "No file writer"};
  if (result.written) return SaveOutcome::Written;
  TellNotSaved(console, DosSpelling(blockName), result.reason);
  return SaveOutcome::Failed;
}

}  // namespace kelip
