#pragma once
// The editor's one state record, which every command reads and changes, and
// what every layer above the host services does with it: the status line on
// row 25, covering and uncovering the drawing, telling unsaved work.
//
// Field names: the ones in CamelCase with a capital first letter (Row,
// CursorOffset, FileMask, ...) are the program's data model and keep its
// names; the code's own helpers use the same style, locals start in lower case.

#include <array>
#include <cstdint>
#include <functional>
#include <limits>
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/page_regions.h"
#include "page/page.h"
#include "host/replace_file.h"
#include "picture/drawing_format.h"
#include "picture/cell_block.h"
#include "picture/picture.h"
#include "state/drawing_tools.h"

namespace kelip {

// Everything the layers know of the editor: the drawing, of which rows 1 to
// 24 of the page show a window, and the rest; the key loop's own state
// (blocks, line mode, the mouse, undo) is the editor's (Editor,
// editor/editor.h). Field names, ranges and start values are the editor's.
// Row 12, column 40: where the cursor starts and where ALT-L and ALT-C leave it.
inline constexpr int kHomeRow = 12;
inline constexpr int kHomeColumn = 40;

// Rows of a picture (1-based, inclusive), or none.
struct PictureRows {
  int top = std::numeric_limits<int>::max();
  int bottom = 0;
  bool empty() const { return bottom < top; }
  void Add(int first, int last) {
    top = std::min(top, first);
    bottom = std::max(bottom, last);
  }
};

// A drawing is 24 rows at the least and at most as tall as the reader keeps.
inline constexpr int kLeastHeight = kDrawingRows;

struct EditorState {
  // The drawing: all its rows (its height is Drawing.rows(), 24 unless a
  // taller file was loaded or ALT-Z set it). Rows 1 to 24 of the page show
  // rows WindowTop to WindowTop + 23 of it and are where those rows live:
  // the Drawing's own copy of them is brought up to date (SyncWindow) before
  // anything reads the whole drawing or the window moves.
  Picture Drawing = BlankPicture();
  int WindowTop = 1;
  // Rows of Drawing that may have changed since the undo recorder last took
  // it (StepBefore).
  PictureRows DrawingRowsChanged;

  // The cursor on the screen; PlaceCursor keeps the three in step. Its row
  // in the drawing is WindowTop + Row - 1 (CursorPictureRow).
  int Row = kHomeRow;        // 1-24
  int Column = kHomeColumn;  // 1-80
  int CursorOffset = CellOffset(kHomeRow, kHomeColumn);  // (Row - 1) * 160 + (Column - 1) * 2
  int CurrentAttribute = 7;  // 0-255
  DrawingFormat FormatName = DrawingFormat::Ascii;
  DrawingFormat FormatCycle = DrawingFormat::Ascii;  // ALT-Y's place
  bool InsertMode = false;  // typed characters push the rest of the row right
  bool Modified = false;    // changed since last loaded or saved
  std::string FileName = "  No Name!";
  std::string FileMask = "*.*";
  int TabSpace = 5;       // 1-79
  int HeartIndex = 1;     // 1-36
  int TemplateIndex = 1;  // 1-10
  int PageNumber = 1;
  bool IsColour = true;     // a colour adapter, not a monochrome one
  bool ErrorFlag = false;   // a file step failed while the error trap was armed
  int CursorDelay = 0;  // 0-3, set by CTRL-F1
  int CursorRate = 0;   // 0-31, set by CTRL-F1
  std::string CursorDelayText;
  std::string CursorRateText;

  // The row being shifted by a line edit; element 1 is the cursor's Cell.
  std::string LineText;
  std::array<int, 82> LineChars{};
  std::array<int, 82> LineAttrs{};

  // The current graphic template.
  std::array<std::uint8_t, 10> TemplateCodes{};
  std::string TemplateDisplay;

  PageImage DrawingBackup{};  // the drawing, while a whole-screen dialog covers it
  PageImage AlternatePage{};  // the screen ALT-N shows
  // The picture last viewed, every row of it, when it is taller than the
  // screen (no rows otherwise), and the top row of its window in
  // AlternatePage.
  Picture AlternateRows = Picture(0);
  int AlternateTop = 1;

  // How a saved drawing's bytes reach its file (DOS name, whole content). The
  // host file layer's safe replace; tests put a writer here that fails.
  std::function<FileWriteResult(std::string_view dosName, std::string_view bytes)> WriteFileBytes =
      ReplaceFileContents;

  // Set when the user has confirmed the quit: the key loop ends.
  bool QuitRequested = false;
  // A whole-screen dialog covers the drawing, which waits in DrawingBackup.
  bool DrawingCovered = false;
  // The drawing as it was when last started, saved or loaded. Typing in
  // insert mode, Backspace, Del and ALT-C leave Modified as it was, so this
  // is what tells whether a drawing stopped from outside has work to keep.
  Picture KeptDrawing;
  // The loaded file's name when the reader stopped before the file's end
  // (text below row 24, bytes after a byte 26, the read limit), so that
  // saving over it would lose what was not read; empty otherwise.
  std::string PartlyReadFile;
  // Counts the times the drawing was noted kept, so that the key loop sees a
  // save or a load happen.
  int KeptCount = 0;

  // The block last copied or cut, for ALT-P; the clipboard file, where one is
  // named, holds it for other runs of the program (empty: none is kept).
  CellBlock Clipboard;
  std::string ClipboardFile;

  // The status fields as DrawStatusFields last wrote them, with the
  // console's count of writes to row 25 just after: while nothing else has
  // written row 25 since, only the fields whose values changed are written.
  struct StatusFieldsShown {
    int row = -1, column = -1, attribute = -1, page = -1;
    DrawingFormat format = DrawingFormat::Ascii;
    bool insert = false;
    std::uint64_t rowWrites = ~std::uint64_t{0};
  };
  StatusFieldsShown StatusShown;

  // The file named on the command line, as given and as an absolute host
  // path taken byte for byte. While FileName is the name as given it names
  // that path, not a DOS name: loading and saving reach exactly that file,
  // wherever the browser has moved. Empty for none.
  std::string CommandLineName;
  std::string CommandLineFile;
  // The recovery file (a host path) the drawing was brought back from with
  // its history: the pair goes once the drawing is saved. Empty for none.
  std::string RecoveryFile;
  // The browser has not been opened yet: the first time it lists the
  // directory of the command-line file.
  bool BrowserNeverOpened = true;

  // The drawing's SAUCE record (from its file, or given with ALT-O), which a
  // save writes back; its iCE flag shows blink as an intense background.
  std::optional<Sauce> DrawingSauce;

  // Half-block painting, the fill's glyph, picked template glyphs, a moving
  // block.
  DrawingTools Tools;
  // How the drawing's file spelt its characters (UTF-8 or code page 437) and
  // the font an XBin file carried: a save writes them back.
  TextEncoding DrawingEncoding = TextEncoding::Cp437;
  std::shared_ptr<const BitmapFont> DrawingFont;
};

// The text that means the drawing has no name yet.
inline constexpr std::string_view kNoName = "  No Name!";

// Whole-screen dialogs keep the drawing in DrawingBackup while they cover it
// and put it back afterwards, status row included.
void CoverDrawing(Console& console, EditorState& state);
void UncoverDrawing(Console& console, EditorState& state);
// The drawing wherever it is now: the page, or DrawingBackup while a dialog
// covers it.
const PageImage& CurrentDrawing(const Console& console, const EditorState& state);
// The whole drawing as a value (its window rows from the page, or from
// DrawingBackup while a dialog covers it), and a picture made the drawing,
// every row of it, the window kept where it is as far as the new height
// lets it.
Picture CurrentPicture(const Console& console, const EditorState& state);
void ShowPicture(Console& console, EditorState& state, const Picture& picture);
// Brings Drawing's copy of the window rows up to date from the page (the rows
// the console wrote to) or from DrawingBackup.
void SyncWindow(const Console& console, EditorState& state);
// The window's top row set (kept within the drawing) and the screen showing
// it: a step of one row scrolls the page, so that the terminal is asked to
// scroll. The cursor keeps its place on the screen.
void SetWindowTop(Console& console, EditorState& state, int top);
// The highest top row the window can have.
inline int LastWindowTop(const EditorState& state) { return state.Drawing.rows() - kDrawingRows + 1; }
inline int CursorPictureRow(const EditorState& state) { return state.WindowTop + state.Row - 1; }
// One Cell of the drawing at a row of it (1 to its height) and a column: on
// the page (or DrawingBackup) where the window shows the row, else in
// Drawing, noted changed.
Cell DrawingCellAt(const Console& console, const EditorState& state, int pictureRow, int column);
void PutDrawingCell(Console& console, EditorState& state, int pictureRow, int column, Cell cell);
// The Cells of a rectangle of the drawing (rows of the drawing), and a block
// put down with its top left at a row and column of it; what falls beyond
// the drawing's edges is left out.
CellBlock LiftDrawingBlock(const Console& console, const EditorState& state, const CellRect& rect);
void PutDrawingBlock(Console& console, EditorState& state, const CellBlock& block, int pictureRow, int column);
// The part of a rectangle of the drawing that the window shows, in rows of
// the screen; nothing when it shows none of it.
std::optional<CellRect> RectOnScreen(const EditorState& state, const CellRect& rect);
// The keys that move a window on a tall picture (ALT-PgUp, ALT-PgDn,
// ALT-Home, ALT-End and st's ALT-arrows): the top row they move it to, or
// nothing for any other key.
std::optional<int> WindowTopAfter(KeyCode key, int top, int rows);
// Rows top to top + 23 of a picture onto rows 1 to 24 of a page image.
void PutPictureWindow(PageImage& page, const Picture& picture, int top);
// A drawing taller than the screen.
inline bool DrawingIsTall(const EditorState& state) { return state.Drawing.rows() > kDrawingRows; }
// Calls change(cells) with the 160 bytes of every row of the drawing outside
// the window, the rows the page does not hold, and notes them changed.
template <class Change>
void ChangeRowsOutsideWindow(EditorState& state, Change change) {
  for (int row = 1; row <= state.Drawing.rows(); ++row) {
    if (row == state.WindowTop) row += kDrawingRows;
    if (row > state.Drawing.rows()) break;
    change(state.Drawing.cells.data() + static_cast<std::ptrdiff_t>(row - 1) * kRowBytes);
    state.DrawingRowsChanged.Add(row, row);
  }
}
// The whole drawing changed as a Picture and shown again.
template <class Change>
void ChangeWholeDrawing(Console& console, EditorState& state, Change change) {
  Picture picture = CurrentPicture(console, state);
  change(picture);
  ShowPicture(console, state, picture);
}
// The cursor at a row of the drawing: the window moves (as little as it
// must) to show it.
void PlaceCursorInDrawing(Console& console, EditorState& state, int pictureRow, int column);
// Notes the drawing as kept (started, saved, loaded); HasUnkeptWork tells
// whether it has changed since, or Modified says so.
void NoteDrawingKept(const Console& console, EditorState& state);
bool HasUnkeptWork(const Console& console, const EditorState& state);

// The host path a name of the drawing stands for: the command-line file's
// path as it is, any other name by the DOS rules (HostPath).
std::optional<std::string> HostPathOfName(const EditorState& state, std::string_view name);
bool NamesCommandLineFile(const EditorState& state, std::string_view name);
// The drawing's own name as one line shows it (the status line): without its
// directory, at most 12 characters.
std::string ShownFileName(const EditorState& state);

// The editor's cursor at a row (1-24) and column (1-80): Row, Column and
// CursorOffset move together.
void PlaceCursor(EditorState& state, int row, int column);
// Row 25 while no dialog uses it: the frame with the file name, and the
// fields that change from key to key (which also put the cursor back).
void DrawStatusFrame(Console&, EditorState&);
// F1 to F10 bound to the current template's characters (TemplateCodes).
void BindTemplateKeys(Console&, const EditorState&);
void DrawStatusFields(Console&, EditorState&);

}  // namespace kelip
