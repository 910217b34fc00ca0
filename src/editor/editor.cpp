#include "editor/editor.h"

#include <array>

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
    for (const char* format : {"Ascii", "Ansi", "Heart"}) {
      if (SameIgnoringCase(extension, FormatExtension(format))) state.FormatName = format;
    }
  }
  console.SetTextWindow(1, 25);
  DrawStatusFrame(console, state);
}

// The first matching row for every one-byte KeyCode and every NUL and scan
// code, worked out at compile time: a key finds its row with one look.
constexpr std::size_t kLastRow = std::size(kDispatchTable) - 1;
constexpr auto kRowOfKey = [] {
  std::array<std::uint8_t, 512> rows{};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const KeyCode key = i < 256 ? KeyCode::Char(static_cast<std::uint8_t>(i))
                                : KeyCode::Extended(static_cast<std::uint8_t>(i - 256));
    std::size_t row = 0;
    while (row < kLastRow && !kDispatchTable[row].match.Matches(key)) ++row;
    rows[i] = static_cast<std::uint8_t>(row);
  }
  return rows;
}();
static_assert(kLastRow < 256);

}  // namespace

const DispatchRow& FindDispatchRow(KeyCode key) {
  if (key.size() == 1) return kDispatchTable[kRowOfKey[key.first()]];
  if (key.IsExtended() && key.first() == 0) return kDispatchTable[kRowOfKey[256 + key.second()]];
  for (const DispatchRow& row : kDispatchTable) {
    if (row.match.Matches(key)) return row;
  }
  return kDispatchTable[kLastRow];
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
  TitleScreen(console, state);
  if (!startFile.empty()) LoadStartFile(console, state, startFile);
  ReapplyTemplate(console, state);
  NoteDrawingKept(console, state);
  while (!state.QuitRequested) KeyLoopTurn(console, state);
}

}  // namespace kelip
