// Cursor movement and text entry on the drawing, rows 1 to 24.

#include "editor/editor.h"

#include <algorithm>

namespace kelip {
namespace {

constexpr int kLastOffset = CellOffset(kDrawingRows, kColumns);  // 3838

// Copies the Cells from the cursor to column 80 into LineText, LineChars and
// LineAttrs, and gives the length of LineText once trailing blanks are cut.
int CopyRowPart(Console& console, EditorState& s) {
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

}  // namespace

// Left from column 1 goes to column 80 of the row above; row 1, column 1 stays.
void CursorLeft(Console&, EditorState& s) {
  if (s.Column > 1) {
    PlaceCursor(s, s.Row, s.Column - 1);
  } else if (s.Row > 1) {
    PlaceCursor(s, s.Row - 1, kColumns);
  }
}

// Right from column 80 goes to column 1 of the row below; row 24, column 80 stays.
void CursorRight(Console&, EditorState& s) {
  if (s.Column < kColumns) {
    PlaceCursor(s, s.Row, s.Column + 1);
  } else if (s.Row < kDrawingRows) {
    PlaceCursor(s, s.Row + 1, 1);
  }
}

void CursorDown(Console&, EditorState& s) {
  if (s.Row < kDrawingRows) PlaceCursor(s, s.Row + 1, s.Column);
}

void CursorUp(Console&, EditorState& s) {
  if (s.Row > 1) PlaceCursor(s, s.Row - 1, s.Column);
}

// A tab that would pass column 80 is not taken.
void TabRight(Console&, EditorState& s) {
  if (s.Column + s.TabSpace <= kColumns) PlaceCursor(s, s.Row, s.Column + s.TabSpace);
}

void NextRow(Console&, EditorState& s) { PlaceCursor(s, std::min(s.Row + 1, kDrawingRows), 1); }

void RowStart(Console&, EditorState& s) { PlaceCursor(s, s.Row, 1); }

void TopLeft(Console&, EditorState& s) { PlaceCursor(s, 1, 1); }

void RowEnd(Console& console, EditorState& s) {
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

void ToggleInsert(Console& console, EditorState& s) {
  s.InsertMode = 1 - s.InsertMode;
  if (s.InsertMode == 0) {
    console.SetCursorShape(Visibility::Shown, 7, 7);
  } else {
    console.SetCursorShape(Visibility::Shown, 4, 7);
  }
}

void DeleteBehind(Console& console, EditorState& s) {
  CopyRowPart(console, s);
  PlaceCursor(s, s.Row, std::max(s.Column - 1, 1));
  console.WritePageByte(s.CursorOffset, 32);
  const int length = static_cast<int>(s.LineText.size());
  if (length >= 1) {
    for (int i = 1; i <= length; ++i) {
      WriteCell(console, s.CursorOffset + 2 * (i - 1), s.LineChars[static_cast<std::size_t>(i)],
                s.LineAttrs[static_cast<std::size_t>(i)]);
    }
    if (s.Column + length <= 80) WriteCell(console, s.CursorOffset + 2 * length, 32, s.CurrentAttribute);
  }
}

void DeleteUnder(Console& console, EditorState& s) {
  const int cells = 81 - s.Column;
  const int length = CopyRowPart(console, s);
  WriteCell(console, s.CursorOffset, 32, s.CurrentAttribute);
  if (length >= 1) {
    for (int i = 2; i <= length + 1; ++i) {
      const int offset = s.CursorOffset + 2 * (i - 2);
      if (i > cells) {
        WriteCell(console, offset, 32, s.CurrentAttribute);
      } else {
        WriteCell(console, offset, s.LineChars[static_cast<std::size_t>(i)], s.LineAttrs[static_cast<std::size_t>(i)]);
      }
    }
    if (s.Column + length <= 80) WriteCell(console, s.CursorOffset + 2 * length, 32, s.CurrentAttribute);
  }
  console.MoveCursor(s.Row, s.Column);
}

void PlaceCharacter(Console& console, EditorState& s, KeyCode key) {
  // Typed characters make one undo step until another key; a graphic
  // character from F1 to F10 is a step of its own.
  if (!console.LastKeyFromSoftKey()) s.UndoRun = kTypingRun;
  if (s.InsertMode == 1) {
    InsertCharacter(console, s, key);
    return;
  }
  WriteCell(console, s.CursorOffset, key.first(), s.CurrentAttribute);
  s.Modified = 1;
  if (s.CursorOffset == kLastOffset) {
    console.MoveCursor(kDrawingRows, kColumns);
    return;
  }
  // Typing goes on across the end of a row into the next one.
  if (s.Column < kColumns) {
    PlaceCursor(s, s.Row, s.Column + 1);
  } else {
    PlaceCursor(s, s.Row + 1, 1);
  }
}

void InsertCharacter(Console& console, EditorState& s, KeyCode key) {
  const int length = CopyRowPart(console, s);
  if (static_cast<int>(key.size()) + length + s.Column > 81) {
    console.Tone(1500, 2);
    return;
  }
  WriteCell(console, s.CursorOffset, key.first(), s.CurrentAttribute);
  for (int i = 1; i <= length; ++i) {
    WriteCell(console, s.CursorOffset + 2 * i, s.LineChars[static_cast<std::size_t>(i)],
              s.LineAttrs[static_cast<std::size_t>(i)]);
  }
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
