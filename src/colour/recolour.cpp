// Re-colouring (ALT-R) and filling (ALT-F) the picture.

#include "editor/editor.h"

namespace kelip {

void ReColor(Console&, EditorState&, int, int, int) {}
void FillScreen(Console&, EditorState&) {}

}  // namespace kelip
