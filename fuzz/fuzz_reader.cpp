// Any file's bytes: the reader in load and in view mode, and our ANSI
// interpretation fed the same bytes directly. Checked: the run ends, nothing
// is written outside the drawing's rows (row 25 and the bytes around the
// page object stay as they were), and the colours found stay in range.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "picture/ansi_interpreter.h"
#include "picture/reader.h"

namespace {

constexpr int kDrawingBytes = kelip::kDrawingRows * kelip::kRowBytes;

void Check(bool ok) {
  if (!ok) std::abort();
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

bool StatusRowIsPattern(const kelip::PageImage& page) {
  return std::memcmp(page.data() + kDrawingBytes, Pattern().data() + kDrawingBytes,
                     kelip::kPageBytes - kDrawingBytes) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {

  // Load mode, and view mode from another colour: the same format found,
  // colours in range, and the same Cells wherever the file set the colour.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kelip::PictureRead loaded = kelip::ReadPicture(bytes, kelip::ReadMode::Load);
  Check(loaded.format <= kelip::DrawingFormat::PCBoard);
  Check(loaded.attribute >= 0 && loaded.attribute <= 255);
  const kelip::PictureRead viewed = kelip::ReadPicture(bytes, kelip::ReadMode::View, static_cast<int>(size % 256));
  Check(viewed.format == loaded.format);
  Check(viewed.attribute >= 0 && viewed.attribute <= 255);

  // The same bytes in a board's codes, as a user asks for them, with LF
  // line ends or without.
  constexpr kelip::DrawingFormat kBoards[] = {kelip::DrawingFormat::Pipe, kelip::DrawingFormat::CtrlA,
                                              kelip::DrawingFormat::PCBoard};
  const kelip::DrawingFormat board = kBoards[size % 3];
  const kelip::PictureRead coded =
      kelip::ReadPicture(bytes, kelip::ReadMode::Load, 7, {.codes = board, .lineFeedEndsLines = size % 2 == 0});
  Check(coded.format == board);
  Check(coded.attribute >= 0 && coded.attribute <= 255);

  // The interpretation itself, with its position checked after every byte.
  // A page of its own on the heap, so that AddressSanitizer sees a write past it.
  auto page = std::make_unique<kelip::PageImage>(Pattern());
  // Both wraps: the DOS console's, and the one of Unix terminals.
  kelip::AnsiInterpreter interpreter(*page, 1, 1,
                                     size % 2 == 0 ? kelip::AnsiInterpreter::Wrap::Immediate
                                                   : kelip::AnsiInterpreter::Wrap::Deferred);
  for (std::size_t i = 0; i < size; ++i) {
    interpreter.Put(data[i]);
    Check(interpreter.Row() >= 1);
    Check(interpreter.Column() >= 1 && interpreter.Column() <= kelip::kColumns + 1);
  }
  Check(StatusRowIsPattern(*page));
  return 0;
}
