#pragma once
// The bytes of the drawing file formats: Ascii (.ASC, characters only),
// Ansi (.ANS, ANSI SGR colour codes) and Heart (.MNU, the Heart mark 3 and a
// HeartCode), all built from the same lines of a page; and the BBS colour
// codes of board_codes.h (pipe, Ctrl-A, @X).

#include <cstdint>
#include <string>
#include <string_view>

#include "picture/drawing_format.h"
#include "picture/picture.h"

namespace kelip {

inline constexpr char kHeartMark = 3;
inline constexpr char kEsc = 27;

// The colour code that sets this attribute in the format, given the colour
// row (the table row of the colour last set in the file), which moves to the
// row found, or to the search's end position when there is none.
std::string HeartCodeFor(int attribute, int& colourRow);
std::string AnsiCodeFor(int attribute, int& colourRow);

// One Cell added to a line being built: its colour code when it needs one,
// then its character byte. With iCE colours the blink bit of a blank shows
// (as an intense background).
void AppendCell(std::string& line, DrawingFormat format, std::uint8_t character, std::uint8_t attribute,
                int& colourRow, bool ice = false);

// The whole file for rows 1 to `rows` and columns 1 to `columns` of a
// picture; a picture with a SAUCE record gets it after a byte 26, with the
// saved sizes in it. One rule for every save: the record's height is the
// rows saved, its width the columns the save was asked for, which is all 80
// where none were asked (`sauceColumns`, for a save that writes only up to
// the picture's extent: --convert).
std::string PictureFileBytes(const Picture& picture, DrawingFormat format, int rows, int columns,
                             int sauceColumns = 0);

}  // namespace kelip
