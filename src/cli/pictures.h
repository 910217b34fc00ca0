#pragma once
// Drawing files outside the editor's screen: read by the editor's own reader
// onto a page that no terminal shows, printed as text for a terminal or a
// pipe, and written again by the editor's writer.

#include <optional>
#include <string>
#include <string_view>

#include "terminal/colour_mode.h"
#include "picture/formats.h"
#include "picture/reader.h"
#include "picture/picture.h"
#include "host/replace_file.h"

namespace kelip {

// Why a file cannot be read as a picture: no such file, a directory, a file
// that is not a plain file, or one that does not open (no permission).
struct FileProblem {
  std::string reason;    // as the system says it: "Permission denied"
  bool missing = false;  // there is no file of that name
};
// Nothing when the named file can be read; a special file is never opened.
std::optional<FileProblem> CannotRead(std::string_view name);

struct PictureOnCommandLine {
  Picture picture;    // every row, as the editor has them after loading the file
  std::string error;  // empty when the file could be read
  ReadLosses losses;  // what of the file is not in the picture
};
// Reads the named file as the editor loads it, as the options say.
PictureOnCommandLine ReadNamedPicture(std::string_view name, const ReadOptions& options = {});
// CannotRead and ReadNamedPicture at once, for a batch: a small file is
// opened once and read in one go; problem says why it could not be read.
struct NamedInput {
  std::optional<FileProblem> problem;
  PictureOnCommandLine named;
};
NamedInput ReadNamedInput(std::string_view name, const ReadOptions& options = {});

// The rectangle from row 1, column 1 to the last row and the last column that
// hold anything: a glyph, or a blank on a background other than black. 0 and
// 0 for an empty picture.
struct Extent {
  int rows = 0;
  int columns = 0;
};
Extent PictureExtent(const Picture& picture);

// The picture as text: each row up to its last Cell that holds anything, then
// a line end, down to the last row that holds anything. The Cells are the
// UTF-8 glyphs of code page 437, in the colours of the attribute bytes (SGR
// in the colour mode given, reset at each row's end), or without colours.
// A picture whose SAUCE record says iCE shows blink as an intense background.
std::string PictureText(const Picture& picture, std::optional<ColourMode> colours);

// The format a name's extension (.ASC, .ANS, .MNU, .PIP, .MSG, .PCB, any
// case) stands for.
std::optional<DrawingFormat> FormatOfName(std::string_view name);
// The format named "ascii", "ansi", "heart", "pipe", "ctrl-a" or "pcboard"
// (any case).
std::optional<DrawingFormat> FormatNamedOnCommandLine(std::string_view word);

// The name of the file converted into a directory: the input's name without
// its directory and extension, and the format's extension, in the case of the
// input's name (lower case for a name with no capital letter).
std::string ConvertedName(std::string_view input, DrawingFormat format);

// Whether anything (a file, a directory, a link) has the name already.
bool NameExists(std::string_view name);
// Whether the name stands for an existing directory.
bool IsDirectory(std::string_view name);

// Text for a message on the terminal: every control character, every
// invisible mark that changes how the text shows (direction overrides,
// zero-width characters) and every byte that is no part of a UTF-8 character
// becomes "?".
std::string ShownOnTerminal(std::string_view text);

}  // namespace kelip
