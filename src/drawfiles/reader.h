#pragma once
// The reader of drawing files: it turns an Ascii, Ansi or Heart file (or any
// other file, shown as text) back into a picture on rows 1 to 24 of the page.
// It finds the format itself: an ESC makes the file Ansi, a Heart mark (byte
// 3) Heart, and a file with neither is Ascii.
//
// The file is read in pieces, so memory stays small whatever its size, and
// no more than kReadLimit bytes of it are read: far more than any picture of
// 24 rows needs, little enough to take a moment.

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "drawfiles/ansi_interpreter.h"
#include "state/state.h"

namespace kelip {

enum class ReadMode { Load, View };

// 1 MiB.
inline constexpr std::size_t kReadLimit = std::size_t{1} << 20;

struct ReadOutcome {
  std::string format = "Ascii";  // the format found: "Ascii", "Ansi" or "Heart"
  // Everything the file holds is in the picture. False when the reader
  // stopped before the file's end (text beyond row 24, bytes after a byte 26,
  // the read limit) or could not read it.
  bool wholeFile = true;
  bool limitReached = false;  // the file is larger than kReadLimit; the rest was not read
  bool overLimitBelowPage = false;  // larger than kReadLimit, but the reading stopped below row 24 first
  bool failed = false;        // the file could not be opened or read
};

// Reads the bytes of a file into the page from row 1, column 1. In load mode
// the editor's FormatName, CurrentAttribute and Modified follow the file; in
// view mode only CurrentAttribute does (through Heart codes). Only the first
// kReadLimit bytes are looked at.
ReadOutcome ReadDrawingBytes(Console& console, EditorState& state, ReadMode mode, std::string_view bytes);
// The same for the named file. A file that cannot be opened or read sets
// ErrorFlag (while the error trap is armed) and leaves what was read so far.
ReadOutcome ReadDrawingFile(Console& console, EditorState& state, ReadMode mode, std::string_view name);
// The same for a host path taken as it stands.
ReadOutcome ReadHostDrawingFile(Console& console, EditorState& state, ReadMode mode, const std::string& hostPath);
// ReadDrawingFile's format alone.
std::string ReadDrawing(Console& console, EditorState& state, ReadMode mode, std::string_view name);

// Makes the file named by FileName the drawing. When the file is larger
// than the read limit, row 25 says so and waits for a key.
void LoadDrawing(Console& console, EditorState& state);

// Shows the named file with the view's bottom line, waits for a key, keeps the
// view in AlternatePage and puts the browser's screen back. The bottom line
// shows shownName (the name as the listing shows it) when it is given.
void ViewDrawing(Console& console, EditorState& state, std::string_view name, const PageImage& browserScreen,
                 std::string_view shownName = {});

// The console output of an Ansi file's text: every byte to our ANSI
// interpretation, as it is.
void DosConsoleWrite(AnsiInterpreter& console, std::string_view text);

}  // namespace kelip
