/*
 * Asks in turn for the title, author, group and iCE colours of the drawing's SAUCE record, and
 * passes the colour flag to the console. The answers gather in a copy, and the editor's state
 * changes only when that copy ends up different, so keeping every value leaves the drawing as it
 * was.
 */
#include "drawfiles/sauce_dialog.h"

#include <string>

#include "console/question_row.h"
#include "picture/sauce.h"

namespace kelip {
namespace {

void QuestionTone(Console& console) { console.Tone(1500, 0.5); }

// "Title [Main Menu]: ", the answer typed after it: the text kept for an
// empty answer, none for blanks only, else the answer cut to the field.
std::string AskField(Console& console, std::string_view label, const std::string& now, std::size_t longest) {
  console.SetColours(0, 7);
  console.ClearWindow();
  console.WriteText(std::string(label) + " [");
  console.SetColours(4, 7);
  console.WriteText(now);
  console.SetColours(0, 7);
  console.WriteText("]: ");
  QuestionTone(console);
  console.SetColours(4, 7);
  const std::string answer = console.AskLine();
  if (answer.empty()) return now;
  if (answer.find_first_not_of(' ') == std::string::npos) return {};
  return answer.substr(0, longest);
}

}  // namespace

void EditSauce(Console& console, EditorState& state) {
  QuestionRow question(console, QuestionRow::Afterwards::EditorColours);
  question.Clear(0, 7);
  // A drawing without a record starts from an empty one, and gets a record only if an answer
  // changes something.
  const Sauce before = state.DrawingSauce.value_or(Sauce{});
  Sauce sauce = before;
  sauce.title = AskField(console, " SAUCE Title", sauce.title, kSauceTitleLength);
  sauce.author = AskField(console, " Author", sauce.author, kSauceAuthorLength);
  sauce.group = AskField(console, " Group", sauce.group, kSauceGroupLength);

  const bool iceWas = (sauce.flags & kSauceIceColours) != 0;
  console.SetColours(0, 7);
  console.ClearWindow();
  console.WriteText(iceWas ? " iCE colours (blink shows as a bright background) - keep them? [Y/n]: "
                           : " iCE colours (blink shows as a bright background) - use them? [y/N]: ");
  QuestionTone(console);
  const bool ice = AnswersYes(console.WaitKey(), iceWas ? DefaultAnswer::Yes : DefaultAnswer::No);
  // Only the iCE bit is set or cleared; the record's other flags pass through unchanged.
  sauce.flags = static_cast<std::uint8_t>(ice ? sauce.flags | kSauceIceColours : sauce.flags & ~kSauceIceColours);

  if (sauce == before) return;
  // Only a new record is dated here, an existing one keeps its date; the test must precede the
  // assignment below, which fills DrawingSauce.
  if (!state.DrawingSauce) sauce.date = TodaysSauceDate();
  state.DrawingSauce = sauce;
  state.Modified = 1;
  ShowIceColours(console, state);
}

void ShowIceColours(Console& console, const EditorState& state) {
  // Without a record the flag counts as off, which also resets what an earlier drawing had
  // switched on.
  console.SetIceColours(state.DrawingSauce && (state.DrawingSauce->flags & kSauceIceColours) != 0);
}

}  // namespace kelip
