/*
 * Converts picture text between UTF-8 and code page 437 through one table of glyphs sorted by
 * character, built at its first use. Utf8EncodingOf judges a file's first bytes, Cp437FromUtf8
 * turns the whole of it into one byte a character, and SpeltIn goes the other way. Judging and
 * reading share GlyphByte and ReadAsControl, so a well-formed character that refuses an unmarked
 * file is one that reading would turn into '?'.
 */
#include "picture/utf8_text.h"

#include <algorithm>
#include <array>
#include <utility>

#include "page/cp437.h"
#include "page/utf8.h"

namespace kelip {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kJudgedBytes = std::size_t{64} << 10;
constexpr char kTextEnd = 26;

// The glyphs of bytes 1 to 255, by character, for a quick look-up.
using GlyphTable = std::array<std::pair<char32_t, std::uint8_t>, 255>;
const GlyphTable& GlyphsByCharacter() {
  static const GlyphTable table = [] {
    GlyphTable glyphs{};
    for (int byte = 1; byte < 256; ++byte) {
      glyphs[static_cast<std::size_t>(byte - 1)] = {Cp437ToUnicode(static_cast<std::uint8_t>(byte)),
                                                     static_cast<std::uint8_t>(byte)};
    }
    glyphs[255 - 1].first = U'\u00A0';  // 255 shows as a blank: the no-break space
    // GlyphByte searches by halves and needs this order, so 255's character has to be set before
    // the sort.
    std::sort(glyphs.begin(), glyphs.end());
    return glyphs;
  }();
  return table;
}

// The byte whose glyph the character is, or -1.
int GlyphByte(char32_t character) {
  if (character < 0x80) return static_cast<int>(character);
  const GlyphTable& glyphs = GlyphsByCharacter();
  // Byte 0 sorts before every byte in the table, so the search stops at the first entry with this
  // character.
  const auto found = std::lower_bound(glyphs.begin(), glyphs.end(), std::pair<char32_t, std::uint8_t>{character, 0});
  return found != glyphs.end() && found->first == character ? found->second : -1;
}

// Bytes that every reader takes as a code or a line end, not as a glyph.
bool ReadAsControl(int byte) { return byte == 3 || byte == 10 || byte == 13 || byte == 26 || byte == 27; }

}  // namespace

std::optional<TextEncoding> Utf8EncodingOf(std::string_view bytes) {
  if (bytes.substr(0, kByteOrderMark.size()) == kByteOrderMark) return TextEncoding::Utf8WithMark;
  bytes = bytes.substr(0, std::min(bytes.size(), kJudgedBytes));
  bytes = bytes.substr(0, std::min(bytes.size(), bytes.find(kTextEnd)));
  bool wide = false;
  while (!bytes.empty()) {
    const Utf8Character character = FirstUtf8Character(bytes);
    if (character.length == 0) {
      // A character cut off where the bytes judged end is no fault.
      const bool cutOff = bytes.size() < 4 && static_cast<unsigned char>(bytes[0]) >= 0xC2;
      if (cutOff) break;
      return std::nullopt;
    }
    if (character.length > 1) {
      const int byte = GlyphByte(character.value);
      // In a file without the mark, ♥ (E2 99 A5) finds byte 3 and refuses the file, while é (C3
      // A9) finds byte 130 and passes.
      if (byte < 0 || ReadAsControl(byte)) return std::nullopt;
      wide = true;
    }
    bytes.remove_prefix(character.length);
  }
  // Plain ASCII reads the same either way and is left to code page 437.
  return wide ? std::optional(TextEncoding::Utf8) : std::nullopt;
}

// `lost` is added to, not set, so the caller gives its starting value.
std::string Cp437FromUtf8(std::string_view utf8, int& lost) {
  if (utf8.substr(0, kByteOrderMark.size()) == kByteOrderMark) utf8.remove_prefix(kByteOrderMark.size());
  std::string bytes;
  bytes.reserve(utf8.size());
  while (!utf8.empty()) {
    const Utf8Character character = FirstUtf8Character(utf8);
    if (character.length == 1) {
      bytes.push_back(utf8[0]);
      utf8.remove_prefix(1);
      continue;
    }
    const int byte = character.length == 0 ? -1 : GlyphByte(character.value);
    if (byte < 0 || ReadAsControl(byte)) {
      bytes.push_back('?');
      ++lost;
    } else {
      bytes.push_back(static_cast<char>(byte));
    }
    // A malformed byte has length 0 and is stepped over alone, which keeps the loop moving: FF 41
    // gives "?A" and one lost.
    utf8.remove_prefix(std::max<std::size_t>(character.length, 1));
  }
  return bytes;
}

std::string SpeltIn(std::string_view cp437, TextEncoding encoding) {
  if (encoding == TextEncoding::Cp437) return std::string(cp437);
  std::string utf8(encoding == TextEncoding::Utf8WithMark ? kByteOrderMark : std::string_view());
  // Room for two bytes each is an estimate: box-drawing glyphs take three, and the string grows
  // where it must.
  utf8.reserve(utf8.size() + cp437.size() * 2);
  for (const char c : cp437) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      utf8.push_back(c);
    } else if (byte == 255) {
      utf8 += "\xC2\xA0";  // the no-break space, which reads back as 255
    } else {
      utf8 += Cp437Utf8(byte);
    }
  }
  return utf8;
}

}  // namespace kelip
