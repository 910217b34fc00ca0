#pragma once
// The drawing tools of the key loop: half-block painting (ALT-W), the glyph
// picker (ALT-J), the flood fill (ALT-Q), going to a cell (ALT-X) and blocks
// that move (M while a block is marked, or a mouse drag inside it).

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/page_regions.h"
#include "page/keycode.h"
#include "page/page.h"
#include "state/state.h"

namespace kelip {

struct Editor;

// --- Half-block painting ---------------------------------------------------
// The colours a viewer shows in the two halves of a cell: ▀ ▄ █ and the
// blanks are read as two pixels; any other glyph as its background in both.
struct HalfColours {
  int upper = 0;  // 0-15
  int lower = 0;
};
HalfColours HalvesOf(Cell cell, bool ice);
// The cell with one half painted in a colour (0-15) and the other half kept:
// ▀, ▄, █ or a blank, with the colours swapped where the background could
// not show the other half's colour. A bright colour fits the background only
// with iCE colours; where neither half fits it, the other half takes its dark
// counterpart.
Cell PaintedHalf(Cell cell, bool lowerHalf, int colour, bool ice);

void ToggleHalfBlocks(Console&, Editor&);
// The mode's keys first while it is on; false for a key it leaves to the
// dispatch table.
bool HalfBlockKey(Console&, Editor&, KeyCode key);
void DrawHalfBlockField(Console&, const Editor&);

// --- The other tools --------------------------------------------------------
void PickGlyphCommand(Console&, Editor&);
void FloodFill(Console&, Editor&);
void GoToCell(Console&, Editor&);

// A marked block on the move: M starts it; while it moves, MovingBlockKey
// takes the keys (false for one it leaves to the dispatch table, after the
// block is put down and the marking ended).
void StartMovingBlock(Console&, Editor&);
bool MovingBlockKey(Console&, Editor&, KeyCode key);
void MoveBlockTo(Console&, Editor&, int top, int left);
// Puts the block down where it stands: marked there (what is on the page of
// it), or not.
void PutMovingBlockDown(Console&, Editor&, bool staysMarked);
// Row 25's text while it moves: its size and the keys.
std::string MovingBlockStatus(const Editor&);

}  // namespace kelip
