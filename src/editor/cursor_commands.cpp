// Cursor movement and text entry on the drawing, rows 1 to 24.

#include "editor/editor.h"

namespace kelip {
namespace {

constexpr int kLastOffset = 3838;  // row 24, column 80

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

void CursorLeft(Console&, EditorState& s) {
  s.CursorOffset -= 2;
  if (s.CursorOffset < 0) s.CursorOffset = 0;
  s.Column -= 1;
  if (s.Row <= 1 && s.Column <= 1) {
    s.Row = 1;
    s.Column = 1;
  }
  if (s.Column < 1) {
    s.Row -= 1;
    s.Column = 80;
  }
  if (s.Row < 1) s.Row = 1;
}

void CursorRight(Console&, EditorState& s) {
  s.CursorOffset += 2;
  if (s.CursorOffset > kLastOffset) s.CursorOffset = kLastOffset;
  s.Column += 1;
  if (s.Row >= 24 && s.Column >= 80) {
    s.Row = 24;
    s.Column = 80;
  }
  if (s.Column > 80) {
    s.Row += 1;
    s.Column = 1;
  }
  if (s.Row > 24) s.Row = 24;
}

void CursorDown(Console&, EditorState& s) {
  if (s.Row > 23) return;
  s.CursorOffset += 160;
  s.Row += 1;
}

void CursorUp(Console&, EditorState& s) {
  if (s.Row < 2) return;
  s.CursorOffset -= 160;
  s.Row -= 1;
}

void TabRight(Console&, EditorState& s) {
  s.Column += s.TabSpace;
  if (s.Column > 80) {
    s.Column -= s.TabSpace;
  } else {
    s.CursorOffset += 2 * s.TabSpace;
  }
}

void NextRow(Console&, EditorState& s) {
  if (s.CursorOffset < 3680) {
    s.CursorOffset = s.CursorOffset + (80 - s.Column) * 2 + 2;
    s.Row += 1;
  } else {
    s.CursorOffset = 3680;
  }
  s.Column = 1;
}

void RowStart(Console&, EditorState& s) {
  s.CursorOffset = s.CursorOffset - 2 * s.Column + 2;
  s.Column = 1;
}

void TopLeft(Console&, EditorState& s) {
  s.CursorOffset = 0;
  s.Row = 1;
  s.Column = 1;
}

void RowEnd(Console& console, EditorState& s) {
  s.LineText.clear();
  for (int column = 1; column <= 80; ++column) {
    s.LineText.push_back(static_cast<char>(console.ReadPageByte(CellOffset(s.Row, column))));
  }
  while (!s.LineText.empty() && s.LineText.back() == ' ') s.LineText.pop_back();
  s.Column = 1 + static_cast<int>(s.LineText.size());
  if (s.Column > 80) s.Column = 80;
  if (s.LineText.empty()) s.Column = 80;
  s.CursorOffset = 160 * s.Row + 2 * s.Column - 162;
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
  s.Column -= 1;
  if (s.Column < 1) {
    s.Column = 1;
  } else {
    s.CursorOffset -= 2;
  }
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
  if (s.InsertMode == 1) {
    InsertCharacter(console, s, key);
    return;
  }
  WriteCell(console, s.CursorOffset, key.first(), s.CurrentAttribute);
  s.Modified = 1;
  if (s.CursorOffset == kLastOffset) {
    console.MoveCursor(24, 80);
    return;
  }
  s.Column += 1;
  s.CursorOffset += 2;
  if (s.Column > 80) {
    s.Column = 1;
    s.Row += 1;
    if (s.Row > 24) s.Row = 24;
  }
}

void InsertCharacter(Console& console, EditorState& s, KeyCode key) {
  const int length = CopyRowPart(console, s);
  if (static_cast<int>(key.size()) + length + s.Column > 81) {
    console.Tone(1500, 2);
    return;
  }
  WriteCell(console, s.CursorOffset, key.first(), s.CurrentAttribute);
  s.Column += 1;
  s.CursorOffset += 2;
  for (int i = 1; i <= length; ++i) {
    WriteCell(console, s.CursorOffset + 2 * (i - 1), s.LineChars[static_cast<std::size_t>(i)],
              s.LineAttrs[static_cast<std::size_t>(i)]);
  }
  if (s.Column > 80) {
    s.Column = 80;
    s.CursorOffset -= 2;
    console.Tone(1500, 2);
    return;
  }
  console.MoveCursor(s.Row, s.Column);
}

}  // namespace kelip
