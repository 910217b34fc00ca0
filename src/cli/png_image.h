#pragma once
// A picture as a PNG image, drawn by libansilove (the renderer the art
// archives use): 8 × 16 pixels a Cell in the IBM VGA font (or the font an
// XBin file brought), the sixteen VGA colours, and the blink bit as an
// intense background where the picture is in iCE colours.

#include <string>

#include "picture/picture.h"

namespace kelip {

// Writes rows 1 to `rows` of the picture, 80 columns, to the host path as a
// PNG file. Empty when it was written, else why not.
std::string WritePng(const Picture& picture, int rows, const std::string& hostPath);

}  // namespace kelip
