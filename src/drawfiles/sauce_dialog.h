#pragma once
// ALT-O: the drawing's SAUCE record on row 25 (title, author, group, and
// iCE colours, which show the blink bit as an intense background).

#include "console/console.h"
#include "state/state.h"

namespace kelip {

// Asks for the title, the author and the group (Enter keeps each, a blank
// clears it) and whether iCE colours are on. A drawing without a record gets
// one, dated today, when anything is given; a change marks the drawing
// modified, since a save writes the record.
void EditSauce(Console& console, EditorState& state);

// The console shows the drawing with iCE colours when its record says so.
void ShowIceColours(Console& console, const EditorState& state);

}  // namespace kelip
