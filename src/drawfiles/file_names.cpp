// The drawing's file name (CTRL-C), the name rule, the overwrite question and
// the file pattern routines.

#include "drawfiles/file_names.h"

#include <algorithm>

#include "console/question_row.h"
#include "page/text.h"
#include "state/state.h"
#include "host/file_operations.h"

namespace kelip {
namespace {

constexpr std::size_t kLongestName = 12;
constexpr std::size_t kLongestBareName = 8;

void CopyIntoBuffer(std::string& buffer, std::string_view part) {
  std::copy_n(part.begin(), std::min(part.size(), buffer.size()), buffer.begin());
}

}  // namespace

std::optional<std::string> NameRule(std::string_view typed, DrawingFormat format) {
  std::string name = AsciiUpper(typed);
  const std::size_t length = name.size();
  // The fourth character from the end, where the dot of a three-letter
  // extension stands; a shorter name is judged by its first character.
  const char mark = name.empty() ? '\0' : (length < 4 ? name[0] : name[length - 4]);
  if (length > kLongestName) return std::nullopt;
  if (mark == '.') return name;
  if (length > kLongestBareName) return std::nullopt;
  name += FormatExtension(format);
  return name;
}

bool OverwriteAllowed(Console& console, std::string_view name, bool withTone) {
  // A file that does not open for reading is still a file the save would
  // replace: it is asked about too.
  if (!FileExists(name) && !NameTaken(name)) return true;
  console.ClearWindow();
  console.SetColours(4, 7);
  console.WriteText("  ");
  console.WriteText(NameInRoom(AsciiUpper(name), kTellWidth - 2 - kAlreadyExists.size()));
  console.SetColours(0, 7);
  console.WriteText(kAlreadyExists);
  if (withTone) console.Tone(800, 2);
  return AnswersYes(console.WaitKey(), DefaultAnswer::No);
}

namespace {

// The name question until an accepted name (nothing for the empty answer).
std::optional<std::string> AskNewFileName(Console& console, const EditorState& state) {
  QuestionRow question(console);
  for (;;) {
    question.Clear(0, 7);
    console.WriteText(" Enter New File Name: ");
    console.SetColours(4, 7);
    console.Tone(1500, 0.5);
    const std::string answer = console.AskWord();
    if (answer.empty()) return std::nullopt;
    const std::optional<std::string> accepted = NameRule(answer, state.FormatName);
    if (!accepted || !OverwriteAllowed(console, *accepted, false)) continue;
    console.SetColours(0, 7);
    return accepted;
  }
}

}  // namespace

void ChangeFileName(Console& console, EditorState& state, std::string& fileName) {
  if (const std::optional<std::string> accepted = AskNewFileName(console, state)) fileName = *accepted;
  state.Modified = true;
}

void PARSEFSP(std::string_view pattern, std::string& drive, int& driveLength, std::string& directory,
              int& directoryLength, std::string& name, int& nameLength) {
  std::string_view rest = pattern;
  driveLength = 0;
  directoryLength = 0;
  nameLength = 0;
  if (rest.size() >= 2 && rest[1] == ':') {
    CopyIntoBuffer(drive, rest.substr(0, 1));
    driveLength = 1;
    rest.remove_prefix(2);
  }
  int p = 0;
  RINSTR(rest, "\\", p);
  if (p == 0) {
    // Only a name, which may be empty.
    if (!rest.empty()) CopyIntoBuffer(name, rest);
    nameLength = static_cast<int>(rest.size());
    return;
  }
  if (p == 1) {
    CopyIntoBuffer(directory, "\\");
    directoryLength = 1;
  } else {
    CopyIntoBuffer(directory, rest.substr(0, static_cast<std::size_t>(p - 1)));
    directoryLength = p - 1;
  }
  const std::string_view after = rest.substr(static_cast<std::size_t>(p));
  if (!after.empty()) CopyIntoBuffer(name, after);
  nameLength = static_cast<int>(after.size());
}

void RINSTR(std::string_view text, std::string_view find, int& position) {
  std::string reversedText(text);
  std::string reversedFind(find);
  ReverseString(reversedText);
  ReverseString(reversedFind);
  const std::size_t found = reversedText.empty() ? std::string::npos : reversedText.find(reversedFind);
  if (found == std::string::npos) {
    position = 0;
    return;
  }
  const int i = static_cast<int>(found) + 1;
  position = static_cast<int>(text.size()) - static_cast<int>(find.size()) - i + 2;
}

void ReverseString(std::string& text) {
  const std::size_t length = text.size();
  for (std::size_t i = 0; i < length / 2; ++i) std::swap(text[i], text[length - 1 - i]);
}

}  // namespace kelip
