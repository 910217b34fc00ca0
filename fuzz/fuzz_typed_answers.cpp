// Any typed line: the answer parsers, and the Console reading it as keys at a
// prompt on row 25, never fail and never touch the drawing's rows.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "console/console.h"
#include "console/memory_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string line(reinterpret_cast<const char*>(data), size);
  const std::optional<int> number = kelip::NumberAnswer(line);
  if (number && (*number < -32768 || *number > 32767)) std::abort();
  (void)kelip::WordAnswer(line);
  const int whole = kelip::WholeNumber(kelip::NumberValue(line));
  if (whole < -32768 || whole > 32767) std::abort();

  kelip::MemoryBackend backend;
  kelip::Console console(backend);
  for (int o = 0; o < 3840; ++o) console.WritePageByte(o, static_cast<std::uint8_t>(o));
  const kelip::PageImage drawing = console.Page();
  console.SetTextWindow(25, 25);
  console.MoveCursor(25, 40);
  backend.Type(line);
  backend.Type("\r");
  try {
    switch (size % 3) {
      case 0: (void)console.AskNumber(); break;
      case 1: (void)console.AskWord(); break;
      default: (void)console.AskLine(); break;
    }
  } catch (const kelip::SessionEnd&) {
  }
  for (int o = 0; o < 3840; ++o) {
    if (console.Page()[static_cast<std::size_t>(o)] != drawing[static_cast<std::size_t>(o)]) std::abort();
  }
  return 0;
}
