/*
 * Two constant tables tie attribute bytes to what a file holds for them: a one-character Heart
 * code or an ANSI sequence. The searches turn an attribute or a code into a row number, and the
 * row functions turn that number back into an attribute, code or sequence, so a writer can keep
 * the colour in force as a row number. A failed search gives the number of an empty slot, which
 * the row functions accept like any other. Both tables are fixed at compile time, so no call order
 * matters.
 */
#include "picture/colour_tables.h"

#include <array>

#include "page/attribute.h"

namespace kelip {
namespace {

// The index is the row number: the entry at 0 only shifts the codes to rows 1 to 36, and the last
// entry is the spare slot. HeartCodeFor relies on this order, as it falls back on row 8.
constexpr std::array<HeartRow, 38> kHeartTable = {{
    {0, 0, ""},
    {7, '0', "Light Grey on Black"},
    {11, '1', "Intense Cyan on Black"},
    {14, '2', "Yellow on Black"},
    {5, '3', "Magenta on Black"},
    {31, '4', "Intense White on Blue"},
    {10, '5', "Intense Green on Black"},
    {12, '6', "Intense Red on Black"},
    {9, '7', "Intense Blue on Black"},
    {6, '8', "Brown on Black"},
    {3, '9', "Cyan on Black"},
    {2, 'A', "Green on Black"},
    {13, 'B', "Intense Magenta on Black"},
    {79, 'C', "Intense White on Red"},
    {78, 'D', "Yellow on Red"},
    {75, 'E', "Intense Cyan on Red"},
    {71, 'F', "Light Grey on Red"},
    {33, 'G', "Blue on Green"},
    {100, 'H', "Red on Brown"},
    {97, 'I', "Blue on Brown"},
    {30, 'J', "Yellow on Blue"},
    {19, 'K', "Cyan on Blue"},
    {23, 'L', "Light Grey on Blue"},
    {87, 'M', "Light Grey on Magenta"},
    {48, 'N', "Black on Cyan"},
    {112, 'O', "Black on Light Grey"},
    {116, 'P', "Red on Light Grey"},
    {113, 'Q', "Blue on Light Grey"},
    {127, 'R', "Intense White on Lt Grey"},
    {124, 'S', "Intense Red on Lt Grey"},
    {121, 'T', "Intense Blue on Lt Grey"},
    {15, 'U', "Intense White on Black"},
    {64, 'V', "Black on Red"},
    {16, 'W', "Black on Blue"},
    {80, 'X', "Black on Magenta"},
    {47, 'Y', "Intense White on Green"},
    {63, 'Z', "Intense White on Cyan"},
    {0, 0, ""},
}};

struct AnsiRow {
  // The defaults matter: a slot that is never filled reads as attribute 0 with an empty sequence.
  std::uint8_t attribute = 0;
  char text[12] = {};
  std::uint8_t length = 0;
  // Neither append checks for room; the longest sequence, such as "[47;1;37m", takes 9 of the 12
  // characters.
  constexpr void Append(std::string_view s) {
    for (char c : s) text[length++] = c;
  }
  // Right for 0 to 99 only; the colour parameters run from 30 to 47.
  constexpr void AppendNumber(int n) {
    if (n >= 10) text[length++] = static_cast<char>('0' + n / 10);
    text[length++] = static_cast<char>('0' + n % 10);
  }
};

// The SGR sequence of a CCA from 0 to 143, by the one rule: background, then
// "1;" for an intense foreground, then the foreground; blinking colours (on
// black only) give "5;" in place of the background.
constexpr AnsiRow MakeAnsiRow(int attribute) {
  // Attribute 31 is 1 * 16 + 15: background 1, intense, foreground 7, which gives "[44;1;37m".
  AnsiRow row;
  row.attribute = static_cast<std::uint8_t>(attribute);
  const int f = attribute & 7;
  const bool intense = (attribute & 8) != 0;
  const int b = (attribute / 16) & 7;
  // The ESC is left out because AnsiCodeFor adds it, and replaces this bracket with "[0;" when the
  // old colour must be reset first.
  row.Append("[");
  if (attribute < 128) {
    row.AppendNumber(40 + PcToAnsiColour(b));
    row.Append(";");
  } else {
    row.Append("5;");
  }
  // AnsiCodeFor knows an intense colour by the ";1;" in its sequence, so this parameter has to
  // stay between two others.
  if (intense) row.Append("1;");
  row.AppendNumber(30 + PcToAnsiColour(f));
  row.Append("m");
  return row;
}

constexpr std::array<AnsiRow, 256> MakeAnsiTable() {
  std::array<AnsiRow, 256> table{};
  // Attribute a goes to row a + 1, so 7 is in row 8; row 0 and the rows from 145 on stay empty.
  for (int a = 0; a < kAnsiRows; ++a) table[static_cast<std::size_t>(a + 1)] = MakeAnsiRow(a);
  return table;
}

constexpr std::array<AnsiRow, 256> kAnsiTable = MakeAnsiTable();

constexpr bool SequenceIs(int attribute, std::string_view expected) {
  const AnsiRow& row = kAnsiTable[static_cast<std::size_t>(attribute + 1)];
  return std::string_view(row.text, row.length) == expected;
}
// Checked while compiling: each background, and both sides of the step from 127 to 128 where blink
// replaces the background.
static_assert(SequenceIs(0, "[40;30m") && SequenceIs(1, "[40;34m") && SequenceIs(7, "[40;37m") &&
              SequenceIs(8, "[40;1;30m") && SequenceIs(15, "[40;1;37m") && SequenceIs(16, "[44;30m") &&
              SequenceIs(31, "[44;1;37m") && SequenceIs(32, "[42;30m") && SequenceIs(48, "[46;30m") &&
              SequenceIs(64, "[41;30m") && SequenceIs(80, "[45;30m") && SequenceIs(96, "[43;30m") &&
              SequenceIs(112, "[47;30m") && SequenceIs(127, "[47;1;37m") && SequenceIs(128, "[5;30m") &&
              SequenceIs(135, "[5;37m") && SequenceIs(136, "[5;1;30m") && SequenceIs(143, "[5;1;37m"));

}  // namespace

const HeartRow& HeartTableRow(int n) {
  if (n < 1 || n > kHeartSpare) return kHeartTable[kHeartSpare];
  return kHeartTable[static_cast<std::size_t>(n)];
}

std::uint8_t AnsiRowAttribute(int n) {
  if (n < 1 || n > 255) return 0;
  return kAnsiTable[static_cast<std::size_t>(n)].attribute;
}

std::string_view AnsiRowSequence(int n) {
  // The view points into the constant table, so it stays valid after the call.
  if (n < 1 || n > 255) return {};
  const AnsiRow& row = kAnsiTable[static_cast<std::size_t>(n)];
  return {row.text, row.length};
}

int FindHeartRowByAttribute(int attribute) {
  // Attribute 0 is in none of these rows, so black on black ends at the spare slot.
  for (int n = 1; n <= kHeartRows; ++n) {
    if (kHeartTable[static_cast<std::size_t>(n)].attribute == attribute) return n;
  }
  return kHeartSpare;
}

int FindHeartRowByCode(char code) {
  for (int n = 1; n <= kHeartRows; ++n) {
    // The match is exact: a lower-case letter finds nothing.
    if (kHeartTable[static_cast<std::size_t>(n)].code == code) return n;
  }
  return kHeartSpare;
}

// Scans rows 1 to 254: CCA 0 is found at row 1, before the empty slots (which
// also read as CCA 0) are reached.
int FindAnsiRowByAttribute(int attribute) {
  for (int n = 1; n <= 254; ++n) {
    if (kAnsiTable[static_cast<std::size_t>(n)].attribute == attribute) return n;
  }
  return kAnsiSearchEnd;
}

}  // namespace kelip
