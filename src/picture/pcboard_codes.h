#pragma once
// PCBoard's @X codes: "@X" and two hexadecimal digits, the background then
// the foreground, which together are the attribute byte itself: a
// background digit 8 to F blinks, a foreground digit 8 to F is high
// intensity. @X00 does not set black on black but keeps the colour in
// force, and @XFF brings the kept colour back, so those two colours have no
// code: black on black is written as dark grey on black (@X08), blinking
// white on light grey as white on light grey (@X7F). Every other @ code
// (@USER@, @CLS@, @PAUSE@, @X without two hex digits) is text.

#include <string>
#include <string_view>

#include "picture/board_codes.h"

namespace kelip {

extern const BoardCodes kPCBoardCodes;

struct PictureRead;
PictureRead ReadPCBoardPicture(std::string_view bytes, int startAttribute = 7);
std::string PCBoardFileBytes(const Picture& picture, int rows, int columns);
// What @X codes cannot hold: cells in CCA 0 or 255, and "@X" and two hex
// digits in the picture's text.
BoardCodeLosses PCBoardLosses(const Picture& picture, int rows, int columns);

}  // namespace kelip
