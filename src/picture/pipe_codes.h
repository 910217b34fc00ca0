#pragma once
// Pipe codes, as Mystic, Renegade, ENiGMA½ and others read them: a pipe and
// two digits. |00 to |15 set the foreground (the PC's sixteen colours), |16
// to |23 the background 0 to 7, and |24 to |31 the background 0 to 7
// blinking. Every other pipe (|UN, |CR, |PA, |45) is text.

#include "picture/board_codes.h"

namespace kelip {

extern const BoardCodes kPipeCodes;

}  // namespace kelip
