#pragma once
// The editor's key loop: its own commands (cursor movement, typing, the
// screen commands, the graphic templates), and the dispatch table that finds
// the command for a key among them and the commands of the layers below.

#include <cstdint>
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
#include "state/state.h"
#include "filemanager/browser.h"
#include "screens/help.h"
#include "screens/title.h"

namespace kelip {

// Start-up, then the key loop until the user quits (or the keys run out).
// A start file (named on the command line) is loaded after the title as Enter
// on it in the file manager loads it; a name with no file yet is a new
// drawing under that name, in the format its extension names.
// The start file is read as the options say (--codes, --lf).
void StartEditor(Console& console, EditorState& state, std::string_view startFile = {},
                 const ReadOptions& startOptions = {});
// One turn of the key loop: redraw the status fields, read a key, run its
// command.
void KeyLoopTurn(Console& console, EditorState& state);
// Runs the command of the dispatch table for this key, then what the table
// says to do afterwards; a change to the drawing becomes a step of the undo
// history.
void Dispatch(Console& console, EditorState& state, KeyCode key);

// --- The commands of the key loop ---------------------------------------
// Cursor movement and text entry.
void CursorLeft(Console&, EditorState&);
void CursorRight(Console&, EditorState&);
void CursorDown(Console&, EditorState&);
void CursorUp(Console&, EditorState&);
void TabRight(Console&, EditorState&);
void NextRow(Console&, EditorState&);
void RowStart(Console&, EditorState&);
void TopLeft(Console&, EditorState&);
void RowEnd(Console&, EditorState&);
void ToggleInsert(Console&, EditorState&);
void DeleteBehind(Console&, EditorState&);
void DeleteUnder(Console&, EditorState&);
void PlaceCharacter(Console&, EditorState&, KeyCode key);
void InsertCharacter(Console&, EditorState&, KeyCode key);
// Screen commands.
void ClearScreen(Console&, EditorState&);
void DeleteRow(Console&, EditorState&);
void InsertRow(Console&, EditorState&);
// The whole picture one Cell up, down, left or right, with wrap-around.
void ScrollPicture(Console&, Direction direction);
void ScrollPictureLeft(Console&, EditorState&);
void ScrollPictureRight(Console&, EditorState&);
void ScrollPictureDown(Console&, EditorState&);
void ScrollPictureUp(Console&, EditorState&);
void ShowAlternate(Console&, EditorState&);
void CommandShell(Console&, EditorState&);
void SetTabSpace(Console&, EditorState&);
void SetCursorSpeed(Console&, EditorState&);
// Undo and redo (the key loop records the steps: see Dispatch).
void UndoChange(Console&, EditorState&);
void RedoChange(Console&, EditorState&);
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
StepWatch BeginStep(Console&, EditorState&, bool mayLoad);
void FinishStep(Console&, EditorState&, const StepWatch&);
// The program stopped from outside during a command: what the command had
// changed becomes a step of its own.
void RecordInterruptedStep(const Console&, EditorState&);
// The history as the bytes of its file beside the recovery file; and the
// drawing, its name and format and its history brought back from the file
// beside a start file that is a recovery file (KELIP.UND beside KELIP.SAV).
std::string HistoryFileBytes(const Console&, const EditorState&);
void RestoreHistory(Console&, EditorState&, std::string_view startFile);
// Graphic templates.
void SelectTemplate(Console&, EditorState&, KeyCode key);
void ApplyTemplate(Console&, EditorState&);
void ReapplyTemplate(Console&, EditorState&);

// Blocks: ALT-M marks one from the cursor; while it is marked, BlockKey
// takes the arrows (which extend it) and the keys that act on it, and ends it
// for any other key, which then does what it does (false).
void MarkBlock(Console&, EditorState&);
void EndBlock(Console&, EditorState&);
CellRect MarkedBlock(const EditorState&);
void ExtendBlock(Console&, EditorState&, KeyCode arrow);
bool BlockKey(Console&, EditorState&, KeyCode key);
void DrawBlockStatus(Console&, EditorState&);
bool IsArrowKey(KeyCode key);
// ALT-P: the last block copied or cut, at the cursor.
void PasteBlock(Console&, EditorState&);
// ALT-N's wait, where a block can be marked and copied.
void WaitOnAlternate(Console&, EditorState&);
// Line mode: ALT-G, the arrows' strokes, a line to a cell, the box of B.
void ToggleLineMode(Console&, EditorState&);
bool LineKey(Console&, EditorState&, KeyCode key);
void LineTo(Console&, EditorState&, int row, int column);
void DrawBox(Console&, EditorState&, const CellRect& rect);
void DrawLineModeField(Console&, const EditorState&);
// A mouse report on the drawing.
void MouseOnDrawing(Console&, EditorState&, KeyCode key);

// --- The dispatch table ---------------------------------------------------

using Command = void (*)(Console&, EditorState&, KeyCode);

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
  enum Kind : std::uint8_t { Exact, Between, Any };
  Kind kind;
  KeyCode low;
  KeyCode high;
  constexpr bool Matches(KeyCode key) const {
    switch (kind) {
      case Exact: return key == low;
      case Between: return key > low && key < high;  // both ends excluded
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
};

namespace dispatch {
template <void (*F)(Console&, EditorState&)>
void Run(Console& console, EditorState& state, KeyCode) {
  F(console, state);
}
inline void StepUp(Console& c, EditorState& s, KeyCode) { StepAttribute(c, s, +1); }
inline void StepDown(Console& c, EditorState& s, KeyCode) { StepAttribute(c, s, -1); }
inline void ChangeColour(Console& c, EditorState& s, KeyCode) { ChangeColor(c, s, s.CurrentAttribute); }
inline void ReColour(Console& c, EditorState& s, KeyCode) { ReColor(c, s, s.Row, s.Column, s.CursorOffset); }
inline void NewFileName(Console& c, EditorState& s, KeyCode) { ChangeFileName(c, s, s.FileName); }
inline void Info(Console& c, EditorState& s, KeyCode) { ShowInfo(c, s, 0); }
constexpr KeyMatch Key(KeyCode k) { return {KeyMatch::Exact, k, {}}; }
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
     {"ALT-L", "ALT-L", "Load File"}},
    {{KeyMatch::Between, keys::Del, keys::CtrlF1}, SelectTemplate, kNothing,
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
    {{KeyMatch::Any, {}, {}}, PlaceCharacter, kNothing,
     {"F1", "F1 to F10", "Place graphic char on screen"}},
};

// The row of the dispatch table that takes this key.
const DispatchRow& FindDispatchRow(KeyCode key);

}  // namespace kelip
