#pragma once
// Synchronet's Ctrl-A codes: the byte 1 and one character, either case.
// K R G Y B M C W set the foreground's colour (black, red, green, brown,
// blue, magenta, cyan, light grey) and keep its intensity; 0 to 7 set the
// background in the same order (0 black, 1 red, 2 green, 3 brown, 4 blue,
// 5 magenta, 6 cyan, 7 light grey); H makes the foreground high intensity,
// I makes it blink, N goes back to normal (light grey on black, no
// intensity, no blink). Every other Ctrl-A code (L clear, P pause, the
// delays, the cursor moves, A a Ctrl-A of its own, the user levels) is text.

#include "picture/board_codes.h"

namespace kelip {

extern const BoardCodes kCtrlACodes;

}  // namespace kelip
