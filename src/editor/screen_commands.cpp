// Whole-picture commands: clear, delete and insert rows, the wrap-around
// scrolls, the alternate screen, the command shell, tab space, key repeat.

#include "editor/editor.h"

namespace kelip {

void ClearScreen(Console&, EditorState&) {}
void DeleteRow(Console&, EditorState&) {}
void InsertRow(Console&, EditorState&) {}
void ScrollPictureLeft(Console&, EditorState&) {}
void ScrollPictureRight(Console&, EditorState&) {}
void ScrollPictureDown(Console&, EditorState&) {}
void ScrollPictureUp(Console&, EditorState&) {}
void ShowAlternate(Console&, EditorState&) {}
void CommandShell(Console&, EditorState&) {}
void SetTabSpace(Console&, EditorState&) {}
void SetCursorSpeed(Console&, EditorState&) {}

}  // namespace kelip
