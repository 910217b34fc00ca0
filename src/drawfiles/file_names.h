#pragma once
// Drawing file names: the rule every typed name goes through, the question
// before an existing file is written over, and the text routines that take a
// file pattern apart.

#include <optional>
#include <string>
#include <string_view>

#include "picture/drawing_format.h"

namespace kelip {

class Console;
struct EditorState;

// The typed name in upper case, with the format's extension added to a name
// of at most 8 characters that has none; nothing when the question must be
// asked again (longer than 12, or 9 to 12 without a three-letter extension).
std::optional<std::string> NameRule(std::string_view typed, DrawingFormat format);

// For a name the rule accepted: true when no file has it, or the user
// answered Y to " allready exists - Overwrite it? [y/N]" on row 25; false
// when the name question must be asked again. The save dialog sounds a tone.
bool OverwriteAllowed(Console& console, std::string_view name, bool withTone);

// CTRL-C: a new name for the drawing, through the name rule and the
// overwrite question.
void ChangeFileName(Console&, EditorState&, std::string& fileName);

// Splits a DOS file pattern into drive, directory and name. Each part is
// copied into its buffer from the first character, at most the buffer's
// length, and the buffer's length never changes; the length integer gives the
// part's full length. A part not present leaves its buffer as it was and its
// length 0.
void PARSEFSP(std::string_view pattern, std::string& drive, int& driveLength, std::string& directory,
              int& directoryLength, std::string& name, int& nameLength);

// The 1-based position of the last occurrence of find in text, 0 for none.
void RINSTR(std::string_view text, std::string_view find, int& position);

// Reverses the bytes of the text in place.
void ReverseString(std::string& text);

}  // namespace kelip
