// The drawing's file name (CTRL-C) and the name rule.

#include "editor/editor.h"

namespace kelip {

void ChangeFileName(Console&, EditorState&, std::string&) {}

}  // namespace kelip
