#include "state/state.h"

#include <algorithm>

#include "console/blocks.h"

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

Picture CurrentPicture(const Console& console, const EditorState& state) {
  Picture picture = PictureOf(CurrentDrawing(console, state));
  picture.sauce = state.DrawingSauce;
  return picture;
}

void ShowPicture(Console& console, EditorState& state, const Picture& picture) {
  PutPicture(picture, state.DrawingCovered ? state.DrawingBackup : console.Page());
}

void NoteDrawingKept(const Console& console, EditorState& state) { state.KeptDrawing = CurrentDrawing(console, state); }

bool HasUnkeptWork(const Console& console, const EditorState& state) {
  if (state.Modified == 1) return true;
  const PageImage& drawing = CurrentDrawing(console, state);
  const auto rows = static_cast<std::ptrdiff_t>(kDrawingRows * kRowBytes);
  return !std::equal(drawing.begin(), drawing.begin() + rows, state.KeptDrawing.begin());
}

}  // namespace kelip
