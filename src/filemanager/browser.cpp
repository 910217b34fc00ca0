// The directory browser (ALT-L).

#include "editor/editor.h"

namespace kelip {

void FileBrowser(Console&, EditorState&) {}

}  // namespace kelip
