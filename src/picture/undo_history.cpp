#include "picture/undo_history.h"

#include <algorithm>
#include <cstring>

namespace kelip {
namespace {

// A step's difference is the picture before it XOR the picture after it, so
// the same bytes undo and redo it. Packed as chunks: a 16-bit count of bytes
// that do not change, a 16-bit count of bytes that do, then those bytes. A
// chunk ends only at four unchanged bytes or more, so the packing of a
// 24-row picture is never more than four bytes longer than its 3,840 bytes;
// in a taller one a longer stretch goes as more chunks (a skip too long for
// 16 bits as chunks of one unchanged byte).
using Difference = std::vector<std::uint8_t>;
using DrawingBytes = std::span<std::uint8_t>;
using undo_packing::kLeastSkip;
using undo_packing::kLongestCount;
using undo_packing::LongestDifference;

void Put16(std::vector<std::uint8_t>& out, std::size_t value) {
  out.push_back(static_cast<std::uint8_t>(value & 0xFF));
  out.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

void PutChunk(Difference& out, std::size_t skip, const std::uint8_t* bytes, std::size_t count) {
  while (skip > kLongestCount) {
    Put16(out, kLongestCount - 1);
    Put16(out, 1);
    out.push_back(0);
    skip -= kLongestCount;
  }
  while (count > kLongestCount) {
    Put16(out, skip);
    Put16(out, kLongestCount);
    out.insert(out.end(), bytes, bytes + kLongestCount);
    bytes += kLongestCount;
    count -= kLongestCount;
    skip = 0;
  }
  Put16(out, skip);
  Put16(out, count);
  out.insert(out.end(), bytes, bytes + count);
}

// Packs the picture bytes from lo to hi, which x holds from the byte `base`
// on; the bytes outside are all 0.
Difference Pack(const std::vector<std::uint8_t>& x, std::size_t base, std::size_t lo, std::size_t hi) {
  Difference packed;
  auto at0 = [&](std::size_t i) { return x[i - base] == 0; };
  std::size_t at = 0;  // where the last chunk ended
  std::size_t i = lo;
  while (i < hi) {
    while (i < hi && at0(i)) ++i;
    if (i == hi) break;
    const std::size_t changed = i;
    std::size_t end = i;
    while (end < hi) {
      std::size_t zeros = 0;
      while (end + zeros < hi && at0(end + zeros)) ++zeros;
      if (zeros >= kLeastSkip || end + zeros == hi) break;
      end += zeros;
      while (end < hi && !at0(end)) ++end;
    }
    PutChunk(packed, changed - at, x.data() + (changed - base), end - changed);
    at = i = end;
  }
  packed.shrink_to_fit();
  return packed;
}

// The bytes from lo to hi that a difference touches; empty when hi <= lo.
struct Span {
  std::size_t lo = static_cast<std::size_t>(-1);
  std::size_t hi = 0;
};

// XORs a packed difference into picture bytes (none: only checks it),
// widening `touched` to the bytes it changes. False when the packing is not
// well made for that many bytes (a history file read back); the bytes may
// then be half changed.
bool Apply(const Difference& packed, DrawingBytes bytes, std::size_t size, Span* touched = nullptr) {
  std::size_t at = 0;
  std::size_t i = 0;
  while (i < packed.size()) {
    if (packed.size() - i < 4) return false;
    const std::size_t skip = packed[i] | (packed[i + 1] << 8);
    const std::size_t count = packed[i + 2] | (packed[i + 3] << 8);
    i += 4;
    if (count == 0 || count > packed.size() - i || skip + count > size - at) return false;
    at += skip;
    if (touched) touched->lo = std::min(touched->lo, at);
    if (!bytes.empty()) {
      for (std::size_t k = 0; k < count; ++k) bytes[at + k] ^= packed[i + k];
    }
    at += count;
    if (touched) touched->hi = std::max(touched->hi, at);
    i += count;
  }
  return true;
}
bool Apply(const Difference& packed, DrawingBytes bytes) { return Apply(packed, bytes, bytes.size()); }

std::size_t BytesOfRows(int rows) { return static_cast<std::size_t>(rows) * kRowBytes; }

// Applies a step's difference to a picture of the height on one side of it,
// which then has the height on the other.
void ApplyStep(const Difference& packed, Picture& picture, int rowsAfterwards) {
  picture.cells.resize(std::max(picture.cells.size(), BytesOfRows(rowsAfterwards)), 0);
  Apply(packed, DrawingBytes(picture.cells));
  picture.cells.resize(BytesOfRows(rowsAfterwards));
}

// Where two pictures differ: from the first differing byte to just after the
// last; empty when they are the same. Found block by block, 768 bytes and
// then 48 at a time, so that a change of a few Cells costs a few comparisons.
// The bytes from the first that differs to the last, looked for between
// from and to only (outside them the two are known to be the same).
Span Differing(PictureCells a, PictureCells b, std::size_t from, std::size_t to) {
  const std::uint8_t* x = a.data();
  const std::uint8_t* y = b.data();
  auto same = [&](std::size_t at, std::size_t n) { return std::memcmp(x + at, y + at, n) == 0; };
  // Eight bytes at a time before the last few one by one.
  auto sameWord = [&](std::size_t at) {
    std::uint64_t a8, b8;
    std::memcpy(&a8, x + at, 8);
    std::memcpy(&b8, y + at, 8);
    return a8 == b8;
  };
  std::size_t lo = from;
  for (std::size_t block : {768, 48}) {
    while (lo + block <= to && same(lo, block)) lo += block;
  }
  while (lo + 8 <= to && sameWord(lo)) lo += 8;
  while (lo < to && x[lo] == y[lo]) ++lo;
  if (lo == to) return {};
  // A byte at lo differs, so hi stops above it.
  std::size_t hi = to;
  for (std::size_t block : {768, 48}) {
    while (hi >= lo + 1 + block && same(hi - block, block)) hi -= block;
  }
  while (hi >= lo + 1 + 8 && sameWord(hi - 8)) hi -= 8;
  while (x[hi - 1] == y[hi - 1]) --hi;
  return {lo, hi};
}

std::size_t HeapBytes(const std::string& s) { return s.capacity() > std::string().capacity() ? s.capacity() + 1 : 0; }
std::size_t HeapBytes(const FileIdentity& f) {
  return HeapBytes(f.FileName) + HeapBytes(f.PartlyReadFile);
}

}  // namespace

void UndoHistory::Record(const PictureChange& change) {
  const bool sameHeight = change.before.size() == change.after.size();
  const bool merges = runOpen_ && !change.run.empty() && change.run == run_ && present_ == steps_.size() &&
                      present_ > 0 && !change.fileAfter && sameHeight &&
                      steps_.back().rowsAfter * kRowBytes == static_cast<int>(change.after.size());
  if (!merges) EndRun();
  // Pictures of two heights: the shorter one's missing rows count as 0.
  std::vector<std::uint8_t> beforePadded, afterPadded;
  PictureCells before = change.before, after = change.after;
  std::size_t from = change.mayDifferFrom, to = std::min(change.mayDifferTo, after.size());
  if (!sameHeight) {
    const std::size_t size = std::max(before.size(), after.size());
    beforePadded.assign(before.begin(), before.end());
    beforePadded.resize(size, 0);
    afterPadded.assign(after.begin(), after.end());
    afterPadded.resize(size, 0);
    before = beforePadded;
    after = afterPadded;
    from = 0;
    to = size;
  }
  // The difference, worked out only over the bytes that changed. While a
  // run is open its difference grows in scratch_ and is packed when the run
  // ends, so a typed character costs only the bytes it changed.
  const Span span = from < to ? Differing(before, after, from, to) : Span{};
  if (span.hi > span.lo) {
    // scratch_ covers the bytes from the run's first changed one to its last.
    if (scratch_.empty()) {
      scratchFrom_ = span.lo;
      scratch_.assign(span.hi - span.lo, 0);
    } else {
      if (span.lo < scratchFrom_) {
        scratch_.insert(scratch_.begin(), scratchFrom_ - span.lo, 0);
        scratchFrom_ = span.lo;
      }
      if (span.hi > scratchFrom_ + scratch_.size()) scratch_.resize(span.hi - scratchFrom_, 0);
    }
    for (std::size_t i = span.lo; i < span.hi; ++i) scratch_[i - scratchFrom_] ^= before[i] ^ after[i];
  }
  if (merges) {
    if (span.hi > span.lo) {
      runLo_ = std::min(runLo_, span.lo);
      runHi_ = std::max(runHi_, span.hi);
    }
    Step& last = steps_.back();
    last.to = change.to;
    last.leavesUnkept = last.leavesUnkept || change.modifiedAfter == 1;
    return;
  }
  // A new change drops what could be redone.
  steps_.erase(steps_.begin() + static_cast<std::ptrdiff_t>(present_), steps_.end());
  if (kept_ > static_cast<std::ptrdiff_t>(present_)) kept_ = -1;
  Step step{{}, change.from, change.to, static_cast<int>(change.before.size() / kRowBytes),
            static_cast<int>(change.after.size() / kRowBytes), change.modifiedAfter == 1, nullptr};
  if (change.fileAfter) {
    step.files = std::make_shared<const LoadedFiles>(LoadedFiles{change.fileBefore.value_or(FileIdentity{}), *change.fileAfter});
  }
  steps_.push_back(std::move(step));
  ++present_;
  if (steps_.size() > kSteps) {
    steps_.pop_front();
    --present_;
    if (kept_ >= 0) --kept_;
  }
  runOpen_ = true;
  run_ = std::string(change.run);
  runLo_ = span.lo;
  runHi_ = span.hi;
  if (change.run.empty()) EndRun();
}

void UndoHistory::EndRun() {
  if (!runOpen_) return;
  steps_.back().difference = StepDifference(steps_.size() - 1);
  runOpen_ = false;
  // The working room goes with the run.
  std::vector<std::uint8_t>().swap(scratch_);
}

std::vector<std::uint8_t> UndoHistory::StepDifference(std::size_t i) const {
  if (!runOpen_ || i + 1 != steps_.size()) return steps_[i].difference;
  return runHi_ > runLo_ ? Pack(scratch_, scratchFrom_, runLo_, runHi_) : Difference{};
}

std::optional<HistoryLanding> UndoHistory::Undo(Picture& picture) {
  EndRun();
  if (present_ == 0) return std::nullopt;
  const Step& step = steps_[--present_];
  ApplyStep(step.difference, picture, step.rowsBefore);
  return HistoryLanding{step.from, step.files ? &step.files->before : nullptr, ModifiedAtPresent()};
}

std::optional<HistoryLanding> UndoHistory::Redo(Picture& picture) {
  EndRun();
  if (present_ == steps_.size()) return std::nullopt;
  const Step& step = steps_[present_++];
  ApplyStep(step.difference, picture, step.rowsAfter);
  return HistoryLanding{step.to, step.files ? &step.files->after : nullptr, ModifiedAtPresent()};
}

void UndoHistory::ChangeFiles(const std::function<void(FileIdentity&)>& change) {
  for (Step& step : steps_) {
    if (!step.files) continue;
    LoadedFiles files = *step.files;
    change(files.before);
    change(files.after);
    step.files = std::make_shared<const LoadedFiles>(std::move(files));
  }
}

void UndoHistory::NoteKept() {
  EndRun();
  kept_ = static_cast<std::ptrdiff_t>(present_);
}

std::optional<Picture> UndoHistory::KeptPicture(const Picture& present) const {
  if (kept_ < 0) return std::nullopt;
  Picture picture = present;
  const auto kept = static_cast<std::size_t>(kept_);
  for (std::size_t i = present_; i > kept; --i) ApplyStep(StepDifference(i - 1), picture, steps_[i - 1].rowsBefore);
  for (std::size_t i = present_; i < kept; ++i) ApplyStep(StepDifference(i), picture, steps_[i].rowsAfter);
  return picture;
}

// At the kept picture nothing is unkept; after it, what the steps since left
// unkept is; before it (its steps undone) the drawing is not the one kept.
int UndoHistory::ModifiedAtPresent() const {
  const auto present = static_cast<std::ptrdiff_t>(present_);
  if (kept_ < 0 || present < kept_) return 1;
  for (std::ptrdiff_t i = kept_; i < present; ++i) {
    if (steps_[static_cast<std::size_t>(i)].leavesUnkept) return 1;
  }
  return 0;
}

std::size_t UndoHistory::HeldBytes() const {
  std::size_t bytes = sizeof(*this) + run_.capacity() + scratch_.capacity();
  for (const Step& step : steps_) {
    bytes += sizeof(Step) + step.difference.capacity();
    if (runOpen_ && &step == &steps_.back()) bytes += StepDifference(steps_.size() - 1).size();
    if (step.files) bytes += sizeof(LoadedFiles) + HeapBytes(step.files->before) + HeapBytes(step.files->after);
  }
  return bytes;
}

// --- The history file ---------------------------------------------------
//
// "KELIP-UNDO 3\n"; the step count, the present place and the kept place (-1:
// none) as 32-bit numbers; the file name, format and partly read file at the
// present; the cursor at the present; the picture at the present: its row
// count (32 bits) and its rows; then each step: the cursor before and after,
// a byte of flags (1: left unkept, 2: a load), for a load the files before
// and after, the picture's rows before and after it (32 bits each), its
// packed difference with its 32-bit length. A cursor is its row (32 bits)
// and its column (a byte). Numbers are little-endian; texts are a 16-bit
// length and their bytes.
//
// The history of a 24-row picture from before pictures grew taller,
// "KELIP-UNDO 2\n", is read too: the same without the row counts, with a
// byte for each cursor's row and the picture's 3,840 bytes. "KELIP-UNDO 1\n"
// (no cursor at the present) is not.

namespace {

constexpr std::string_view kMagic = "KELIP-UNDO 3\n";
constexpr std::string_view kScreenMagic = "KELIP-UNDO 2\n";
constexpr int kMostRows = UndoHistory::kMostRows;
constexpr std::size_t kLongestText = UndoHistory::kLongestText;

void Put32(std::string& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}
void PutText(std::string& out, const std::string& text) {
  const std::size_t length = std::min(text.size(), kLongestText);
  out.push_back(static_cast<char>(length & 0xFF));
  out.push_back(static_cast<char>(length >> 8));
  out.append(text, 0, length);
}
void PutFile(std::string& out, const FileIdentity& file) {
  PutText(out, file.FileName);
  PutText(out, std::string(FormatText(file.FormatName)));
  PutText(out, file.PartlyReadFile);
}
void PutPlace(std::string& out, CursorPlace place) {
  Put32(out, static_cast<std::uint32_t>(place.row));
  out.push_back(static_cast<char>(place.column));
}

struct FileReader {
  std::string_view bytes;
  bool tall = true;  // the present form, with row counts; else the 24-row one
  bool ok = true;

  std::string_view Take(std::size_t n) {
    if (!ok || bytes.size() < n) {
      ok = false;
      return {};
    }
    const std::string_view taken = bytes.substr(0, n);
    bytes.remove_prefix(n);
    return taken;
  }
  std::uint32_t Number(std::size_t size) {
    const std::string_view b = Take(size);
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < b.size(); ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(b[i])) << (8 * i);
    return value;
  }
  std::string Text() {
    const std::size_t length = Number(2);
    if (length > kLongestText) ok = false;
    return std::string(Take(length));
  }
  FileIdentity File() {
    FileIdentity file;
    file.FileName = Text();
    const std::string format = Text();
    bool known = false;
    for (const DrawingFormatFacts& facts : kDrawingFormats) {
      if (facts.name == format) {
        file.FormatName = facts.format;
        known = true;
      }
    }
    if (!known) ok = false;
    file.PartlyReadFile = Text();
    return file;
  }
  CursorPlace Place() {
    const std::uint32_t row = Number(tall ? 4 : 1);
    const std::uint32_t column = Number(1);
    if (row < 1 || row > static_cast<std::uint32_t>(tall ? kMostRows : kDrawingRows) || column < 1 ||
        column > kColumns) {
      ok = false;
      return {};
    }
    return {static_cast<int>(row), static_cast<int>(column)};
  }
  int Rows() {
    if (!tall) return kDrawingRows;
    const std::uint32_t rows = Number(4);
    if (rows < 1 || rows > static_cast<std::uint32_t>(kMostRows)) {
      ok = false;
      return kDrawingRows;
    }
    return static_cast<int>(rows);
  }
};

}  // namespace

std::string UndoHistory::FileBytes(const Picture& present, const FileIdentity& file, CursorPlace cursor) const {
  std::string out(kMagic);
  Put32(out, static_cast<std::uint32_t>(steps_.size()));
  Put32(out, static_cast<std::uint32_t>(present_));
  Put32(out, static_cast<std::uint32_t>(static_cast<std::int32_t>(kept_)));
  PutFile(out, file);
  PutPlace(out, cursor);
  Put32(out, static_cast<std::uint32_t>(present.rows()));
  out.append(present.cells.begin(), present.cells.end());
  for (std::size_t i = 0; i < steps_.size(); ++i) {
    const Step& step = steps_[i];
    const Difference difference = StepDifference(i);
    PutPlace(out, step.from);
    PutPlace(out, step.to);
    out.push_back(static_cast<char>((step.leavesUnkept ? 1 : 0) | (step.files ? 2 : 0)));
    if (step.files) {
      PutFile(out, step.files->before);
      PutFile(out, step.files->after);
    }
    Put32(out, static_cast<std::uint32_t>(step.rowsBefore));
    Put32(out, static_cast<std::uint32_t>(step.rowsAfter));
    Put32(out, static_cast<std::uint32_t>(difference.size()));
    out.append(difference.begin(), difference.end());
  }
  return out;
}

std::optional<UndoHistory::Saved> UndoHistory::FromFileBytes(std::string_view bytes) {
  FileReader in{bytes};
  const std::string_view magic = in.Take(kMagic.size());
  in.tall = magic == kMagic;
  if (!in.tall && magic != kScreenMagic) return std::nullopt;
  const std::size_t count = in.Number(4);
  const std::size_t present = in.Number(4);
  const auto kept = static_cast<std::int32_t>(in.Number(4));
  if (!in.ok || count > kSteps || present > count || kept < -1 || kept > static_cast<std::int32_t>(count)) {
    return std::nullopt;
  }
  Saved saved;
  saved.file = in.File();
  saved.cursor = in.Place();
  const int rows = in.Rows();
  const std::string_view cells = in.Take(BytesOfRows(rows));
  if (!in.ok) return std::nullopt;
  saved.present.cells.assign(cells.begin(), cells.end());
  if (saved.cursor.row > rows) return std::nullopt;
  UndoHistory& history = saved.history;
  for (std::size_t n = 0; n < count; ++n) {
    Step step;
    step.from = in.Place();
    step.to = in.Place();
    const std::uint32_t flags = in.Number(1);
    if (flags > 3) return std::nullopt;
    step.leavesUnkept = (flags & 1) != 0;
    if (flags & 2) {
      FileIdentity before = in.File();
      step.files = std::make_shared<const LoadedFiles>(LoadedFiles{std::move(before), in.File()});
    }
    step.rowsBefore = in.Rows();
    step.rowsAfter = in.Rows();
    if (step.from.row > step.rowsBefore || step.to.row > step.rowsAfter) return std::nullopt;  // a cursor off the drawing
    const std::size_t most = BytesOfRows(std::max(step.rowsBefore, step.rowsAfter));
    const std::size_t length = in.Number(4);
    if (!in.ok || length > LongestDifference(most)) return std::nullopt;
    const std::string_view packed = in.Take(length);
    if (!in.ok) return std::nullopt;
    step.difference.assign(packed.begin(), packed.end());
    if (!Apply(step.difference, {}, most)) return std::nullopt;
    history.steps_.push_back(std::move(step));
  }
  if (!in.ok || !in.bytes.empty()) return std::nullopt;
  // The heights must join: each step's after is the next one's before, and
  // the present's is the picture's.
  for (std::size_t n = 0; n + 1 < count; ++n) {
    if (history.steps_[n].rowsAfter != history.steps_[n + 1].rowsBefore) return std::nullopt;
  }
  if (present > 0 && history.steps_[present - 1].rowsAfter != rows) return std::nullopt;
  if (present < count && history.steps_[present].rowsBefore != rows) return std::nullopt;
  history.present_ = present;
  history.kept_ = kept;
  return saved;
}

}  // namespace kelip
