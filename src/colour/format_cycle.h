#pragma once
// ALT-Y: the format a save writes, taken round the cycle Ascii, Ansi, Heart.

#include "console/console.h"
#include "state/state.h"

namespace kelip {

// The next format of the cycle Ascii, Ansi, Heart.
void ChangeFormat(Console&, EditorState&);

}  // namespace kelip
