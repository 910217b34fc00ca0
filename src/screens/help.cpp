// The help screen (ALT-H) and the information box (ALT-I, and at quit).

#include "editor/editor.h"

namespace kelip {

void ShowHelp(Console&, EditorState&) {}
void ShowInfo(Console&, EditorState&, int) {}

}  // namespace kelip
