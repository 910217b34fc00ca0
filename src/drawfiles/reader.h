#pragma once
// The reader of drawing files: it turns an Ascii, Ansi or Heart file (or any
// other file, shown as text) back into a picture on rows 1 to 24 of the page.
// It finds the format itself: an ESC makes the file Ansi, a Heart mark (byte
// 3) Heart, and a file with neither is Ascii.

#include <string>
#include <string_view>

#include "console/console.h"
#include "drawfiles/ansi_interpreter.h"
#include "editor/state.h"

namespace kelip {

enum class ReadMode { Load, View };

// Reads the named file into the page from row 1, column 1. In load mode the
// editor's FormatName, CurrentAttribute and Modified follow the file; in view
// mode only CurrentAttribute does (through Heart codes). Returns the format
// found. A file that cannot be opened or read sets ErrorFlag (while the error
// trap is armed) and leaves what was read so far.
std::string ReadDrawing(Console& console, EditorState& state, ReadMode mode, std::string_view name);

// Makes the file named by FileName the drawing.
void LoadDrawing(Console& console, EditorState& state);

// Shows the named file with the view's bottom line, waits for a key, keeps the
// view in AlternatePage and puts the browser's screen back. The bottom line
// shows shownName (the name as the listing shows it) when it is given.
void ViewDrawing(Console& console, EditorState& state, std::string_view name, const PageImage& browserScreen,
                 std::string_view shownName = {});

// The console output of an Ansi file's text: every byte to our ANSI
// interpretation, byte 255 as a blank.
void DosConsoleWrite(AnsiInterpreter& console, std::string_view text);

}  // namespace kelip
