// The save dialog (ALT-S) and the writer of drawing files.

#include "editor/editor.h"

namespace kelip {

void SaveDrawing(Console&, EditorState&) {}

}  // namespace kelip
