// The animated title at start-up.

#include "editor/editor.h"

namespace kelip {

void TitleScreen(Console& console, EditorState& s) {
  console.MoveCursor(12, 40, Visibility::Shown);
  console.SetColours(7, 0);
  console.ClearWindow();
  DrawStatusFrame(console, s);
  console.SetColours(7, 1);
}

}  // namespace kelip
