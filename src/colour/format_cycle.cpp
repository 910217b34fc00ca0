/*
 * Moves FormatCycle one step round its cycle, Ascii and any unlisted value going to Ansi, then
 * copies it to FormatName.
 */
#include "colour/format_cycle.h"

namespace kelip {

void ChangeFormat(Console&, EditorState& s) {
  if (s.FormatCycle == DrawingFormat::Heart) {
    s.FormatCycle = DrawingFormat::Ascii;
  } else if (s.FormatCycle == DrawingFormat::Ansi) {
    s.FormatCycle = DrawingFormat::Heart;
  } else {
    s.FormatCycle = DrawingFormat::Ansi;
  }
  s.FormatName = s.FormatCycle;
}

}  // namespace kelip
