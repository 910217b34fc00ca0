#include "editor/editor.h"

#include <sys/stat.h>
#include <unistd.h>

#include "page/text.h"
#include "drawfiles/reader.h"
#include "host/file_operations.h"
#include "host/names.h"

namespace kelip {
namespace {

// The file named on the command line is a host path as it stands, made
// absolute so that the browser's changes of directory do not move it.
std::string AbsoluteHostPath(std::string_view path) {
  if (path.starts_with('/')) return std::string(path);
  char here[4096];
  if (!getcwd(here, sizeof here)) return std::string(path);
  return JoinHostPath(here, std::string(path));
}

void LoadStartFile(Console& console, EditorState& state, std::string_view name) {
  state.CommandLineName = std::string(name);
  state.CommandLineFile = AbsoluteHostPath(name);
  struct stat st {};
  const bool isNew = stat(state.CommandLineFile.c_str(), &st) != 0;
  state.FileName = state.CommandLineName;
  LoadDrawing(console, state);
  if (isNew) {
    const std::size_t dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    for (const char* format : {"Ascii", "Ansi", "Heart"}) {
      if (SameIgnoringCase(extension, FormatExtension(format))) state.FormatName = format;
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
  row.command(console, state, key);
  if (state.QuitRequested) return;
  const unsigned after = row.afterwards;
  if (after & kColours71) console.SetColours(7, 1);
  if (after & kFrame) DrawStatusFrame(console, state);
  if (after & kFields) DrawStatusFields(console, state);
  if (after & kTemplate) ReapplyTemplate(console, state);
  if (after & kModified) state.Modified = 1;
  if (after & kHomeCursor) PlaceCursor(state, kHomeRow, kHomeColumn);
}

void KeyLoopTurn(Console& console, EditorState& state) {
  DrawStatusFields(console, state);
  Dispatch(console, state, console.WaitKey());
}

void StartEditor(Console& console, EditorState& state, std::string_view startFile) {
  // The tables are constant data and the page images live in the state.
  console.ClearWindow();
  const int isColour = console.IsColourAdapter();
  state = EditorState{};
  state.IsColour = isColour;
  console.SetKeyRepeat(0, 8);
  DrawStatusFrame(console, state);
  DrawStatusFields(console, state);
  // A file named at the start goes straight to its drawing; the title is
  // for an editor started without one.
  if (startFile.empty()) {
    TitleScreen(console, state);
  } else {
    LeaveTitle(console, state);
    LoadStartFile(console, state, startFile);
  }
  ReapplyTemplate(console, state);
  NoteDrawingKept(console, state);
  while (!state.QuitRequested) KeyLoopTurn(console, state);
}

}  // namespace kelip
