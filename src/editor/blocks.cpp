// Blocks (ALT-M marks one; single keys act on it), the paste (ALT-P) and the
// clipboard they share with other runs of the program. A block's rows are
// rows of the drawing: on a drawing taller than the screen it can reach past
// the window, which follows its moving corner.

#include <algorithm>
#include <string>

#include "console/question_row.h"
#include "drawfiles/clipboard.h"
#include "editor/editor.h"
#include "page/box_glyphs.h"

namespace kelip {
namespace {

constexpr int kRefusedHertz = 1500;
constexpr double kRefusedTicks = 2;

// The part of the block the window shows, in inverse colours.
void ShowBlock(Console& console, const Editor& s) {
  if (const std::optional<CellRect> shown = RectOnScreen(s, MarkedBlock(s))) {
    console.ShowInverse(shown->top, shown->left, shown->bottom, shown->right);
  } else {
    console.ClearInverse();
  }
}

// The cursor one cell on, stopping at the drawing's edges (no wrap); the
// window follows it. While a dialog covers the drawing (the alternate
// screen) it stays on the screen.
void MoveWithin(Console& console, Editor& s, int rowStep, int columnStep) {
  const int column = std::clamp(s.Column + columnStep, 1, kColumns);
  if (s.DrawingCovered) {
    PlaceCursor(s, std::clamp(s.Row + rowStep, 1, kDrawingRows), column);
  } else {
    PlaceCursorInDrawing(console, s, CursorPictureRow(s) + rowStep, column);
  }
}

void BlankCells(Console& console, Editor& s, const CellRect& rect, int attribute) {
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int column = rect.left; column <= rect.right; ++column) {
      PutDrawingCell(console, s, row, column, {32, static_cast<std::uint8_t>(attribute)});
    }
  }
}

void FlipLeftRight(Console& console, Editor& s, const CellRect& rect) {
  CellBlock block = LiftDrawingBlock(console, s, rect);
  CellBlock flipped = block;
  for (int r = 1; r <= block.rows; ++r) {
    for (int c = 1; c <= block.columns; ++c) {
      const int from = block.columns + 1 - c;
      flipped.Char(r, c) = MirroredLeftRight(block.Char(r, from));
      flipped.Attr(r, c) = block.Attr(r, from);
    }
  }
  PutDrawingBlock(console, s, flipped, rect.top, rect.left);
}

void FlipUpDown(Console& console, Editor& s, const CellRect& rect) {
  CellBlock block = LiftDrawingBlock(console, s, rect);
  CellBlock flipped = block;
  for (int r = 1; r <= block.rows; ++r) {
    const int from = block.rows + 1 - r;
    for (int c = 1; c <= block.columns; ++c) {
      flipped.Char(r, c) = MirroredUpDown(block.Char(from, c));
      flipped.Attr(r, c) = block.Attr(from, c);
    }
  }
  PutDrawingBlock(console, s, flipped, rect.top, rect.left);
}

constexpr std::string_view kClipboardShownName = "Clipboard";

// The Cells as the clipboard: kept here, in the clipboard file for other
// runs, and as text on the system clipboard where the terminal takes it.
void CopyCells(Console& console, Editor& s, CellBlock cells) {
  s.Clipboard = std::move(cells);
  std::string failure;
  if (!WriteClipboardFile(s.ClipboardFile, s.Clipboard, &failure) && !failure.empty()) {
    TellAboutFile(console, kClipboardShownName, " not written: " + failure);
  }
  console.CopyToSystemClipboard(BlockText(s.Clipboard));
}

}  // namespace

CellRect MarkedBlock(const Editor& s) {
  return RectBetween(s.BlockRow, s.BlockColumn, CursorPictureRow(s), s.Column);
}

void MarkBlock(Console& console, Editor& s) {
  s.BlockMarked = true;
  s.BlockRow = CursorPictureRow(s);
  s.BlockColumn = s.Column;
  ShowBlock(console, s);
}

void EndBlock(Console& console, Editor& s) {
  if (!s.BlockMarked) return;
  s.BlockMarked = false;
  console.ClearInverse();
  DrawStatusFrame(console, s);
  ReapplyTemplate(console, s);
}

void ExtendBlock(Console& console, Editor& s, KeyCode key) {
  if (!s.BlockMarked) MarkBlock(console, s);
  if (key == keys::Up || key == keys::ShiftUp) MoveWithin(console, s, -1, 0);
  if (key == keys::Down || key == keys::ShiftDown) MoveWithin(console, s, 1, 0);
  if (key == keys::Left || key == keys::ShiftLeft) MoveWithin(console, s, 0, -1);
  if (key == keys::Right || key == keys::ShiftRight) MoveWithin(console, s, 0, 1);
  ShowBlock(console, s);
}

void DrawBlockStatus(Console& console, Editor& s) {
  const CellRect rect = MarkedBlock(s);
  std::string text = s.Tools.Moving ? MovingBlockStatus(s)
                                    : " Block " + std::to_string(rect.Columns()) + "x" + std::to_string(rect.Rows()) +
                                          ": " + std::string(kBlockStatusKeys);
  text.resize(kColumns, ' ');
  console.SetColours(0, 3);
  console.MoveCursor(kStatusRow, 1, Visibility::Hidden);
  console.WriteText(text);
  console.MoveCursor(s.Row, s.Column, Visibility::Shown);
}

void BlockEnd(Console& console, Editor& s, KeyCode) { EndBlock(console, s); }

void BlockCopy(Console& console, Editor& s, KeyCode) {
  CopyCells(console, s, LiftDrawingBlock(console, s, MarkedBlock(s)));
  EndBlock(console, s);
}

void BlockCut(Console& console, Editor& s, KeyCode) {
  const CellRect rect = MarkedBlock(s);
  CopyCells(console, s, LiftDrawingBlock(console, s, rect));
  BlankCells(console, s, rect, s.CurrentAttribute);
  s.Modified = 1;
  EndBlock(console, s);
}

void BlockDelete(Console& console, Editor& s, KeyCode) {
  BlankCells(console, s, MarkedBlock(s), s.CurrentAttribute);
  s.Modified = 1;
  EndBlock(console, s);
}

void BlockFill(Console& console, Editor& s, KeyCode) { FillBlock(console, s, MarkedBlock(s)); }

void BlockReColour(Console& console, Editor& s, KeyCode) { ReColorBlock(console, s, MarkedBlock(s)); }

void BlockMirrorLeftRight(Console& console, Editor& s, KeyCode) {
  FlipLeftRight(console, s, MarkedBlock(s));
  s.Modified = 1;
}

void BlockMirrorTopBottom(Console& console, Editor& s, KeyCode) {
  FlipUpDown(console, s, MarkedBlock(s));
  s.Modified = 1;
}

void BlockBox(Console& console, Editor& s, KeyCode) { DrawBox(console, s, MarkedBlock(s)); }

void BlockSave(Console& console, Editor& s, KeyCode) {
  SaveBlockDialog(console, s, LiftDrawingBlock(console, s, MarkedBlock(s)));
  EndBlock(console, s);
}

void BlockMove(Console& console, Editor& s, KeyCode) { StartMovingBlock(console, s); }

bool BlockKey(Console& console, Editor& s, KeyCode key) {
  if (s.Tools.Moving) return MovingBlockKey(console, s, key);
  if (key.IsMouse()) return false;
  const KeyCode upper = UpperCaseKey(key);
  for (const DispatchRow& row : kBlockKeys) {
    if (row.match.Matches(upper)) {
      row.command(console, s, key);
      return true;
    }
  }
  EndBlock(console, s);
  return false;
}

void PasteBlock(Console& console, Editor& s) {
  // Another run may have copied since: the file has the last copy.
  std::string refused;
  if (std::optional<CellBlock> shared = ReadClipboardFile(s.ClipboardFile, &refused)) s.Clipboard = std::move(*shared);
  // A file that is not the program's to read is told; this run's own copy
  // still pastes.
  if (!refused.empty()) {
    TellAboutFile(console, kClipboardShownName, " not read: " + refused);
    DrawStatusFrame(console, s);
  }
  if (s.Clipboard.empty()) {
    console.Tone(kRefusedHertz, kRefusedTicks);
    return;
  }
  PutDrawingBlock(console, s, s.Clipboard, CursorPictureRow(s), s.Column);
  s.Modified = 1;
}

// The alternate page, shown until a key: ALT-M marks a block there, the
// arrows extend it, C copies it and goes back to the drawing; ESC or ALT-M
// ends the block; any other key goes back.
void WaitOnAlternate(Console& console, Editor& s) {
  const int row = s.Row;
  const int column = s.Column;
  for (;;) {
    const KeyCode key = console.WaitKey();
    // A tall picture viewed last: the window keys move over its rows.
    if (const std::optional<int> top = WindowTopAfter(key, s.AlternateTop, s.AlternateRows.rows());
        top && !s.BlockMarked && s.AlternateRows.rows() > kDrawingRows) {
      s.AlternateTop = *top;
      PutPictureWindow(console.Page(), s.AlternateRows, s.AlternateTop);
      PutPictureWindow(s.AlternatePage, s.AlternateRows, s.AlternateTop);
      continue;
    }
    if (!s.BlockMarked) {
      if (key != keys::Alt('M')) break;
      MarkBlock(console, s);
      console.MoveCursor(s.Row, s.Column, Visibility::Shown);
      continue;
    }
    if (IsArrowKey(key)) {
      ExtendBlock(console, s, key);
      console.MoveCursor(s.Row, s.Column, Visibility::Shown);
      continue;
    }
    // The alternate screen's own Cells, on the screen's rows.
    const bool copy = UpperCaseKey(key) == KeyCode::Char('C');
    if (copy) {
      if (const std::optional<CellRect> shown = RectOnScreen(s, MarkedBlock(s))) {
        CopyCells(console, s, LiftBlock(console.Page(), *shown));
      }
    }
    s.BlockMarked = false;
    console.ClearInverse();
    if (key != keys::Esc && key != keys::Alt('M')) break;
  }
  s.BlockMarked = false;
  console.ClearInverse();
  PlaceCursor(s, row, column);
}

bool IsArrowKey(KeyCode key) {
  return key == keys::Up || key == keys::Down || key == keys::Left || key == keys::Right || key == keys::ShiftUp ||
         key == keys::ShiftDown || key == keys::ShiftLeft || key == keys::ShiftRight;
}

}  // namespace kelip
