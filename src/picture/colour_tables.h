#pragma once
// The colour vocabulary: the 36 Heart colour codes, the ANSI SGR sequences of
// the attribute bytes 0 to 143, and the searches the file formats use.

#include <cstdint>
#include <string_view>

namespace kelip {

struct HeartRow {
  std::uint8_t attribute;
  char code;  // '0'-'9', 'A'-'Z'; 0 in the spare slot
  std::string_view description;
};

inline constexpr int kHeartRows = 36;
inline constexpr int kHeartSpare = 37;  // where a failed search ends
inline constexpr int kAnsiRows = 144;
inline constexpr int kAnsiSearchEnd = 255;  // where a failed search ends

// Row n of the HeartTable, 1 to 37 (37 is the spare slot: CCA 0, no code).
const HeartRow& HeartTableRow(int n);
// Row n of the AnsiTable, 1 to 255: its CCA and its sequence without the ESC
// (rows 145 to 255 read as CCA 0 with no sequence).
std::uint8_t AnsiRowAttribute(int n);
std::string_view AnsiRowSequence(int n);

// The first row from 1 whose CCA or code matches; the end position (37 or 255)
// when none does.
int FindHeartRowByAttribute(int attribute);
int FindHeartRowByCode(char code);
int FindAnsiRowByAttribute(int attribute);

}  // namespace kelip
