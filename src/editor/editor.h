#pragma once
// The editor's key loop: its own commands (cursor movement, typing, the
// screen commands, the graphic templates), and the dispatch table that finds
// the command for a key among them and the commands of the layers below.

#include <cstdint>
#include <string_view>

#include "colour/chooser.h"
#include "colour/colour_tables.h"
#include "colour/recolour.h"
#include "console/console.h"
#include "page/keycode.h"
#include "drawfiles/names.h"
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
void StartEditor(Console& console, EditorState& state, std::string_view startFile = {});
// One turn of the key loop: redraw the status fields, read a key, run its
// command.
void KeyLoopTurn(Console& console, EditorState& state);
// Runs the command of the dispatch table for this key, then what the table
// says to do afterwards.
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
void ScrollPictureLeft(Console&, EditorState&);
void ScrollPictureRight(Console&, EditorState&);
void ScrollPictureDown(Console&, EditorState&);
void ScrollPictureUp(Console&, EditorState&);
void ShowAlternate(Console&, EditorState&);
void CommandShell(Console&, EditorState&);
void SetTabSpace(Console&, EditorState&);
void SetCursorSpeed(Console&, EditorState&);
// Graphic templates.
void SelectTemplate(Console&, EditorState&, KeyCode key);
void ApplyTemplate(Console&, EditorState&);
void ReapplyTemplate(Console&, EditorState&);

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

struct DispatchRow {
  KeyMatch match;
  Command command;
  unsigned afterwards;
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
    {dispatch::Key(keys::Left), dispatch::Run<CursorLeft>, kNothing},
    {dispatch::Key(keys::Right), dispatch::Run<CursorRight>, kNothing},
    {dispatch::Key(keys::Down), dispatch::Run<CursorDown>, kNothing},
    {dispatch::Key(keys::Up), dispatch::Run<CursorUp>, kNothing},
    {dispatch::Key(keys::Tab), dispatch::Run<TabRight>, kNothing},
    {dispatch::Key(keys::Alt('T')), dispatch::Run<SetTabSpace>, kFrame},
    {dispatch::Key(keys::Backspace), dispatch::Run<DeleteBehind>, kNothing},
    {dispatch::Key(keys::Del), dispatch::Run<DeleteUnder>, kNothing},
    {dispatch::Key(keys::AltMinus), dispatch::Run<DeleteRow>, kFrame | kTemplate | kModified},
    {dispatch::Key(keys::PgUp), dispatch::StepUp, kNothing},
    {dispatch::Key(keys::PgDn), dispatch::StepDown, kNothing},
    {dispatch::Key(keys::Enter), dispatch::Run<NextRow>, kNothing},
    {dispatch::Key(keys::Alt('C')), dispatch::Run<ClearScreen>, kFrame | kTemplate},
    {dispatch::Key(keys::CtrlHome), dispatch::Run<TopLeft>, kNothing},
    {dispatch::Key(keys::Home), dispatch::Run<RowStart>, kNothing},
    {dispatch::Key(keys::Ins), dispatch::Run<ToggleInsert>, kNothing},
    {dispatch::Key(keys::AltPlus), dispatch::Run<InsertRow>, kFrame | kTemplate | kModified},
    {dispatch::Key(keys::End), dispatch::Run<RowEnd>, kNothing},
    {dispatch::Key(keys::CtrlLeft), dispatch::Run<ScrollPictureLeft>, kFrame | kTemplate | kModified},
    {dispatch::Key(keys::CtrlRight), dispatch::Run<ScrollPictureRight>, kFrame | kTemplate | kModified},
    {dispatch::Key(keys::CtrlPgDn), dispatch::Run<ScrollPictureDown>, kFrame | kTemplate | kModified},
    {dispatch::Key(keys::CtrlPgUp), dispatch::Run<ScrollPictureUp>, kFrame | kTemplate | kModified},
    {dispatch::Key(keys::Alt('N')), dispatch::Run<ShowAlternate>, kNothing},
    {dispatch::Key(keys::Alt('A')), dispatch::ChangeColour, kColours71 | kFrame | kFields | kTemplate},
    {dispatch::Key(keys::Alt('R')), dispatch::ReColour, kFrame | kTemplate},
    {dispatch::Key(keys::Alt('F')), dispatch::Run<FillScreen>, kFrame | kTemplate},
    {dispatch::Key(keys::Alt('Y')), dispatch::Run<ChangeFormat>, kNothing},
    {dispatch::Key(keys::Alt('S')), dispatch::Run<SaveDrawing>, kFrame | kTemplate},
    {dispatch::Key(keys::Alt('L')), dispatch::Run<FileBrowser>, kFrame | kTemplate | kHomeCursor},
    {{KeyMatch::Between, keys::Del, keys::CtrlF1}, SelectTemplate, kNothing},
    {dispatch::Key(keys::Esc), dispatch::Run<ConfirmQuit>, kFrame | kTemplate},
    {dispatch::Key(keys::CtrlC), dispatch::NewFileName, kFrame | kTemplate},
    {dispatch::Key(keys::CtrlF1), dispatch::Run<SetCursorSpeed>, kFrame | kTemplate},
    {dispatch::Key(keys::Alt('H')), dispatch::Run<ShowHelp>, kNothing},
    {dispatch::Key(keys::Alt('D')), dispatch::Run<CommandShell>, kNothing},
    {dispatch::Key(keys::Alt('I')), dispatch::Info, kNothing},
    {dispatch::Key(keys::Alt('O')), dispatch::Run<EditSauce>, kFrame | kTemplate},
    {{KeyMatch::Any, {}, {}}, PlaceCharacter, kNothing},
};

// The row of the dispatch table that takes this key.
const DispatchRow& FindDispatchRow(KeyCode key);

}  // namespace kelip
