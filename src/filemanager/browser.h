#pragma once
// The directory browser (ALT-L) and the operations it offers on the selected
// entry: attribute, copy, delete, rename, view and load.

#include <array>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "page/page.h"
#include "picture/reader.h"
#include "state/state.h"

namespace kelip {

// The kind of an entry, from its attribute byte.
enum EntryKind : int {
  kPlainFile = 0,
  kReadOnlyFile = 1,
  kHiddenFile = 2,
  kSystemFile = 4,
  kDirectoryEntry = 16,
  kHiddenDirectory = 18,
};
EntryKind KindOfAttribute(int attribute);

// ALT-L: the browser, until ESC or a load.
void FileBrowser(Console&, EditorState&);

inline constexpr int kEntriesPerPage = 115;
inline constexpr int kMaxEntries = 1500;
inline constexpr int kMaxPages = 20;

// One listing of the directory and the browser's place in it. Entries are
// indexed from 1.
struct BrowserListing {
  std::vector<std::string> EntryNames;      // as shown, padded to 12 characters
  std::vector<std::string> EntryHostNames;  // the real names the operations use
  std::vector<int> EntryKinds;
  std::array<int, kMaxPages + 2> PageEnds{};
  int entryCount = 0;
  int lastListed = 0;
  int pageNumber = 1;
  int selection = 1;
  int selectionRow = 2;
  int selectionColumn = 1;
  std::string TypedText;
  std::string BrowserPath;
  PageImage BrowserScreen{};
  std::string DrawingNameOnEntry;
  bool finished = false;  // the browser ends after this step
  // The entry last clicked and when: a second click on it soon after is a
  // double click.
  int lastClickedEntry = 0;
  std::chrono::steady_clock::time_point lastClickTime{};

  // The selected entry's real name, and as shown (without trailing blanks).
  std::string SelectedName() const;
  // A name in the listed directory as the operations pass it: BrowserPath,
  // one backslash and the name; or, where that would not pass the DOS
  // services' length limits whole (a deep host directory), the name alone,
  // which means the same, since the listed directory is the current one.
  std::string InListedDirectory(std::string_view name) const;
  std::string SelectedShownName() const;
  // The selected entry's name as a DOS path may hold it: the real name where
  // it reads back as itself (plain ASCII or code page 437 glyphs, no
  // backslash, colon or wildcard), else its shown form, which leads back to it.
  std::string SelectedNameInAPath() const;
  int SelectedKind() const;
};

// Splits a DOS file pattern into drive letter, directory and name, as the
// file-name routines do: "C:\ART\*.ANS" gives C, \ART and *.ANS. The parts
// are cut to 1, 64 and 12 characters.
struct PatternParts {
  std::string drive;
  std::string directory;
  std::string name;
};
PatternParts SplitPattern(std::string_view pattern);

// Reads the directory for the search pattern and draws page 1 of it.
void MakeListing(Console& console, EditorState& state, BrowserListing& listing, std::string_view pattern);
void DrawBrowserRow25(Console& console, BrowserListing& listing);
// Ends the browser: text output on rows 1 to 25, the error trap disarmed.
void EndBrowser(Console& console, EditorState& state, BrowserListing& listing);

// The file operations.
void SetAttributeOperation(Console& console, EditorState& state, BrowserListing& listing);
void CopyOperation(Console& console, EditorState& state, BrowserListing& listing);
void DeleteOperation(Console& console, EditorState& state, BrowserListing& listing);
void RenameOperation(Console& console, EditorState& state, BrowserListing& listing);
void ViewOperation(Console& console, EditorState& state, BrowserListing& listing);
void LoadOperation(Console& console, EditorState& state, BrowserListing& listing, const ReadOptions& options = {});
// ALT-B: the selected file loaded in the colour codes of the board answered.
void LoadInBoardCodesOperation(Console& console, EditorState& state, BrowserListing& listing);

// The red-on-white banner of row 25 while a file is read.
inline constexpr std::string_view kLoadingBanner =
    "                              Loading.....Processing                            ";

}  // namespace kelip
