#pragma once
// The editor: its one state record, its commands, and the dispatch table that
// the key loop uses to find the command for a key.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/keycode.h"
#include "console/page.h"
#include "filemanager/host_files.h"

namespace kelip {

// Everything the editor knows besides the drawing, which is the page itself
// (rows 1 to 24). Field names, ranges and start values are the editor's.
struct EditorState {
  int Row = 12;              // 1-24
  int Column = 40;           // 1-80
  int CursorOffset = 1838;   // (Row - 1) * 160 + (Column - 1) * 2
  int CurrentAttribute = 7;  // 0-255
  std::string FormatName = "Ascii";
  int FormatCycle = 0;  // ALT-Y's place: 0 Ascii, 1 Ansi, 2 Heart
  int InsertMode = 0;
  int Modified = 0;
  std::string FileName = "  No Name!";
  std::string FileMask = "*.*";
  int TabSpace = 5;       // 1-79
  int HeartIndex = 1;     // 1-36
  int TemplateIndex = 1;  // 1-10
  int PageNumber = 1;
  int IsColour = -1;
  int ErrorFlag = 0;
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
void NoteDrawingKept(const Console& console, EditorState& state);
bool HasUnkeptWork(const Console& console, const EditorState& state);

// Start-up, then the key loop until the user quits (or the keys run out).
void StartEditor(Console& console, EditorState& state);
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
// The status line.
void DrawStatusFrame(Console&, EditorState&);
void DrawStatusFields(Console&, EditorState&);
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
// Colour.
void ChangeFormat(Console&, EditorState&);
void ChangeColor(Console&, EditorState&, int& attribute);
void StepAttribute(Console&, EditorState&, int direction);
void ReColor(Console&, EditorState&, int row, int column, int cursorOffset);
void FillScreen(Console&, EditorState&);
// Drawing files.
void SaveDrawing(Console&, EditorState&);
void ChangeFileName(Console&, EditorState&, std::string& fileName);
void ConfirmQuit(Console&, EditorState&);
void PromptUnsavedChanges(Console&, EditorState&);
// The file manager.
void FileBrowser(Console&, EditorState&);
// Information screens.
void TitleScreen(Console&, EditorState&);
void ShowHelp(Console&, EditorState&);
void ShowInfo(Console&, EditorState&, int mode);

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
    {{KeyMatch::Any, {}, {}}, PlaceCharacter, kNothing},
};

// The row of the dispatch table that takes this key.
const DispatchRow& FindDispatchRow(KeyCode key);

}  // namespace kelip
