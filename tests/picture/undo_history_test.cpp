// The undo history on its own: steps kept as differences, undone and redone
// exactly, and its file read back only when whole.

#include "picture/undo_history.h"

#include <gtest/gtest.h>

#include <random>

namespace kelip {
namespace {

Picture Noise(unsigned seed) {
  std::mt19937 random(seed);
  Picture p;
  for (auto& byte : p.cells) byte = static_cast<std::uint8_t>(random());
  return p;
}

// A history of changes of every size: one Cell, a row, the whole picture,
// a run of typing and a load.
struct Built {
  UndoHistory history;
  std::vector<Picture> pictures;  // the picture at each place, 0 first
};

Built Build() {
  Built b;
  Picture p = Noise(1);
  b.pictures.push_back(p);
  auto change = [&](Picture next, std::string_view run = {}, bool load = false) {
    PictureChange c{DrawingCells(p), DrawingCells(next), {1, 1}, {2, static_cast<int>(b.pictures.size())}, 1, {}, {}, run};
    if (load) {
      c.fileBefore = FileIdentity{"  No Name!", DrawingFormat::Ascii, ""};
      c.fileAfter = FileIdentity{"MENU.ANS", DrawingFormat::Ansi, "MENU.ANS"};
    }
    b.history.Record(c);
    p = next;
  };
  Picture next = p;
  next.Char(5, 5) = 'x';
  change(next);
  for (int column = 1; column <= 80; ++column) next.Attr(9, column) ^= 0x11;
  change(next);
  change(Noise(2), {}, true);
  b.pictures.push_back(b.pictures.back());  // places 1 and 2
  b.pictures[1].Char(5, 5) = 'x';
  b.pictures.push_back(b.pictures[1]);
  for (int column = 1; column <= 80; ++column) b.pictures[2].Attr(9, column) ^= 0x11;
  b.pictures.push_back(Noise(2));
  // Typing: two changes of one run make one step.
  next = p;
  next.Char(1, 1) = 'a';
  change(next, "typing");
  next.Char(1, 2) = 'b';
  change(next, "typing");
  b.pictures.push_back(next);
  return b;
}

TEST(UndoHistory, UndoesAndRedoesEveryStepExactly) {
  Built b = Build();
  ASSERT_EQ(b.pictures.size(), 5u);
  EXPECT_EQ(b.history.Steps(), 4u);
  Picture p = b.pictures.back();
  for (std::size_t place = 4; place > 0; --place) {
    ASSERT_TRUE(b.history.Undo(p));
    EXPECT_EQ(p, b.pictures[place - 1]) << place - 1;
  }
  EXPECT_FALSE(b.history.Undo(p));
  for (std::size_t place = 1; place <= 4; ++place) {
    const std::optional<HistoryLanding> landing = b.history.Redo(p);
    ASSERT_TRUE(landing);
    EXPECT_EQ(p, b.pictures[place]) << place;
    EXPECT_EQ(landing->file != nullptr, place == 3);
  }
  EXPECT_FALSE(b.history.Redo(p));
}

TEST(UndoHistory, SmallChangesTakeLittleAndAWholePictureNoMoreThanItsBytes) {
  UndoHistory history;
  Picture a = Noise(3), b = a;
  b.Char(12, 40) ^= 1;
  history.Record({DrawingCells(a), DrawingCells(b), {}, {}, 0, {}, {}, {}});
  const std::size_t small = history.HeldBytes();
  const Picture c = Noise(4);
  history.Record({DrawingCells(b), DrawingCells(c), {}, {}, 0, {}, {}, {}});
  EXPECT_LE(small, sizeof(UndoHistory) + 100);
  EXPECT_LE(history.HeldBytes() - small, 100 + kPictureBytes + 4);
}

TEST(UndoHistory, TheFileBringsBackTheHistoryAndRefusesAnyDamage) {
  Built b = Build();
  Picture p = b.pictures.back();
  b.history.Undo(p);  // one step to redo, too
  b.history.NoteKept();
  const FileIdentity file{"MENU.ANS", DrawingFormat::Ansi, ""};
  const std::string bytes = b.history.FileBytes(p, file, {7, 33});

  std::optional<UndoHistory::Saved> saved = UndoHistory::FromFileBytes(bytes);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->present, p);
  EXPECT_EQ(saved->file, file);
  EXPECT_EQ(saved->cursor, (CursorPlace{7, 33}));
  EXPECT_EQ(saved->history.KeptPicture(p), p);
  Picture q = saved->present;
  saved->history.Redo(q);
  EXPECT_EQ(q, b.pictures[4]);
  for (std::size_t place = 4; place > 0; --place) saved->history.Undo(q);
  EXPECT_EQ(q, b.pictures[0]);

  // Cut anywhere, or with a byte more, it is no history.
  for (std::size_t length = 0; length < bytes.size(); ++length) {
    ASSERT_FALSE(UndoHistory::FromFileBytes(std::string_view(bytes).substr(0, length))) << length;
  }
  EXPECT_FALSE(UndoHistory::FromFileBytes(bytes + "x"));
  // A cursor off the drawing: a step's, and the present's.
  std::string damaged = bytes;
  const std::size_t presentCursor = 13 + 12 + (2 + 8) + (2 + 4) + 2;
  const std::size_t firstStep = presentCursor + 5 + 4 + kPictureBytes;
  damaged[firstStep] = 25;
  EXPECT_FALSE(UndoHistory::FromFileBytes(damaged));
  damaged = bytes;
  damaged[presentCursor] = 25;
  EXPECT_FALSE(UndoHistory::FromFileBytes(damaged));
}

// The history file of the version before pictures grew taller than the
// screen: its 24-row form (a byte for a cursor's row, no row counts) is read
// as it was written; the first version's, without the cursor, is not.
std::string EarlierForm(std::string_view bytes, std::size_t steps) {
  std::size_t at = 0;
  auto take = [&](std::size_t n) {
    const std::string_view piece = bytes.substr(at, n);
    at += n;
    return std::string(piece);
  };
  auto number = [&](std::size_t from) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[from + i])) << (8 * i);
    return value;
  };
  // Each piece is taken in its own statement: the order is the file's.
  std::string out = "KELIP-UNDO 2\n";
  auto text = [&] { out += take(2 + (static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8)); };
  auto place = [&] {
    out += take(4).substr(0, 1);
    out += take(1);
  };
  at = 13;
  out += take(12);
  for (int i = 0; i < 3; ++i) text();
  place();
  at += 4;  // the picture's rows: 24
  out += take(kPictureBytes);
  for (std::size_t n = 0; n < steps; ++n) {
    place();
    place();
    const std::string flags = take(1);
    out += flags;
    if (flags[0] & 2) {
      for (int i = 0; i < 6; ++i) text();
    }
    at += 8;  // the rows before and after: 24
    const std::uint32_t length = number(at);
    out += take(4);
    out += take(length);
  }
  return out;
}

TEST(UndoHistory, TheHistoryFileOfTheScreenHighVersionIsRead) {
  Built b = Build();
  Picture p = b.pictures.back();
  const FileIdentity file{"MENU.ANS", DrawingFormat::Ansi, ""};
  const std::string bytes = b.history.FileBytes(p, file, {7, 33});
  ASSERT_TRUE(bytes.starts_with("KELIP-UNDO 3\n"));
  const std::string earlier = EarlierForm(bytes, b.history.Steps());
  std::optional<UndoHistory::Saved> saved = UndoHistory::FromFileBytes(earlier);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->present, p);
  EXPECT_EQ(saved->cursor, (CursorPlace{7, 33}));
  EXPECT_EQ(saved->history.FileBytes(saved->present, saved->file, saved->cursor), bytes);
  // A cursor below row 24 cannot be in that form.
  std::string damaged = earlier;
  damaged[13 + 12 + (2 + 8) + (2 + 4) + 2] = 25;
  EXPECT_FALSE(UndoHistory::FromFileBytes(damaged));
  std::string first = earlier;
  first[11] = '1';
  EXPECT_FALSE(UndoHistory::FromFileBytes(first));
}

// Pictures of any height: changes on rows far apart (more than a 16-bit skip
// between them), a change of height both ways, undone and redone exactly and
// through the history file; memory that grows with the rows changed.
TEST(UndoHistory, TallPicturesAndChangesOfHeight) {
  auto noise = [](unsigned seed, int rows) {
    std::mt19937 random(seed);
    Picture p(rows);
    for (auto& byte : p.cells) byte = static_cast<std::uint8_t>(random());
    return p;
  };
  std::vector<Picture> pictures{noise(1, 2000)};
  UndoHistory history;
  auto change = [&](Picture next, CursorPlace to) {
    history.Record({DrawingCells(pictures.back()), DrawingCells(next), {1, 1}, to, 1, {}, {}, {}});
    pictures.push_back(std::move(next));
  };
  const std::size_t empty = history.HeldBytes();
  Picture far = pictures.back();
  far.Char(3, 3) ^= 1;
  far.Char(1990, 70) ^= 1;  // 317,000 bytes after the first change
  change(far, {1990, 70});
  EXPECT_LE(history.HeldBytes() - empty, sizeof(UndoHistory) + 200);  // two Cells, not 2,000 rows
  Picture taller = pictures.back();
  taller.GrowTo(2100);
  taller.Char(2100, 1) = 'z';
  change(taller, {2100, 1});
  Picture shorter = pictures.back();
  shorter.cells.resize(30 * kRowBytes);
  change(shorter, {30, 1});

  Picture p = pictures.back();
  for (std::size_t place = pictures.size() - 1; place > 0; --place) {
    const std::optional<HistoryLanding> landing = history.Undo(p);
    ASSERT_TRUE(landing);
    EXPECT_EQ(p, pictures[place - 1]) << place;
  }
  for (std::size_t place = 1; place < pictures.size(); ++place) {
    history.Redo(p);
    EXPECT_EQ(p, pictures[place]) << place;
  }
  // The history file of tall pictures, and back.
  const std::string bytes = history.FileBytes(p, {}, {30, 1});
  ASSERT_TRUE(bytes.starts_with("KELIP-UNDO 3\n"));
  std::optional<UndoHistory::Saved> saved = UndoHistory::FromFileBytes(bytes);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->present, pictures.back());
  Picture q = saved->present;
  for (std::size_t place = pictures.size() - 1; place > 0; --place) {
    const std::optional<HistoryLanding> landing = saved->history.Undo(q);
    ASSERT_TRUE(landing);
    EXPECT_EQ(q, pictures[place - 1]) << place;
  }
  EXPECT_FALSE(UndoHistory::FromFileBytes(bytes.substr(0, bytes.size() - 1)));
}

}  // namespace
}  // namespace kelip
