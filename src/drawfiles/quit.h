#pragma once
// Quitting (ESC): the question, the offer to save unsaved work, and the
// settings and screen handed back at the end.

#include "console/console.h"
#include "state/state.h"

namespace kelip {

void ConfirmQuit(Console&, EditorState&);

}  // namespace kelip
