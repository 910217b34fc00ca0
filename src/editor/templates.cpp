// The ten graphic templates on F1 to F10 and their strip on row 25.

#include "editor/editor.h"

namespace kelip {

void SelectTemplate(Console&, EditorState&, KeyCode) {}
void ApplyTemplate(Console&, EditorState&) {}
void ReapplyTemplate(Console&, EditorState&) {}

}  // namespace kelip
