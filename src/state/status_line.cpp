// Row 25 while no dialog uses it: the frame with the file name, and the fields
// that change from key to key.

#include <cstring>
#include <string>
#include <string_view>

#include "state/state.h"
#include "host/names.h"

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

void DrawStatusFields(Console& console, EditorState& s) {
  // Drawn on every key: the blanks are one constant, the numbers made in
  // place.
  constexpr std::string_view kBlanks = "         ";
  console.SetColours(7, 1);
  console.MoveCursor(kStatusRow, 1, Visibility::Hidden);
  console.WriteText(kBlanks.substr(0, 9));
  console.MoveCursor(kStatusRow, 1);
  const Number row(s.Row), column(s.Column);
  char position[sizeof row.text + sizeof column.text + 1];
  const std::string_view r = row.View(), c = column.View();
  std::memcpy(position, r.data(), r.size());
  position[r.size()] = ',';
  std::memcpy(position + r.size() + 1, c.data(), c.size());
  console.WriteText(std::string_view(position, r.size() + 1 + c.size()));
  console.MoveCursor(kStatusRow, 12);
  // Columns 12 to 18: the widest name ("PCBoard") reaches column 18.
  console.WriteText(kBlanks.substr(0, kLongestFormatName));
  console.MoveCursor(kStatusRow, 12);
  console.WriteText(FormatText(s.FormatName));
  console.MoveCursor(kStatusRow, 20);
  console.WriteText(kBlanks.substr(0, 3));
  console.MoveCursor(kStatusRow, 20);
  if (s.InsertMode) {
    console.SetColours(31, 1);
    console.WriteText("Ins");
  } else {
    console.SetColours(7, 1);
    console.WriteText("Typ");
  }
  console.SetColours(7, 1);
  // The whole field, columns 24-28: a change from three digits to one (a
  // Heart step from a colour the table lacks) must not leave a digit behind.
  console.MoveCursor(kStatusRow, 24);
  console.WriteText(kBlanks.substr(0, 5));
  console.MoveCursor(kStatusRow, 24);
  console.WriteNumber(s.CurrentAttribute);
  console.MoveCursor(kStatusRow, 33);
  console.WriteText(" ");
  console.MoveCursor(kStatusRow, 34);
  console.WriteText(Number(s.PageNumber).View().substr(1));
  console.MoveCursor(s.Row, s.Column, Visibility::Shown);
}

}  // namespace kelip
