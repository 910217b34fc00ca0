// Cursor movement and text entry on the drawing. The cursor moves on the
// screen's rows 1 to 24; in a drawing taller than the screen, a move past the
// window's first or last row moves the window one row instead.

#include "editor/editor.h"

#include "console/page_regions.h"

#include <algorithm>

namespace kelip {
namespace {

constexpr int kLastOffset = CellOffset(kDrawingRows, kColumns);  // 3838

// Copies the Cells from the cursor to column 80 into LineText, LineChars and
// LineAttrs, and gives the length of LineText once trailing blanks are cut.
int CopyRowPart(Console& console, Editor& s) {
  s.LineText.clear();
  const int cells = 81 - s.Column;
  for (int i = 1; i <= cells; ++i) {
    const int offset = s.CursorOffset + 2 * (i - 1);
    const std::uint8_t character = console.ReadPageByte(offset);
    s.LineText.push_back(static_cast<char>(character));
    s.LineChars[static_cast<std::size_t>(i)] = character;
    s.LineAttrs[static_cast<std::size_t>(i)] = console.ReadPageByte(offset + 1);
  }
  while (!s.LineText.empty() && s.LineText.back() == ' ') s.LineText.pop_back();
  return static_cast<int>(s.LineText.size());
}

void WriteCell(Console& console, int offset, int character, int attribute) {
  console.WritePageByte(offset, static_cast<std::uint8_t>(character));
  console.WritePageByte(offset + 1, static_cast<std::uint8_t>(attribute));
}

// The cursor one row down or up in the drawing, at this column: on the
// screen, or with the window one row on at its edge. False where the drawing
// ends.
bool RowDown(Console& console, EditorState& s, int column) {
  if (s.Row < kDrawingRows) {
    PlaceCursor(s, s.Row + 1, column);
  } else if (s.WindowTop < LastWindowTop(s)) {
    SetWindowTop(console, s, s.WindowTop + 1);
    PlaceCursor(s, s.Row, column);
  } else {
    return false;
  }
  return true;
}

bool RowUp(Console& console, EditorState& s, int column) {
  if (s.Row > 1) {
    PlaceCursor(s, s.Row - 1, column);
  } else if (s.WindowTop > 1) {
    SetWindowTop(console, s, s.WindowTop - 1);
    PlaceCursor(s, s.Row, column);
  } else {
    return false;
  }
  return true;
}

bool AtDrawingEnd(const EditorState& s) { return s.CursorOffset == kLastOffset && s.WindowTop == LastWindowTop(s); }

}  // namespace

// Left from column 1 goes to column 80 of the row above; row 1, column 1 stays.
void CursorLeft(Console& console, Editor& s) {
  if (s.Column > 1) {
    PlaceCursor(s, s.Row, s.Column - 1);
  } else {
    RowUp(console, s, kColumns);
  }
}

// Right from column 80 goes to column 1 of the row below; the drawing's last
// Cell stays.
void CursorRight(Console& console, Editor& s) {
  if (s.Column < kColumns) {
    PlaceCursor(s, s.Row, s.Column + 1);
  } else {
    RowDown(console, s, 1);
  }
}

void CursorDown(Console& console, Editor& s) { RowDown(console, s, s.Column); }

void CursorUp(Console& console, Editor& s) { RowUp(console, s, s.Column); }

// A tab that would pass column 80 is not taken.
void TabRight(Console&, Editor& s) {
  if (s.Column + s.TabSpace <= kColumns) PlaceCursor(s, s.Row, s.Column + s.TabSpace);
}

void NextRow(Console& console, Editor& s) {
  if (!RowDown(console, s, 1)) PlaceCursor(s, s.Row, 1);
}

void RowStart(Console&, Editor& s) { PlaceCursor(s, s.Row, 1); }

// Row 1, column 1 of the drawing: the window goes to its top.
void TopLeft(Console& console, Editor& s) { PlaceCursorInDrawing(console, s, 1, 1); }

void RowEnd(Console& console, Editor& s) {
  s.LineText.clear();
  for (int column = 1; column <= 80; ++column) {
    s.LineText.push_back(static_cast<char>(console.ReadPageByte(CellOffset(s.Row, column))));
  }
  while (!s.LineText.empty() && s.LineText.back() == ' ') s.LineText.pop_back();
  // After the last character, or column 80 when that is the last or the row
  // is blank.
  const int column = s.LineText.empty() ? kColumns : std::min(1 + static_cast<int>(s.LineText.size()), kColumns);
  PlaceCursor(s, s.Row, column);
  console.MoveCursor(s.Row, s.Column);
}

void ToggleInsert(Console& console, Editor& s) {
  s.InsertMode = !s.InsertMode;
  if (!s.InsertMode) {
    console.SetCursorShape(Visibility::Shown, 7, 7);
  } else {
    console.SetCursorShape(Visibility::Shown, 4, 7);
  }
}

void DeleteBehind(Console& console, Editor& s) {
  const int from = s.Column;
  const int length = CopyRowPart(console, s);
  const Cell blank{32, static_cast<std::uint8_t>(s.CurrentAttribute)};
  if (from == 1) {
    // Nothing moves and the cursor stays; the Cell after the text takes the colour.
    if (length >= 1 && 1 + length <= kColumns) {
      WriteCell(console, CellOffset(s.Row, 1 + length), blank.character, blank.attribute);
    }
    return;
  }
  PlaceCursor(s, s.Row, from - 1);
  console.WritePageByte(s.CursorOffset, 32);  // the character behind the cursor goes
  if (length >= 1) ShiftCells(console.Page(), s.Row, from, from + length - 1, -1, blank);
}

void DeleteUnder(Console& console, Editor& s) {
  const int length = CopyRowPart(console, s);
  const Cell blank{32, static_cast<std::uint8_t>(s.CurrentAttribute)};
  WriteCell(console, s.CursorOffset, blank.character, blank.attribute);
  // The text after the cursor moves left with the first blank after it.
  if (length >= 1) ShiftCells(console.Page(), s.Row, s.Column + 1, s.Column + length, -1, blank);
  console.MoveCursor(s.Row, s.Column);
}

void PlaceCharacter(Console& console, Editor& s, KeyCode key) {
  // Typed characters make one undo step until another key; a graphic
  // character from F1 to F10 is a step of its own.
  if (!console.LastKeyFromSoftKey()) s.UndoRun = kTypingRun;
  s.Tools.CurrentGlyph = key.first();  // what ALT-Q fills with
  if (s.InsertMode) {
    InsertCharacter(console, s, key);
    return;
  }
  WriteCell(console, s.CursorOffset, key.first(), s.CurrentAttribute);
  s.Modified = true;
  if (AtDrawingEnd(s)) {
    console.MoveCursor(kDrawingRows, kColumns);
    return;
  }
  // Typing goes on across the end of a row into the next one.
  CursorRight(console, s);
}

void InsertCharacter(Console& console, Editor& s, KeyCode key) {
  const int length = CopyRowPart(console, s);
  if (static_cast<int>(key.size()) + length + s.Column > 81) {
    console.Tone(1500, 2);
    return;
  }
  ShiftCells(console.Page(), s.Row, s.Column, s.Column + length - 1, +1,
             {key.first(), static_cast<std::uint8_t>(s.CurrentAttribute)});
  // Insert mode never leaves the row: a character placed in column 80 keeps
  // the cursor there, with the tone.
  if (s.Column == kColumns) {
    console.Tone(1500, 2);
    return;
  }
  PlaceCursor(s, s.Row, s.Column + 1);
  console.MoveCursor(s.Row, s.Column);
}

}  // namespace kelip
