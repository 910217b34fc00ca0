#pragma once
// The save dialog on row 25 and the question about unsaved changes, with
// what became of them, for callers that must know (the quit command).

#include "console/console.h"
#include "host/replace_file.h"
#include "state/state.h"

namespace kelip {

enum class SaveOutcome : std::uint8_t {
  Written,    // the whole file was written; Modified is 0
  Abandoned,  // the user left the dialog (ESC, an empty name, not Y at the Ascii warning)
  Failed,     // the file could not be written; the user was told; Modified is unchanged
  Declined,   // the user answered N to "Save it Now?"
};

// The whole ALT-S dialog; SaveDrawing is this without the outcome.
SaveOutcome RunSaveDialog(Console& console, EditorState& state);
void SaveDrawing(Console&, EditorState&);
// ALT-B: the save dialog in a board's colour codes. It asks which board
// (Pipe, Ctrl-A or PCBoard), unless the drawing came from a board's file,
// whose codes it keeps; then as ALT-S: the name (with the board's extension),
// rows, columns and what the codes cannot hold.
void SaveInBoardCodes(Console&, EditorState&);
// " Save in which Board's Codes [Pipe - Ctrl-A - PCBoard]: " (or Load, or
// another verb) on the question row, P, C and B in red, until one of them or
// ESC (nothing); other keys are ignored.
std::optional<DrawingFormat> AskWhichBoard(Console& console, std::string_view verb);

// S on a marked block: the format, a name (always asked: the drawing keeps
// its own), the Ascii warning, then the block alone written as a picture of
// its rows and columns. FileName and Modified stay as they were.
SaveOutcome SaveBlockDialog(Console& console, EditorState& state, const CellBlock& block);

// The file-name step: true when FileName holds the accepted new name, false
// when the user gave the empty answer; `declined`, when given, is set when
// an overwrite question was answered no on the way.
bool AskSaveName(Console& console, EditorState& state, bool* declined = nullptr);

// "Current File Not Saved. Save it Now? [Y/n]" and the save dialog unless the
// answer is N. Called with
// the TextWindow at row 25 alone, and returns so, with row 25 blank.
SaveOutcome AskToSaveChanges(Console& console, EditorState& state);

// Writes rows 1 to R, columns 1 to C of the drawing to the file named by
// FileName in the format of FormatName, leaves the cursor at the end of the
// saved area, and clears Modified once the whole file is written.
FileWriteResult WriteDrawingFile(Console& console, EditorState& state, int rows, int columns);

}  // namespace kelip
