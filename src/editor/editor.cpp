#include "editor/editor.h"

#include <sys/stat.h>
#include <unistd.h>
#include <array>

#include "page/text.h"
#include "drawfiles/load.h"
#include "host/file_operations.h"
#include "host/dos_names.h"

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

void LoadStartFile(Console& console, Editor& state, std::string_view name, const ReadOptions& options) {
  state.CommandLineName = std::string(name);
  state.CommandLineFile = AbsoluteHostPath(name);
  struct stat st {};
  const bool isNew = stat(state.CommandLineFile.c_str(), &st) != 0;
  state.FileName = state.CommandLineName;
  LoadDrawing(console, state, options);
  if (isNew) {
    const std::size_t dot = name.rfind('.');
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : name.substr(dot);
    for (const DrawingFormatFacts& format : kDrawingFormats) {
      if (SameIgnoringCase(extension, format.extension)) state.FormatName = format.format;
    }
    if (options.codes) state.FormatName = *options.codes;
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

void Dispatch(Console& console, Editor& state, KeyCode key) {
  const DispatchRow& row = FindDispatchRow(key);
  const StepWatch watch = BeginStep(console, state, row.mayLoad);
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

void KeyLoopTurn(Console& console, Editor& state) {
  if (state.BlockMarked) {
    DrawBlockStatus(console, state);
  } else {
    DrawStatusFields(console, state);
    DrawLineModeField(console, state);
    DrawHalfBlockField(console, state);
  }
  console.WantPointerKeys(true);
  const KeyCode key = console.WaitKey();
  console.WantPointerKeys(false);
  // A marked block takes its keys first, then half-block painting its own,
  // then line mode the arrows; what
  // they change is an undo step as a command's change is.
  if (state.BlockMarked || state.LineMode || state.Tools.HalfBlocks) {
    const StepWatch watch = BeginStep(console, state, false);
    if ((state.BlockMarked && BlockKey(console, state, key)) ||
        (state.Tools.HalfBlocks && HalfBlockKey(console, state, key)) ||
        (state.LineMode && LineKey(console, state, key))) {
      FinishStep(console, state, watch);
      return;
    }
  }
  Dispatch(console, state, key);
}

void StartEditor(Console& console, Editor& state, std::string_view startFile, const ReadOptions& startOptions) {
  // The tables are constant data and the page images live in the state.
  console.ClearWindow();
  const bool isColour = console.IsColourAdapter() != 0;
  // Where the clipboard is kept is the caller's to say (the program names
  // the user's state directory; tests a directory of their own).
  std::string clipboardFile = std::move(state.ClipboardFile);
  state = Editor{};
  state.IsColour = isColour;
  state.ClipboardFile = std::move(clipboardFile);
  console.SetKeyRepeat(0, 8);
  DrawStatusFrame(console, state);
  DrawStatusFields(console, state);
  // A file named at the start goes straight to its drawing; the title is
  // for an editor started without one.
  if (startFile.empty()) {
    TitleScreen(console, state);
  } else {
    LeaveTitle(console, state);
    LoadStartFile(console, state, startFile, startOptions);
  }
  NoteDrawingKept(console, state);
  if (!startFile.empty()) RestoreHistory(console, state);
  ReapplyTemplate(console, state);
  while (!state.QuitRequested) KeyLoopTurn(console, state);
}

}  // namespace kelip
