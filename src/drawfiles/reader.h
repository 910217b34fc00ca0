#pragma once
// The reader of drawing files: it turns an Ascii, Ansi or Heart file (or any
// other file, shown as text) back into a picture, and loads or views it on
// rows 1 to 24 of the page.
// It finds the format itself: an ESC makes the file Ansi, a Heart mark (byte
// 3) Heart, and a file with neither is Ascii.
//
// The file is read in pieces, so memory stays small whatever its size, and
// no more than kReadLimit bytes of it are read: far more than any picture of
// 24 rows needs, little enough to take a moment.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "state/drawing_format.h"
#include "state/picture.h"
#include "state/state.h"

namespace kelip {

enum class ReadMode { Load, View };

// 1 MiB.
inline constexpr std::size_t kReadLimit = std::size_t{1} << 20;

// What of a file did not come into its picture.
struct ReadLosses {
  int rowsBelow = 0;               // rows of text below row 24
  int linesPastColumn80 = 0;       // plain lines longer than 80 columns, run on into the rows below
  std::size_t bytesAfterEnd = 0;   // bytes after the byte 26 that ended the reading, a SAUCE record aside
  std::size_t bytesPastLimit = 0;  // bytes past the read limit

  friend bool operator==(const ReadLosses&, const ReadLosses&) = default;
};

// A picture read from a file's bytes, the format found, and the colour in
// force at the end (a Heart code's).
struct PictureRead {
  Picture picture;  // readEnd says whether everything the file holds is in it
  DrawingFormat format = DrawingFormat::Ascii;
  int attribute = 7;
  ReadLosses losses;
};

// A file's bytes as a picture, from row 1, column 1, on blanks in light grey
// on black; Cells placed before any Heart code get startAttribute. Only the
// first kReadLimit bytes are looked at. In view mode a Heart mark that ends
// the file is not placed. The name, where given, is the one whose extension
// tells a board's format.
PictureRead ReadPicture(std::string_view bytes, ReadMode mode = ReadMode::Load, int startAttribute = 7,
                        std::string_view name = {});
// The same for the named file (a DOS name), read a piece at a time.
PictureRead ReadPictureFile(std::string_view name, ReadMode mode = ReadMode::Load, int startAttribute = 7);
// The same for a host path taken as it stands (nothing: no such path); the
// name, where given, is the one whose extension tells a board's format.
PictureRead ReadPictureAt(const std::optional<std::string>& hostPath, ReadMode mode = ReadMode::Load,
                          int startAttribute = 7, std::string_view name = {});

// Reads the named file into rows 1 to 24 of the page (cleared first). In load
// mode the editor's FormatName, CurrentAttribute and Modified follow the
// file; in view mode only CurrentAttribute does (through Heart codes). A file
// that cannot be opened or read sets ErrorFlag while the error trap is armed.
PictureRead ReadDrawingFile(Console& console, EditorState& state, ReadMode mode, std::string_view name);

// Makes the file named by FileName the drawing. When the file is larger
// than the read limit, row 25 says so and waits for a key.
void LoadDrawing(Console& console, EditorState& state);

// Shows the named file with the view's bottom line, waits for a key, keeps the
// view in AlternatePage and puts the browser's screen back. The bottom line
// shows shownName (the name as the listing shows it) when it is given.
void ViewDrawing(Console& console, EditorState& state, std::string_view name, const PageImage& browserScreen,
                 std::string_view shownName = {});

}  // namespace kelip
