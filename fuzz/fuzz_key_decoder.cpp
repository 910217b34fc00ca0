// Any byte stream, split at any points and with the ESC wait running out at
// any point, decodes without failing, and every key it gives is a KeyCode the
// keyboard could deliver, in either key profile (the input's first byte picks
// it). Mouse reports come out as mouse KeyCodes on the page's cells, and a
// whole SGR mouse report, however it is split across reads, gives exactly one
// mouse KeyCode and no characters.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "terminal/key_decoder.h"

namespace {

void CheckKey(const kelip::KeyCode& key) {
  if (key.empty() || key.size() > 2 || (key.size() == 2 && key.first() != 0)) std::abort();
  if (key.IsMouse()) {
    const kelip::MouseEvent& m = key.mouse();
    if (m.row < 1 || m.column < 1 || m.button > 7 || m.action > kelip::MouseEvent::Release) std::abort();
  }
}

// A report built from the input's first bytes, fed in pieces of their sizes.
void WholeReportGivesOneMouseKey(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return;
  const std::string report = "\x1b[<" + std::to_string(data[0] & 0x7F) + ";" + std::to_string(1 + data[1] % 200) + ";" +
                             std::to_string(1 + data[2] % 200) + ((data[3] & 1) ? "m" : "M");
  kelip::KeyDecoder decoder;
  std::size_t at = 0;
  for (std::size_t i = 4; at < report.size(); ++i) {
    const std::size_t piece = i < size ? 1 + (data[i] & 7) : report.size();
    decoder.Feed(std::string_view(report).substr(at, piece));
    at += piece;
  }
  int mouseKeys = 0;
  while (decoder.HasKey()) {
    if (!decoder.NextKey().IsMouse()) std::abort();
    ++mouseKeys;
  }
  if (mouseKeys != 1 || decoder.Pending()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  WholeReportGivesOneMouseKey(data, size);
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
      CheckKey(decoder.NextKey());
    }
  }
  decoder.Timeout();
  if (decoder.Pending()) std::abort();
  return 0;
}
