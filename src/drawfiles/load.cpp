#include "drawfiles/load.h"

#include "console/page_regions.h"
#include "console/question_row.h"
#include "drawfiles/sauce_dialog.h"
#include "host/dos_names.h"

namespace kelip {
namespace {

// A read picture on the page, rows 1 to 24 cleared first as the console
// clears them, and what the reading means for the editor's state: in load
// mode the format and colour follow the file and the drawing is unmodified;
// in view mode only the colour follows it.
void ShowRead(Console& console, EditorState& state, ReadMode mode, const PictureRead& read) {
  console.SetTextWindow(1, kDrawingRows);
  console.SetColours(7, 0);
  console.ClearWindow();
  state.CurrentAttribute = read.attribute;
  if (mode == ReadMode::View) PutPicture(read.picture, console.Page());
  if (mode == ReadMode::Load) {
    // Every row the file holds, from the top.
    state.WindowTop = 1;
    ShowPicture(console, state, read.picture);
    state.DrawingSauce = read.picture.sauce;
    state.DrawingEncoding = read.picture.encoding;
    state.DrawingFont = read.picture.font;
    ShowIceColours(console, state);
    state.FormatName = read.format;
    state.Modified = false;
  }
  state.ErrorFlag = read.picture.readEnd == ReadEnd::Failed && console.ErrorTrapArmed();
}

// Row 25 says that only the first part of the file was read (the rest after
// the read limit) and waits for a key.
void TellReadLimit(Console& console, std::string_view name, const PictureRead& read) {
  if (read.picture.readEnd != ReadEnd::ReadLimit) return;
  TellAboutFile(console, name, " is over 1 MiB: the rest was not read");
}

}  // namespace

PictureRead ReadDrawingFile(Console& console, EditorState& state, ReadMode mode, std::string_view name,
                            const ReadOptions& options) {
  const PictureRead read = ReadPictureAt(HostPathOfName(state, name), mode,
                                         mode == ReadMode::Load ? 7 : state.CurrentAttribute, name, options);
  ShowRead(console, state, mode, read);
  return read;
}

void LoadDrawing(Console& console, EditorState& state, const ReadOptions& options) {
  const PictureRead read = ReadDrawingFile(console, state, ReadMode::Load, state.FileName, options);
  state.CurrentAttribute = 7;
  state.PartlyReadFile = read.picture.readEnd == ReadEnd::Whole ? std::string() : state.FileName;
  NoteDrawingKept(console, state);
  TellReadLimit(console, ShownFileName(state), read);
}

void ViewDrawing(Console& console, EditorState& state, std::string_view name, const PageImage& browserScreen,
                 std::string_view shownName) {
  const PictureRead read = ReadDrawingFile(console, state, ReadMode::View, name);
  const std::string format(FormatText(read.format));
  const std::string shown = shownName.empty() ? ShownName(name) : std::string(shownName);
  const std::string bar(1, '\xb3');
  TellReadLimit(console, shown, read);

  console.MoveCursor(25, 1);
  console.SetColours(0, 7);
  console.WriteText(std::string(47, ' ') + bar + "  Press Any Key To Exit......  ");
  console.MoveCursor(25, 1);
  console.WriteText(" Format: ");
  console.SetColours(4, 7);
  console.WriteText(format);
  console.SetColours(0, 7);
  console.WriteText("     " + bar + " Viewing: ");
  console.SetColours(4, 7);
  console.WriteText(shown);

  // A picture taller than the screen: the window keys move the view over it.
  const bool tall = read.picture.rows() > kDrawingRows;
  int top = 1;
  for (;;) {
    const KeyCode key = console.WaitKey();
    const std::optional<int> moved = tall ? WindowTopAfter(key, top, read.picture.rows()) : std::nullopt;
    if (!moved) break;
    top = *moved;
    PutPictureWindow(console.Page(), read.picture, top);
  }
  state.AlternateRows = tall ? read.picture : Picture(0);
  state.AlternateTop = top;

  console.MoveCursor(25, 1);
  console.SetColours(0, 7);
  console.WriteText(std::string(79, ' '));
  console.MoveCursor(25, 2);
  console.WriteText(format + "         " + bar);
  console.MoveCursor(25, 63);
  console.WriteText(bar + "   Press Any Key ");
  console.SetColours(4, 7);
  console.MoveCursor(25, 40 - (static_cast<int>(shown.size()) + 1) / 2);
  console.WriteText(shown);

  SCRSAVE(console, state.AlternatePage);
  SCRREST(console, browserScreen);
  if (state.CurrentAttribute == 0) state.CurrentAttribute = 7;
}

}  // namespace kelip
