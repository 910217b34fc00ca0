#pragma once
// The files of BBS colour codes: pipe codes (Mystic, Renegade), Ctrl-A codes
// (Synchronet) and @X codes (PCBoard). All three are plain text with a short
// code in front of the characters whose colour changes, so one reader and
// one writer serve them, each format giving its codes.
//
// Reading: a colour code changes the colour of the following Cells and
// makes no Cell; every other byte is a Cell, as in an Ascii file (CR and the
// byte after it end a line, a byte 26 ends the file; a line longer than 80
// characters goes on in the next row, and the CR that ends it ends that
// row, as a terminal shows it). So the codes a picture
// cannot show (cursor moves, pauses, user fields such as |UN or @USER@) stay
// in the picture as the characters they are made of, exactly where they
// stand, and are written back as those characters.
//
// Writing: light grey on black (the colour a reader starts in) is in force
// at the start; a cell whose colour differs from the one in force gets the
// fewest codes that change it; trailing blanks and the codes in front of
// them are cut; each line ends with CR LF; no code follows the last line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "picture/drawing_format.h"
#include "picture/picture.h"

namespace kelip {

// The colour while a file is read: the one in force and the one kept by a
// save code (PCBoard's @X00).
struct CodeColours {
  int attribute = 7;
  int saved = 7;
};

// What a code that only places text does (Synchronet's cursor codes).
struct LayoutMove {
  enum Kind : std::uint8_t {
    None,
    Right,              // `count` columns right, no further than column 80
    Left,               // one column left
    CarriageReturn,     // to column 1
    LineFeed,           // to the next row
    NewLineUnlessFirst, // to column 1 of the next row unless at column 1
    BlankLineUnlessFirst,  // the same, and once more unless the row above is blank
    Home,               // to row 1, column 1
    ClearScreen,        // every Cell blank in the colour in force, then home
    ClearToLineEnd,     // the row from the cursor on blank
    ClearToScreenEnd,   // the rows from the cursor on blank
    EndOfText,          // nothing more is shown
    Character,          // the Cell `count` (a byte the code stands for)
  };
  Kind kind = None;
  int count = 0;
};

// One format's colour codes.
struct BoardCodes {
  DrawingFormat format;
  // The length of the colour code at the start of text, 0 when there is
  // none; a code found changes the colours.
  std::size_t (*read)(std::string_view text, CodeColours& colours);
  // The colour written for an attribute: the attribute itself, or the
  // nearest one the format has a code for.
  int (*writable)(int attribute);
  // The fewest codes that change the colour in force from `from` to `to`.
  std::string (*change)(int from, int to);
  // The length of the layout code at the start of text, 0 when there is
  // none; a code found says its move. None for the formats without them.
  std::size_t (*layout)(std::string_view text, LayoutMove& move) = nullptr;
};

// What a format cannot hold of a saved rectangle. Cells holding 13 or 26,
// which every format reads as a line end or the end of the file, are not
// counted here.
struct BoardCodeLosses {
  int colours = 0;      // cells that look otherwise when the file is read back (no code for their colour)
  int readAsCodes = 0;  // cells whose byte would be read back as the start of a code (or of an Ansi or Heart file)
  friend bool operator==(const BoardCodeLosses&, const BoardCodeLosses&) = default;
};

// The picture held by bytes of a board format, from row 1, column 1, on
// blanks in light grey on black; Cells before the first code get
// startAttribute. With lineFeedEndsLines an LF alone ends a line too (Unix
// text). The PictureRead comes from the reader's header.
struct PictureRead;
PictureRead ReadBoardCodePicture(const BoardCodes& codes, std::string_view bytes, int startAttribute,
                                 bool lineFeedEndsLines = false);

// The file for rows 1 to `rows` and columns 1 to `columns`.
std::string BoardCodeFileBytes(const BoardCodes& codes, const Picture& picture, int rows, int columns);

BoardCodeLosses BoardCodeLossesIn(const BoardCodes& codes, const Picture& picture, int rows, int columns);

// The codes of a board format; nothing for Ascii, Ansi and Heart.
const BoardCodes* BoardCodesOf(DrawingFormat format);

// The board format a name's extension is the usual one of (.PIP, .MSG,
// .PCB, any case). A file is read in a board's codes only by this (and only
// when it holds no ESC nor Heart mark, which make it an Ansi or Heart file),
// or when the user asks for them: codes are never guessed from a file's
// bytes, which would turn the text of a plain file ("|05", "@X1F") into
// colours.
std::optional<DrawingFormat> BoardFormatOfName(std::string_view name);

}  // namespace kelip
