// Any file's bytes: the reader in load and in view mode, and our ANSI
// interpretation fed the same bytes directly. Checked: the run ends, nothing
// is written outside the drawing's rows (row 25 and the bytes around the
// page object stay as they were), and the editor's state stays in range.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/memory_backend.h"
#include "drawfiles/ansi_interpreter.h"
#include "drawfiles/reader.h"
#include "editor/editor.h"

namespace {

constexpr int kDrawingBytes = kelip::kDrawingRows * kelip::kRowBytes;

void Check(bool ok) {
  if (!ok) std::abort();
}

bool StateInRange(const kelip::EditorState& state) {
  return state.CurrentAttribute >= 0 && state.CurrentAttribute <= 255 &&
         (state.FormatName == "Ascii" || state.FormatName == "Ansi" || state.FormatName == "Heart");
}

// A page filled with a pattern, so that any byte the reader writes outside
// rows 1-24 shows. (Whole-page copies keep each run fast.)
const kelip::PageImage& Pattern() {
  static const kelip::PageImage pattern = [] {
    kelip::PageImage p{};
    for (std::size_t o = 0; o < p.size(); ++o) p[o] = static_cast<std::uint8_t>(o * 7 + 1);
    return p;
  }();
  return pattern;
}

void FillPattern(kelip::Console& console) { console.Page() = Pattern(); }

bool StatusRowIsPattern(const kelip::Console& console) {
  const kelip::PageImage& page = console.Page();
  return std::memcmp(page.data() + kDrawingBytes, Pattern().data() + kDrawingBytes,
                     kelip::kPageBytes - kDrawingBytes) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Heap objects of their own, so that AddressSanitizer sees a write past
  // the Console and its page.
  auto backend = std::make_unique<kelip::MemoryBackend>();
  auto console = std::make_unique<kelip::Console>(*backend);
  auto state = std::make_unique<kelip::EditorState>();

  // Load mode.
  FillPattern(*console);
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const std::string loaded = kelip::ReadDrawingBytes(*console, *state, kelip::ReadMode::Load, bytes).format;
  Check(loaded == "Ascii" || loaded == "Ansi" || loaded == "Heart");
  Check(state->FormatName == loaded);
  Check(StateInRange(*state));
  Check(StatusRowIsPattern(*console));

  // View mode: only the colour follows the file.
  state->CurrentAttribute = static_cast<int>(size % 256);
  state->FormatName = "Heart";
  FillPattern(*console);
  const std::string viewed = kelip::ReadDrawingBytes(*console, *state, kelip::ReadMode::View, bytes).format;
  Check(viewed == loaded);
  Check(state->FormatName == "Heart");  // view mode leaves the format alone
  Check(StateInRange(*state));
  Check(StatusRowIsPattern(*console));

  // The interpretation itself, with its position checked after every byte.
  FillPattern(*console);
  kelip::AnsiInterpreter interpreter(console->Page());
  for (std::size_t i = 0; i < size; ++i) {
    interpreter.Put(data[i]);
    Check(interpreter.Row() >= 1);
    Check(interpreter.Column() >= 1 && interpreter.Column() <= kelip::kColumns + 1);
  }
  Check(StatusRowIsPattern(*console));
  return 0;
}
