#pragma once
// The editor's key loop: its own commands (cursor movement, typing, the
// screen commands, the graphic templates), and the dispatch table that finds
// the command for a key among them and the commands of the layers below.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "colour/chooser.h"
#include "colour/format_cycle.h"
#include "picture/colour_tables.h"
#include "picture/reader.h"
#include "colour/recolour.h"
#include "console/page_regions.h"
#include "console/console.h"
#include "page/keycode.h"
#include "drawfiles/file_names.h"
#include "drawfiles/quit.h"
#include "drawfiles/sauce_dialog.h"
#include "drawfiles/save.h"
#include "picture/undo_history.h"
#include "state/state.h"
#include "filemanager/browser.h"
#include "screens/help.h"
#include "screens/title.h"
#include "editor/drawing_tools.h"

namespace kelip {

// The editor: the state record every layer shares, and the state only the
// key loop and its commands use: the marked block, line mode, the mouse and
// the undo history with the step being recorded.
struct Editor : EditorState {
  // The drawing's history for undo and redo. The key loop knows the drawing
  // and cursor before each command (StepBefore, StepFrom; StepOpen while the
  // command runs) and records the change afterwards; a command that leaves
  // UndoRun set says that its change continues the run of that tag (typing),
  // which makes one step with the changes before it.
  UndoHistory History;
  std::string UndoRun;
  // The whole drawing as it was when last taken: it differs from Drawing only
  // in DrawingRowsChanged.
  Picture StepBefore;
  CursorPlace StepFrom;  // in rows of the drawing
  bool StepOpen = false;

  // A marked block (ALT-M): one corner here (a row of the drawing), the other
  // the cursor. While it is marked the key loop gives keys to the block first.
  bool BlockMarked = false;
  int BlockRow = 1;
  int BlockColumn = 1;

  // Line mode (ALT-G): the arrows draw lines. The cursor's cell as it was
  // before the line came into it, and the side it came in by, so that the
  // cell turns the corner the next move makes.
  bool LineMode = false;
  int LineRow = 0;
  int LineColumn = 0;
  std::uint8_t LineCellBefore = ' ';
  int LineEnteredFrom = -1;  // a LineDirection, -1 when the line starts here

  // The left mouse button went down on the drawing and is held.
  bool MouseHeld = false;
};

// Start-up, then the key loop until the user quits (or the keys run out).
// A start file (named on the command line) is loaded after the title as Enter
// on it in the file manager loads it; a name with no file yet is a new
// drawing under that name, in the format its extension names.
// The start file is read as the options say (--codes, --lf).
void StartEditor(Console& console, Editor& state, std::string_view startFile = {},
                 const ReadOptions& startOptions = {});
// One turn of the key loop: redraw the status fields, read a key, run its
// command.
void KeyLoopTurn(Console& console, Editor& state);
// Runs the command of the dispatch table for this key, then what the table
// says to do afterwards; a change to the drawing becomes a step of the undo
// history.
void Dispatch(Console& console, Editor& state, KeyCode key);

// --- The commands of the key loop ---------------------------------------
// Cursor movement and text entry.
void CursorLeft(Console&, Editor&);
void CursorRight(Console&, Editor&);
void CursorDown(Console&, Editor&);
void CursorUp(Console&, Editor&);
void TabRight(Console&, Editor&);
void NextRow(Console&, Editor&);
void RowStart(Console&, Editor&);
void TopLeft(Console&, Editor&);
void RowEnd(Console&, Editor&);
void ToggleInsert(Console&, Editor&);
void DeleteBehind(Console&, Editor&);
void DeleteUnder(Console&, Editor&);
void PlaceCharacter(Console&, Editor&, KeyCode key);
void InsertCharacter(Console&, Editor&, KeyCode key);
// Screen commands.
void ClearScreen(Console&, Editor&);
void DeleteRow(Console&, Editor&);
void InsertRow(Console&, Editor&);
// The whole picture one Cell up, down, left or right, with wrap-around.
void ScrollPicture(Console&, Editor&, Direction direction);
void ScrollPictureLeft(Console&, Editor&);
void ScrollPictureRight(Console&, Editor&);
void ScrollPictureDown(Console&, Editor&);
void ScrollPictureUp(Console&, Editor&);
void ShowAlternate(Console&, Editor&);
void CommandShell(Console&, Editor&);
void SetTabSpace(Console&, Editor&);
void SetCursorSpeed(Console&, Editor&);
// The window on a drawing taller than the screen, and the drawing's height.
void WindowScreenUp(Console&, Editor&);
void WindowScreenDown(Console&, Editor&);
void WindowToTop(Console&, Editor&);
void WindowToBottom(Console&, Editor&);
void LastRowStart(Console&, Editor&);
void WheelWindow(Console&, Editor&, int rows);
void SetDrawingHeight(Console&, Editor&);
// Rows first to last of the picture hold something: a glyph, or a blank on
// a background other than black.
bool RowsHoldDrawing(const Picture& picture, int first, int last);
// The drawing made that many rows tall: rows cut below, or blank rows added.
void ChangeDrawingHeight(Console&, Editor&, int rows);
// Undo and redo (the key loop records the steps: see Dispatch).
void UndoChange(Console&, Editor&);
void RedoChange(Console&, Editor&);
// The run tag of typed characters.
inline constexpr std::string_view kTypingRun = "typing";

// The recorder around one command of the key loop: BeginStep takes the
// drawing and cursor, FinishStep records the change as a step (with the file
// name and format where the command may load a drawing) and notes a save or
// load in the history.
struct StepWatch {
  int keptCount;
  bool mayLoad;
  FileIdentity file;
};
StepWatch BeginStep(Console&, Editor&, bool mayLoad);
void FinishStep(Console&, Editor&, const StepWatch&);
// The program stopped from outside during a command: what the command had
// changed becomes a step of its own.
void RecordInterruptedStep(const Console&, Editor&);
// The history as the bytes of its file beside the recovery file; and the
// drawing, its name and format and its history brought back from the file
// beside a start file that is a recovery file (KELIP.UND beside KELIP.SAV).
std::string HistoryFileBytes(const Console&, const Editor&);
void RestoreHistory(Console&, Editor&);
// Graphic templates.
void SelectTemplate(Console&, Editor&, KeyCode key);
void ApplyTemplate(Console&, Editor&);
void ReapplyTemplate(Console&, Editor&);

// Blocks: ALT-M marks one from the cursor; while it is marked, BlockKey
// takes the arrows (which extend it) and the keys that act on it, and ends it
// for any other key, which then does what it does (false).
void MarkBlock(Console&, Editor&);
void EndBlock(Console&, Editor&);
CellRect MarkedBlock(const Editor&);
void ExtendBlock(Console&, Editor&, KeyCode arrow);
bool BlockKey(Console&, Editor&, KeyCode key);
void DrawBlockStatus(Console&, Editor&);
bool IsArrowKey(KeyCode key);
// ALT-P: the last block copied or cut, at the cursor.
void PasteBlock(Console&, Editor&);
// ALT-N's wait, where a block can be marked and copied.
void WaitOnAlternate(Console&, Editor&);
// Line mode: ALT-G, the arrows' strokes, a line to a cell, the box of B.
void ToggleLineMode(Console&, Editor&);
bool LineKey(Console&, Editor&, KeyCode key);
void LineTo(Console&, Editor&, int row, int column);
void DrawBox(Console&, Editor&, const CellRect& rect);
void DrawLineModeField(Console&, const Editor&);
// A mouse report on the drawing.
void MouseOnDrawing(Console&, Editor&, KeyCode key);

// --- The dispatch table ---------------------------------------------------

using Command = void (*)(Console&, Editor&, KeyCode);

// What the key loop does after a command, in this order.
enum Afterwards : unsigned {
  kNothing = 0,
  kColours71 = 1,   // colours 7 on 1
  kFrame = 2,       // DrawStatusFrame
  kFields = 4,      // DrawStatusFields
  kTemplate = 8,    // ReapplyTemplate
  kModified = 16,   // Modified := 1
  kHomeCursor = 32, // Row 12, Column 40
};

struct KeyMatch {
  enum Kind : std::uint8_t { Exact, From, Any };
  Kind kind;
  KeyCode low;
  KeyCode high;
  constexpr bool Matches(KeyCode key) const {
    switch (kind) {
      case Exact: return key == low;
      case From: return key >= low && key <= high;  // low to high, both included
      case Any: return true;
    }
    return false;
  }
};

// How the user learns a command: the key's name as the README's key table
// and the manual list it, its entry on the help screen (helpLabel, dots,
// description; no helpLabel for the keys the fixed help text leaves out),
// and what it does in the help screen's and the README's words.
struct KeyHelp {
  std::string_view key;
  std::string_view helpLabel;
  std::string_view description;
};

struct DispatchRow {
  KeyMatch match;
  Command command;
  unsigned afterwards;
  KeyHelp help;
  // The command may load a drawing: the undo step records the file's name
  // and format with the change.
  bool mayLoad = false;
};

namespace dispatch {
// A command that takes no key: the editor's own, or one of a layer below
// that takes the shared state record.
template <auto F>
void Run(Console& console, Editor& state, KeyCode) {
  F(console, state);
}
inline void StepUp(Console& c, Editor& s, KeyCode) { StepAttribute(c, s, +1); }
inline void StepDown(Console& c, Editor& s, KeyCode) { StepAttribute(c, s, -1); }
inline void ChangeColour(Console& c, Editor& s, KeyCode) { ChangeColor(c, s, s.CurrentAttribute); }
inline void ReColour(Console& c, Editor& s, KeyCode) { ReColor(c, s, s.Row, s.Column, s.CursorOffset); }
inline void NewFileName(Console& c, Editor& s, KeyCode) { ChangeFileName(c, s, s.FileName); }
inline void Info(Console& c, Editor& s, KeyCode) { ShowInfo(c, s, 0); }
constexpr KeyMatch Key(KeyCode k) { return {KeyMatch::Exact, k, {}}; }
constexpr KeyMatch Keys(KeyCode first, KeyCode last) { return {KeyMatch::From, first, last}; }
}  // namespace dispatch

inline constexpr DispatchRow kDispatchTable[] = {
    {dispatch::Key(keys::Left), dispatch::Run<CursorLeft>, kNothing,
     {"Left", "", "Move the cursor"}},
    {dispatch::Key(keys::Right), dispatch::Run<CursorRight>, kNothing,
     {"Right", "", "Move the cursor"}},
    {dispatch::Key(keys::Down), dispatch::Run<CursorDown>, kNothing,
     {"Down", "", "Move the cursor"}},
    {dispatch::Key(keys::Up), dispatch::Run<CursorUp>, kNothing,
     {"Up", "", "Move the cursor"}},
    {dispatch::Key(keys::Tab), dispatch::Run<TabRight>, kNothing,
     {"Tab", "Tab", "Tab cursor right"}},
    {dispatch::Key(keys::Alt('T')), dispatch::Run<SetTabSpace>, kFrame,
     {"ALT-T", "ALT-T", "Set Tab Space"}},
    {dispatch::Key(keys::Backspace), dispatch::Run<DeleteBehind>, kNothing,
     {"Backspace", "BackSpace", "Delete Char behind Crs"}},
    {dispatch::Key(keys::Del), dispatch::Run<DeleteUnder>, kNothing,
     {"Del", "Del", "Del Char under Cursor"}},
    {dispatch::Key(keys::AltMinus), dispatch::Run<DeleteRow>, kFrame | kTemplate | kModified,
     {"ALT-minus", "ALT -", "Delete Row"}},
    {dispatch::Key(keys::PgUp), dispatch::StepUp, kNothing,
     {"PgUp", "Pg Up/Dn", "Up/Dn-list Attributes"}},
    {dispatch::Key(keys::PgDn), dispatch::StepDown, kNothing,
     {"PgDn", "Pg Up/Dn", "Up/Dn-list Attributes"}},
    {dispatch::Key(keys::Enter), dispatch::Run<NextRow>, kNothing,
     {"Enter", "", "Column 1 of the next row"}},
    {dispatch::Key(keys::Alt('C')), dispatch::Run<ClearScreen>, kFrame | kTemplate,
     {"ALT-C", "ALT-C", "Clear Screen"}},
    {dispatch::Key(keys::CtrlHome), dispatch::Run<TopLeft>, kNothing,
     {"CTRL-Home", "CTRL-Home", "Put cursor on 1, 1"}},
    {dispatch::Key(keys::Home), dispatch::Run<RowStart>, kNothing,
     {"Home", "Home", "Put cursor in col 1"}},
    {dispatch::Key(keys::Ins), dispatch::Run<ToggleInsert>, kNothing,
     {"Ins", "Insert", "Insert Mode (Toggle)"}},
    {dispatch::Key(keys::AltPlus), dispatch::Run<InsertRow>, kFrame | kTemplate | kModified,
     {"ALT-plus", "ALT +", "Insert Row"}},
    {dispatch::Key(keys::End), dispatch::Run<RowEnd>, kNothing,
     {"End", "End", "Put cursor end of line"}},
    {dispatch::Key(keys::CtrlLeft), dispatch::Run<ScrollPictureLeft>, kFrame | kTemplate | kModified,
     {"CTRL-Left", "CTRL-Lt Arrow", "Scroll screen left"}},
    {dispatch::Key(keys::CtrlRight), dispatch::Run<ScrollPictureRight>, kFrame | kTemplate | kModified,
     {"CTRL-Right", "CTRL-Rt Arrow", "Scroll screen right"}},
    {dispatch::Key(keys::CtrlPgDn), dispatch::Run<ScrollPictureDown>, kFrame | kTemplate | kModified,
     {"CTRL-PgDn", "CTRL-Pg Dwn", "Scroll screen down"}},
    {dispatch::Key(keys::CtrlPgUp), dispatch::Run<ScrollPictureUp>, kFrame | kTemplate | kModified,
     {"CTRL-PgUp", "CTRL-Pg Up", "Scroll screen up"}},
    {dispatch::Key(keys::Alt('N')), dispatch::Run<ShowAlternate>, kNothing,
     {"ALT-N", "ALT-N", "Toggle Screens"}},
    {dispatch::Key(keys::Alt('A')), dispatch::ChangeColour, kColours71 | kFrame | kFields | kTemplate,
     {"ALT-A", "ALT-A", "Change Color"}},
    {dispatch::Key(keys::Alt('R')), dispatch::ReColour, kFrame | kTemplate,
     {"ALT-R", "ALT-R", "Re-Color Text"}},
    {dispatch::Key(keys::Alt('F')), dispatch::Run<FillScreen>, kFrame | kTemplate,
     {"ALT-F", "ALT-F", "Fill Screen"}},
    {dispatch::Key(keys::Alt('Y')), dispatch::Run<ChangeFormat>, kNothing,
     {"ALT-Y", "ALT Y", "Change Format"}},
    {dispatch::Key(keys::Alt('S')), dispatch::Run<SaveDrawing>, kFrame | kTemplate,
     {"ALT-S", "ALT-S", "Save File"}},
    {dispatch::Key(keys::Alt('L')), dispatch::Run<FileBrowser>, kFrame | kTemplate | kHomeCursor,
     {"ALT-L", "ALT-L", "Load File"}, true},
    {dispatch::Keys(keys::ShiftF(1), keys::ShiftF(10)), SelectTemplate, kNothing,
     {"SHIFT-F1", "SHIFT-F1 to F10", "Select graphic templates"}},
    {dispatch::Key(keys::Esc), dispatch::Run<ConfirmQuit>, kFrame | kTemplate,
     {"ESC", "ESC", "Quit KELIP"}},
    {dispatch::Key(keys::CtrlC), dispatch::NewFileName, kFrame | kTemplate,
     {"CTRL-C", "CTRL-C", "Chg current file name"}},
    {dispatch::Key(keys::CtrlF1), dispatch::Run<SetCursorSpeed>, kFrame | kTemplate,
     {"CTRL-F1", "CTRL-F1", "Set Cursor speed"}},
    {dispatch::Key(keys::Alt('H')), dispatch::Run<ShowHelp>, kNothing,
     {"ALT-H", "ALT-H", "This Help"}},
    {dispatch::Key(keys::Alt('D')), dispatch::Run<CommandShell>, kNothing,
     {"ALT-D", "ALT-D", "Shell to DOS"}},
    {dispatch::Key(keys::Alt('I')), dispatch::Info, kNothing,
     {"ALT-I", "ALT-I", "KELIP Info"}},
    {dispatch::Key(keys::Alt('U')), dispatch::Run<UndoChange>, kFrame | kTemplate,
     {"ALT-U", "ALT-U", "Undo the last change"}},
    {dispatch::Key(keys::Alt('E')), dispatch::Run<RedoChange>, kFrame | kTemplate,
     {"ALT-E", "ALT-E", "Redo what was undone"}},
    {dispatch::Key(keys::Alt('M')), dispatch::Run<MarkBlock>, kNothing,
     {"ALT-M", "ALT-M", "Mark a block"}},
    {dispatch::Key(keys::Alt('P')), dispatch::Run<PasteBlock>, kNothing,
     {"ALT-P", "ALT-P", "Paste the block"}},
    {dispatch::Key(keys::Alt('G')), dispatch::Run<ToggleLineMode>, kFrame | kTemplate,
     {"ALT-G", "ALT-G", "Line mode (Toggle)"}},
    {dispatch::Key(keys::ShiftUp), ExtendBlock, kNothing,
     {"SHIFT-Up", "SHIFT-Arrows", "Mark and extend"}},
    {dispatch::Key(keys::ShiftDown), ExtendBlock, kNothing,
     {"SHIFT-Down", "SHIFT-Arrows", "Mark and extend"}},
    {dispatch::Key(keys::ShiftLeft), ExtendBlock, kNothing,
     {"SHIFT-Left", "SHIFT-Arrows", "Mark and extend"}},
    {dispatch::Key(keys::ShiftRight), ExtendBlock, kNothing,
     {"SHIFT-Right", "SHIFT-Arrows", "Mark and extend"}},
    {dispatch::Key(keys::Mouse), MouseOnDrawing, kNothing,
     {"Mouse", "Mouse", "Click places the cursor"}},
    {dispatch::Key(keys::Alt('O')), dispatch::Run<EditSauce>, kFrame | kTemplate,
     {"ALT-O", "ALT-O", "SAUCE: Title, Author, Group and iCE colours"}},
    {dispatch::Key(keys::Alt('B')), dispatch::Run<SaveInBoardCodes>, kFrame | kTemplate,
     {"ALT-B", "ALT-B", "Save in a board's codes"}},
    {dispatch::Key(keys::Alt('K')), dispatch::Run<ShowKeyPages>, kNothing,
     {"ALT-K", "ALT-K", "More keys"}},
    {dispatch::Key(keys::Alt('W')), dispatch::Run<ToggleHalfBlocks>, kNothing,
     {"ALT-W", "ALT-W", "Half-block painting (Toggle)"}},
    {dispatch::Key(keys::Alt('J')), dispatch::Run<PickGlyphCommand>, kFrame | kTemplate,
     {"ALT-J", "ALT-J", "Pick a glyph"}},
    {dispatch::Key(keys::Alt('Q')), dispatch::Run<FloodFill>, kNothing,
     {"ALT-Q", "ALT-Q", "Flood fill"}},
    {dispatch::Key(keys::Alt('X')), dispatch::Run<GoToCell>, kFrame | kTemplate,
     {"ALT-X", "ALT-X", "Go to a cell"}},
    {dispatch::Key(keys::Alt('Z')), dispatch::Run<SetDrawingHeight>, kFrame | kTemplate,
     {"ALT-Z", "ALT-Z", "Rows in the drawing"}},
    {dispatch::Key(keys::AltPgUp), dispatch::Run<WindowScreenUp>, kNothing,
     {"ALT-PgUp", "ALT-PgUp", "Window a screen up"}},
    {dispatch::Key(keys::AltPgDn), dispatch::Run<WindowScreenDown>, kNothing,
     {"ALT-PgDn", "ALT-PgDn", "Window a screen down"}},
    {dispatch::Key(keys::AltHome), dispatch::Run<WindowToTop>, kNothing,
     {"ALT-Home", "ALT-Home", "Window to the top"}},
    {dispatch::Key(keys::AltEnd), dispatch::Run<WindowToBottom>, kNothing,
     {"ALT-End", "ALT-End", "Window to the bottom"}},
    // st sends ALT with PgUp, PgDn, Home and End as the keys alone: there the
    // arrows with ALT do as much.
    {dispatch::Key(keys::AltUp), dispatch::Run<WindowScreenUp>, kNothing,
     {"ALT-Up", "ALT-Up", "Window a screen up"}},
    {dispatch::Key(keys::AltDown), dispatch::Run<WindowScreenDown>, kNothing,
     {"ALT-Down", "ALT-Down", "Window a screen down"}},
    {dispatch::Key(keys::AltLeft), dispatch::Run<WindowToTop>, kNothing,
     {"ALT-Left", "ALT-Left", "Window to the top"}},
    {dispatch::Key(keys::AltRight), dispatch::Run<WindowToBottom>, kNothing,
     {"ALT-Right", "ALT-Right", "Window to the bottom"}},
    {dispatch::Key(keys::CtrlEnd), dispatch::Run<LastRowStart>, kNothing,
     {"CTRL-End", "CTRL-End", "Last row of the drawing"}},
    {{KeyMatch::Any, {}, {}}, PlaceCharacter, kNothing,
     {"F1", "F1 to F10", "Place graphic char on screen"}},
};

// The row of the dispatch table that takes this key.
const DispatchRow& FindDispatchRow(KeyCode key);
// The keys of half-block painting (ALT-W), which take their keys before the
// dispatch table while it is on.
std::span<const DispatchRow> HalfBlockKeyTable();

// --- The keys of the modes ------------------------------------------------
// While a block is marked, BlockKey finds the key (a letter in either case)
// in kBlockKeys; while line mode is on, LineKey finds it in kLineKeys. Their
// help is the entries of the help page of blocks (helpLabel, dots,
// description); row 25 names the block keys in kBlockStatusKeys.

void BlockEnd(Console&, Editor&, KeyCode);
void BlockCopy(Console&, Editor&, KeyCode);
void BlockCut(Console&, Editor&, KeyCode);
void BlockDelete(Console&, Editor&, KeyCode);
void BlockFill(Console&, Editor&, KeyCode);
void BlockReColour(Console&, Editor&, KeyCode);
void BlockMirrorLeftRight(Console&, Editor&, KeyCode);
void BlockMirrorTopBottom(Console&, Editor&, KeyCode);
void BlockBox(Console&, Editor&, KeyCode);
void BlockSave(Console&, Editor&, KeyCode);
void BlockMove(Console&, Editor&, KeyCode);

inline constexpr DispatchRow kBlockKeys[] = {
    {dispatch::Key(keys::Up), ExtendBlock, kNothing, {"Up", "Arrows", "Extend the block"}},
    {dispatch::Key(keys::Down), ExtendBlock, kNothing, {"Down", "Arrows", "Extend the block"}},
    {dispatch::Key(keys::Left), ExtendBlock, kNothing, {"Left", "Arrows", "Extend the block"}},
    {dispatch::Key(keys::Right), ExtendBlock, kNothing, {"Right", "Arrows", "Extend the block"}},
    {dispatch::Key(keys::ShiftUp), ExtendBlock, kNothing, {"SHIFT-Up", "SHIFT-Arrows", "Mark and extend"}},
    {dispatch::Key(keys::ShiftDown), ExtendBlock, kNothing, {"SHIFT-Down", "SHIFT-Arrows", "Mark and extend"}},
    {dispatch::Key(keys::ShiftLeft), ExtendBlock, kNothing, {"SHIFT-Left", "SHIFT-Arrows", "Mark and extend"}},
    {dispatch::Key(keys::ShiftRight), ExtendBlock, kNothing, {"SHIFT-Right", "SHIFT-Arrows", "Mark and extend"}},
    {dispatch::Key(keys::Esc), BlockEnd, kNothing, {"ESC", "ESC or ALT-M", "End the block"}},
    {dispatch::Key(keys::Alt('M')), BlockEnd, kNothing, {"ALT-M", "ESC or ALT-M", "End the block"}},
    {dispatch::Key(KeyCode::Char('C')), BlockCopy, kNothing, {"C", "C", "Copy"}},
    {dispatch::Key(KeyCode::Char('X')), BlockCut, kNothing, {"X", "X", "Cut"}},
    {dispatch::Key(keys::Del), BlockDelete, kNothing, {"Del", "Del", "Delete"}},
    {dispatch::Key(KeyCode::Char('F')), BlockFill, kNothing, {"F", "F", "Fill"}},
    {dispatch::Key(KeyCode::Char('R')), BlockReColour, kNothing, {"R", "R", "Re-Color"}},
    {dispatch::Key(KeyCode::Char('H')), BlockMirrorLeftRight, kNothing, {"H", "H", "Mirror left-right"}},
    {dispatch::Key(KeyCode::Char('V')), BlockMirrorTopBottom, kNothing, {"V", "V", "Mirror top-bottom"}},
    {dispatch::Key(KeyCode::Char('B')), BlockBox, kNothing, {"B", "B", "Box along its edge"}},
    {dispatch::Key(KeyCode::Char('S')), BlockSave, kNothing, {"S", "S", "Save the block"}},
    {dispatch::Key(KeyCode::Char('M')), BlockMove, kNothing, {"M", "M", "Move the block"}},
};
// Row 25 while a block is marked, after its size.
inline constexpr std::string_view kBlockStatusKeys = "C Copy X Cut Del F Fill R Color H/V Flip B Box S Save M Move ESC";

void LineUp(Console&, Editor&, KeyCode);
void LineDown(Console&, Editor&, KeyCode);
void LineLeft(Console&, Editor&, KeyCode);
void LineRight(Console&, Editor&, KeyCode);

inline constexpr DispatchRow kLineKeys[] = {
    {dispatch::Key(keys::Up), LineUp, kNothing, {"Up", "Arrows", "Draw lines (line mode)"}},
    {dispatch::Key(keys::Down), LineDown, kNothing, {"Down", "Arrows", "Draw lines (line mode)"}},
    {dispatch::Key(keys::Left), LineLeft, kNothing, {"Left", "Arrows", "Draw lines (line mode)"}},
    {dispatch::Key(keys::Right), LineRight, kNothing, {"Right", "Arrows", "Draw lines (line mode)"}},
};

}  // namespace kelip
