// The operations of the browser on the selected entry: attribute, copy,
// delete, rename, view and load. Every prompt stays on row 25.

#include <string>

#include "console/blocks.h"
#include "console/text.h"
#include "drawfiles/reader.h"
#include "drawfiles/save.h"
#include "filemanager/browser.h"
#include "host/attributes.h"
#include "host/dos_codes.h"
#include "host/file_operations.h"

namespace kelip {
namespace {

constexpr std::size_t kLongestNewName = 12;

// Row 25 alone, cleared black on white, for a prompt.
void OpenPrompt(Console& console) {
  console.SetTextWindow(25, 25);
  console.SetColours(0, 7);
  console.ClearWindow();
}

void Write(Console& console, int foreground, std::string_view text) {
  console.SetColours(foreground, 7);
  console.WriteText(text);
}

char UpperKey(KeyCode key) { return key.IsExtended() ? 0 : AsciiUpper(static_cast<char>(key.first())); }

}  // namespace

void SetAttributeOperation(Console& console, EditorState& state, BrowserListing& listing) {
  OpenPrompt(console);
  Write(console, 0, " Set File Attribute - ");
  Write(console, 4, "E");
  Write(console, 0, "xpose, ");
  Write(console, 4, "H");
  Write(console, 0, "ide, ");
  Write(console, 4, "R");
  Write(console, 0, "ead Only or ");
  Write(console, 4, "S");
  Write(console, 0, "ystem File [E-H-R-S]: ");
  console.Tone(1500, 1);
  const char key = UpperKey(console.WaitKey());
  int attribute = -1;
  if (key == 'E') attribute = 0;
  if (key == 'H') attribute = dos::kHidden;
  if (key == 'R') attribute = dos::kReadOnly;
  if (key == 'S') attribute = dos::kSystem;
  if (attribute >= 0) SetFileAttributes(listing.SelectedName(), attribute);
  console.SetTextWindow(1, 25);
  if (attribute >= 0) {
    MakeListing(console, state, listing, state.FileMask);
  } else {
    DrawBrowserRow25(console, listing);
  }
}

// The copy is made by the program itself: the typed destination is a file
// name or a directory, never a command line.
void CopyOperation(Console& console, EditorState& state, BrowserListing& listing) {
  OpenPrompt(console);
  const std::string source = listing.InListedDirectory(listing.SelectedName());
  Write(console, 0, "To Where do you want to copy " + listing.SelectedShownName() + ": ");
  console.SetColours(4, 7);
  const std::string destination = console.AskLine();
  if (!destination.empty() && CopyFile(source, destination) != dos::kOk) state.ErrorFlag = 1;
  console.SetTextWindow(1, 25);
  MakeListing(console, state, listing, state.FileMask);
}

void DeleteOperation(Console& console, EditorState& state, BrowserListing& listing) {
  OpenPrompt(console);
  Write(console, 0, " Are you sure you want to Delete " + listing.SelectedShownName() + " [y/N]: ");
  if (UpperKey(console.WaitKey()) != 'Y') {
    console.SetTextWindow(1, 25);
    DrawBrowserRow25(console, listing);
    return;
  }
  if (DeleteFile(listing.SelectedName()) != dos::kOk) state.ErrorFlag = 1;
  console.SetTextWindow(1, 25);
  MakeListing(console, state, listing, listing.InListedDirectory("*.*"));
}

void RenameOperation(Console& console, EditorState& state, BrowserListing& listing) {
  OpenPrompt(console);
  console.Tone(1500, 1);
  Write(console, 0, " Enter New file name: ");
  console.SetColours(4, 7);
  const std::string newName = console.AskLine();
  if (!newName.empty() && newName.size() <= kLongestNewName) {
    if (RenameFile(listing.SelectedName(), newName) != dos::kOk) {
      console.SetColours(4, 7);
      console.ClearWindow();
      console.WriteText(" -: ERROR :-  Re-Naming File");
      console.Pause(2);
    }
  }
  console.SetTextWindow(1, 25);
  MakeListing(console, state, listing, state.FileMask);
}

void ViewOperation(Console& console, EditorState& state, BrowserListing& listing) {
  SCRSAVE(console, listing.BrowserScreen);
  console.SetColours(4, 7);
  console.MoveCursor(25, 1);
  console.WriteText(kLoadingBanner);
  ViewDrawing(console, state, listing.SelectedName(), listing.BrowserScreen, listing.SelectedShownName());
  console.SetTextWindow(1, 25);
}

void LoadOperation(Console& console, EditorState& state, BrowserListing& listing) {
  UncoverDrawing(console, state);
  console.MoveCursor(console.CursorRow(), 1);
  console.SetTextWindow(25, 25);
  console.SetColours(4, 7);
  console.ClearWindow();
  if (state.Modified == 1) {
    // A save offered here is made under the drawing's own name.
    const std::string chosen = state.FileName;
    state.FileName = listing.DrawingNameOnEntry;
    if (AskToSaveChanges(console, state) == SaveOutcome::Failed) {
      // The drawing could not be saved: keep it on the screen, under the name
      // the save dialog left, rather than load another file over it.
      EndBrowser(console, state, listing);
      return;
    }
    state.FileName = chosen;
  }
  console.SetTextWindow(25, 25);
  console.SetColours(4, 7);
  console.WriteText(kLoadingBanner);
  LoadDrawing(console, state);
  EndBrowser(console, state, listing);
}

}  // namespace kelip
