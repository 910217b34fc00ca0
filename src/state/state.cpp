/*
 * Keeps the whole drawing in step with the 24 rows of it that the screen shows. state.Drawing
 * holds every row, but the rows from WindowTop on may be newer in the page, or in DrawingBackup
 * while another screen covers it. Cells of the window are therefore read through CurrentDrawing,
 * and SyncWindow carries them back before the window moves. Rows count from 1, and a drawing row
 * is the screen row plus WindowTop minus 1. The last functions deal with file names and with
 * whether the drawing differs from the one last kept.
 */
#include "state/state.h"

#include <algorithm>

#include "console/page_regions.h"
#include "host/dos_names.h"

namespace kelip {

// CursorOffset is worked out from the other two, so all three are set together; the row is one of
// the screen, and nothing is clamped.
void PlaceCursor(EditorState& state, int row, int column) {
  state.Row = row;
  state.Column = column;
  state.CursorOffset = CellOffset(row, column);
}

// The keys get strings made now, so a later change of TemplateCodes reaches them only through
// another call.
void BindTemplateKeys(Console& console, const EditorState& state) {
  for (int n = 1; n <= 10; ++n) {
    console.BindSoftKey(n, std::string(1, static_cast<char>(state.TemplateCodes[static_cast<std::size_t>(n - 1)])));
  }
}

// Calls do not nest: a second one before UncoverDrawing would save the covering screen over the
// drawing.
void CoverDrawing(Console& console, EditorState& state) {
  SCRSAVE(console, state.DrawingBackup);
  state.DrawingCovered = true;
  console.SetPictureCovered(true);
}

void UncoverDrawing(Console& console, EditorState& state) {
  SCRREST(console, state.DrawingBackup);
  state.DrawingCovered = false;
  console.SetPictureCovered(false);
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
  // The window's rows go over the copy because the page may hold changes that SyncWindow has not
  // yet brought into state.Drawing.
  std::copy_n(window.begin(), kPictureBytes,
              picture.cells.begin() + static_cast<std::ptrdiff_t>(state.WindowTop - 1) * kRowBytes);
  picture.readEnd = ReadEnd::Whole;
  picture.sauce = state.DrawingSauce;
  picture.encoding = state.DrawingEncoding;
  picture.font = state.DrawingFont;
  return picture;
}

void ShowPicture(Console& console, EditorState& state, const Picture& picture) {
  state.Drawing.cells = picture.cells;
  state.Drawing.GrowTo(kLeastHeight);
  // Comes after GrowTo, since the last window top depends on the row count: a window at row 30
  // goes back to 1 when the new drawing has 24 rows.
  state.WindowTop = std::clamp(state.WindowTop, 1, LastWindowTop(state));
  state.DrawingRowsChanged.Add(1, state.Drawing.rows());
  PutWindowRows(state.DrawingCovered ? state.DrawingBackup : console.Page(), state, 1, kDrawingRows);
}

void SyncWindow(const Console& console, EditorState& state) {
  Console::RowSpan rows{1, kDrawingRows};
  // While covered, PutDrawingCell writes straight into DrawingBackup and not through the console,
  // so all 24 rows are taken.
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
  // Must run before WindowTop changes, or the page's rows would be copied to the wrong rows of the
  // drawing.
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
    // From top 10 to 11 the rows move up and row 24 is filled from drawing row 34; the other way,
    // row 1 is filled.
    const int row = step > 0 ? kDrawingRows : 1;
    PutWindowRows(console.Page(), state, row, row);
  } else {
    PutWindowRows(console.Page(), state, 1, kDrawingRows);
  }
}

// Only works out the new top. Empty means the key does not move the window, while a window key at
// the edge gives the old top. With 60 rows the last top is 37, so ALT-PgDn from 20 reaches 44 and
// is cut to 37.
std::optional<int> WindowTopAfter(KeyCode key, int top, int rows) {
  const int last = std::max(1, rows - kDrawingRows + 1);
  int to = top;
  if (key == keys::AltPgUp || key == keys::AltUp) to = top - kDrawingRows;
  else if (key == keys::AltPgDn || key == keys::AltDown) to = top + kDrawingRows;
  else if (key == keys::AltHome || key == keys::AltLeft) to = 1;
  else if (key == keys::AltEnd || key == keys::AltRight) to = last;
  else return std::nullopt;
  return std::clamp(to, 1, last);
}

void PutPictureWindow(PageImage& page, const Picture& picture, int top) {
  std::copy_n(picture.cells.begin() + static_cast<std::ptrdiff_t>(top - 1) * kRowBytes, kPictureBytes, page.begin());
}

namespace {

bool InWindow(const EditorState& state, int pictureRow) {
  return pictureRow >= state.WindowTop && pictureRow < state.WindowTop + kDrawingRows;
}

}  // namespace

Cell DrawingCellAt(const Console& console, const EditorState& state, int pictureRow, int column) {
  if (InWindow(state, pictureRow)) {
    const PageImage& window = CurrentDrawing(console, state);
    const int row = pictureRow - state.WindowTop + 1;
    return {CharAt(window, row, column), AttrAt(window, row, column)};
  }
  return {state.Drawing.Char(pictureRow, column), state.Drawing.Attr(pictureRow, column)};
}

// A window cell goes to the page or the backup, and its row is noted as changed later by
// SyncWindow; only a cell outside the window is noted here.
void PutDrawingCell(Console& console, EditorState& state, int pictureRow, int column, Cell cell) {
  if (InWindow(state, pictureRow)) {
    const int row = pictureRow - state.WindowTop + 1;
    if (state.DrawingCovered) {
      CharAt(state.DrawingBackup, row, column) = cell.character;
      AttrAt(state.DrawingBackup, row, column) = cell.attribute;
    } else {
      console.WritePageByte(CellOffset(row, column), cell.character);
      console.WritePageByte(CellOffset(row, column) + 1, cell.attribute);
    }
    return;
  }
  state.Drawing.Char(pictureRow, column) = cell.character;
  state.Drawing.Attr(pictureRow, column) = cell.attribute;
  state.DrawingRowsChanged.Add(pictureRow, pictureRow);
}

// The rectangle must lie inside the drawing, as nothing is clipped here.
CellBlock LiftDrawingBlock(const Console& console, const EditorState& state, const CellRect& rect) {
  CellBlock block = BlankBlock(rect.Rows(), rect.Columns());
  for (int r = 1; r <= block.rows; ++r) {
    for (int c = 1; c <= block.columns; ++c) {
      const Cell cell = DrawingCellAt(console, state, rect.top + r - 1, rect.left + c - 1);
      block.Char(r, c) = cell.character;
      block.Attr(r, c) = cell.attribute;
    }
  }
  return block;
}

// The block may stand partly outside the drawing: placed at column -1, its third column is the
// first to land, in column 1.
void PutDrawingBlock(Console& console, EditorState& state, const CellBlock& block, int pictureRow, int column) {
  for (int r = 1; r <= block.rows; ++r) {
    const int row = pictureRow + r - 1;
    if (row < 1 || row > state.Drawing.rows()) continue;
    for (int c = 1; c <= block.columns; ++c) {
      const int at = column + c - 1;
      if (at >= 1 && at <= kColumns) PutDrawingCell(console, state, row, at, {block.Char(r, c), block.Attr(r, c)});
    }
  }
}

// With WindowTop 10, drawing rows 5 to 12 become screen rows 1 to 3; rows 40 to 45 give bottom 24
// above top 31, so the result is empty.
std::optional<CellRect> RectOnScreen(const EditorState& state, const CellRect& rect) {
  const int top = std::max(rect.top, state.WindowTop) - state.WindowTop + 1;
  const int bottom = std::min(rect.bottom, state.WindowTop + kDrawingRows - 1) - state.WindowTop + 1;
  if (bottom < top) return std::nullopt;
  return CellRect{top, rect.left, bottom, rect.right};
}

// Moves the window no further than needed: from top 10, row 40 gives top 17 and screen row 24, and
// row 5 gives top 5 and screen row 1.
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
  // A backslash may be part of a host file's name, so only DOS names are split at it.
  const std::size_t separator = name.find_last_of(host ? "/" : "/\\");
  const std::string_view own = separator == std::string_view::npos ? name : name.substr(separator + 1);
  return host ? ShownName(own) : ShownDosName(own);
}

void NoteDrawingKept(const Console& console, EditorState& state) {
  state.KeptDrawing = CurrentPicture(console, state);
  ++state.KeptCount;
}

// Modified alone is enough; without it only the cells are compared with the kept copy, not the
// SAUCE record, encoding or font.
bool HasUnkeptWork(const Console& console, const EditorState& state) {
  if (state.Modified) return true;
  return CurrentPicture(console, state).cells != state.KeptDrawing.cells;
}

}  // namespace kelip
