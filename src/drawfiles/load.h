#pragma once
// Loading a drawing file into rows 1 to 24 of the page, or viewing one from
// the browser.

#include <string_view>

#include "console/console.h"
#include "picture/reader.h"
#include "state/state.h"

namespace kelip {

// Reads the named file into rows 1 to 24 of the page (cleared first). In load
// mode the editor's FormatName, CurrentAttribute and Modified follow the
// file; in view mode only CurrentAttribute does (through Heart codes). A file
// that cannot be opened or read sets ErrorFlag while the error trap is armed.
PictureRead ReadDrawingFile(Console& console, EditorState& state, ReadMode mode, std::string_view name,
                            const ReadOptions& options = {});

// Makes the file named by FileName the drawing, read as the options say
// (a board's codes, LF line ends). When the file is larger than the read
// limit, row 25 says so and waits for a key.
void LoadDrawing(Console& console, EditorState& state, const ReadOptions& options = {});

// Shows the named file with the view's bottom line, waits for a key, keeps the
// view in AlternatePage and puts the browser's screen back. The bottom line
// shows shownName (the name as the listing shows it) when it is given.
void ViewDrawing(Console& console, EditorState& state, std::string_view name, const PageImage& browserScreen,
                 std::string_view shownName = {});

}  // namespace kelip
