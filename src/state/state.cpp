#include "state/state.h"

#include <algorithm>

#include "console/page_regions.h"
#include "host/dos_names.h"

namespace kelip {

void PlaceCursor(EditorState& state, int row, int column) {
  state.Row = row;
  state.Column = column;
  state.CursorOffset = CellOffset(row, column);
}

void CoverDrawing(Console& console, EditorState& state) {
  SCRSAVE(console, state.DrawingBackup);
  state.DrawingCovered = true;
}

void UncoverDrawing(Console& console, EditorState& state) {
  SCRREST(console, state.DrawingBackup);
  state.DrawingCovered = false;
}

const PageImage& CurrentDrawing(const Console& console, const EditorState& state) {
  return state.DrawingCovered ? state.DrawingBackup : console.Page();
}

namespace {

std::uint8_t* DrawingRow(EditorState& state, int pictureRow) {
  return state.Drawing.cells.data() + static_cast<std::ptrdiff_t>(pictureRow - 1) * kRowBytes;
}

// Rows first to last of the screen (1-24) from the drawing's rows at the window.
void PutWindowRows(PageImage& page, EditorState& state, int first, int last) {
  std::copy_n(DrawingRow(state, state.WindowTop + first - 1), (last - first + 1) * kRowBytes,
              page.begin() + (first - 1) * kRowBytes);
}

}  // namespace

Picture CurrentPicture(const Console& console, const EditorState& state) {
  Picture picture = state.Drawing;
  const PageImage& window = CurrentDrawing(console, state);
  std::copy_n(window.begin(), kPictureBytes,
              picture.cells.begin() + static_cast<std::ptrdiff_t>(state.WindowTop - 1) * kRowBytes);
  picture.readEnd = ReadEnd::Whole;
  picture.sauce = state.DrawingSauce;
  return picture;
}

void ShowPicture(Console& console, EditorState& state, const Picture& picture) {
  state.Drawing.cells = picture.cells;
  state.Drawing.GrowTo(kLeastHeight);
  state.WindowTop = std::clamp(state.WindowTop, 1, LastWindowTop(state));
  state.DrawingRowsChanged.Add(1, state.Drawing.rows());
  PutWindowRows(state.DrawingCovered ? state.DrawingBackup : console.Page(), state, 1, kDrawingRows);
}

void SyncWindow(const Console& console, EditorState& state) {
  Console::RowSpan rows{1, kDrawingRows};
  if (!state.DrawingCovered) rows = console.DrawingRowsWritten();
  if (rows.empty()) return;
  const PageImage& window = CurrentDrawing(console, state);
  std::copy_n(window.begin() + (rows.top - 1) * kRowBytes, (rows.bottom - rows.top + 1) * kRowBytes,
              DrawingRow(state, state.WindowTop + rows.top - 1));
  state.DrawingRowsChanged.Add(state.WindowTop + rows.top - 1, state.WindowTop + rows.bottom - 1);
}

void SetWindowTop(Console& console, EditorState& state, int top) {
  top = std::clamp(top, 1, LastWindowTop(state));
  if (top == state.WindowTop) return;
  SyncWindow(console, state);
  // The page's rows now stand for other rows of the drawing.
  console.ForgetDrawingWrites();
  const int step = top - state.WindowTop;
  state.WindowTop = top;
  if (state.DrawingCovered) {
    PutWindowRows(state.DrawingBackup, state, 1, kDrawingRows);
  } else if (step == 1 || step == -1) {
    // One row: the rest of the window moves, as a terminal scrolls it.
    ScrollRegion(console, step > 0 ? Direction::Up : Direction::Down, 1, 1, kDrawingRows, kColumns, 1);
    const int row = step > 0 ? kDrawingRows : 1;
    PutWindowRows(console.Page(), state, row, row);
  } else {
    PutWindowRows(console.Page(), state, 1, kDrawingRows);
  }
}

void PlaceCursorInDrawing(Console& console, EditorState& state, int pictureRow, int column) {
  pictureRow = std::clamp(pictureRow, 1, state.Drawing.rows());
  if (pictureRow < state.WindowTop) SetWindowTop(console, state, pictureRow);
  if (pictureRow > state.WindowTop + kDrawingRows - 1) SetWindowTop(console, state, pictureRow - kDrawingRows + 1);
  PlaceCursor(state, pictureRow - state.WindowTop + 1, column);
}

bool NamesCommandLineFile(const EditorState& state, std::string_view name) {
  return !state.CommandLineName.empty() && name == state.CommandLineName;
}

std::optional<std::string> HostPathOfName(const EditorState& state, std::string_view name) {
  if (NamesCommandLineFile(state, name)) return state.CommandLineFile;
  return HostPath(name);
}

std::string ShownFileName(const EditorState& state) {
  // The command-line file's name is a host name (UTF-8); every other is a DOS
  // name in code page 437, shown as it is.
  const std::string_view name = state.FileName;
  const bool host = NamesCommandLineFile(state, name);
  const std::size_t separator = name.find_last_of(host ? "/" : "/\\");
  const std::string_view own = separator == std::string_view::npos ? name : name.substr(separator + 1);
  return host ? ShownName(own) : ShownDosName(own);
}

void NoteDrawingKept(const Console& console, EditorState& state) {
  state.KeptDrawing = CurrentPicture(console, state);
  ++state.KeptCount;
}

bool HasUnkeptWork(const Console& console, const EditorState& state) {
  if (state.Modified) return true;
  return CurrentPicture(console, state).cells != state.KeptDrawing.cells;
}

}  // namespace kelip
