// Half-block painting (ALT-W): each cell is two pixels, the upper and the
// lower half, painted in the current foreground with ▀ ▄ █ and blanks.

#include <algorithm>
#include <span>
#include <string>

#include "editor/drawing_tools.h"
#include "editor/editor.h"

namespace kelip {
namespace {

constexpr std::uint8_t kUpperHalf = 223;  // ▀
constexpr std::uint8_t kLowerHalf = 220;  // ▄
constexpr std::uint8_t kFullBlock = 219;  // █

int BackgroundOf(std::uint8_t attribute, bool ice) {
  return ((attribute >> 4) & 7) + (ice && (attribute & 0x80) ? 8 : 0);
}

// The background shows colours 8 to 15 only as iCE colours (bit 7).
bool FitsBackground(int colour, bool ice) { return colour < 8 || ice; }

Cell MakeCell(std::uint8_t glyph, int foreground, int background) {
  return {glyph, static_cast<std::uint8_t>((foreground & 15) | ((background & 7) << 4) | (background >= 8 ? 0x80 : 0))};
}

// Pixel rows count from 0 at the top of the drawing, two to a row of it.
int PixelRows(const Editor& s) { return s.Drawing.rows() * 2; }
int PixelRow(const Editor& s) { return (CursorPictureRow(s) - 1) * 2 + (s.Tools.LowerHalf ? 1 : 0); }

// The pixel cursor on a pixel row: the window moves to show it.
void PlacePixel(Console& console, Editor& s, int pixelRow, int column) {
  PlaceCursorInDrawing(console, s, pixelRow / 2 + 1, column);
  s.Tools.LowerHalf = pixelRow % 2 == 1;
}

// The brush's square of pixels from the pixel cursor right and down, in the
// current foreground; the stroke's changes make one undo step.
void PaintBrush(Console& console, Editor& s) {
  const bool ice = console.IceColours();
  const int colour = s.CurrentAttribute & 15;
  for (int pixelRow = PixelRow(s); pixelRow < std::min(PixelRow(s) + s.Tools.Brush, PixelRows(s)); ++pixelRow) {
    const int row = pixelRow / 2 + 1;
    for (int column = s.Column; column < std::min(s.Column + s.Tools.Brush, kColumns + 1); ++column) {
      PutDrawingCell(console, s, row, column,
                     PaintedHalf(DrawingCellAt(console, s, row, column), pixelRow % 2 == 1, colour, ice));
    }
  }
  s.Modified = true;
  s.UndoRun = "half-blocks " + std::to_string(s.Tools.Strokes);
}

void StepPixel(Console& console, Editor& s, int rowStep, int columnStep) {
  PlacePixel(console, s, std::clamp(PixelRow(s) + rowStep, 0, PixelRows(s) - 1),
             std::clamp(s.Column + columnStep, 1, kColumns));
  if (s.Tools.PenDown) PaintBrush(console, s);
}

void PixelUp(Console& c, Editor& s, KeyCode) { StepPixel(c, s, -1, 0); }
void PixelDown(Console& c, Editor& s, KeyCode) { StepPixel(c, s, 1, 0); }
void PixelLeft(Console& c, Editor& s, KeyCode) { StepPixel(c, s, 0, -1); }
void PixelRight(Console& c, Editor& s, KeyCode) { StepPixel(c, s, 0, 1); }

void TogglePen(Console& console, Editor& s, KeyCode) {
  s.Tools.PenDown = !s.Tools.PenDown;
  if (!s.Tools.PenDown) return;
  ++s.Tools.Strokes;
  PaintBrush(console, s);
}

void StepBrush(Console&, Editor& s, KeyCode) { s.Tools.Brush = s.Tools.Brush % kLargestBrush + 1; }

void EndHalfBlocks(Console&, Editor& s, KeyCode) {
  s.Tools.HalfBlocks = false;
  s.Tools.PenDown = false;
}

// The terminal tells the mouse's cell, not its half: the mouse paints the
// half the pixel cursor is on (with a brush of 2 or more, whole cells). A
// drag paints every cell on its way, so a fast move leaves no gaps.
void PaintWithMouse(Console& console, Editor& s, KeyCode key) {
  const MouseEvent& event = key.mouse();
  if (event.button != 0 || event.row < 1 || event.column < 1) return;
  const int row = std::min<int>(event.row, kDrawingRows);
  const int column = std::min<int>(event.column, kColumns);
  switch (event.action) {
    case MouseEvent::Press:
      if (event.row > kDrawingRows) return;
      ++s.Tools.Strokes;
      PlaceCursor(s, row, column);
      PaintBrush(console, s);
      s.MouseHeld = true;
      break;
    case MouseEvent::Drag:
      if (!s.MouseHeld) return;
      while (s.Row != row || s.Column != column) {
        PlaceCursor(s, s.Row + (row > s.Row) - (row < s.Row), s.Column + (column > s.Column) - (column < s.Column));
        PaintBrush(console, s);
      }
      break;
    case MouseEvent::Release:
      s.MouseHeld = false;
      break;
  }
}

constexpr KeyHelp kPixelArrows{"", "Arrows", "Move the pixel cursor"};

constexpr DispatchRow kHalfBlockKeys[] = {
    {dispatch::Key(keys::Up), PixelUp, kNothing, {"Up", kPixelArrows.helpLabel, kPixelArrows.description}},
    {dispatch::Key(keys::Down), PixelDown, kNothing, {"Down", kPixelArrows.helpLabel, kPixelArrows.description}},
    {dispatch::Key(keys::Left), PixelLeft, kNothing, {"Left", kPixelArrows.helpLabel, kPixelArrows.description}},
    {dispatch::Key(keys::Right), PixelRight, kNothing, {"Right", kPixelArrows.helpLabel, kPixelArrows.description}},
    {dispatch::Key(KeyCode::Char(' ')), TogglePen, kNothing, {"Space", "Space", "Pen down or up"}},
    {dispatch::Key(KeyCode::Char('B')), StepBrush, kNothing, {"B", "B", "Brush 1, 2, 3, 4 pixels"}},
    {dispatch::Key(keys::Mouse), PaintWithMouse, kNothing, {"Mouse", "Mouse", "A drag paints"}},
    {dispatch::Key(keys::Esc), EndHalfBlocks, kNothing, {"ESC", "ESC", "End half-block painting"}},
};

}  // namespace

HalfColours HalvesOf(Cell cell, bool ice) {
  const int foreground = cell.attribute & 15;
  const int background = BackgroundOf(cell.attribute, ice);
  switch (cell.character) {
    case kUpperHalf: return {foreground, background};
    case kLowerHalf: return {background, foreground};
    case kFullBlock: return {foreground, foreground};
    default: return {background, background};
  }
}

Cell PaintedHalf(Cell cell, bool lowerHalf, int colour, bool ice) {
  const HalfColours halves = HalvesOf(cell, ice);
  const int other = lowerHalf ? halves.upper : halves.lower;
  if (other == colour) return FitsBackground(colour, ice) ? MakeCell(' ', colour, colour) : MakeCell(kFullBlock, colour, 0);
  const std::uint8_t paintedGlyph = lowerHalf ? kLowerHalf : kUpperHalf;
  const std::uint8_t otherGlyph = lowerHalf ? kUpperHalf : kLowerHalf;
  if (FitsBackground(other, ice)) return MakeCell(paintedGlyph, colour, other);
  if (FitsBackground(colour, ice)) return MakeCell(otherGlyph, other, colour);
  return MakeCell(paintedGlyph, colour, other - 8);
}

std::span<const DispatchRow> HalfBlockKeyTable() { return kHalfBlockKeys; }

void ToggleHalfBlocks(Console&, Editor& s) {
  s.Tools.HalfBlocks = !s.Tools.HalfBlocks;
  s.Tools.LowerHalf = false;
  s.Tools.PenDown = false;
}

bool HalfBlockKey(Console& console, Editor& s, KeyCode key) {
  const KeyCode upper = UpperCaseKey(key);
  for (const DispatchRow& row : kHalfBlockKeys) {
    if (!row.match.Matches(upper)) continue;
    row.command(console, s, key);
    return true;
  }
  return false;
}

// Row 25, the insert field's three columns: the half the pixel cursor is on
// (▀ or ▄), the brush, and + while the pen is down.
void DrawHalfBlockField(Console& console, const Editor& s) {
  if (!s.Tools.HalfBlocks) return;
  std::string field;
  field += static_cast<char>(s.Tools.LowerHalf ? kLowerHalf : kUpperHalf);
  field += static_cast<char>('0' + s.Tools.Brush);
  field += s.Tools.PenDown ? '+' : ' ';
  console.SetColours(14, 1);
  console.MoveCursor(kStatusRow, 20, Visibility::Hidden);
  console.WriteText(field);
  console.SetColours(7, 1);
  console.MoveCursor(s.Row, s.Column, Visibility::Shown);
}

}  // namespace kelip
