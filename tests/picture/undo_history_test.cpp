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
  // A cursor off the drawing.
  std::string damaged = bytes;
  const std::size_t firstStep = 13 + 12 + (2 + 8) + (2 + 4) + 2 + 2 + kPictureBytes;
  damaged[firstStep] = 25;
  EXPECT_FALSE(UndoHistory::FromFileBytes(damaged));
}

}  // namespace
}  // namespace kelip
