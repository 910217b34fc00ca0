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

// Rows 1 to 24 of the drawing where it is now.
PictureCells DrawingCells(const Console& console, const Editor& s) {
  return PictureCells(CurrentDrawing(console, s).data(), kPictureBytes);
}

// The rows in which the drawing may differ from StepBefore: all of them,
// unless StepBefore was taken from the page itself, when only the rows the
// console was written to since then can (the key loop changes a row or two
// a key, and most keys none).
Console::RowSpan RowsToCompare(const Console& console, const Editor& s) {
  if (s.DrawingCovered || !s.StepBeforeFromPage) return {1, kDrawingRows};
  return console.DrawingRowsWritten();
}

bool DrawingDiffers(const Console& console, const Editor& s) {
  const Console::RowSpan rows = RowsToCompare(console, s);
  if (rows.empty()) return false;
  const auto from = static_cast<std::size_t>(CellOffset(rows.top, 1));
  const auto size = static_cast<std::size_t>(CellOffset(rows.bottom + 1, 1)) - from;
  return std::memcmp(DrawingCells(console, s).data() + from, s.StepBefore.cells.data() + from, size) != 0;
}

// StepBefore becomes the drawing as it is now.
void TakeDrawing(Console& console, Editor& s) {
  const Console::RowSpan rows = RowsToCompare(console, s);
  if (!rows.empty()) {
    const PictureCells drawing = DrawingCells(console, s);
    const auto from = static_cast<std::ptrdiff_t>(CellOffset(rows.top, 1));
    const auto to = static_cast<std::ptrdiff_t>(CellOffset(rows.bottom + 1, 1));
    std::copy(drawing.begin() + from, drawing.begin() + to, s.StepBefore.cells.begin() + from);
  }
  s.StepBeforeFromPage = !s.DrawingCovered;
  if (s.StepBeforeFromPage) console.ForgetDrawingWrites();
}

void MoveInHistory(Console& console, Editor& s, bool undo) {
  s.StepOpen = false;  // this command moves in the history; it records nothing
  Picture picture = CurrentPicture(console, s);
  const std::optional<HistoryLanding> landing = undo ? s.History.Undo(picture) : s.History.Redo(picture);
  if (!landing) {
    console.Tone(1500, 2);
    return;
  }
  ShowPicture(console, s, picture);
  s.StepBefore = picture;
  PlaceCursor(s, landing->cursor.row, landing->cursor.column);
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
  s.StepFrom = {s.Row, s.Column};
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
    PictureChange change{DrawingCells(s.StepBefore), DrawingCells(console, s), s.StepFrom, {s.Row, s.Column}, s.Modified, {}, {},
                         s.UndoRun};
    if (const Console::RowSpan rows = RowsToCompare(console, s); !rows.empty()) {
      change.mayDifferFrom = static_cast<std::size_t>(CellOffset(rows.top, 1));
      change.mayDifferTo = static_cast<std::size_t>(CellOffset(rows.bottom + 1, 1));
    }
    if (watch.mayLoad && kept) {
      change.fileBefore = watch.file;
      change.fileAfter = FileOf(s);
    }
    s.History.Record(change);
    TakeDrawing(console, s);
  } else if (s.UndoRun.empty()) {
    s.History.EndRun();
  }
  if (kept) s.History.NoteKept();
}

void RecordInterruptedStep(const Console& console, Editor& s) {
  if (!s.StepOpen) return;
  s.StepOpen = false;
  if (!DrawingDiffers(console, s)) return;
  s.History.Record({DrawingCells(s.StepBefore), DrawingCells(console, s), s.StepFrom, {s.Row, s.Column}, 1, {}, {}, {}});
  const PictureCells drawing = DrawingCells(console, s);
  std::copy(drawing.begin(), drawing.end(), s.StepBefore.cells.begin());
  s.StepBeforeFromPage = false;
}

std::string HistoryFileBytes(const Console& console, const Editor& s) {
  return s.History.FileBytes(CurrentPicture(console, s), FileOf(s), {s.Row, s.Column});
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
  PlaceCursor(s, saved->cursor.row, saved->cursor.column);
  if (const std::optional<Picture> kept = s.History.KeptPicture(saved->present)) PutPicture(*kept, s.KeptDrawing);
  DrawStatusFrame(console, s);
}

}  // namespace kelip
