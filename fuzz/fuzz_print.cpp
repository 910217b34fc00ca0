// Any file through --print's path: read by the reader off the screen, then
// written as text in plain, 16-colour and 24-bit form; and any name through
// the text that error messages show. Checked: the text holds nothing but
// glyphs, line ends and our own SGR, no more rows than the picture holds; a message's text
// has no control character and shows the same when cleaned again.

#include <stdlib.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../tests/terminal_output_check.h"
#include "cli/pictures.h"

namespace {

std::string fileName;

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/kelip-fuzz-print-XXXXXX";
  if (!mkdtemp(pattern)) std::abort();
  fileName = std::string(pattern) + "/FUZZ.ANS";
  static std::string directory = pattern;
  std::atexit([] {
    std::remove(fileName.c_str());
    std::remove(directory.c_str());
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  {
    std::FILE* f = std::fopen(fileName.c_str(), "wb");
    if (!f) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
  }
  Check(!kelip::CannotRead(fileName));
  const kelip::PictureOnCommandLine named = kelip::ReadNamedPicture(fileName);
  Check(named.error.empty());
  const kelip::Extent extent = kelip::PictureExtent(named.picture);
  Check(extent.rows >= 0 && extent.rows <= named.picture.rows());
  Check(extent.columns >= 0 && extent.columns <= kelip::kColumns);
  Check((extent.rows == 0) == (extent.columns == 0));
  for (const std::optional<kelip::ColourMode> colours :
       {std::optional<kelip::ColourMode>(), std::optional(kelip::ColourMode::Sgr16),
        std::optional(kelip::ColourMode::TrueColour)}) {
    const std::string text = kelip::PictureText(named.picture, colours);
    Check(!kelip::testing::FirstForbiddenBytes(text));
    std::size_t lines = 0;
    for (char c : text) lines += c == '\n' ? 1 : 0;
    Check(lines == static_cast<std::size_t>(extent.rows));
    if (!colours) Check(text.find('\x1b') == std::string::npos);
  }

  const std::string name(reinterpret_cast<const char*>(data), size);
  const std::string shown = kelip::ShownOnTerminal(name);
  for (unsigned char c : shown) Check(c >= 0x20 && c != 0x7f);
  Check(kelip::ShownOnTerminal(shown) == shown);
  return 0;
}
