#pragma once
// The colour chooser (ALT-A) and attribute stepping (PgUp, PgDn).

#include "console/console.h"
#include "state/state.h"

namespace kelip {

// The Heart code list in Heart format, the foreground and background picker
// otherwise; the chosen colour goes to attribute.
void ChangeColor(Console&, EditorState&, int& attribute);
// One step up (+1) or down (-1) through the attributes, or through the Heart
// colours in Heart format.
void StepAttribute(Console&, EditorState&, int direction);

}  // namespace kelip
