#pragma once
// Text that slides along one screen row, and the animated title at start-up
// that is made of it.

#include <string_view>

#include "console/console.h"
#include "page/keycode.h"
#include "state/state.h"

namespace kelip {

// Where a line comes in; with any other value nothing but the band is drawn.
enum EntrySideCode : int { kEnterFromRight = 0, kEnterFromLeft = 1 };
// Where a line rests: in the centre, stopping or pausing there; a value above
// 0 is a column, and the line stops just right of it.
enum StopColumnCode : int { kStopAtCentre = -1, kPauseAtCentre = 0 };
// Foreground that cycles through the colours 1 to 15, after a first step in 0.
inline constexpr int kCyclingColours = -1;

// How one line of text moves. The speed is a count of keyboard polls per step,
// so a key is noticed within one poll and the speed follows the poll duration.
struct AnimatedTextParameters {
  std::string_view Text;  // up to 79 characters; a longer one draws nothing
  int EntrySide;          // an EntrySideCode
  int TextRow;
  int Delay;        // keyboard polls after every step, at least 1
  int RestSeconds;  // the pause at the rest column; 0 or less: no pause and no stop
  int Wrap;         // 1: what leaves by one edge comes back at the other
  int Passes;       // 0 or less: until a key
  int StopColumn;   // a StopColumnCode, or a column
  int Foreground;   // 0-31, or kCyclingColours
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
// How the title leaves the screen, also when it is not shown: the page
// cleared in light grey on black, the status frame, the cursor at 12, 40.
void LeaveTitle(Console&, EditorState&);

}  // namespace kelip
