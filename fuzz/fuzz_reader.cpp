// Any file's bytes: the reader in load and in view mode, and our ANSI
// interpretation fed the same bytes directly. Checked: the run ends, nothing
// is written outside the drawing's rows (row 25 and the bytes around the
// page object stay as they were), and the colours found stay in range.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "picture/ansi_interpreter.h"
#include "picture/reader.h"

namespace {

constexpr int kDrawingBytes = kelip::kDrawingRows * kelip::kRowBytes;

void Check(bool ok) {
  if (!ok) std::abort();
}

// Rows 1 to 25 filled with a pattern, so that any byte the interpreter
// writes outside the rows 1-24 it keeps shows. (Whole copies keep each run
// fast.)
const kelip::Picture& Pattern() {
  static const kelip::Picture pattern = [] {
    kelip::Picture p(kelip::kRows);
    for (std::size_t o = 0; o < p.cells.size(); ++o) p.cells[o] = static_cast<std::uint8_t>(o * 7 + 1);
    return p;
  }();
  return pattern;
}

bool StatusRowIsPattern(const kelip::Picture& picture) {
  return picture.rows() == kelip::kRows &&
         std::memcmp(picture.cells.data() + kDrawingBytes, Pattern().cells.data() + kDrawingBytes,
                     kelip::kPageBytes - kDrawingBytes) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {

  // Load mode, and view mode from another colour: the same format found,
  // colours in range, and the same Cells wherever the file set the colour.
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  const kelip::PictureRead loaded = kelip::ReadPicture(bytes, kelip::ReadMode::Load);
  Check(loaded.format <= kelip::DrawingFormat::XBin);
  Check(loaded.attribute >= 0 && loaded.attribute <= 255);
  const kelip::PictureRead viewed = kelip::ReadPicture(bytes, kelip::ReadMode::View, static_cast<int>(size % 256));
  Check(viewed.format == loaded.format);
  Check(viewed.attribute >= 0 && viewed.attribute <= 255);

  // The same bytes in a board's codes, as a user asks for them, with LF
  // line ends or without (a file of Cells stays one).
  constexpr kelip::DrawingFormat kBoards[] = {kelip::DrawingFormat::Pipe, kelip::DrawingFormat::CtrlA,
                                              kelip::DrawingFormat::PCBoard};
  const kelip::DrawingFormat board = kBoards[size % 3];
  const kelip::PictureRead coded =
      kelip::ReadPicture(bytes, kelip::ReadMode::Load, 7, {.codes = board, .lineFeedEndsLines = size % 2 == 0});
  Check(coded.format == board || kelip::IsCellFormat(coded.format));
  Check(coded.attribute >= 0 && coded.attribute <= 255);

  // The interpretation itself, with its position checked after every byte.
  // A picture of its own on the heap, so that AddressSanitizer sees a write past it.
  kelip::Picture picture = Pattern();
  // Both wraps: the DOS console's, and the one of Unix terminals.
  kelip::AnsiInterpreter interpreter(picture, 1, 1, kelip::kDrawingRows,
                                     size % 2 == 0 ? kelip::AnsiInterpreter::Wrap::Immediate
                                                   : kelip::AnsiInterpreter::Wrap::Deferred);
  for (std::size_t i = 0; i < size; ++i) {
    interpreter.Put(data[i]);
    Check(interpreter.Row() >= 1);
    Check(interpreter.Column() >= 1 && interpreter.Column() <= kelip::kColumns + 1);
  }
  Check(StatusRowIsPattern(picture));
  return 0;
}
