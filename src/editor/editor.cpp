#include "editor/editor.h"

#include "page/text.h"
#include "drawfiles/reader.h"
#include "host/file_operations.h"

namespace kelip {
namespace {

void LoadStartFile(Console& console, EditorState& state, std::string_view name) {
  const bool isNew = !NameTaken(name);
  state.FileName = std::string(name);
  LoadDrawing(console, state);
  if (isNew) {
    const std::size_t dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    for (const DrawingFormatFacts& format : kDrawingFormats) {
      if (SameIgnoringCase(extension, format.extension)) state.FormatName = format.format;
    }
  }
  console.SetTextWindow(1, 25);
  DrawStatusFrame(console, state);
}

}  // namespace

const DispatchRow& FindDispatchRow(KeyCode key) {
  for (const DispatchRow& row : kDispatchTable) {
    if (row.match.Matches(key)) return row;
  }
  return kDispatchTable[std::size(kDispatchTable) - 1];
}

void Dispatch(Console& console, EditorState& state, KeyCode key) {
  const DispatchRow& row = FindDispatchRow(key);
  const StepWatch watch = BeginStep(console, state, row.command == dispatch::Run<FileBrowser>);
  row.command(console, state, key);
  if (state.QuitRequested) return;
  const unsigned after = row.afterwards;
  if (after & kColours71) console.SetColours(7, 1);
  if (after & kFrame) DrawStatusFrame(console, state);
  if (after & kFields) DrawStatusFields(console, state);
  if (after & kTemplate) ReapplyTemplate(console, state);
  if (after & kModified) state.Modified = true;
  if (after & kHomeCursor) PlaceCursor(state, kHomeRow, kHomeColumn);
  FinishStep(console, state, watch);
}

void KeyLoopTurn(Console& console, EditorState& state) {
  if (state.BlockMarked) {
    DrawBlockStatus(console, state);
  } else {
    DrawStatusFields(console, state);
    DrawLineModeField(console, state);
  }
  console.WantPointerKeys(true);
  const KeyCode key = console.WaitKey();
  console.WantPointerKeys(false);
  // A marked block takes its keys first, then line mode the arrows; what
  // they change is an undo step as a command's change is.
  if (state.BlockMarked || state.LineMode) {
    const StepWatch watch = BeginStep(console, state, false);
    if ((state.BlockMarked && BlockKey(console, state, key)) || (state.LineMode && LineKey(console, state, key))) {
      FinishStep(console, state, watch);
      return;
    }
  }
  Dispatch(console, state, key);
}

void StartEditor(Console& console, EditorState& state, std::string_view startFile) {
  // The tables are constant data and the page images live in the state.
  console.ClearWindow();
  const bool isColour = console.IsColourAdapter() != 0;
  // Where the clipboard is kept is the caller's to say (the program names
  // the user's state directory; tests a directory of their own).
  std::string clipboardFile = std::move(state.ClipboardFile);
  state = EditorState{};
  state.IsColour = isColour;
  state.ClipboardFile = std::move(clipboardFile);
  console.SetKeyRepeat(0, 8);
  DrawStatusFrame(console, state);
  DrawStatusFields(console, state);
  TitleScreen(console, state);
  if (!startFile.empty()) LoadStartFile(console, state, startFile);
  NoteDrawingKept(console, state);
  if (!startFile.empty()) RestoreHistory(console, state, startFile);
  ReapplyTemplate(console, state);
  while (!state.QuitRequested) KeyLoopTurn(console, state);
}

}  // namespace kelip
