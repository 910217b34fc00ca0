// Any byte stream, split at any points and with the ESC wait running out at
// any point, decodes without failing, and every key it gives is a KeyCode the
// keyboard could deliver, in either key profile (the input's first byte picks
// it).

#include <cstdint>
#include <cstdlib>

#include "terminal/key_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  kelip::KeyDecoder decoder((data[0] & 1) ? kelip::KeyProfile::LinuxConsole : kelip::KeyProfile::Common);
  std::size_t i = 1;
  while (i < size) {
    // The first byte of each chunk says how long the chunk is and whether the
    // wait runs out after it.
    const std::uint8_t control = data[i++];
    const std::size_t length = control & 0x3F;
    const std::size_t n = length < size - i ? length : size - i;
    decoder.Feed(std::string_view(reinterpret_cast<const char*>(data + i), n));
    i += n;
    if (control & 0x40) decoder.Timeout();
    while (decoder.HasKey()) {
      const kelip::KeyCode key = decoder.NextKey();
      if (key.empty() || key.size() > 2 || (key.size() == 2 && key.first() != 0)) std::abort();
    }
  }
  decoder.Timeout();
  if (decoder.Pending()) std::abort();
  return 0;
}
