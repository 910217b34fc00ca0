/*
 * Turns XBin bytes into a picture and a picture back into XBin bytes. Reading moves one offset
 * past the header, the palette and the font to the Cells, in that fixed order, unpacks them if
 * flagged, and has PictureOfCells lay them out; only then are the attributes mapped to the
 * standard colours. The start of each part is held within the bytes there are, so a file cut short
 * after its header still gives a picture. Writing makes the Cells first, since the header's height
 * is counted from them.
 */
#include "picture/xbin_format.h"

#include <algorithm>
#include <array>

#include "page/attribute.h"
#include "picture/bin_format.h"
#include "picture/reader.h"

namespace kelip {
namespace {

constexpr std::string_view kMagic = "XBIN\x1a";
constexpr std::size_t kHeaderBytes = 11;
constexpr std::uint8_t kHasPalette = 1;
constexpr std::uint8_t kHasFont = 2;
constexpr std::uint8_t kCompressed = 4;
constexpr std::uint8_t kNoBlink = 8;
constexpr std::uint8_t kFont512 = 16;
constexpr std::size_t kPaletteBytes = 48;

// Each byte is made unsigned before it is joined, or one above 127 would spread its sign over the
// result: 2C 01 gives 300. Both bytes must be there, which ReadXBinPicture ensures by checking the
// header's length first.
int Word(std::string_view bytes, std::size_t at) {
  return static_cast<std::uint8_t>(bytes[at]) | static_cast<std::uint8_t>(bytes[at + 1]) << 8;
}

// The first `cells` compressed Cells: runs of up to 64, each led by a byte
// whose top two bits say what repeats (nothing, the character, the
// attribute, both) and whose low six bits are the run's length less one.
std::string Decompress(std::string_view data, std::size_t cells) {
  std::string out;
  // A header may claim far more than the data holds: at most 64 Cells come
  // of every two bytes.
  out.reserve(std::min(cells, data.size() * 32) * 2);
  std::size_t at = 0;
  while (out.size() < cells * 2 && at < data.size()) {
    const auto lead = static_cast<std::uint8_t>(data[at++]);
    const int kind = lead >> 6;
    const int count = (lead & 0x3f) + 1;
    if (kind == 0) {
      for (int i = 0; i < count && at + 1 < data.size(); ++i, at += 2) out.append(data.substr(at, 2));
    } else if (kind == 3) {
      if (at + 1 >= data.size()) break;
      for (int i = 0; i < count; ++i) out.append(data.substr(at, 2));
      at += 2;
    } else {
      if (at >= data.size()) break;
      // For 42 41 07 0F 1F, kind is 1 and count is 3: 41 is kept and the output is 41 07 41 0F 41
      // 1F. Kind 2 keeps the attribute instead and reads the characters.
      const char repeated = data[at++];
      for (int i = 0; i < count && at < data.size(); ++i) {
        const char own = data[at++];
        out.push_back(kind == 1 ? repeated : own);
        out.push_back(kind == 1 ? own : repeated);
      }
    }
  }
  return out;
}

// Each colour of the file's palette as the nearest of the sixteen (of the
// first eight for a background without iCE colours); the colours that
// differ are counted.
struct PaletteMap {
  std::array<int, 16> foreground{};
  std::array<int, 16> background{};
  int changed = 0;
};

PaletteMap MapPalette(std::string_view palette, bool ice) {
  PaletteMap map;
  for (int i = 0; i < 16; ++i) {
    // Six-bit levels are stretched to 0-255 in whole numbers: 63 gives 255, 42 gives 170 and 21
    // gives 85. The mask drops the two top bits.
    const auto six = [&](int k) { return (static_cast<std::uint8_t>(palette[static_cast<std::size_t>(i * 3 + k)]) & 63) * 255 / 63; };
    const Rgb colour{six(0), six(1), six(2)};
    map.foreground[static_cast<std::size_t>(i)] = NearestPcColour(colour, 16);
    map.background[static_cast<std::size_t>(i)] = NearestPcColour(colour, ice ? 16 : 8);
    const Rgb& standard = kVgaPalette[static_cast<std::size_t>(i)];
    // Compared by position, so the standard colours in another order count as changed too.
    if (colour.r != standard.r || colour.g != standard.g || colour.b != standard.b) ++map.changed;
  }
  return map;
}

// Without iCE colours bit 7 is blink and passes through untouched: if background 1 maps to 3 and
// foreground 14 to 15, 9E becomes BF.
std::uint8_t MappedAttribute(std::uint8_t attribute, const PaletteMap& map, bool ice) {
  const int foreground = map.foreground[attribute & 15];
  if (ice) {
    const int background = map.background[attribute >> 4];
    return static_cast<std::uint8_t>(background << 4 | foreground);
  }
  const int background = map.background[(attribute >> 4) & 7];
  return static_cast<std::uint8_t>((attribute & 0x80) | (background & 7) << 4 | foreground);
}

}  // namespace

bool IsXBin(std::string_view bytes) { return bytes.substr(0, kMagic.size()) == kMagic; }

PictureRead ReadXBinPicture(std::string_view bytes) {
  if (!IsXBin(bytes) || bytes.size() < kHeaderBytes) {
    PictureRead empty = PictureOfCells({}, kColumns, 0);
    empty.format = DrawingFormat::XBin;
    return empty;
  }
  const int width = Word(bytes, 5);
  const int height = Word(bytes, 7);
  const int fontHeight = static_cast<std::uint8_t>(bytes[9]) == 0 ? 16 : static_cast<std::uint8_t>(bytes[9]);
  const auto flags = static_cast<std::uint8_t>(bytes[10]);
  const bool ice = (flags & kNoBlink) != 0;
  std::size_t at = kHeaderBytes;
  std::string_view palette;
  if (flags & kHasPalette) {
    // substr throws for a start past the end, hence the min here and below. A palette of fewer
    // than 48 bytes is ignored further down.
    palette = bytes.substr(std::min(at, bytes.size()), kPaletteBytes);
    at += kPaletteBytes;
  }
  std::shared_ptr<BitmapFont> font;
  if (flags & kHasFont) {
    const std::size_t fontBytes = static_cast<std::size_t>(fontHeight) * ((flags & kFont512) ? 512 : 256);
    font = std::make_shared<BitmapFont>();
    font->height = fontHeight;
    const std::string_view glyphs = bytes.substr(std::min(at, bytes.size()), fontBytes);
    font->glyphs.assign(glyphs.begin(), glyphs.end());
    // Missing glyph bytes become 0, so the font has its full 256 or 512 glyphs, the sizes
    // XBinFileBytes accepts.
    font->glyphs.resize(fontBytes, 0);
    at += fontBytes;
  }
  const std::string_view data = bytes.substr(std::min(at, bytes.size()));
  // Only the rows the picture keeps are unpacked.
  const int rowsKept = RowsOfCellsKept(width, height);
  const std::size_t cells = static_cast<std::size_t>(width) * static_cast<std::size_t>(rowsKept);
  const std::string decompressed = (flags & kCompressed) ? Decompress(data, cells) : std::string();
  PictureRead read = PictureOfCells((flags & kCompressed) ? std::string_view(decompressed) : data, width, height);
  read.format = DrawingFormat::XBin;
  if (palette.size() == kPaletteBytes) {
    const PaletteMap map = MapPalette(palette, ice);
    read.losses.paletteColoursChanged = map.changed;
    if (map.changed > 0) {
      for (std::size_t i = 1; i < read.picture.cells.size(); i += 2) {
        read.picture.cells[i] = MappedAttribute(read.picture.cells[i], map, ice);
      }
    }
  }
  read.picture.font = std::move(font);
  if (ice) {
    // The picture carries the no-blink flag as the iCE flag of a SAUCE record, made new here with
    // the data type SAUCE gives XBin.
    read.picture.sauce = Sauce{};
    read.picture.sauce->dataType = 6;
    read.picture.sauce->fileType = 0;
    read.picture.sauce->flags = kSauceIceColours;
  }
  return read;
}

std::string XBinFileBytes(const Picture& picture, int rows, int columns) {
  std::string file(kMagic);
  const auto word = [&file](int n) {
    file.push_back(static_cast<char>(n & 0xff));
    file.push_back(static_cast<char>((n >> 8) & 0xff));
  };
  const std::string cells = BinFileBytes(picture, rows, columns);
  word(kColumns);
  word(static_cast<int>(cells.size() / kRowBytes));
  const BitmapFont* font = picture.font.get();
  // A font 16 high must hold 4096 or 8192 bytes. One of another size is left out and the height
  // written is 16, since a reader finds the Cells by counting the font's bytes from the height and
  // the flags.
  const bool fontWhole = font && (font->glyphs.size() == static_cast<std::size_t>(font->height) * 256 ||
                                  font->glyphs.size() == static_cast<std::size_t>(font->height) * 512);
  file.push_back(static_cast<char>(fontWhole ? font->height : 16));
  std::uint8_t flags = 0;
  if (fontWhole) flags |= kHasFont;
  if (fontWhole && font->glyphs.size() == static_cast<std::size_t>(font->height) * 512) flags |= kFont512;
  if (IceColours(picture)) flags |= kNoBlink;
  file.push_back(static_cast<char>(flags));
  if (fontWhole) file.append(font->glyphs.begin(), font->glyphs.end());
  file += cells;
  return file;
}

}  // namespace kelip
