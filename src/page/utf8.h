#pragma once
// Reading UTF-8, as host names, typed text and the terminal's bytes come.

#include <cstddef>
#include <string_view>

namespace kelip {

// The well-formed UTF-8 character at the start of the text: its length in
// bytes and its value. Length 0 where the bytes begin none: a stray or
// missing continuation, an overlong form, a surrogate, a value past U+10FFFF,
// or text that ends inside the character.
struct Utf8Character {
  std::size_t length = 0;
  char32_t value = 0;
};

constexpr Utf8Character FirstUtf8Character(std::string_view text) {
  if (text.empty()) return {};
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return {1, lead};
  std::size_t length = 0;
  char32_t value = 0;
  char32_t least = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, value = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, value = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, value = lead & 0x07, least = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return {};
    value = (value << 6) | (byte(i) & 0x3F);
  }
  if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return {};
  return {length, value};
}

}  // namespace kelip
