// Line mode (ALT-G): the arrows draw single or double lines that join the
// lines already on the page, and B draws a box along a block's edge.

#include <string>

#include "editor/editor.h"
#include "page/box_glyphs.h"

namespace kelip {
namespace {

enum LineDirection { kUp = 0, kDown = 1, kLeft = 2, kRight = 3 };
constexpr const char* kDirectionNames[] = {"up", "down", "left", "right"};

struct LineStyle {
  Arm across = Arm::Single;   // the style of left and right arms
  Arm upright = Arm::Single;  // of up and down arms
};

// The style of the template in use where it is one of the four line
// templates (its F5 and F6 glyphs), else single lines.
LineStyle StyleOf(const Editor& s) {
  if (s.TemplateIndex < 1 || s.TemplateIndex > 4) return {};
  return {ArmsOf(s.TemplateCodes[4]).left, ArmsOf(s.TemplateCodes[5]).up};
}

Arms ArmsTowards(int direction, const LineStyle& style) {
  Arms arms;
  if (direction == kUp) arms.up = style.upright;
  if (direction == kDown) arms.down = style.upright;
  if (direction == kLeft) arms.left = style.across;
  if (direction == kRight) arms.right = style.across;
  return arms;
}

int Opposite(int direction) { return direction ^ 1; }

void PutGlyph(Console& console, const Editor& s, int row, int column, std::uint8_t glyph) {
  console.WritePageByte(CellOffset(row, column), glyph);
  console.WritePageByte(CellOffset(row, column) + 1, static_cast<std::uint8_t>(s.CurrentAttribute));
}

// The line starts afresh at the cursor's cell.
void StartLineAtCursor(const Console& console, Editor& s) {
  s.LineRow = s.Row;
  s.LineColumn = s.Column;
  s.LineCellBefore = console.ReadPageByte(s.CursorOffset);
  s.LineEnteredFrom = -1;
}

}  // namespace

void ToggleLineMode(Console& console, Editor& s) {
  s.LineMode = !s.LineMode;
  if (s.LineMode) StartLineAtCursor(console, s);
}

namespace {

// One step of the line: the cell left gets the arm it came in by and the arm
// it leaves by, joined with what it held before the line came; the cell
// entered gets the arm it is entered by.
void LineStep(Console& console, Editor& s, int direction) {
  static constexpr int kRowSteps[] = {-1, 1, 0, 0};
  static constexpr int kColumnSteps[] = {0, 0, -1, 1};
  int row = s.Row + kRowSteps[direction];
  const int column = s.Column + kColumnSteps[direction];
  // Past the window's edge on a tall drawing, the window moves a row first.
  if ((row < 1 && s.WindowTop > 1) || (row > kDrawingRows && s.WindowTop < LastWindowTop(s))) {
    const int step = row < 1 ? -1 : 1;
    SetWindowTop(console, s, s.WindowTop + step);
    PlaceCursor(s, s.Row - step, s.Column);
    s.LineRow -= step;
    row -= step;
  }
  if (row < 1 || row > kDrawingRows || column < 1 || column > kColumns) return;
  if (s.LineRow != s.Row || s.LineColumn != s.Column) StartLineAtCursor(console, s);
  const LineStyle style = StyleOf(s);
  Arms leaving = ArmsTowards(direction, style);
  if (s.LineEnteredFrom >= 0) leaving = UnionOf(ArmsTowards(s.LineEnteredFrom, style), leaving);
  PutGlyph(console, s, s.Row, s.Column, JoinedGlyph(s.LineCellBefore, leaving));
  PlaceCursor(s, row, column);
  StartLineAtCursor(console, s);
  s.LineEnteredFrom = Opposite(direction);
  PutGlyph(console, s, row, column, JoinedGlyph(s.LineCellBefore, ArmsTowards(s.LineEnteredFrom, style)));
  s.Modified = 1;
  // The moves of one direction make one stroke.
  s.UndoRun = std::string("line-") + kDirectionNames[direction];
}

}  // namespace

void LineUp(Console& console, Editor& s, KeyCode) { LineStep(console, s, kUp); }
void LineDown(Console& console, Editor& s, KeyCode) { LineStep(console, s, kDown); }
void LineLeft(Console& console, Editor& s, KeyCode) { LineStep(console, s, kLeft); }
void LineRight(Console& console, Editor& s, KeyCode) { LineStep(console, s, kRight); }

bool LineKey(Console& console, Editor& s, KeyCode key) {
  for (const DispatchRow& row : kLineKeys) {
    if (row.match.Matches(key)) {
      row.command(console, s, key);
      return true;
    }
  }
  return false;
}

// A line drawn with the mouse: steps across, then up or down, to the cell.
void LineTo(Console& console, Editor& s, int row, int column) {
  while (s.Column != column) LineStep(console, s, s.Column < column ? kRight : kLeft);
  while (s.Row != row) LineStep(console, s, s.Row < row ? kDown : kUp);
}

void DrawLineModeField(Console& console, const Editor& s) {
  if (!s.LineMode) return;
  const LineStyle style = StyleOf(s);
  console.SetColours(14, 1);
  console.MoveCursor(kStatusRow, 20, Visibility::Hidden);
  console.WriteText(std::string("Ln") + static_cast<char>(GlyphForArms({Arm::None, Arm::None, style.across, style.across})));
  console.SetColours(7, 1);
  console.MoveCursor(s.Row, s.Column, Visibility::Shown);
}

// The rectangle in rows of the drawing.
void DrawBox(Console& console, Editor& s, const CellRect& rect) {
  const LineStyle style = StyleOf(s);
  for (int row = rect.top; row <= rect.bottom; ++row) {
    for (int column = rect.left; column <= rect.right; ++column) {
      Arms arms;
      if (row == rect.top || row == rect.bottom) {
        if (column > rect.left) arms.left = style.across;
        if (column < rect.right) arms.right = style.across;
      }
      if (column == rect.left || column == rect.right) {
        if (row > rect.top) arms.up = style.upright;
        if (row < rect.bottom) arms.down = style.upright;
      }
      if (!arms.Any()) continue;
      const std::uint8_t glyph = JoinedGlyph(DrawingCellAt(console, s, row, column).character, arms);
      PutDrawingCell(console, s, row, column, {glyph, static_cast<std::uint8_t>(s.CurrentAttribute)});
    }
  }
  s.Modified = 1;
}

}  // namespace kelip
