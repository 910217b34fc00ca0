// A drawing taller than the screen: the window that rows 1 to 24 show, the
// keys that move it, and the commands on a 60-row drawing with the cursor at
// its rows 1, 24, 25 and 60.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "harness.h"
#include "temp_dir.h"
#include "drawfiles/clipboard.h"
#include "drawfiles/recovery.h"
#include "drawfiles/load.h"
#include "picture/formats.h"
#include "picture/reader.h"

namespace kelip {
namespace {

constexpr int kTallRows = 60;

// Row r of the picture reads "R<r>" from column 1, in a colour of its own.
Picture TallPicture(int rows = kTallRows) {
  Picture picture = BlankPicture(rows);
  for (int row = 1; row <= rows; ++row) {
    const std::string label = "R" + std::to_string(row);
    for (std::size_t i = 0; i < label.size(); ++i) {
      picture.Char(row, 1 + static_cast<int>(i)) = static_cast<std::uint8_t>(label[i]);
      picture.Attr(row, 1 + static_cast<int>(i)) = static_cast<std::uint8_t>(1 + row % 15);
    }
  }
  return picture;
}

struct TallDrawing : test::FreshEditor {
  void SetUp() override {
    FreshEditor::SetUp();
    ShowPicture(h.console, h.state, TallPicture());
  }
  // The window at `top`, the cursor at a row and column of the drawing.
  void Place(int top, int row, int column = 1) {
    SetWindowTop(h.console, h.state, top);
    ASSERT_EQ(h.state.WindowTop, top);
    PlaceCursorInDrawing(h.console, h.state, row, column);
    ASSERT_EQ(h.state.WindowTop, top);
  }
  Picture Whole() const { return CurrentPicture(h.console, h.state); }
  // The screen shows rows top to top + 23 of the drawing.
  void ExpectWindowShown() const {
    const Picture whole = Whole();
    for (int r = 1; r <= kDrawingRows; ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        ASSERT_EQ(h.Char(r, c), whole.Char(h.state.WindowTop + r - 1, c)) << r << "," << c;
        ASSERT_EQ(h.Attr(r, c), whole.Attr(h.state.WindowTop + r - 1, c)) << r << "," << c;
      }
    }
  }
};

// The cursor keys and the window keys at the drawing's rows 1, 24, 25 and 60:
// where the cursor and the window end, the drawing unchanged.
TEST_F(TallDrawing, MovesStepTheWindowAtItsEdgesAndTheWindowKeysMoveIt) {
  struct Case {
    const char* what;
    int top, row, column;
    KeyCode key;
    int rowAfter, columnAfter, topAfter;
  };
  const Case cases[] = {
      {"Up at row 1", 1, 1, 5, keys::Up, 1, 5, 1},
      {"Down at row 24 steps the window", 1, 24, 5, keys::Down, 25, 5, 2},
      {"Up at the window's first row 25", 25, 25, 5, keys::Up, 24, 5, 24},
      {"Down at row 60, the last", 37, 60, 5, keys::Down, 60, 5, 37},
      {"Right at row 24, column 80", 1, 24, 80, keys::Right, 25, 1, 2},
      {"Left at row 25, column 1", 25, 25, 1, keys::Left, 24, 80, 24},
      {"Right at row 60, column 80", 37, 60, 80, keys::Right, 60, 80, 37},
      {"Enter at row 24", 1, 24, 33, keys::Enter, 25, 1, 2},
      {"Enter at row 60", 37, 60, 33, keys::Enter, 60, 1, 37},
      {"ALT-PgDn", 1, 24, 5, keys::AltPgDn, 48, 5, 25},
      {"ALT-PgDn near the bottom", 25, 25, 5, keys::AltPgDn, 37, 5, 37},
      {"ALT-PgUp", 25, 25, 5, keys::AltPgUp, 1, 5, 1},
      {"ALT-End", 1, 1, 5, keys::AltEnd, 37, 5, 37},
      {"ALT-Home", 37, 60, 5, keys::AltHome, 24, 5, 1},
      {"ALT-Down (st)", 1, 1, 5, keys::AltDown, 25, 5, 25},
      {"ALT-Up (st)", 25, 48, 5, keys::AltUp, 24, 5, 1},
      {"ALT-Right (st)", 1, 1, 5, keys::AltRight, 37, 5, 37},
      {"ALT-Left (st)", 37, 60, 5, keys::AltLeft, 24, 5, 1},
      {"CTRL-Home: row 1, column 1 of the drawing", 37, 60, 5, keys::CtrlHome, 1, 1, 1},
      {"CTRL-End: column 1 of the last row", 1, 1, 5, keys::CtrlEnd, 60, 1, 37},
      {"the wheel down", 1, 1, 5, KeyCode::Mouse({MouseEvent::Press, 5, 3, 3}), 4, 5, 4},
      {"the wheel up at the top", 1, 1, 5, KeyCode::Mouse({MouseEvent::Press, 4, 3, 3}), 1, 5, 1},
  };
  const Picture picture = TallPicture();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Place(c.top, c.row, c.column);
    h.Key(c.key).Continue();
    EXPECT_EQ(CursorPictureRow(h.state), c.rowAfter);
    EXPECT_EQ(h.state.Column, c.columnAfter);
    EXPECT_EQ(h.state.WindowTop, c.topAfter);
    EXPECT_TRUE(h.OffsetInStep());
    ExpectWindowShown();
    EXPECT_EQ(Whole().cells, picture.cells);
  }
}

// Typing and the line edits act at the cursor's row of the drawing.
TEST_F(TallDrawing, TypingAndLineEditsActAtTheCursorsRowOfTheDrawing) {
  Place(37, 60, 80);
  h.Type("xy").Continue();  // the drawing's last cell is typed over
  EXPECT_EQ(Whole().Char(60, 80), 'y');
  EXPECT_EQ(CursorPictureRow(h.state), 60);
  Place(1, 24, 80);
  h.Type("ab").Continue();  // on into row 25, the window one row on
  EXPECT_EQ(Whole().Char(24, 80), 'a');
  EXPECT_EQ(Whole().Char(25, 1), 'b');
  EXPECT_EQ(h.state.WindowTop, 2);
  Place(25, 40, 1);
  h.Key(keys::Del).Continue();  // "R40" loses its R
  EXPECT_EQ(Whole().Char(40, 1), '4');
  EXPECT_EQ(Whole().Char(39, 1), 'R');
  EXPECT_EQ(Whole().Char(41, 1), 'R');
  ExpectWindowShown();
}

// The position field shows the cursor's row in the drawing, in columns 1 to 9.
TEST_F(TallDrawing, TheStatusLineShowsTheRowInTheDrawing) {
  Place(37, 60, 5);
  h.Continue();
  EXPECT_EQ(h.Text(25, 1, 10), " 60, 5   \xb3");
  ChangeDrawingHeight(h.console, h.state, kPictureRowLimit);
  PlaceCursorInDrawing(h.console, h.state, kPictureRowLimit, 80);
  h.Continue();
  EXPECT_EQ(h.Text(25, 1, 10), "13107, 80\xb3");
  // A window step leaves the cursor on the screen's row 24 and takes its row
  // in the drawing on: the field follows it, key by key.
  Place(1, 24, 5);
  h.Key(keys::Down).Continue();
  EXPECT_EQ(h.Text(25, 1, 10), " 25, 5   \xb3");
  h.Key(keys::Down).Continue();
  EXPECT_EQ(h.Text(25, 1, 10), " 26, 5   \xb3");
}

// The commands on the whole picture, with the cursor at rows 1, 24, 25 and
// 60 of the drawing: each acts on every row, and the drawing keeps its height.
TEST_F(TallDrawing, WholePictureCommandsActOnEveryRow) {
  using Model = std::function<Picture(Picture, int row)>;
  auto blankRow = [] { return BlankPicture(1).cells; };
  const Model deleteRow = [&](Picture p, int row) {
    p.cells.erase(p.cells.begin() + (row - 1) * kRowBytes, p.cells.begin() + row * kRowBytes);
    const std::vector<std::uint8_t> blank = blankRow();
    p.cells.insert(p.cells.end(), blank.begin(), blank.end());
    return p;
  };
  const Model insertRow = [&](Picture p, int row) {
    p.cells.resize(p.cells.size() - kRowBytes);
    const std::vector<std::uint8_t> blank = blankRow();
    p.cells.insert(p.cells.begin() + (row - 1) * kRowBytes, blank.begin(), blank.end());
    return p;
  };
  auto rowsTurned = [](Picture p, int by) {
    Picture q = p;
    for (int r = 1; r <= p.rows(); ++r) {
      const int from = (r - 1 + by + p.rows()) % p.rows() + 1;
      std::copy_n(p.cells.begin() + (from - 1) * kRowBytes, kRowBytes, q.cells.begin() + (r - 1) * kRowBytes);
    }
    return q;
  };
  auto cellsTurned = [](Picture p, int by) {
    Picture q = p;
    for (int r = 1; r <= p.rows(); ++r) {
      for (int c = 1; c <= kColumns; ++c) {
        const int from = (c - 1 + by + kColumns) % kColumns + 1;
        q.Char(r, c) = p.Char(r, from);
        q.Attr(r, c) = p.Attr(r, from);
      }
    }
    return q;
  };
  struct Case {
    const char* what;
    std::vector<KeyCode> keys;
    Model expected;
  };
  const Case cases[] = {
      {"ALT-minus: the row out, a blank one in at the bottom", {keys::AltMinus}, deleteRow},
      {"ALT-plus: a blank row in, the last one out", {keys::AltPlus}, insertRow},
      {"CTRL-PgUp: row 1 wraps to the bottom", {keys::CtrlPgUp}, [&](Picture p, int) { return rowsTurned(p, 1); }},
      {"CTRL-PgDn: the last row wraps to the top", {keys::CtrlPgDn}, [&](Picture p, int) { return rowsTurned(p, -1); }},
      {"CTRL-Left on every row", {keys::CtrlLeft}, [&](Picture p, int) { return cellsTurned(p, 1); }},
      {"CTRL-Right on every row", {keys::CtrlRight}, [&](Picture p, int) { return cellsTurned(p, -1); }},
      {"ALT-C, Y: every row blank", {keys::Alt('C'), KeyCode::Char('y')}, [](Picture p, int) { return BlankPicture(p.rows()); }},
      {"ALT-F, C: every row filled", {keys::Alt('F'), KeyCode::Char('c')}, [](Picture p, int) { return BlankPicture(p.rows()); }},
      {"ALT-R, S: a colour into another on every row", {keys::Alt('R'), KeyCode::Char('s'), KeyCode::Char('3'), KeyCode::Char('0'), keys::Enter},
       [](Picture p, int row) {
         const std::uint8_t old = p.Attr(row, 1);
         for (std::size_t i = 1; i < p.cells.size(); i += 2) {
           if (p.cells[i] == old) p.cells[i] = 30;
         }
         return p;
       }},
  };
  for (const Case& c : cases) {
    for (const auto& [top, row] : {std::pair{1, 1}, std::pair{1, 24}, std::pair{25, 25}, std::pair{37, 60}}) {
      SCOPED_TRACE(std::string(c.what) + ", row " + std::to_string(row));
      ShowPicture(h.console, h.state, TallPicture());
      h.state.Modified = false;
      Place(top, row, 1);
      for (KeyCode key : c.keys) h.Key(key);
      h.Continue();
      const Picture expected = c.expected(TallPicture(), row);
      const Picture whole = Whole();
      EXPECT_EQ(whole.rows(), kTallRows);
      EXPECT_EQ(whole.cells, expected.cells);
      ExpectWindowShown();
      // And undone, every row comes back.
      h.Key(keys::Alt('U')).Continue();
      EXPECT_EQ(Whole().cells, TallPicture().cells);
    }
  }
}

// A block marked from row 20 down to row 30 (the window follows), then
// copied, pasted, mirrored, cut: on rows of the drawing the window did not
// show when the key came.
TEST_F(TallDrawing, ABlockReachesPastTheWindow) {
  const Picture picture = TallPicture();
  Place(1, 20, 1);
  h.Key(keys::Alt('M'));
  for (int i = 0; i < 10; ++i) h.Key(keys::Down);
  h.Keys({keys::Right, keys::Right, keys::Right}).Continue();
  EXPECT_EQ(h.state.WindowTop, 7);
  EXPECT_EQ(MarkedBlock(h.state), (CellRect{20, 1, 30, 4}));
  EXPECT_EQ(h.Text(25, 1, 16), " Block 4x11: C C");
  h.Key(KeyCode::Char('c')).Continue();
  EXPECT_EQ(h.state.Clipboard.rows, 11);
  EXPECT_EQ(h.state.Clipboard.Char(11, 2), '3');  // R30
  // Pasted at row 50 (the window far from rows 20 to 30).
  Place(37, 50, 1);
  h.Key(keys::Alt('P')).Continue();
  for (int r = 0; r <= 10; ++r) {
    for (int c = 1; c <= 4; ++c) {
      ASSERT_EQ(Whole().Char(50 + r, c), picture.Char(20 + r, c)) << r << "," << c;
      ASSERT_EQ(Whole().Attr(50 + r, c), picture.Attr(20 + r, c)) << r << "," << c;
    }
  }
  EXPECT_EQ(Whole().Char(49, 2), '4');  // R49 untouched
  ExpectWindowShown();
  // Mirrored top-bottom, marked upwards from row 60 to row 37 and beyond.
  h.Key(keys::Alt('U')).Continue();
  Place(37, 60, 1);
  h.Key(keys::Alt('M'));
  for (int i = 0; i < 30; ++i) h.Key(keys::Up);
  h.Keys({keys::Right, keys::Right, KeyCode::Char('v'), keys::Esc}).Continue();
  EXPECT_EQ(h.state.WindowTop, 30);
  for (int r = 30; r <= 60; ++r) EXPECT_EQ(Whole().Char(r, 2), picture.Char(90 - r, 2)) << r;
  // Cut: every row of it blank, the window's and the rest.
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(Whole().cells, picture.cells);
  Place(1, 2, 1);
  h.Key(keys::Alt('M'));
  for (int i = 0; i < 40; ++i) h.Key(keys::Down);
  h.Keys({keys::Right, keys::Right, keys::Right, KeyCode::Char('x')}).Continue();
  for (int r = 2; r <= 42; ++r) EXPECT_EQ(Whole().Char(r, 1), ' ') << r;
  EXPECT_EQ(Whole().Char(43, 1), 'R');
  ExpectWindowShown();
}

// The drawing tools on rows of the drawing: ALT-X goes to any row of it,
// the flood fill reaches rows the window does not show, half-block painting
// and a moving block go on past the window's edge, which follows.
TEST_F(TallDrawing, TheDrawingToolsReachEveryRow) {
  const Picture picture = TallPicture();
  Place(1, 1, 1);
  h.Key(keys::Alt('X')).Type("61\r60\r5\r").Continue();  // 61 is past the last row: asked again
  EXPECT_EQ(CursorPictureRow(h.state), 60);
  EXPECT_EQ(h.state.Column, 5);
  EXPECT_EQ(h.state.WindowTop, 37);
  ExpectWindowShown();

  // The blanks right of the labels are one region over all 60 rows.
  h.Key(keys::Alt('Q')).Continue();
  for (int row : {1, 24, 25, 36, 60}) {
    EXPECT_EQ(Whole().Char(row, 80), 219) << row;
    EXPECT_EQ(Whole().Char(row, 1), 'R') << row;
  }
  ExpectWindowShown();
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(Whole().cells, picture.cells);

  // Half-block painting from row 24 down past the window: rows 24 and 25,
  // both halves, in light grey.
  Place(1, 24, 40);
  h.Keys({keys::Alt('W'), KeyCode::Char(' '), keys::Down, keys::Down, keys::Down, keys::Esc}).Continue();
  EXPECT_EQ(CursorPictureRow(h.state), 25);
  EXPECT_EQ(h.state.WindowTop, 2);
  EXPECT_EQ(Whole().Attr(24, 40), 0x77);
  EXPECT_EQ(Whole().Attr(25, 40), 0x77);
  EXPECT_EQ(Whole().Attr(26, 40), 0x07);
  ExpectWindowShown();
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(Whole().cells, picture.cells);

  // "R20" moved 30 rows down to row 50: the rows it passed come back, the
  // cells it left are blanks.
  Place(1, 20, 1);
  h.Keys({keys::Alt('M'), keys::Right, keys::Right, KeyCode::Char('m')});
  for (int i = 0; i < 30; ++i) h.Key(keys::Down);
  h.Key(keys::Esc).Continue();
  const Picture moved = Whole();
  for (int c = 1; c <= 3; ++c) {
    EXPECT_EQ(moved.Char(50, c), picture.Char(20, c)) << c;
    EXPECT_EQ(moved.Attr(50, c), picture.Attr(20, c)) << c;
    EXPECT_EQ(moved.Char(20, c), ' ') << c;
    EXPECT_EQ(moved.Char(35, c), picture.Char(35, c)) << c;
  }
  EXPECT_EQ(CursorPictureRow(h.state), 50);
  EXPECT_EQ(h.state.WindowTop, 27);
  ExpectWindowShown();
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(Whole().cells, picture.cells);

  // ALT-X's question gives the drawing's rows.
  h.Key(keys::Alt('X')).Continue();
  EXPECT_EQ(h.Text(25, 1, 22), " Go to Row [1 to 60]: ");
}

// A block taller than the screen goes through the clipboard file whole.
TEST(TallBlock, GoesThroughTheClipboardWhole) {
  CellBlock block = BlankBlock(40, 3);
  for (int r = 1; r <= 40; ++r) {
    block.Char(r, 1) = static_cast<std::uint8_t>('A' + r % 26);
    block.Attr(r, 1) = static_cast<std::uint8_t>(1 + r % 15);
  }
  EXPECT_EQ(BlockFromClipboardBytes(ClipboardBytes(block)), block);
}

// Line mode draws on past the window's edge, the window a row on.
TEST_F(TallDrawing, LineModeDrawsPastTheWindow) {
  Place(1, 23, 40);
  h.Key(keys::Alt('G'));
  for (int i = 0; i < 5; ++i) h.Key(keys::Down);
  h.Continue();
  EXPECT_EQ(CursorPictureRow(h.state), 28);
  EXPECT_EQ(h.state.WindowTop, 5);
  for (int r = 24; r <= 28; ++r) EXPECT_EQ(Whole().Char(r, 40), 0xb3) << r;  // │
  ExpectWindowShown();
}

// The file manager's View of a tall file, and ALT-N afterwards: the window
// keys move over every row of it; any other key ends the view.
TEST_F(TallDrawing, TheViewAndTheAlternateScreenShowATallPictureInTheWindow) {
  const std::string path = ::testing::TempDir() + "TALLVIEW.ANS";
  const Picture picture = TallPicture();
  {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string bytes = PictureFileBytes(picture, DrawingFormat::Ansi, kTallRows, kColumns);
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
  }
  const PageImage browser{};
  h.Keys({keys::AltPgDn, KeyCode::Char(' ')});
  h.state.CommandLineName = "TALLVIEW.ANS";
  h.state.CommandLineFile = path;
  CoverDrawing(h.console, h.state);  // as the file manager has it
  ViewDrawing(h.console, h.state, "TALLVIEW.ANS", browser);
  UncoverDrawing(h.console, h.state);
  EXPECT_EQ(h.state.AlternateTop, 25);
  EXPECT_EQ(CharAt(h.state.AlternatePage, 1, 2), '2');  // R25
  EXPECT_EQ(CharAt(h.state.AlternatePage, 1, 3), '5');
  // ALT-N shows it where the view left it; ALT-End goes on to the bottom.
  h.Keys({keys::Alt('N'), keys::AltEnd}).Continue();
  EXPECT_EQ(h.Text(24, 1, 3), "R60");
  EXPECT_EQ(h.Text(1, 1, 3), "R37");
  EXPECT_EQ(Whole().cells, picture.cells);  // the drawing is untouched
}

// Stopped from outside: the recovery file and its history keep every row,
// and the history brings back a change on row 60 with its window.
TEST_F(TallDrawing, TheRecoveryFileAndItsHistoryKeepEveryRow) {
  test::TempDir temp;
  // A stored name is taken only in the recovery file's own directory.
  test::InDirectory in{temp.path()};
  const std::string dir = temp.path();
  h.state.FileName = "TALL.ANS";
  h.state.FormatName = DrawingFormat::Ansi;
  Place(37, 60, 10);
  h.Type("zz").Continue();
  const Picture typed = Whole();
  RecordInterruptedStep(h.console, h.state);
  const std::optional<std::string> written =
      WriteRecoveryFile(CurrentPicture(h.console, h.state), {dir}, HistoryFileBytes(h.console, h.state));
  ASSERT_TRUE(written);
  EXPECT_EQ(ReadPictureAt(*written).picture.rows(), kTallRows);

  test::EditorHarness again;
  again.Key(keys::AltHome).Key(keys::Alt('U'));
  try {
    StartEditor(again.console, again.state, *written);
  } catch (const SessionEnd&) {
  }
  EXPECT_EQ(again.state.FileName, "TALL.ANS");
  EXPECT_EQ(CurrentPicture(again.console, again.state).cells, TallPicture().cells);
  EXPECT_EQ(CursorPictureRow(again.state), 60);
  EXPECT_EQ(again.state.WindowTop, 37);
  EXPECT_NE(typed.cells, TallPicture().cells);
}

// Undo and redo of a change on any row bring the window to it.
TEST_F(TallDrawing, UndoBringsTheWindowToTheStep) {
  Place(37, 60, 10);
  h.Type("z").Key(keys::AltHome).Continue();
  ASSERT_EQ(h.state.WindowTop, 1);
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(Whole().cells, TallPicture().cells);
  EXPECT_EQ(CursorPictureRow(h.state), 60);
  EXPECT_EQ(h.state.WindowTop, 37);
  h.Key(keys::AltHome).Key(keys::Alt('E')).Continue();
  EXPECT_EQ(Whole().Char(60, 10), 'z');
  EXPECT_EQ(h.state.WindowTop, 37);
  ExpectWindowShown();
}

// ALT-Z: the height grows with blank rows, shrinks with a question where it
// cuts rows that hold drawing; the SAUCE record's rows follow.
TEST_F(TallDrawing, AltZSetsTheHeight) {
  h.state.DrawingSauce = Sauce{};
  h.Key(keys::Alt('Z')).Type("100\r").Continue();
  EXPECT_EQ(h.state.Drawing.rows(), 100);
  EXPECT_EQ(h.state.DrawingSauce->tInfo2, 100);
  Picture grown = TallPicture();
  grown.GrowTo(100);
  EXPECT_EQ(Whole().cells, grown.cells);
  EXPECT_TRUE(h.state.Modified);
  // 70 rows cut only blank rows: no question.
  const std::size_t tones = h.backend.tones.size();
  h.Key(keys::Alt('Z')).Type("70\r").Continue();
  EXPECT_EQ(h.state.Drawing.rows(), 70);
  EXPECT_EQ(h.backend.tones.size(), tones + 1);
  // 30 rows would cut rows 31 to 60: N keeps them, Y cuts them.
  h.Key(keys::Alt('Z')).Type("30\r").Continue();
  const std::string question = " Rows 31 to 70 hold drawing: it will be lost. Is this okay [y/N]: ";
  EXPECT_EQ(h.Text(25, 1, static_cast<int>(question.size())), question);
  h.Type("n").Continue();
  EXPECT_EQ(h.state.Drawing.rows(), 70);
  Place(47, 60, 1);
  h.Key(keys::Alt('Z')).Type("30\ry").Continue();
  EXPECT_EQ(h.state.Drawing.rows(), 30);
  EXPECT_EQ(CursorPictureRow(h.state), 30);
  EXPECT_EQ(h.state.WindowTop, 7);
  ExpectWindowShown();
  // Out of range asks again; an empty answer keeps the height.
  h.Key(keys::Alt('Z')).Type("10\r\r").Continue();
  EXPECT_EQ(h.state.Drawing.rows(), 30);
  // Undo brings back the 60 rows.
  h.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(h.state.Drawing.rows(), 70);
}

// A save offers every row and writes them all.
TEST_F(TallDrawing, SavingWritesEveryRow) {
  std::string written;
  h.state.FileName = "TALL.ANS";
  h.state.FormatName = DrawingFormat::Ansi;
  h.state.WriteFileBytes = [&](std::string_view, std::string_view bytes) {
    written = std::string(bytes);
    return FileWriteResult{true, {}, false};
  };
  h.Key(keys::Alt('S')).Type("a").Continue();
  const std::string question = " Number of Rows to Save [1 to 60] - (60 default): ";
  EXPECT_EQ(h.Text(25, 1, static_cast<int>(question.size())), question);
  // (The keys ran out at the question; the save is made again whole.)
  h.Key(keys::Alt('S')).Type("a\r\r").Continue();
  ASSERT_FALSE(written.empty()) << h.Screen(25, 25);
  EXPECT_EQ(ReadPicture(written).picture.cells, TallPicture().cells);
  EXPECT_FALSE(h.state.Modified);
}

}  // namespace
}  // namespace kelip
