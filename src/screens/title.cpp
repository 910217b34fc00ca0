// The animated title at start-up, and the sliding text it is made of.

#include "screens/title.h"

#include <algorithm>
#include <string>

#include "state/state.h"

namespace kelip {
namespace {

constexpr std::string_view kBanner =
    "                              -   K E L I P   -                            1.1a";
static_assert(kBanner.size() == 79);

// The title's lines, played in order on rows 8, 10 and 15.
constexpr AnimatedTextParameters kTitleLines[] = {
    {"Brought to you by:", kEnterFromRight, 8, 10, 3, 0, 10, kStopAtCentre, 2, 0},
    {"M I R E T H.  ", kEnterFromLeft, 10, 10, 3, 0, 10, kStopAtCentre, 10, 0},
    {"Written by Mireth Software", kEnterFromLeft, 15, 300, 2, 0, 1, kPauseAtCentre, 14, 0},
    {"Making Software to make your life a little easier.", kEnterFromRight, 15, 300, 2, 0, 1, kPauseAtCentre, 11, 0},
    {"Keep your eyes open for other MIRETH products coming to a BBS near you.", kEnterFromRight, 15, 300, 2, 0, 1,
     kPauseAtCentre, 11, 0},
    {"Press any key to start creating.", kEnterFromRight, 15, 300, 2, 1, 0, kPauseAtCentre, 7, 0},
};

constexpr char kBandCharacter = '\xff';

// One run of AnimatedText: the line, where it rests, its working colour, and
// the key that ended it.
struct Slide {
  Console& console;
  const AnimatedTextParameters& line;
  std::string_view text;
  int length;
  int delay;
  int rest;
  bool cycling;
  int colour;
  KeyCode key{};
};

void WriteAt(Slide& s, int column, std::string_view text) {
  s.console.MoveCursor(s.line.TextRow, column);
  s.console.WriteText(text);
}

// The colour step and the step wait; true when a poll found a key.
bool Step(Slide& s) {
  if (s.cycling) {
    ++s.colour;
    if (s.colour > 15 || s.colour == 0) s.colour = 1;
    s.console.SetColours(s.colour, s.line.Background);
  }
  s.key = s.console.PollKeys(s.delay);
  return !s.key.empty();
}

// At the rest column the text stops (true) or pauses and goes on. A key
// pressed during the pause ends it and stays waiting for the next poll.
bool StopsAtRest(Slide& s, bool atRest) {
  if (!atRest || s.line.RestSeconds <= 0) return false;
  if (s.line.StopColumn == kStopAtCentre || s.line.StopColumn > 0) return true;
  s.console.Pause(s.line.RestSeconds);
  return false;
}

bool AnotherPassFollows(const Slide& s, int pass) { return s.line.Passes <= 0 || pass < s.line.Passes; }

// Enters at the right edge and travels left; returns when the routine ends.
void FromTheRight(Slide& s) {
  const int L = s.length;
  bool enter = true;
  for (int pass = 1;; pass += s.line.Passes > 0 ? 1 : 0) {
    if (enter) {
      for (int i = 1; i <= L; ++i) {
        WriteAt(s, 81 - i, s.text.substr(0, static_cast<std::size_t>(i)));
        if (Step(s)) return;
      }
    }
    for (int k = 1; k <= 80 - L; ++k) {
      WriteAt(s, 81 - k, " ");
      WriteAt(s, 81 - L - k, s.text);
      if (Step(s)) return;
      if (StopsAtRest(s, 81 - L - k == s.rest + 1)) return;
    }
    const bool another = AnotherPassFollows(s, pass);
    const bool headReenters = s.line.Wrap == 1 && another;
    for (int n = L - 1; n >= 1; --n) {
      WriteAt(s, 1, s.text.substr(static_cast<std::size_t>(L - n)));
      s.console.WriteText(" ");
      if (headReenters) WriteAt(s, 80 - (L - n), s.text.substr(0, static_cast<std::size_t>(L - n)));
      if (Step(s)) return;
    }
    WriteAt(s, 1, " ");
    if (!another) return;
    // Wrapping, the head has already come back in at the right.
    enter = s.line.Wrap != 1;
  }
}

// Enters at the left edge and travels right; returns when the routine ends.
void FromTheLeft(Slide& s) {
  const int L = s.length;
  std::string row;  // the whole row as the last glide step left it
  bool enter = true;
  for (int pass = 1;; pass += s.line.Passes > 0 ? 1 : 0) {
    if (enter) {
      for (int n = L; n >= 1; --n) {
        WriteAt(s, 1, s.text.substr(static_cast<std::size_t>(n - 1)));
        if (Step(s)) return;
      }
    }
    for (int k = 1; k <= 80 - L; ++k) {
      // A stop column of 1 stops the text at once, wherever it stands.
      if (StopsAtRest(s, k == s.rest + 1 || s.line.StopColumn == 1)) return;
      row = std::string(static_cast<std::size_t>(k), ' ') + std::string(s.text);
      WriteAt(s, 1, row);
      if (Step(s)) return;
    }
    const bool another = AnotherPassFollows(s, pass);
    for (int n = L; n >= 1; --n) {
      row = " " + row.substr(0, kColumns - 1);
      WriteAt(s, 1, row);
      if (s.line.Wrap != 0) WriteAt(s, 1, s.text.substr(static_cast<std::size_t>(n - 1)));
      if (Step(s)) return;
    }
    if (!another) return;
    enter = s.line.Wrap != 1;
  }
}

}  // namespace

int RestColumn(int entrySide, int length, int stopColumn) {
  // floor(c - L / 2) for a whole L is c - ceil(L / 2).
  const int halfUp = (length + 1) / 2;
  if (entrySide == kEnterFromRight) {
    if (stopColumn > 0) return std::min(stopColumn, 80 - length);
    return 38 - halfUp;
  }
  if (stopColumn > 0) return stopColumn + length > 79 ? 79 - length : stopColumn;
  return 40 - halfUp;
}

void AnimatedText(Console& console, const AnimatedTextParameters& line, KeyCode& result) {
  result = {};
  const int length = static_cast<int>(line.Text.size());
  if (length >= kColumns) return;
  const bool cycling = line.Foreground < 0;  // kCyclingColours
  Slide s{console,
          line,
          line.Text,
          length,
          std::max(line.Delay, 1),
          RestColumn(line.EntrySide, length, line.StopColumn),
          cycling,
          cycling ? 0 : line.Foreground};
  console.SetColours(s.colour, line.Background);
  if (line.Background > 0) WriteAt(s, 1, std::string(kColumns, kBandCharacter));
  if (line.EntrySide == kEnterFromRight) {
    FromTheRight(s);
  } else if (line.EntrySide == kEnterFromLeft) {
    FromTheLeft(s);
  }
  result = s.key;
}

void TitleScreen(Console& console, EditorState& s) {
  console.MoveCursor(kStatusRow, 1, Visibility::Hidden);
  console.WriteText(kBanner);
  KeyCode result;
  for (const AnimatedTextParameters& line : kTitleLines) {
    AnimatedText(console, line, result);
    if (!result.empty()) break;  // the key is the title's; the editor never sees it
  }
  LeaveTitle(console, s);
}

void LeaveTitle(Console& console, EditorState& s) {
  console.MoveCursor(12, 40, Visibility::Shown);
  console.SetColours(7, 0);
  console.ClearWindow();
  DrawStatusFrame(console, s);
  console.SetColours(7, 1);
  console.MoveCursor(12, 40);
}

}  // namespace kelip
