#pragma once
// Code page 437 as the terminal shows it: every byte is a glyph, the control
// bytes 1-31 and 127 included; 0 and 255 show as a blank.

#include <cstdint>
#include <string_view>

namespace kelip {

// The Unicode character shown for a page byte.
char32_t Cp437ToUnicode(std::uint8_t byte);
// The same as UTF-8 bytes.
std::string_view Cp437Utf8(std::uint8_t byte);
// The page byte whose glyph is this character, or -1 when code page 437 has
// none. Plain ASCII maps to itself; U+00A0 gives 255.
int UnicodeToCp437(char32_t character);

}  // namespace kelip
