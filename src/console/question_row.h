#pragma once
// Row 25 as the question row: every question of the program is asked there,
// with the TextWindow set to that row alone so that typed answers and the
// line ends after them touch nothing else.

#include <exception>
#include <string>
#include <string_view>

#include "console/console.h"
#include "page/keycode.h"

namespace kelip {

// A scope guard: while it lives, row 25 alone is the TextWindow; when the
// question ends, by whichever return, the TextWindow is rows 1 to 25 again
// and, where asked, the colours are the editor's light grey on blue. When the
// session itself ends inside the question (SessionEnd unwinding), the console
// is left as the question had it: nothing more is shown.
class QuestionRow {
 public:
  enum class Afterwards { KeepColours, EditorColours };

  explicit QuestionRow(Console& console, Afterwards afterwards = Afterwards::KeepColours);
  ~QuestionRow();
  QuestionRow(const QuestionRow&) = delete;
  QuestionRow& operator=(const QuestionRow&) = delete;

  // The row blank in these colours, the cursor at its column 1.
  void Clear(int foreground, int background);

 private:
  Console& console_;
  Afterwards afterwards_;
  int exceptionsAtStart_;
};

// A name as a row-25 text shows it in at most `room` columns: whole where
// it fits, else cut with "~" as its last character.
std::string NameInRoom(std::string_view name, std::size_t room);

// Row 25 tells something about a file and waits for a key: " NAME" in red
// on light grey, the message and " - Press any key." in black. The row
// holds it all within 79 columns, so that nothing scrolls it away: the name
// is shortened for a long message, the message only where even a one-letter
// name leaves no room, and the end always stands whole.
inline constexpr std::string_view kPressAnyKey = " - Press any key.";
inline constexpr std::size_t kTellWidth = 79;
// The overwrite question after the name, spelt so.
inline constexpr std::string_view kAlreadyExists = " allready exists - Overwrite it? [y/N]";
void TellAboutFile(Console& console, std::string_view name, std::string_view message);

// A key answer to a "[y/N]" question (only Y means yes) or a "[Y/n]" one (only
// N means no); either letter in either case.
enum class DefaultAnswer { No, Yes };
constexpr bool AnswersYes(KeyCode key, DefaultAnswer answerByDefault) {
  const KeyCode upper = UpperCaseKey(key);
  return answerByDefault == DefaultAnswer::No ? upper == KeyCode::Char('Y') : upper != KeyCode::Char('N');
}

}  // namespace kelip
