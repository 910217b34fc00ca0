// Quitting (ESC) and the question about unsaved changes.

#include "drawfiles/quit.h"

#include "drawfiles/save.h"
#include "screens/help.h"

namespace kelip {

SaveOutcome AskToSaveChanges(Console& console, EditorState& state) {
  console.SetColours(15, 4);
  console.ClearWindow();
  console.WriteText("                  Current File Not Saved. Save it Now? [Y/n]");
  console.Tone(1500, 3);
  const KeyCode answer = console.WaitKey();
  SaveOutcome outcome = SaveOutcome::Declined;
  // Only N means no: Enter and ESC save too.
  if (answer != KeyCode::Char('N') && answer != KeyCode::Char('n')) {
    outcome = RunSaveDialog(console, state);
    console.SetTextWindow(25, 25);
    console.SetColours(0, 7);
  }
  console.ClearWindow();
  return outcome;
}

void ConfirmQuit(Console& console, EditorState& s) {
  console.SetTextWindow(25, 25);
  console.SetColours(14, 4);
  console.ClearWindow();
  console.WriteText("                     Are you sure you want to Quit? [y/N]                       ");
  console.Tone(700, 3);
  const KeyCode answer = console.WaitKey();
  auto backToEditor = [&] {
    console.SetTextWindow(1, 25);
    console.SetColours(7, 1);
  };
  if (answer != KeyCode::Char('y') && answer != KeyCode::Char('Y')) return backToEditor();
  // A save the user asked for that could not be written does not end the
  // program: the drawing would be lost. Leaving the save dialog does.
  if (s.Modified == 1 && AskToSaveChanges(console, s) == SaveOutcome::Failed) return backToEditor();
  console.SetCursorShape(Visibility::Shown, 7, 7);
  for (int n = 1; n <= 10; ++n) {
    const char own[2] = {'\0', static_cast<char>(58 + n)};
    console.BindSoftKey(n, std::string_view(own, 2));
  }
  console.SetTextWindow(1, 25);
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
