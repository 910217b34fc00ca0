#pragma once
// The glyph picker (ALT-J): all 256 glyphs of the code page on one screen,
// chosen with the arrows, a key or a typed number; and the block's fill
// question, which takes a glyph, its number or the picker's choice.

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/console.h"
#include "state/state.h"

namespace kelip {

struct PickedGlyph {
  std::uint8_t glyph = 0;
  int slot = 0;  // 0: chosen with Enter; 1 to 10: with F1 to F10
};

// Where the choice goes: the cursor (Enter) or a template slot (F1 to F10),
// or the answer to a question (Enter and F1 to F10 alike).
enum class PickerUse { Cursor, Answer };

// The picker over the drawing, starting on `start`; nothing when left with
// ESC. It leaves the drawing, the TextWindow and F1 to F10 as it found them,
// with shownBlock (a marked block, in rows of the drawing) shown inverse again.
std::optional<PickedGlyph> PickGlyph(Console&, EditorState&, std::uint8_t start, PickerUse use,
                                     std::optional<CellRect> shownBlock = std::nullopt);

// A glyph asked on row 25 after `question`: a key gives its own glyph, digits
// a number (0 to 255), ALT-J the picker; the glyph is shown beside the
// answer in the current colour. Nothing for an empty answer or ESC.
std::optional<std::uint8_t> AskGlyph(Console&, EditorState&, std::string_view question, int foreground,
                                     int answerForeground, int background,
                                     std::optional<CellRect> shownBlock = std::nullopt);

}  // namespace kelip
