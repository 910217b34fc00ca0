#pragma once
// Text that slides along one screen row, and the animated title at start-up
// that is made of it.

#include <string_view>

#include "console/console.h"
#include "console/keycode.h"
#include "editor/state.h"

namespace kelip {

// How one line of text moves. The speed is a count of keyboard polls per step,
// so a key is noticed within one poll and the speed follows the poll duration.
struct AnimatedTextParameters {
  std::string_view Text;  // 1 to 79 characters; 80 or more draws nothing
  int EntrySide;    // 0: enters at the right and travels left; 1: from the left; other: nothing
  int TextRow;
  int Delay;        // keyboard polls after every step; below 1 counts as 1
  int RestSeconds;  // wait at the rest column; 0 or less: no pause and no stop
  int Wrap;         // 1: what leaves by one edge comes back at the other
  int Passes;       // 0 or less: until a key
  int StopColumn;   // -1 stop at the centre, 0 pause there and go on, above 0 stop right of it
  int Foreground;   // 0-31, or -1 for colours that cycle 1 to 15 after a first step in 0
  int Background;   // 0-7; above 0 also lays a band of that colour across the row
};

// The column right of which the text's first character rests.
int RestColumn(int entrySide, int length, int stopColumn);

// Moves the text along its row, polling the keyboard after every step. Result
// is the key that ended it (taken from the keyboard), or empty when it ran to
// its end or stopped at its rest column. Leaves its last colours set.
void AnimatedText(Console& console, const AnimatedTextParameters& line, KeyCode& result);

// The animated title at start-up; any key ends it and is taken.
void TitleScreen(Console&, EditorState&);

}  // namespace kelip
