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

void BindTemplateKeys(Console& console, const EditorState& state) {
  for (int n = 1; n <= 10; ++n) {
    console.BindSoftKey(n, std::string(1, static_cast<char>(state.TemplateCodes[static_cast<std::size_t>(n - 1)])));
  }
}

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

Picture CurrentPicture(const Console& console, const EditorState& state) {
  Picture picture = PictureOf(CurrentDrawing(console, state));
  picture.sauce = state.DrawingSauce;
  picture.encoding = state.DrawingEncoding;
  picture.font = state.DrawingFont;
  return picture;
}

void ShowPicture(Console& console, EditorState& state, const Picture& picture) {
  PutPicture(picture, state.DrawingCovered ? state.DrawingBackup : console.Page());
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
  state.KeptDrawing = CurrentDrawing(console, state);
  ++state.KeptCount;
}

bool HasUnkeptWork(const Console& console, const EditorState& state) {
  if (state.Modified) return true;
  const PageImage& drawing = CurrentDrawing(console, state);
  const auto rows = static_cast<std::ptrdiff_t>(kDrawingRows * kRowBytes);
  return !std::equal(drawing.begin(), drawing.begin() + rows, state.KeptDrawing.begin());
}

}  // namespace kelip
