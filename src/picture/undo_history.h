#pragma once
// The drawing's history for undo and redo: each step is the change from one
// Picture to the next, kept as the bytes in which the two differ, with the
// cursor before and after it and, for a load, the file name and format on
// either side. Pure: Pictures in, Pictures out.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "picture/drawing_format.h"
#include "picture/picture.h"
#include "picture/reader.h"

namespace kelip {

struct CursorPlace {
  int row = 1;     // a row of the picture
  int column = 1;  // 1-80
  friend bool operator==(const CursorPlace&, const CursorPlace&) = default;
};

// What a load changes besides the picture.
struct FileIdentity {
  std::string FileName;
  DrawingFormat FormatName = DrawingFormat::Ascii;
  std::string PartlyReadFile;
  friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

// A picture's bytes, 160 a row, where they are.
using PictureCells = std::span<const std::uint8_t>;
inline PictureCells DrawingCells(const Picture& picture) { return PictureCells(picture.cells); }

// One change as the key loop saw it.
struct PictureChange {
  PictureCells before;
  PictureCells after;
  CursorPlace from;
  CursorPlace to;
  int modifiedAfter = 0;  // Modified once the command was done
  // Set for a load: the file name and format before and after it.
  std::optional<FileIdentity> fileBefore;
  std::optional<FileIdentity> fileAfter;
  // Non-empty: the change continues a run of changes with the same tag (a
  // run of typing), which make one step together.
  std::string_view run;
  // The bytes outside these are the same before and after (a hint: the
  // rows the command wrote to). Pictures of two heights are compared whole.
  std::size_t mayDifferFrom = 0;
  std::size_t mayDifferTo = static_cast<std::size_t>(-1);
};

// Where an undo or a redo leaves the editor.
struct HistoryLanding {
  CursorPlace cursor;
  const FileIdentity* file = nullptr;  // the file name and format to take; null when the step was no load
  int modified = 1;                    // what Modified is to be
};

// A step's difference is packed in chunks of at most kLongestCount bytes,
// each ended by at least kLeastSkip unchanged bytes (see the .cpp); packed,
// the difference of two pictures of that many bytes is at most
// LongestDifference long.
namespace undo_packing {
inline constexpr std::size_t kLeastSkip = 4;
inline constexpr std::size_t kLongestCount = 0xFFFF;
constexpr std::size_t LongestDifference(std::size_t pictureBytes) {
  return pictureBytes + (pictureBytes / kLongestCount + 1) * (kLeastSkip + 1);
}
}  // namespace undo_packing

class UndoHistory {
 public:
  // The steps kept; the oldest goes when one more is recorded.
  static constexpr std::size_t kSteps = 1000;
  // The most rows a picture of the history has.
  static constexpr int kMostRows = kPictureRowLimit;
  // The longest name a history file holds, and the most bytes such a file
  // can have: a file of more is none.
  static constexpr std::size_t kLongestText = 4096;
  static constexpr std::size_t kMostPictureBytes = static_cast<std::size_t>(kMostRows) * kRowBytes;
  static constexpr std::size_t kLongestFileBytes =
      64 + 3 * (2 + kLongestText) + 5 + 4 + kMostPictureBytes +
      kSteps * (2 * 5 + 1 + 6 * (2 + kLongestText) + 2 * 4 + 4 + undo_packing::LongestDifference(kMostPictureBytes));

  void Record(const PictureChange& change);
  // The next change starts a step of its own, whatever its run.
  void EndRun();
  // Undo: the picture as it was before the last step done; nothing when no
  // step is left to undo.
  std::optional<HistoryLanding> Undo(Picture& picture);
  // Redo: the picture as it was after the step last undone.
  std::optional<HistoryLanding> Redo(Picture& picture);
  // The picture at the present place is the one last saved, loaded or started.
  void NoteKept();

  // The picture at the kept place, from the picture at the present; nothing
  // when the kept place has left the history.
  std::optional<Picture> KeptPicture(const Picture& present) const;

  std::size_t Steps() const { return steps_.size(); }
  // The heap and record bytes the history holds.
  std::size_t HeldBytes() const;

  // The history as bytes for a file beside the recovery file, together with
  // the picture at its present place and the file name and format then; and
  // back. Nothing when the bytes are not such a history.
  struct Saved;
  std::string FileBytes(const Picture& present, const FileIdentity& file, CursorPlace cursor) const;
  // Every file name and format the history holds, changed in place (names
  // read from a file are the caller's to judge).
  void ChangeFiles(const std::function<void(FileIdentity&)>& change);
  static std::optional<Saved> FromFileBytes(std::string_view bytes);

 private:
  struct LoadedFiles {
    FileIdentity before;
    FileIdentity after;
  };
  struct Step {
    std::vector<std::uint8_t> difference;  // before XOR after, packed (see the .cpp)
    CursorPlace from;
    CursorPlace to;
    // The picture's rows before and after (a taller picture's missing rows
    // count as bytes 0 in the difference).
    int rowsBefore = kDrawingRows;
    int rowsAfter = kDrawingRows;
    bool leavesUnkept = false;  // Modified was 1 after it
    std::shared_ptr<const LoadedFiles> files;  // a load's file before and after; few steps have one
  };
  int ModifiedAtPresent() const;
  // Step i's packed difference; the last step's while its run is open.
  std::vector<std::uint8_t> StepDifference(std::size_t i) const;

  std::deque<Step> steps_;
  std::size_t present_ = 0;       // steps done: steps_[present_ - 1] is the one to undo
  std::ptrdiff_t kept_ = 0;       // the place of the kept picture; -1 when no longer in the history
  // Working room for a difference: the bytes from scratchFrom_ on of the
  // picture, as many as the open run needs; all 0 while no run is open.
  std::vector<std::uint8_t> scratch_;
  std::size_t scratchFrom_ = 0;
  // The run the last step belongs to, while more changes may join it; its
  // difference is then in scratch_, from runLo_ to runHi_ (picture bytes).
  bool runOpen_ = false;
  std::string run_;
  std::size_t runLo_ = 0;
  std::size_t runHi_ = 0;
};

struct UndoHistory::Saved {
  UndoHistory history;
  Picture present;
  FileIdentity file;
  CursorPlace cursor;  // the editor's cursor at the present
};

}  // namespace kelip
