#pragma once
// PCBoard's @X codes: "@X" and two hexadecimal digits, the background then
// the foreground, which together are the attribute byte itself: a
// background digit 8 to F blinks, a foreground digit 8 to F is high
// intensity. @X00 does not set black on black but keeps the colour in
// force, and @XFF brings the kept colour back, so those two colours have no
// code: black on black is written as dark grey on black (@X08), blinking
// white on light grey as white on light grey (@X7F). Every other @ code
// (@USER@, @CLS@, @PAUSE@, @X without two hex digits) is text.

#include "picture/board_codes.h"

namespace kelip {

extern const BoardCodes kPCBoardCodes;

}  // namespace kelip
