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
#include <optional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "page/page.h"
#include "host/replace_file.h"
#include "picture/drawing_format.h"
#include "picture/cell_block.h"
#include "picture/picture.h"
#include "state/drawing_tools.h"

namespace kelip {

// Everything the layers know of the editor besides the drawing, which is the
// page itself (rows 1 to 24); the key loop's own state (blocks, line mode,
// the mouse, undo) is the editor's (Editor, editor/editor.h). Field names,
// ranges and start values are the editor's.
// Row 12, column 40: where the cursor starts and where ALT-L and ALT-C leave it.
inline constexpr int kHomeRow = 12;
inline constexpr int kHomeColumn = 40;

struct EditorState {
  // The cursor; PlaceCursor keeps the three in step.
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
  PageImage KeptDrawing{};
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
// Notes the drawing as kept (started, saved, loaded); HasUnkeptWork tells
// whether it has changed since, or Modified says so.
// The drawing as a value (from the page, or DrawingBackup while a dialog
// covers it), and a picture made the drawing: written onto rows 1 to 24 of
// the page, or of DrawingBackup while a dialog covers it.
Picture CurrentPicture(const Console& console, const EditorState& state);
void ShowPicture(Console& console, EditorState& state, const Picture& picture);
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
