#pragma once
// Synchronet's Ctrl-A codes: the byte 1 and one character, either case.
// K R G Y B M C W set the foreground's colour (black, red, green, brown,
// blue, magenta, cyan, light grey) and keep its intensity; 0 to 7 set the
// background in the same order (0 black, 1 red, 2 green, 3 brown, 4 blue,
// 5 magenta, 6 cyan, 7 light grey); H makes the foreground high intensity,
// I makes it blink, N goes back to normal (light grey on black, no
// intensity, no blink).
// The codes that only place text are shown as Synchronet shows them on a
// terminal of 80 columns: a byte of 128 or more moves the cursor right by
// that byte less 127 columns, < one column left, [ to column 1, ] a row
// down, / to the next row unless at column 1, ? the same and a blank row
// unless the row above is blank, ' and ` home, L clears the screen and goes
// home, > clears to the end of the row, J to the end of the screen, Z ends
// the text, A is a Ctrl-A shown as its glyph, and \ (a new line only on a
// narrower terminal) does nothing. They are not written back: a save writes
// the Cells they made.
// Every other Ctrl-A code stays text: those that put in user data (D date,
// T time, the @-like codes), pause (P, Q) or wait (, ; .), the user-level
// and flag codes, the pushed and popped colours (+ -), the theme and
// rainbow colours (U X), the bright background (E, F) and the file include.

#include "picture/board_codes.h"

namespace kelip {

extern const BoardCodes kCtrlACodes;

}  // namespace kelip
