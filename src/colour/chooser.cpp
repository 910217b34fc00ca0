// The colour chooser (ALT-A) and attribute stepping (PgUp, PgDn).

#include "editor/editor.h"

namespace kelip {

void ChangeColor(Console&, EditorState&, int&) {}
void StepAttribute(Console&, EditorState&, int) {}

}  // namespace kelip
