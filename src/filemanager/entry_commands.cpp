// The operations of the browser on the selected entry: attribute, copy,
// delete, rename, view and load. Every prompt stays on row 25.

#include <string>

#include "console/page_regions.h"
#include "console/question_row.h"
#include "page/text.h"
#include "drawfiles/load.h"
#include "drawfiles/save.h"
#include "filemanager/browser.h"
#include "host/attributes.h"
#include "host/dos_codes.h"
#include "host/file_operations.h"
#include "host/dos_names.h"

namespace kelip {
namespace {

constexpr std::size_t kLongestNewName = 12;

void Write(Console& console, int foreground, std::string_view text) {
  console.SetColours(foreground, 7);
  console.WriteText(text);
}

char UpperKey(KeyCode key) { return key.IsExtended() ? 0 : AsciiUpper(static_cast<char>(key.first())); }

// The attribute value a key of the Attr question stands for; -1 for any other key.
int AttributeForKey(char key) {
  switch (key) {
    case 'E': return 0;
    case 'H': return dos::kHidden;
    case 'R': return dos::kReadOnly;
    case 'S': return dos::kSystem;
    default: return -1;
  }
}

// A file as large as this takes long enough to read that the Loading banner
// is put on the terminal before the read begins; smaller ones are read before
// anyone could see it, and the banner would only cost bytes on a slow line.
constexpr std::uint64_t kLongRead = 1 << 20;

void ShowBannerBeforeALongRead(Console& console, std::string_view name) {
  const std::optional<std::uint64_t> size = FileSize(name);
  if (size && *size >= kLongRead) console.Flush();
}

}  // namespace

void SetAttributeOperation(Console& console, EditorState& state, BrowserListing& listing) {
  int attribute = -1;
  {
    QuestionRow question(console);
    question.Clear(0, 7);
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
    attribute = AttributeForKey(UpperKey(console.WaitKey()));
    if (attribute >= 0) {
      const std::string refusal = SetFileAttributesSaying(listing.SelectedName(), attribute);
      if (!refusal.empty()) TellAboutFile(console, listing.SelectedShownName(), " " + refusal);
    }
  }
  if (attribute >= 0) {
    MakeListing(console, state, listing, state.FileMask);
  } else {
    DrawBrowserRow25(console, listing);
  }
}

// The copy is made by the program itself: the typed destination is a file
// name, a directory or a pattern, never a command line. An existing file is
// replaced only after the overwrite question; a copy that cannot be made says
// why on row 25.
void CopyOperation(Console& console, EditorState& state, BrowserListing& listing) {
  {
    QuestionRow question(console);
    question.Clear(0, 7);
    // The listed directory is the current one: a name that would not pass
    // whole through a DOS path (a backslash in it) goes alone.
    const std::string host = listing.SelectedName();
    const std::string source =
        listing.SelectedNameInAPath() == host ? listing.InListedDirectory(host) : host;
    Write(console, 0, "To Where do you want to copy " + listing.SelectedShownName() + ": ");
    console.SetColours(4, 7);
    const std::string destination = console.AskLine();
    if (!destination.empty()) {
      const CopyPlan plan = PlanCopy(source, destination);
      std::string failure = plan.reason;
      bool copying = plan.code == dos::kOk;
      if (copying && plan.exists) {
        question.Clear(0, 7);
        Write(console, 4, "  " + NameInRoom(plan.shownName, kTellWidth - 2 - kAlreadyExists.size()));
        Write(console, 0, kAlreadyExists);
        console.Tone(800, 2);
        copying = AnswersYes(console.WaitKey(), DefaultAnswer::No);
      }
      if (copying && CopyFile(source, destination, plan.exists, &failure) == dos::kOk) failure.clear();
      if ((copying || plan.code != dos::kOk) && !failure.empty()) {
        state.ErrorFlag = true;
        TellAboutFile(console, listing.SelectedShownName(), " Not copied: " + failure);
      }
    }
  }
  MakeListing(console, state, listing, state.FileMask);
}

void DeleteOperation(Console& console, EditorState& state, BrowserListing& listing) {
  bool deleting = false;
  {
    QuestionRow question(console);
    question.Clear(0, 7);
    Write(console, 0, " Are you sure you want to Delete " + listing.SelectedShownName() + " [y/N]: ");
    deleting = AnswersYes(console.WaitKey(), DefaultAnswer::No);
    if (deleting && DeleteFile(listing.SelectedName()) != dos::kOk) state.ErrorFlag = true;
  }
  if (!deleting) {
    DrawBrowserRow25(console, listing);
    return;
  }
  MakeListing(console, state, listing, listing.InListedDirectory("*.*"));
}

void RenameOperation(Console& console, EditorState& state, BrowserListing& listing) {
  {
    QuestionRow question(console);
    question.Clear(0, 7);
    console.Tone(1500, 1);
    Write(console, 0, " Enter New file name: ");
    console.SetColours(4, 7);
    const std::string newName = console.AskLine();
    if (!newName.empty() && newName.size() <= kLongestNewName &&
        RenameFile(listing.SelectedName(), newName) != dos::kOk) {
      question.Clear(4, 7);
      console.WriteText(" -: ERROR :-  Re-Naming File");
      console.Pause(2);
    }
  }
  MakeListing(console, state, listing, state.FileMask);
}

void ViewOperation(Console& console, EditorState& state, BrowserListing& listing) {
  SCRSAVE(console, listing.BrowserScreen);
  console.SetColours(4, 7);
  console.MoveCursor(kStatusRow, 1);
  console.WriteText(kLoadingBanner);
  ShowBannerBeforeALongRead(console, listing.SelectedName());
  ViewDrawing(console, state, listing.SelectedName(), listing.BrowserScreen, listing.SelectedShownName());
  console.SetTextWindow(1, kStatusRow);
}

void LoadOperation(Console& console, EditorState& state, BrowserListing& listing, const ReadOptions& options) {
  UncoverDrawing(console, state);
  console.MoveCursor(console.CursorRow(), 1);
  QuestionRow question(console);
  question.Clear(4, 7);
  if (HasUnkeptWork(console, state)) {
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
  console.SetTextWindow(kStatusRow, kStatusRow);
  console.SetColours(4, 7);
  console.WriteText(kLoadingBanner);
  ShowBannerBeforeALongRead(console, state.FileName);
  LoadDrawing(console, state, options);
  EndBrowser(console, state, listing);
}

void LoadInBoardCodesOperation(Console& console, EditorState& state, BrowserListing& listing) {
  const int kind = listing.SelectedKind();
  if (listing.entryCount == 0 || kind == kDirectoryEntry || kind == kHiddenDirectory) return;
  std::optional<DrawingFormat> board;
  {
    QuestionRow question(console);
    question.Clear(0, 7);
    board = AskWhichBoard(console, "Load");
  }
  if (!board) {
    DrawBrowserRow25(console, listing);
    return;
  }
  state.FileName = listing.SelectedName();
  LoadOperation(console, state, listing, {.codes = board});
}

}  // namespace kelip
