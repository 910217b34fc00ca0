#pragma once
// Pictures whose files spell their characters in UTF-8 (as IcyBoard's and
// ENiGMA's display files and modern text art do) rather than one code page
// 437 byte a character.
//
// The rule a file is taken as UTF-8 by, looked at in its first bytes (up to
// 64 KiB, up to a byte 26):
// 1. it starts with the byte-order mark EF BB BF; or
// 2. those bytes are well-formed UTF-8 (a character cut off at their end
//    aside), hold at least one character of two bytes or more, and code page
//    437 has a glyph for every such character.
// A picture in code page 437 almost never passes rule 2: its glyphs above
// 127 follow one another in ways UTF-8 forbids, and where they do not (█░,
// the bytes DB B0, is U+06F0) the character they make is no glyph of code
// page 437.
//
// Reading: each character becomes the byte of its glyph; plain ASCII bytes
// stay as they are, so colour codes and line ends work as in any file. A
// character code page 437 lacks, a malformed byte, and a glyph whose byte the
// readers take as a code or a line end (♥ 3, ◙ 10, ♪ 13, → 26, ← 27) each
// become '?' and are counted.
// Writing: every byte above 127 becomes its glyph's UTF-8, the rest stay,
// and the mark goes in front where the file had one.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "picture/picture.h"

namespace kelip {

// UTF-8 (with or without the mark) when the first bytes of a file are taken
// as UTF-8 by the rule above; nothing for code page 437.
std::optional<TextEncoding> Utf8EncodingOf(std::string_view firstBytes);

// A UTF-8 file's bytes as code page 437 bytes (the mark dropped); `lost`
// counts the characters that became '?'.
std::string Cp437FromUtf8(std::string_view utf8, int& lost);

// Code page 437 bytes spelt in the encoding (unchanged for Cp437).
std::string SpeltIn(std::string_view cp437, TextEncoding encoding);

}  // namespace kelip
