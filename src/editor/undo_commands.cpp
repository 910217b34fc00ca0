// Undo and redo, and the recorder that makes every change of the drawing a
// step of the history: the key loop takes the drawing before each command
// and compares it afterwards.

#include <sys/stat.h>

#include <algorithm>
#include <cstring>

#include "console/question_row.h"
#include "drawfiles/recovery.h"
#include "host/replace_file.h"
#include "editor/editor.h"
#include "host/dos_names.h"

namespace kelip {
namespace {

FileIdentity FileOf(const Editor& s) { return {s.FileName, s.FormatName, s.PartlyReadFile}; }

// Brings the drawing up to date (its window rows) and tells whether it may
// differ from StepBefore: only in the rows changed since StepBefore was
// taken (the key loop changes a row or two a key, and most keys none).
bool DrawingDiffers(const Console& console, Editor& s) {
  SyncWindow(console, s);
  if (s.Drawing.cells.size() != s.StepBefore.cells.size()) return true;
  const PictureRows rows = s.DrawingRowsChanged;
  if (rows.empty()) return false;
  const auto from = static_cast<std::size_t>(rows.top - 1) * kRowBytes;
  const auto size = static_cast<std::size_t>(rows.bottom - rows.top + 1) * kRowBytes;
  return std::memcmp(s.Drawing.cells.data() + from, s.StepBefore.cells.data() + from, size) != 0;
}

// StepBefore becomes the drawing as it is now (DrawingDiffers brought it up
// to date).
void TakeDrawing(Console& console, Editor& s) {
  if (s.Drawing.cells.size() != s.StepBefore.cells.size()) {
    s.StepBefore.cells = s.Drawing.cells;
  } else if (const PictureRows rows = s.DrawingRowsChanged; !rows.empty()) {
    const auto from = static_cast<std::ptrdiff_t>(rows.top - 1) * kRowBytes;
    const auto to = static_cast<std::ptrdiff_t>(rows.bottom) * kRowBytes;
    std::copy(s.Drawing.cells.begin() + from, s.Drawing.cells.begin() + to, s.StepBefore.cells.begin() + from);
  }
  s.DrawingRowsChanged = {};
  if (!s.DrawingCovered) console.ForgetDrawingWrites();
}

// The drawing is as StepBefore has it: nothing is left to compare (a move of
// the window, which writes every row of the page, changes no row).
void NothingChanged(Console& console, Editor& s) {
  s.DrawingRowsChanged = {};
  if (!s.DrawingCovered) console.ForgetDrawingWrites();
}

CursorPlace CursorInDrawing(const Editor& s) { return {CursorPictureRow(s), s.Column}; }

void MoveInHistory(Console& console, Editor& s, bool undo) {
  s.StepOpen = false;  // this command moves in the history; it records nothing
  Picture picture = CurrentPicture(console, s);
  const std::optional<HistoryLanding> landing = undo ? s.History.Undo(picture) : s.History.Redo(picture);
  if (!landing) {
    console.Tone(1500, 2);
    return;
  }
  ShowPicture(console, s, picture);
  SyncWindow(console, s);
  s.StepBefore = s.Drawing;
  s.DrawingRowsChanged = {};
  console.ForgetDrawingWrites();
  // The window goes to the step.
  PlaceCursorInDrawing(console, s, landing->cursor.row, landing->cursor.column);
  if (landing->file) {
    s.FileName = landing->file->FileName;
    s.FormatName = landing->file->FormatName;
    s.PartlyReadFile = landing->file->PartlyReadFile;
  }
  s.Modified = landing->modified;
}

}  // namespace

void UndoChange(Console& console, Editor& s) { MoveInHistory(console, s, true); }
void RedoChange(Console& console, Editor& s) { MoveInHistory(console, s, false); }

// StepBefore is kept equal to the drawing from one key to the next, so that
// a key that changes nothing costs two comparisons and no copy; it is taken
// again where something else wrote the page between keys.
StepWatch BeginStep(Console& console, Editor& s, bool mayLoad) {
  if (DrawingDiffers(console, s)) TakeDrawing(console, s);
  else NothingChanged(console, s);
  s.StepFrom = CursorInDrawing(s);
  s.StepOpen = true;
  s.UndoRun.clear();
  StepWatch watch{s.KeptCount, mayLoad, {}};
  if (mayLoad) watch.file = FileOf(s);
  return watch;
}

void FinishStep(Console& console, Editor& s, const StepWatch& watch) {
  if (!s.StepOpen) return;
  s.StepOpen = false;
  const bool kept = s.KeptCount != watch.keptCount;
  // A load is a step even where the picture stays: its file name and format.
  const bool loaded = watch.mayLoad && kept && FileOf(s) != watch.file;
  if (loaded || DrawingDiffers(console, s)) {
    PictureChange change{DrawingCells(s.StepBefore), DrawingCells(s.Drawing), s.StepFrom, CursorInDrawing(s), s.Modified,
                         {}, {}, s.UndoRun};
    if (const PictureRows rows = s.DrawingRowsChanged; !rows.empty()) {
      change.mayDifferFrom = static_cast<std::size_t>(rows.top - 1) * kRowBytes;
      change.mayDifferTo = static_cast<std::size_t>(rows.bottom) * kRowBytes;
    } else {
      change.mayDifferTo = 0;
    }
    if (watch.mayLoad && kept) {
      change.fileBefore = watch.file;
      change.fileAfter = FileOf(s);
    }
    s.History.Record(change);
    TakeDrawing(console, s);
  } else {
    NothingChanged(console, s);
    if (s.UndoRun.empty()) s.History.EndRun();
  }
  if (kept) s.History.NoteKept();
}

void RecordInterruptedStep(const Console& console, Editor& s) {
  if (!s.StepOpen) return;
  s.StepOpen = false;
  if (!DrawingDiffers(console, s)) return;
  s.History.Record({DrawingCells(s.StepBefore), DrawingCells(s.Drawing), s.StepFrom, CursorInDrawing(s), 1, {}, {}, {}});
  // The console's writes are not forgotten here, so they stay counted as
  // changed: StepBefore is the whole drawing now.
  s.StepBefore.cells = s.Drawing.cells;
}

std::string HistoryFileBytes(const Console& console, const Editor& s) {
  return s.History.FileBytes(CurrentPicture(console, s), FileOf(s), CursorInDrawing(s));
}

namespace {

bool SameDirectory(const std::string& a, const std::string& b) {
  struct stat first {}, second {};
  return stat(a.c_str(), &first) == 0 && stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
         first.st_ino == second.st_ino;
}

// A name read from a history file is data from outside: it may name a file
// only as a plain name in the recovery file's own directory (which is then
// the current one). Any other becomes the recovery file's name.
void JudgeStoredName(FileIdentity& file, const EditorState& s) {
  const auto plain = [&](const std::string& name) {
    return name.find_first_of("/\\:") == std::string::npos && name != "." && name != ".." &&
           name.find('\0') == std::string::npos && SameDirectory(HostDirectoryOf(s.CommandLineFile), ".");
  };
  if (!file.FileName.empty() && file.FileName != kNoName && !plain(file.FileName)) file.FileName = s.CommandLineName;
  if (!file.PartlyReadFile.empty() && !plain(file.PartlyReadFile)) file.PartlyReadFile.clear();
}

}  // namespace

void RestoreHistory(Console& console, Editor& s) {
  const RecoveryHistoryRead read = ReadRecoveryHistory(s.CommandLineFile);
  if (!read.refused.empty()) {
    TellAboutFile(console, ShownName(read.refusedFile.substr(read.refusedFile.rfind('/') + 1)),
                  " not read: " + read.refused);
  }
  std::optional<UndoHistory::Saved> saved = read.history ? UndoHistory::FromFileBytes(*read.history) : std::nullopt;
  if (!saved) {
    DrawStatusFrame(console, s);
    return;
  }
  // The drawing exactly as it was, under the name and format it had, with
  // the cursor where it was; its work is in the recovery file only.
  JudgeStoredName(saved->file, s);
  saved->history.ChangeFiles([&](FileIdentity& file) { JudgeStoredName(file, s); });
  ShowPicture(console, s, saved->present);
  s.History = std::move(saved->history);
  s.FileName = saved->file.FileName;
  s.FormatName = saved->file.FormatName;
  s.PartlyReadFile = saved->file.PartlyReadFile;
  s.Modified = 1;
  s.RecoveryFile = s.CommandLineFile;
  PlaceCursorInDrawing(console, s, saved->cursor.row, saved->cursor.column);
  if (const std::optional<Picture> kept = s.History.KeptPicture(saved->present)) s.KeptDrawing.cells = kept->cells;
  DrawStatusFrame(console, s);
}

}  // namespace kelip
