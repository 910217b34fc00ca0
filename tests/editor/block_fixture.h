#pragma once
// The block tests' fixture: 3 x 3 Cells at rows 5-7, columns 10-12, each row
// in its own colour, with glyphs that mirror.

#include <string>

#include "harness.h"

namespace kelip::test {

inline void PutBlockFixture(EditorHarness& h) {
  h.Put(5, 10, "\xda\xc4\xbf", 0x1E);  // ┌─┐ yellow on blue
  h.Put(6, 10, "\x11x\x10", 0x4F);     // ◄x► white on red
  h.Put(7, 10, "\xdf\xdd\xdc", 0x2A);  // ▀▌▄ green on green
}

// Its rows' glyphs, each row followed by |.
inline const std::string kBlockFixtureRows = "\xda\xc4\xbf|\x11x\x10|\xdf\xdd\xdc|";

}  // namespace kelip::test
