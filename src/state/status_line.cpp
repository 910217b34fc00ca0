// Row 25 while no dialog uses it: the frame with the file name, and the fields
// that change from key to key.

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "state/state.h"
#include "host/dos_names.h"

namespace kelip {
namespace {

const std::string& StatusFrame() {
  static const std::string frame = [] {
    const std::string bar(1, '\xb3');
    return std::string(9, ' ') + bar + std::string(8, ' ') + bar + std::string(3, ' ') + bar + std::string(5, ' ') +
           bar + "Pg:" + std::string(2, ' ') + bar + std::string(12, ' ') + bar + std::string(32, ' ');
  }();
  return frame;
}

// NumberText(n) written at the end of a small buffer, for the fields drawn
// on every key: a blank or "-", then the digits.
struct Number {
  char text[12];
  int start = sizeof text;
  explicit Number(int n) {
    unsigned magnitude = n < 0 ? 0u - static_cast<unsigned>(n) : static_cast<unsigned>(n);
    do {
      text[--start] = static_cast<char>('0' + magnitude % 10);
      magnitude /= 10;
    } while (magnitude != 0);
    text[--start] = n < 0 ? '-' : ' ';
  }
  std::string_view View() const { return {text + start, sizeof text - static_cast<std::size_t>(start)}; }
};

}  // namespace

void DrawStatusFrame(Console& console, EditorState& s) {
  console.SetColours(7, 1);
  console.MoveCursor(kStatusRow, 1);
  console.WriteText(StatusFrame());
  // A loaded host name may be longer than the field; it must not run on
  // past column 80 and scroll the drawing. A name with a directory (typed,
  // or given on the command line) shows the file's own name.
  console.MoveCursor(kStatusRow, 36);
  console.WriteText(ShownFileName(s));
}

// A field of `width` columns: the texts one after another, then blanks to
// its end (what the blanks first and the text over them leave).
struct Field {
  char text[16];
  std::size_t size = 0;
  Field& operator<<(std::string_view part) {
    const std::size_t n = std::min(part.size(), sizeof text - size);
    std::memcpy(text + size, part.data(), n);
    size += n;
    return *this;
  }
  std::string_view Padded(std::size_t width) {
    while (size < width && size < sizeof text) text[size++] = ' ';
    return {text, size};
  }
};

namespace {

// The text at the column of row 25 in the console's colours, unless the row
// shows it so already: most keys change one field, or none.
void WriteField(Console& console, int column, std::string_view text) {
  const std::uint8_t attribute = console.TextAttribute();
  const std::uint8_t* cell = std::as_const(console).Page().data() + CellOffset(kStatusRow, column);
  std::size_t same = 0;
  while (same < text.size() && cell[2 * same] == static_cast<std::uint8_t>(text[same]) && cell[2 * same + 1] == attribute) {
    ++same;
  }
  if (same == text.size()) return;
  console.MoveCursor(kStatusRow, column, Visibility::Hidden);
  console.WriteText(text);
}

}  // namespace

void DrawStatusFields(Console& console, EditorState& s) {
  // Drawn on every key: each field padded with blanks to its width, the
  // numbers made in place, and written where it changed.
  EditorState::StatusFieldsShown& shown = s.StatusShown;
  const bool all = shown.rowWrites != console.StatusRowWrites();
  console.SetColours(7, 1);
  // The cursor's row in the drawing: its row on the screen while the window
  // is at the top. Its leading blank goes where the row has five digits.
  const int pictureRow = CursorPictureRow(s);
  if (all || shown.row != pictureRow || shown.column != s.Column) {
    const Number row(pictureRow), column(s.Column);
    WriteField(console, 1, (Field{} << row.View().substr(pictureRow > 9999 ? 1 : 0) << "," << column.View()).Padded(9));
  }
  // Columns 12 to 18: the widest name ("PCBoard") reaches column 18.
  if (all || shown.format != s.FormatName) {
    WriteField(console, 12, (Field{} << FormatText(s.FormatName)).Padded(kLongestFormatName));
  }
  if (all || shown.insert != s.InsertMode) {
    console.SetColours(s.InsertMode ? 31 : 7, 1);
    WriteField(console, 20, s.InsertMode ? "Ins" : "Typ");
    console.SetColours(7, 1);
  }
  // The whole field, columns 24-28: a change from three digits to one (a
  // Heart step from a colour the table lacks) must not leave a digit behind.
  if (all || shown.attribute != s.CurrentAttribute) {
    WriteField(console, 24, (Field{} << Number(s.CurrentAttribute).View() << " ").Padded(5));
  }
  if (all || shown.page != s.PageNumber) {
    WriteField(console, 33, (Field{} << " " << Number(s.PageNumber).View().substr(1)).Padded(0));
  }
  console.MoveCursor(s.Row, s.Column, Visibility::Shown);
  shown = {pictureRow, s.Column, s.CurrentAttribute, s.PageNumber, s.FormatName, s.InsertMode, console.StatusRowWrites()};
}

}  // namespace kelip
