#pragma once
// Re-colouring (ALT-R) and filling (ALT-F) the picture.

#include "console/console.h"
#include "state/state.h"

namespace kelip {

void ReColor(Console&, EditorState&, int row, int column, int cursorOffset);
void FillScreen(Console&, EditorState&);

}  // namespace kelip
