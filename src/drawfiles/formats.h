#pragma once
// The bytes of the three drawing file formats: Ascii (.ASC, characters only),
// Ansi (.ANS, ANSI SGR colour codes) and Heart (.MNU, the Heart mark 3 and a
// HeartCode), all built from the same lines of a page.

#include <cstdint>
#include <string>
#include <string_view>

#include "page/page.h"
#include "host/replace_file.h"

namespace kelip {

class Console;
struct EditorState;

enum class DrawingFormat : std::uint8_t { Ascii, Ansi, Heart };

// The format a FormatName stands for ("Ascii", "Ansi", "Heart"); Ascii for
// any other text.
DrawingFormat FormatNamed(std::string_view formatName);

inline constexpr char kHeartMark = 3;
inline constexpr char kEsc = 27;

// The colour code that sets this attribute in the format, given the colour
// row (the table row of the colour last set in the file), which moves to the
// row found, or to the search's end position when there is none.
std::string HeartCodeFor(int attribute, int& colourRow);
std::string AnsiCodeFor(int attribute, int& colourRow);

// One Cell added to a line being built: its colour code when it needs one,
// then its character byte.
void AppendCell(std::string& line, DrawingFormat format, std::uint8_t character, std::uint8_t attribute,
                int& colourRow);

// The whole file for rows 1 to `rows` and columns 1 to `columns` of a page.
std::string DrawingFileBytes(const PageImage& page, DrawingFormat format, int rows, int columns);

// Writes rows 1 to R, columns 1 to C of the visible page to the file named by
// FileName in the format of FormatName, the cursor walking over the saved
// area, and clears Modified once the whole file is written.
FileWriteResult WriteDrawingFile(Console& console, EditorState& state, int rows, int columns);

}  // namespace kelip
