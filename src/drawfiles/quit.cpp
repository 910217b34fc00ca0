// Quitting (ESC) and the question about unsaved changes.

#include "drawfiles/quit.h"

#include "console/question_row.h"
#include "drawfiles/save.h"
#include "screens/help.h"

namespace kelip {

SaveOutcome AskToSaveChanges(Console& console, EditorState& state) {
  console.SetColours(15, 4);
  console.ClearWindow();
  console.WriteText("                  Current File Not Saved. Save it Now? [Y/n]");
  console.Tone(1500, 3);
  SaveOutcome outcome = SaveOutcome::Declined;
  if (AnswersYes(console.WaitKey(), DefaultAnswer::Yes)) {
    outcome = RunSaveDialog(console, state);
    console.SetTextWindow(kStatusRow, kStatusRow);
    console.SetColours(0, 7);
  }
  console.ClearWindow();
  return outcome;
}

namespace {

// "Are you sure you want to Quit? [y/N]", and the offer to save unsaved work.
// True when the program is to end: Y, and unless a save the user asked for
// could not be written (leaving the drawing would lose it; leaving the save
// dialog does not stop the quit).
bool QuitConfirmed(Console& console, EditorState& s) {
  QuestionRow question(console, QuestionRow::Afterwards::EditorColours);
  question.Clear(14, 4);
  console.WriteText("                     Are you sure you want to Quit? [y/N]                       ");
  console.Tone(700, 3);
  if (!AnswersYes(console.WaitKey(), DefaultAnswer::No)) return false;
  // Modified misses typing in insert mode, Backspace, Del and ALT-C; a drawing
  // that differs from the one last started, saved or loaded has work too.
  return !(HasUnkeptWork(console, s) && AskToSaveChanges(console, s) == SaveOutcome::Failed);
}

}  // namespace

void ConfirmQuit(Console& console, EditorState& s) {
  if (!QuitConfirmed(console, s)) return;
  console.SetCursorShape(Visibility::Shown, 7, 7);
  for (int n = 1; n <= 10; ++n) {
    const char own[2] = {'\0', static_cast<char>(58 + n)};
    console.BindSoftKey(n, std::string_view(own, 2));
  }
  console.SetTextWindow(1, kStatusRow);
  console.SetColours(7, 0);
  console.ClearWindow();
  ShowInfo(console, s, 1);
  console.WriteLine();
  console.WriteLine();
  console.SetKeyRepeat(1, 11);
  console.EndSession();
  s.QuitRequested = true;
}

}  // namespace kelip
