// Any bytes as the new readers take them: a BIN file of any width a SAUCE
// record can give, an XBin file (header, palette, font, compressed Cells),
// UTF-8 text, and Synchronet's Ctrl-A codes with their cursor moves.
// Checked: the run ends within the picture, a picture written in BIN or
// XBin and read back is the same Cells, and code page 437 bytes spelt in
// UTF-8 read back as themselves.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "picture/bin_format.h"
#include "picture/board_codes.h"
#include "picture/ctrl_a_codes.h"
#include "picture/reader.h"
#include "picture/utf8_text.h"
#include "picture/xbin_format.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  // BIN, the width from the first byte as a SAUCE record's file type.
  kelip::Sauce sauce;
  sauce.dataType = 5;
  sauce.fileType = size > 0 ? data[0] : 0;
  const kelip::PictureRead bin = kelip::ReadBinPicture(bytes, sauce);
  Check(bin.losses.columnsPastWidth >= 0 && bin.losses.rowsBelow >= 0);
  const std::string written = kelip::BinFileBytes(bin.picture, bin.picture.rows(), kelip::kColumns);
  Check(kelip::ReadBinPicture(written, std::nullopt).picture.cells == bin.picture.cells);

  // XBin, with the magic put in front so that the header is taken apart.
  const kelip::PictureRead xbin = kelip::ReadXBinPicture("XBIN\x1a" + std::string(bytes));
  Check(xbin.format == kelip::DrawingFormat::XBin);
  const kelip::PictureRead again =
      kelip::ReadXBinPicture(kelip::XBinFileBytes(xbin.picture, xbin.picture.rows(), kelip::kColumns));
  Check(again.picture.cells == xbin.picture.cells);
  Check((again.picture.font == nullptr) == (xbin.picture.font == nullptr));

  // UTF-8: decoding any bytes, and the way there and back.
  int lost = 0;
  const std::string cp437 = kelip::Cp437FromUtf8(bytes, lost);
  Check(lost >= 0 && cp437.size() <= size);
  int lostAgain = 0;
  Check(kelip::Cp437FromUtf8(kelip::SpeltIn(bytes, kelip::TextEncoding::Utf8), lostAgain) == bytes && lostAgain == 0);
  (void)kelip::Utf8EncodingOf(bytes);

  // Ctrl-A codes.
  const kelip::PictureRead ctrlA = kelip::ReadBoardCodePicture(kelip::kCtrlACodes, bytes, 7);
  Check(ctrlA.attribute >= 0 && ctrlA.attribute <= 255);
  return 0;
}
