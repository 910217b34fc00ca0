// Quitting (ESC) and the question about unsaved changes.

#include "editor/editor.h"

namespace kelip {

void PromptUnsavedChanges(Console&, EditorState&) {}

void ConfirmQuit(Console& console, EditorState& s) {
  console.SetTextWindow(25, 25);
  console.SetColours(14, 4);
  console.ClearWindow();
  console.WriteText("                     Are you sure you want to Quit? [y/N]                       ");
  console.Tone(700, 3);
  const KeyCode answer = console.WaitKey();
  if (answer != KeyCode::Char('y') && answer != KeyCode::Char('Y')) {
    console.SetTextWindow(1, 25);
    console.SetColours(7, 1);
    return;
  }
  if (s.Modified == 1) PromptUnsavedChanges(console, s);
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
