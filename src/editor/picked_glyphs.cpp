// ALT-J: the glyph picker's choice at the cursor, or in a slot of the
// current template (F1 to F10), where it stays until the program ends.

#include "colour/glyph_picker.h"
#include "editor/drawing_tools.h"
#include "editor/editor.h"

namespace kelip {
namespace {

constexpr int kRefusedHertz = 1500;
constexpr double kRefusedTicks = 2;

// The characters the key loop takes as commands (CTRL-C, Backspace, Tab,
// Enter, ESC), not as glyphs to place.
bool IsCommandCharacter(std::uint8_t glyph) {
  return glyph == keys::CtrlC.first() || glyph == keys::Backspace.first() || glyph == keys::Tab.first() ||
         glyph == keys::Enter.first() || glyph == keys::Esc.first();
}

}  // namespace

void PickGlyphCommand(Console& console, Editor& s) {
  const std::optional<PickedGlyph> picked = PickGlyph(console, s, s.Tools.CurrentGlyph, PickerUse::Cursor);
  if (!picked) return;
  s.Tools.CurrentGlyph = picked->glyph;
  if (picked->slot == 0) {
    PlaceCharacter(console, s, KeyCode::Char(picked->glyph));
    s.UndoRun.clear();  // a step of its own, not part of a run of typing
    return;
  }
  // F1 to F10 type their glyphs as keys, and these keys are commands.
  if (IsCommandCharacter(picked->glyph)) {
    console.Tone(kRefusedHertz, kRefusedTicks);
    return;
  }
  s.Tools.SlotGlyph[static_cast<std::size_t>(s.TemplateIndex - 1)][static_cast<std::size_t>(picked->slot - 1)] =
      picked->glyph;
}

}  // namespace kelip
