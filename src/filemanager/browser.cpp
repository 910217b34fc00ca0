// The directory browser (ALT-L): five entries a row, 115 a page, a highlight
// moved with the arrows, typed names and masks on row 25.

#include "filemanager/browser.h"

#include <algorithm>

#include "console/page_regions.h"
#include "page/text.h"
#include "drawfiles/file_names.h"
#include "host/directories.h"
#include "host/dos_codes.h"
#include "host/file_operations.h"
#include "host/dos_names.h"
#include "host/search.h"

namespace kelip {
namespace {

// Shows the current directory as pages of entries and turns keys and clicks into moves, new
// listings or file operations. FileBrowser runs the loop: it waits for a key, and BrowserKey finds
// the key's command in a table or takes the key as typed text. The commands share one
// BrowserListing, whose parallel vectors MakeListing fills from index 1 and the drawing functions
// read. Its selection, selection row and selection column describe the same entry and must change
// together. The loop ends once EndBrowser sets finished, and by then the vectors are empty.
constexpr int kNameWidth = 12;
// Read-only needs no bit here: FoundAttribute still reports it, and KindOfAttribute sorts it out.
constexpr int kSearchAttributes = dos::kHidden | dos::kSystem | dos::kDirectory;  // 16h
// Room on row 25 for typed text: columns 2 to 37, the 36 that Backspace
// blanks, so that it never runs into the menu from column 38 on. The text
// itself is kept whole up to the longest name the DOS services take; a longer
// one shows its last 36 characters.
constexpr std::size_t kTypedTextRoom = 36;
constexpr std::size_t kMaxTypedText = dos::kNameLimit;

// The part of the typed text that row 25 shows: its last 36 characters.
std::string_view ShownTypedText(std::string_view typed) {
  // With 40 characters typed, the view starts at offset 4, so the end being typed stays in sight.
  return typed.size() <= kTypedTextRoom ? typed : typed.substr(typed.size() - kTypedTextRoom);
}

// The labels that are not empty are all 13 characters wide, so on row 25 each one fully covers
// another at columns 14 to 26, right after the 12-character name.
struct KindLook {
  EntryKind kind;
  int colour;  // on blue
  std::string_view label;
};
constexpr KindLook kKindLooks[] = {
    {kPlainFile, 7, ""},
    {kReadOnlyFile, 11, "  [Read Only]"},
    {kHiddenFile, 14, "  [Hidden]   "},
    {kSystemFile, 15, "  [System]   "},
    {kDirectoryEntry, 3, "      <DIR>  "},
    {kHiddenDirectory, 3, "  <Hid DIR>  "},
};

// A kind missing from the table falls back to the first row, so the plain file must stay first.
const KindLook& LookOf(int kind) {
  for (const KindLook& look : kKindLooks) {
    if (look.kind == kind) return look;
  }
  return kKindLooks[0];
}

// Plain files and ordinary directories stay silent; the tick marks entries with a special
// attribute.
bool TicksWhenSelected(int kind) {
  return kind == kReadOnlyFile || kind == kHiddenFile || kind == kSystemFile || kind == kHiddenDirectory;
}

// Entries count from 1, five to a row, and row 1 is the header. Entry 7 gives 6 / 5 = 1, so row 3;
// entry 116 wraps to 0 and opens page two on row 2.
int EntryRow(int index) { return 2 + ((index - 1) % kEntriesPerPage) / 5; }
// No page remainder is needed, because a page holds a multiple of five entries. Entry 7 gives 6 %
// 5 = 1, so column 15: twelve for the name and two for the gap.
int EntryColumn(int index) { return 1 + 14 * ((index - 1) % 5); }

void WriteAt(Console& console, int row, int column, std::string_view text) {
  console.MoveCursor(row, column);
  console.WriteText(text);
}

void WriteEntry(Console& console, const BrowserListing& listing, int index, int foreground, int background) {
  console.SetColours(foreground, background);
  WriteAt(console, EntryRow(index), EntryColumn(index), listing.EntryNames[static_cast<std::size_t>(index)]);
}

// Also serves to take the highlight off an entry, since it repaints the name in the colour of its
// kind on blue.
void WriteEntryInListingColour(Console& console, const BrowserListing& listing, int index) {
  WriteEntry(console, listing, index, LookOf(listing.EntryKinds[static_cast<std::size_t>(index)]).colour, 1);
}

// Needs entryCount, pageNumber and BrowserPath to be set already. The path is written last, so a
// long one covers the arrows and the page number.
void DrawHeader(Console& console, BrowserListing& listing) {
  console.SetColours(0, 3);
  WriteAt(console, 1, 1, std::string(80, ' '));
  const std::string arrows = " \x1b\x19\x18\x1a";
  WriteAt(console, 1, 1, arrows);
  WriteAt(console, 1, 72, "Page:" + NumberText(listing.pageNumber));
  if (listing.entryCount > kEntriesPerPage) WriteAt(console, 1, 1, arrows + " PgDn/PgUp");
  const std::string quoted = "\"" + listing.BrowserPath + "\"";
  const int length = static_cast<int>(listing.BrowserPath.size());
  // Centres the path with its two quotes. A path of 10 characters starts at 41 - 5 = 36, one of 11
  // at 40 - 5 = 35; a path too long to centre starts at column 1.
  const int column = std::max(1, (length % 2) ? 40 - length / 2 : 41 - length / 2);
  // A long path is cut at the end of the row rather than run on into the listing.
  WriteAt(console, 1, column, std::string_view(quoted).substr(0, static_cast<std::size_t>(81 - column)));
  console.SetColours(7, 1);
}

// Continues after lastListed and stops at the page's end or the last entry, whichever comes first.
// The caller must therefore set lastListed to the entry before the page; afterwards it names the
// last entry drawn, which NextPage and Click rely on.
void DrawPage(Console& console, BrowserListing& listing) {
  for (int i = listing.lastListed + 1; i <= listing.entryCount; ++i) {
    WriteEntryInListingColour(console, listing, i);
    listing.lastListed = i;
    if (i == listing.PageEnds[static_cast<std::size_t>(listing.pageNumber)]) break;
  }
}

// Foreground 20 is red (4) with 16 added for blinking. It is used after a move only, so the first
// entry of a fresh page is highlighted without it.
void Highlight(Console& console, BrowserListing& listing, bool afterMove) {
  const bool blinking = afterMove && listing.SelectedKind() == kHiddenDirectory;
  WriteEntry(console, listing, listing.selection, blinking ? 20 : 4, 7);
}

// The end of every listing and page change: the first entry of the page
// selected and highlighted, the typed text emptied, row 25 drawn.
void SelectFirstAndDrawRow25(Console& console, BrowserListing& listing) {
  // On later pages PageDown or PageUp has already set the selection to the page's first entry, so
  // it must not be reset here.
  if (listing.pageNumber == 1) listing.selection = 1;
  listing.selectionRow = 2;
  listing.selectionColumn = 1;
  listing.TypedText.clear();
  DrawBrowserRow25(console, listing);
  Highlight(console, listing, false);
}

// The text window is narrowed so that clearing spares the header and row 25, then widened again
// because later writes go to those rows.
void ClearListingRows(Console& console) {
  console.SetColours(7, 1);
  console.SetTextWindow(2, 24);
  console.ClearWindow();
  console.SetTextWindow(1, kStatusRow);
}

// The old entry is repainted before the new one is highlighted. A click on the entry already
// selected makes both the same, and the other order would wipe out its highlight.
void AfterMove(Console& console, BrowserListing& listing, int previous) {
  listing.TypedText.clear();
  WriteEntryInListingColour(console, listing, previous);
  Highlight(console, listing, true);
  console.SetColours(4, 7);
  WriteAt(console, kStatusRow, 2, listing.EntryNames[static_cast<std::size_t>(listing.selection)]);
  const int kind = listing.SelectedKind();
  if (!LookOf(kind).label.empty()) WriteAt(console, kStatusRow, 14, LookOf(kind).label);
  if (TicksWhenSelected(kind)) console.Tone(5000, 0.5);
}

// The caller passes a row and column that match the selection; nothing is checked here. The old
// selection is saved first because AfterMove has to repaint it.
void MoveTo(Console& console, BrowserListing& listing, int selection, int row, int column) {
  const int previous = listing.selection;
  listing.selection = selection;
  listing.selectionRow = row;
  listing.selectionColumn = column;
  AfterMove(console, listing, previous);
}

void PageDown(Console& console, BrowserListing& listing) {
  ClearListingRows(console);
  // Read before pageNumber goes up: the end of page 1 is 115, so page 2 starts at entry 116.
  // lastListed already stands at 115, so DrawPage continues from there.
  listing.selection = listing.PageEnds[static_cast<std::size_t>(listing.pageNumber)] + 1;
  ++listing.pageNumber;
  DrawHeader(console, listing);
  DrawPage(console, listing);
  SelectFirstAndDrawRow25(console, listing);
}

void PageUp(Console& console, BrowserListing& listing) {
  ClearListingRows(console);
  --listing.pageNumber;
  // Set back to the entry before the page, or DrawPage would go on after the page just left. Going
  // from page 3 to page 2 gives 230 - 115 = 115, and the selection becomes 230 - 114 = 116.
  listing.lastListed = listing.PageEnds[static_cast<std::size_t>(listing.pageNumber)] - kEntriesPerPage;
  listing.selection = listing.PageEnds[static_cast<std::size_t>(listing.pageNumber)] - (kEntriesPerPage - 1);
  DrawHeader(console, listing);
  DrawPage(console, listing);
  SelectFirstAndDrawRow25(console, listing);
}

// A typed text that holds "*." or ".*": the new FileMask, whose drive and
// directory become the current ones.
void UseTypedMask(Console& console, EditorState& state, BrowserListing& listing, std::string mask) {
  // The mask is a copy, so it can be changed here and it outlives the typed text, which
  // MakeListing empties.
  std::replace(mask.begin(), mask.end(), '/', '\\');
  state.FileMask = mask;
  // The directory part carries no drive, so the drive is selected before the directory is changed.
  // An empty part means that it was not given and the current one stays.
  const PatternParts parts = SplitPattern(mask);
  if (!parts.drive.empty()) SelectDrive(parts.drive);
  if (!parts.directory.empty()) ChangeDirectory(parts.directory);
  MakeListing(console, state, listing, state.FileMask);
}

// A typed directory as the pattern of everything in it, as Enter on a listed
// directory makes one: a relative name from the listed directory, so that the
// FileMask lists the same directory next time.
std::string MaskInDirectory(const BrowserListing& listing, const std::string& directory) {
  // A leading slash or a drive letter means the name does not depend on the listed directory.
  const bool absolute = directory.starts_with('\\') || directory.starts_with('/') ||
                        (directory.size() >= 2 && directory[1] == ':');
  // A bare drive gets no backslash, so "A:" becomes "A:*.*" and keeps meaning that drive's current
  // directory, not its root.
  if (directory.ends_with(':')) return directory + "*.*";
  const bool closed = directory.ends_with('\\') || directory.ends_with('/');
  const std::string inside = directory + (closed ? "" : "\\") + "*.*";
  // With C:\DOS listed, "SUB" becomes "C:\DOS\SUB\*.*", while "\SUB" becomes "\SUB\*.*" and is
  // left without a drive.
  return absolute ? inside : listing.InListedDirectory(inside);
}

// "*.ANS" and "NAME.*" count as masks; a lone "*" or "A?.ANS" does not, and Enter goes on to test
// it as a directory or file name.
bool IsMask(std::string_view text) {
  return text.find("*.") != std::string_view::npos || text.find(".*") != std::string_view::npos;
}

// The key that ends the message is thrown away and does not act as a command. Row 25 then shows
// the selected entry again and typing starts afresh.
void ReportNotFound(Console& console, BrowserListing& listing) {
  console.SetColours(0, 7);
  WriteAt(console, kStatusRow, 1, std::string(80, ' '));
  console.SetColours(4, 7);
  WriteAt(console, kStatusRow, 2, ShownTypedText(listing.TypedText));
  console.SetColours(0, 7);
  console.WriteText(" Does not exist! - Press any key.");
  console.Tone(2000, 2);
  console.WaitKey();
  DrawBrowserRow25(console, listing);
  listing.TypedText.clear();
}

// A failed directory change sets ErrorFlag, as the error trap does.
void ChangeDirectoryOrFail(EditorState& state, std::string_view directory) {
  if (ChangeDirectory(directory) != dos::kOk) state.ErrorFlag = true;
}

// Typed text goes before the highlighted entry. It is tried as a mask, then as a directory, then
// as an existing file, so a name that is a directory is listed and not loaded.
void Enter(Console& console, EditorState& state, BrowserListing& listing) {
  if (!listing.TypedText.empty()) {
    if (IsMask(listing.TypedText)) {
      UseTypedMask(console, state, listing, listing.TypedText);
    } else if (IsDirectoryName(listing.TypedText)) {
      UseTypedMask(console, state, listing, MaskInDirectory(listing, listing.TypedText));
    } else if (!FileExists(listing.TypedText)) {
      ReportNotFound(console, listing);
    } else {
      state.FileName = listing.TypedText;
      // A name typed as a numbered tail is kept as the file it reached, when
      // the services reach that by its host name: a later save must not
      // follow a tail that another file has taken meanwhile.
      if (listing.TypedText.find('~') != std::string::npos) {
        const std::optional<std::string> path = HostPath(listing.TypedText);
        if (path && ServiceNameOf(*path, listing.TypedText) == *path) state.FileName = *path;
      }
      LoadOperation(console, state, listing);
    }
    return;
  }
  // A copy, because the listing may be rebuilt or emptied before the command is done.
  const std::string name = listing.SelectedName();
  const int kind = listing.SelectedKind();
  if (kind == kDirectoryEntry || kind == kHiddenDirectory) {
    // The "." entry leads to the root directory and ".." to the parent. The mask that follows
    // names no directory, so UseTypedMask does not change directory a second time.
    if (name == ".") {
      ChangeDirectoryOrFail(state, "\\");
      UseTypedMask(console, state, listing, "*.*");
    } else if (name == "..") {
      ChangeDirectoryOrFail(state, "..");
      UseTypedMask(console, state, listing, "*.*");
    } else {
      // A name that would not read back from a pattern (a backslash, bytes
      // that are not UTF-8) goes by its shown form, so that the FileMask it
      // leaves lists the directory again next time.
      const std::string inside = listing.SelectedNameInAPath() + "\\*.*";
      const std::string mask = listing.InListedDirectory(inside);
      // InListedDirectory hands its argument back unchanged when the full pattern would be too
      // long; otherwise the result starts with the listed path, so equality is the sign of a
      // failed fit.
      if (mask == inside) {
        // Too deep for a whole pattern: into the directory by its own name,
        // then everything in it.
        ChangeDirectoryOrFail(state, name);
        UseTypedMask(console, state, listing, "*.*");
      } else {
        UseTypedMask(console, state, listing, mask);
      }
    }
    return;
  }
  // An empty listing still has a selected slot 1 with an empty name and the plain kind. Enter on
  // it reads the directory again instead of loading a file without a name.
  if (name.empty()) {
    MakeListing(console, state, listing, state.FileMask);
    return;
  }
  state.FileName = name;
  LoadOperation(console, state, listing);
}

// The name and label of the selected entry stand at columns 2 to 26 until typing starts, so they
// are blanked before the text is written.
void TypeKey(Console& console, BrowserListing& listing, KeyCode key) {
  console.SetColours(4, 7);
  WriteAt(console, kStatusRow, 2, std::string(31, ' '));
  // A key's bytes are added together or not at all, so the length limit cannot cut one key's bytes
  // in two.
  if (listing.TypedText.size() + key.size() <= kMaxTypedText) listing.TypedText += AsciiUpper(key.bytes());
  WriteAt(console, kStatusRow, 2, ShownTypedText(listing.TypedText));
}

// Stops at the page's first entry and never turns the page. From column 1 it wraps to column 57,
// the fifth, of the row above.
void MoveLeft(Console& console, EditorState&, BrowserListing& listing) {
  const int row = listing.selectionRow, column = listing.selectionColumn;
  if (row == 2 && column == 1) return;
  if (column == 1) {
    MoveTo(console, listing, listing.selection - 1, row - 1, 57);
  } else {
    MoveTo(console, listing, listing.selection - 1, row, column - 14);
  }
}

// Stops at the page's last place, row 24 and column 57, and at the last entry of the listing. With
// no entries, selection 1 is already past a count of 0, so nothing moves.
void MoveRight(Console& console, EditorState&, BrowserListing& listing) {
  const int row = listing.selectionRow, column = listing.selectionColumn;
  if (row == 24 && column == 57) return;
  if (listing.selection >= listing.entryCount) {
    listing.TypedText.clear();
    return;
  }
  if (column == 57) {
    MoveTo(console, listing, listing.selection + 1, row + 1, 1);
  } else {
    MoveTo(console, listing, listing.selection + 1, row, column + 14);
  }
}

// Both tests are needed: the row keeps the move on this page and the count keeps it off empty
// places. With 12 entries, Down from 7 reaches 12, but from 8 it does nothing.
void MoveDown(Console& console, EditorState&, BrowserListing& listing) {
  if (listing.selectionRow < 24 && listing.selection + 5 <= listing.entryCount) {
    MoveTo(console, listing, listing.selection + 5, listing.selectionRow + 1, listing.selectionColumn);
  }
}

void MoveUp(Console& console, EditorState&, BrowserListing& listing) {
  if (listing.selectionRow > 2) {
    MoveTo(console, listing, listing.selection - 5, listing.selectionRow - 1, listing.selectionColumn);
  }
}

// lastListed is the last entry drawn, so being below entryCount means that another page exists.
// PageDown does not check this itself.
void NextPage(Console& console, EditorState&, BrowserListing& listing) {
  if (listing.lastListed < listing.entryCount) PageDown(console, listing);
}

void PreviousPage(Console& console, EditorState&, BrowserListing& listing) {
  if (listing.pageNumber > 1) PageUp(console, listing);
}

void TakeBackTyped(Console& console, EditorState&, BrowserListing& listing) {
  if (listing.TypedText.empty()) return;
  listing.TypedText.pop_back();
  console.SetColours(4, 7);
  // All 36 columns are blanked because the text may now be shorter; writing it alone would leave
  // its old last character standing.
  WriteAt(console, kStatusRow, 2, std::string(kTypedTextRoom, ' '));
  WriteAt(console, kStatusRow, 2, ShownTypedText(listing.TypedText));
}

// Undoes the CoverDrawing of FileBrowser, then lets EndBrowser release the listing and stop the
// loop.
void Leave(Console& console, EditorState& state, BrowserListing& listing) {
  UncoverDrawing(console, state);
  console.MoveCursor(console.CursorRow(), 1);
  EndBrowser(console, state, listing);
}

// A click on an entry selects it; a second click on it within the double
// click time acts as Enter. Clicks anywhere else do nothing.
void Click(Console& console, EditorState& state, BrowserListing& listing, const MouseEvent& event) {
  constexpr std::chrono::milliseconds kDoubleClick{400};
  constexpr int kCellWidth = 14;
  if (event.action != MouseEvent::Press || event.button != 0) return;
  if (event.row < 2 || event.row > kDrawingRows || event.column < 1) return;
  const int cell = (event.column - 1) / kCellWidth;
  // Columns past the fifth entry and the two blank columns between names belong to no entry.
  // Column 29 gives cell 2, the third; column 27 gives remainder 12 and is ignored.
  if (cell > 4 || (event.column - 1) % kCellWidth >= kNameWidth) return;
  // Page 2 ends at 230, so it starts at 230 - 115 + 1 = 116. A click on row 4 in cell 2 then means
  // 116 + 2 * 5 + 2 = 128.
  const int firstOnPage = listing.PageEnds[static_cast<std::size_t>(listing.pageNumber)] - kEntriesPerPage + 1;
  const int entry = firstOnPage + (event.row - 2) * 5 + cell;
  // The last page may be partly filled, and a click on its empty places must not select a slot
  // without an entry.
  if (entry > listing.entryCount || entry > listing.lastListed) return;
  const auto now = std::chrono::steady_clock::now();
  const bool twice = entry == listing.lastClickedEntry && now - listing.lastClickTime <= kDoubleClick;
  // No entry has number 0, so after a double click a third quick click counts as a first one and
  // does not act as Enter again.
  listing.lastClickedEntry = twice ? 0 : entry;
  listing.lastClickTime = now;
  // Must come before Enter, which works on the selection. The move also empties the typed text,
  // which Enter would otherwise take instead of the clicked entry.
  MoveTo(console, listing, entry, event.row, 1 + cell * kCellWidth);
  if (twice) Enter(console, state, listing);
}

using BrowserCommand = void (*)(Console&, EditorState&, BrowserListing&);
// The commands share one signature so that they fit the table; those that need no editor state
// leave that parameter unnamed.
struct BrowserKeyRow {
  KeyCode key;
  BrowserCommand command;
};

// The browser's keys; any other key is typed text.
constexpr BrowserKeyRow kBrowserKeys[] = {
    {keys::Left, MoveLeft},
    {keys::Right, MoveRight},
    {keys::Down, MoveDown},
    {keys::Up, MoveUp},
    {keys::ShiftLeft, MoveLeft},  // SHIFT makes no difference here
    {keys::ShiftRight, MoveRight},
    {keys::ShiftDown, MoveDown},
    {keys::ShiftUp, MoveUp},
    {keys::PgDn, NextPage},
    {keys::PgUp, PreviousPage},
    {keys::Backspace, TakeBackTyped},
    {keys::Enter, Enter},
    {keys::Alt('A'), SetAttributeOperation},
    {keys::Alt('C'), CopyOperation},
    {keys::Alt('D'), DeleteOperation},
    {keys::Alt('R'), RenameOperation},
    {keys::Alt('V'), ViewOperation},
    {keys::Alt('B'), LoadInBoardCodesOperation},
    {keys::Esc, Leave},
};

// Mouse events are taken out first, since a key not found in the table ends up in the typed text.
void BrowserKey(Console& console, EditorState& state, BrowserListing& listing, KeyCode key) {
  if (key.IsMouse()) return Click(console, state, listing, key.mouse());
  for (const BrowserKeyRow& row : kBrowserKeys) {
    if (row.key == key) return row.command(console, state, listing);
  }
  TypeKey(console, listing, key);
}

}  // namespace

// Later tests overrule earlier ones, so a read-only hidden file counts as hidden. Bits above the
// low byte are ignored.
EntryKind KindOfAttribute(int attribute) {
  const int a = attribute & 0xFF;
  EntryKind kind = kPlainFile;
  if (a & dos::kReadOnly) kind = kReadOnlyFile;
  if (a & dos::kHidden) kind = kHiddenFile;
  if (a & dos::kSystem) kind = kSystemFile;
  if (a & dos::kDirectory) kind = kDirectoryEntry;
  // An exact comparison: 12h is a hidden directory, but with a further bit such as read-only (13h)
  // the entry stays an ordinary directory.
  if (a == (dos::kDirectory | dos::kHidden)) kind = kHiddenDirectory;
  return kind;
}

std::string BrowserListing::InListedDirectory(std::string_view name) const {
  // The root's path already ends in a backslash; a second one would double it.
  const bool endsInBackslash = !BrowserPath.empty() && BrowserPath.back() == '\\';
  const std::string full = BrowserPath + (endsInBackslash ? "" : "\\") + std::string(name);
  // The pattern's directory part goes through a 64-character buffer, the
  // whole pattern through the 79 characters of a search.
  const std::size_t directoryLength = full.rfind('\\') - 2;  // after the drive's "C:"
  // For "C:\DOS\SUB\*.*" the last backslash is at 10, so the directory part is 10 - 2 = 8
  // characters, "\DOS\SUB". When either limit is passed the name comes back alone, and callers
  // must be ready for that.
  if (full.size() > dos::kNameLimit || directoryLength > 64) return std::string(name);
  return full;
}

// The name to use for file operations; EntryNames holds the 12-character form for the screen. It
// is empty when the listing has no entries.
std::string BrowserListing::SelectedName() const {
  return EntryHostNames[static_cast<std::size_t>(selection)];
}
std::string BrowserListing::SelectedShownName() const {
  return std::string(TrimTrailingBlanks(EntryNames[static_cast<std::size_t>(selection)]));
}
std::string BrowserListing::SelectedNameInAPath() const {
  const std::string host = SelectedName();
  // The stored name is used only if it holds no separator, colon or wildcard and DosSpelling
  // leaves it unchanged; otherwise a pattern built from it could be split or matched differently.
  const bool plain = host.find_first_of("\\:/*?") == std::string::npos && DosSpelling(host) == host;
  return plain ? host : SelectedShownName();
}
int BrowserListing::SelectedKind() const { return EntryKinds[static_cast<std::size_t>(selection)]; }

PatternParts SplitPattern(std::string_view pattern) {
  // The browser's buffers: 1, 64 and 12 characters; a longer part arrives cut.
  std::string drive(1, ' '), directory(64, ' '), name(kNameWidth, ' ');
  int driveLength = 0, directoryLength = 0, nameLength = 0;
  PARSEFSP(pattern, drive, driveLength, directory, directoryLength, name, nameLength);
  // The strings were made at full size for PARSEFSP to fill, so the blanks behind each part are
  // cut off here. A length beyond the buffer is held to its size, and a length of 0 gives an empty
  // part.
  const auto kept = [](const std::string& buffer, int length) {
    return buffer.substr(0, std::min(static_cast<std::size_t>(length), buffer.size()));
  };
  return {kept(drive, driveLength), kept(directory, directoryLength), kept(name, nameLength)};
}

// Resets the listing, reads the directory, then draws. The header needs the finished entry count
// and DrawPage needs the page ends, so drawing comes after both.
void MakeListing(Console& console, EditorState&, BrowserListing& listing, std::string_view pattern) {
  console.SetTextWindow(1, kStatusRow);
  console.SetColours(7, 1);
  console.ClearWindow();
  listing.entryCount = 0;
  listing.lastListed = 0;
  listing.pageNumber = 1;
  // The heading comes from the current drive and directory, not from the pattern, so callers
  // change directory before they call.
  listing.BrowserPath = CurrentDrive() + ":" + CurrentDirectory(CurrentDrive());
  console.SetColours(0, 7);
  WriteAt(console, kStatusRow, 1, std::string(80, ' '));
  console.SetColours(7, 1);
  console.MoveCursor(2, 1);

  // One slot more than the limit, because entries count from 1. Filling every slot also gives the
  // selection a valid, empty entry when nothing is found.
  listing.EntryNames.assign(kMaxEntries + 1, std::string());
  listing.EntryHostNames.assign(kMaxEntries + 1, std::string());
  listing.EntryKinds.assign(kMaxEntries + 1, kPlainFile);
  listing.PageEnds.fill(0);
  listing.PageEnds[1] = kEntriesPerPage;

  SearchRecord search;
  int code = FindFirst(search, pattern, kSearchAttributes, kMaxEntries);
  // A larger directory keeps its first 1500 entries.
  while (code == dos::kOk && listing.entryCount < kMaxEntries) {
    // Starts as 12 blanks so that FoundName has a full-width field to fill.
    std::string name(kNameWidth, ' ');
    const std::size_t index = static_cast<std::size_t>(++listing.entryCount);
    FoundName(search, name);
    listing.EntryNames[index] = name;
    listing.EntryHostNames[index] = ServiceNameOf(search.found.hostName, search.found.shownName);
    listing.EntryKinds[index] = KindOfAttribute(FoundAttribute(search));
    code = FindNext(search);
  }

  DrawHeader(console, listing);
  // Page ends are full multiples of 115 even on a short last page, which PageUp and Click rely on
  // to find a page's first entry. For 300 entries they are 115, 230 and 345.
  int k = 1;
  do {
    ++k;
    listing.PageEnds[static_cast<std::size_t>(k)] = listing.PageEnds[static_cast<std::size_t>(k - 1)] + kEntriesPerPage;
  } while (listing.PageEnds[static_cast<std::size_t>(k)] < listing.entryCount && k <= kMaxPages);
  DrawPage(console, listing);
  SelectFirstAndDrawRow25(console, listing);
}

// Draws the selected entry and the menu but no typed text, so callers empty TypedText around the
// call.
void DrawBrowserRow25(Console& console, BrowserListing& listing) {
  console.SetColours(4, 7);
  WriteAt(console, kStatusRow, 1, std::string(80, ' '));
  WriteAt(console, kStatusRow, 2, listing.EntryNames[static_cast<std::size_t>(listing.selection)]);
  const int kind = listing.SelectedKind();
  if (!LookOf(kind).label.empty()) WriteAt(console, kStatusRow, 14, LookOf(kind).label);
  if (kind == kHiddenDirectory) console.Tone(5000, 0.5);

  struct Piece {
    bool red;
    std::string_view text;
  };
  // Split wherever the colour changes, with the keys to press in red. The pieces add up to 41
  // characters and fill columns 38 to 78.
  static constexpr Piece kMenu[] = {
      {false, "\xb3 "}, {true, "ALT"}, {false, " +  "}, {true, "A"}, {false, "ttr"}, {true, " C"},
      {false, "opy "},  {true, "D"},   {false, "el "},  {true, "R"}, {false, "en "}, {true, "V"},
      {false, "iew or "}, {true, "ESCAPE"},
  };
  console.MoveCursor(kStatusRow, 38);
  for (const Piece& piece : kMenu) {
    console.SetColours(piece.red ? 4 : 0, 7);
    console.WriteText(piece.text);
  }
  console.SetColours(0, 7);
}

// After this the Selected functions must not be called, since their vectors are empty; the loop
// tests finished before it uses them again. It also disarms the trap that FileBrowser armed and
// clears any error left over from a directory change.
void EndBrowser(Console& console, EditorState& state, BrowserListing& listing) {
  console.SetTextWindow(1, kStatusRow);
  listing.EntryNames.clear();
  listing.EntryHostNames.clear();
  listing.EntryKinds.clear();
  console.DisarmErrorTrap();
  state.ErrorFlag = false;
  listing.finished = true;
}

void FileBrowser(Console& console, EditorState& state) {
  console.ArmErrorTrap();
  BrowserListing listing;
  listing.DrawingNameOnEntry = state.FileName;
  // Opened for the first time on a file named on the command line: in the
  // directory of that file.
  if (state.BrowserNeverOpened && !state.CommandLineFile.empty()) {
    ChangeHostDirectory(HostDirectoryOf(state.CommandLineFile));
  }
  // Cleared on any first opening, with or without a command line file, so later openings stay in
  // the directory that is current then.
  state.BrowserNeverOpened = false;
  CoverDrawing(console, state);
  // The mask kept from the last visit is listed again. The choice makes a temporary string, which
  // lives until the call returns, so the view passed on stays valid.
  MakeListing(console, state, listing, state.FileMask.empty() ? "*.*" : state.FileMask);
  while (!listing.finished) {
    if (listing.SelectedKind() == kPlainFile) {
      console.SetColours(0, 7);
      WriteAt(console, kStatusRow, 14, std::string(13, ' '));
    }
    const std::string shown =
        listing.TypedText.empty() ? listing.SelectedShownName() : std::string(ShownTypedText(listing.TypedText));
    // The text starts at column 2, so the cursor stands right behind it: three characters fill
    // columns 2 to 4 and the cursor goes to 5.
    console.MoveCursor(kStatusRow, std::min(80, static_cast<int>(shown.size()) + 2), Visibility::Shown);
    // Asked for during the wait only, so that a command that waits for its own keys starts with
    // pointer keys off.
    console.WantPointerKeys(true);
    const KeyCode key = console.WaitKey();
    console.WantPointerKeys(false);
    BrowserKey(console, state, listing, key);
  }
}

}  // namespace kelip
