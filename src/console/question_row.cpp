/*
 * Narrows the TextWindow to the status row for the guard's lifetime, so that Clear blanks that row
 * alone.
 */
#include "console/question_row.h"

#include "page/page.h"

namespace kelip {

QuestionRow::QuestionRow(Console& console, Afterwards afterwards)
    : console_(console), afterwards_(afterwards), exceptionsAtStart_(std::uncaught_exceptions()) {
  console_.SetTextWindow(kStatusRow, kStatusRow);
}

QuestionRow::~QuestionRow() {
  // Compared with the count at construction, so a guard created during another unwinding still
  // restores the window.
  if (std::uncaught_exceptions() > exceptionsAtStart_) return;
  console_.SetTextWindow(1, kStatusRow);
  if (afterwards_ == Afterwards::EditorColours) console_.SetColours(7, 1);
}

void QuestionRow::Clear(int foreground, int background) {
  console_.SetColours(foreground, background);
  console_.ClearWindow();
}

}  // namespace kelip
