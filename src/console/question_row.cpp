/*
 * Narrows the text window to the status row while a guard object lives, and on that guard builds a
 * file message fitted to one row, shown until a key comes.
 */
#include "console/question_row.h"

#include "page/page.h"

namespace kelip {

QuestionRow::QuestionRow(Console& console, Afterwards afterwards)
    : console_(console), afterwards_(afterwards), exceptionsAtStart_(std::uncaught_exceptions()) {
  console_.SetTextWindow(kStatusRow, kStatusRow);
}

QuestionRow::~QuestionRow() {
  // Compared with the count at construction, not with zero, so a question opened during an
  // unwinding still restores the window when it ends normally.
  if (std::uncaught_exceptions() > exceptionsAtStart_) return;
  console_.SetTextWindow(1, kStatusRow);
  if (afterwards_ == Afterwards::EditorColours) console_.SetColours(7, 1);
}

void QuestionRow::Clear(int foreground, int background) {
  console_.SetColours(foreground, background);
  console_.ClearWindow();
}

std::string NameInRoom(std::string_view name, std::size_t room) {
  if (name.size() <= room) return std::string(name);
  // Without this, room - 1 would wrap round and keep the whole name.
  if (room == 0) return {};
  return std::string(name.substr(0, room - 1)) + "~";
}

void TellAboutFile(Console& console, std::string_view name, std::string_view message) {
  QuestionRow row(console);
  row.Clear(0, 7);
  constexpr std::size_t kLeast = 2;  // one letter and "~"
  const std::size_t fixed = 1 + kPressAnyKey.size();
  // The fixed part is 18 columns, so a message keeps at most 59; the unsigned subtraction for the
  // name's room then never falls below 2.
  if (fixed + kLeast + message.size() > kTellWidth) message = message.substr(0, kTellWidth - fixed - kLeast);
  console.SetColours(4, 7);
  console.WriteText(" " + NameInRoom(name, kTellWidth - fixed - message.size()));
  console.SetColours(0, 7);
  console.WriteText(message);
  console.WriteText(kPressAnyKey);
  console.Tone(2000, 2);
  console.WaitKey();
}

}  // namespace kelip
