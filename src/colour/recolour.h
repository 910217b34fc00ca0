#pragma once
// Re-colouring (ALT-R) and filling (ALT-F) the picture.

#include "console/console.h"
#include "state/state.h"

namespace kelip {

void ReColor(Console&, EditorState&, int row, int column, int cursorOffset);
void FillScreen(Console&, EditorState&);
// F and R on a marked block: the fill's C/H question for the block (no
// question about unsaved changes), and the new CCA for the block's Cells.
// A block's rows are rows of the drawing.
void FillBlock(Console&, EditorState&, const CellRect& block);
void ReColorBlock(Console&, EditorState&, const CellRect& block);

}  // namespace kelip
