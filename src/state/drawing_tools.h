#pragma once
// What the drawing tools keep between keys: half-block painting (ALT-W), the
// glyph that a fill puts down, the glyphs the user put into template slots,
// and a block on the move.

#include <array>
#include <cstdint>
#include <optional>

#include "picture/cell_block.h"
#include "page/page.h"
#include "picture/picture.h"

namespace kelip {

inline constexpr int kLargestBrush = 4;

struct DrawingTools {
  // Half-block painting: each cell is two pixels, the upper and the lower.
  // The pixel cursor is the editor's cursor cell and one of its halves.
  bool HalfBlocks = false;
  bool LowerHalf = false;
  bool PenDown = false;  // the arrows paint as they move
  int Brush = 1;         // 1 to kLargestBrush pixels across and down
  // Counts the strokes, so that each is an undo step of its own.
  int Strokes = 0;

  // The glyph ALT-Q fills with: the last one placed (typed, from F1 to F10)
  // or picked (ALT-J).
  std::uint8_t CurrentGlyph = 219;

  // A glyph picked into slot n of template t: SlotGlyph[t - 1][n - 1];
  // none keeps the template's own.
  std::array<std::array<std::optional<std::uint8_t>, 10>, 10> SlotGlyph{};

  // A block on the move (M while a block is marked, or a mouse drag inside
  // it): its Cells, where its top left stands now (a row of the drawing; it
  // may stand partly beyond the drawing's edges), and the whole drawing
  // without it.
  bool Moving = false;
  CellBlock MovingCells;
  int MovingTop = 1;
  int MovingLeft = 1;
  Picture Underneath = Picture(0);
  // The mouse's grip: the cell of the block it holds.
  int GripRow = 0;
  int GripColumn = 0;
};

}  // namespace kelip
