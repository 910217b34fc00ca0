// Synchronet's Ctrl-A codes.

#include "picture/ctrl_a_codes.h"

#include "page/text.h"

namespace kelip {
namespace {

constexpr char kCtrlA = 1;
// The foreground letter of each PC colour 0-7.
constexpr std::string_view kColourLetters = "KBGCRMYW";
// The PC colour of each background digit 0-7 (the ANSI order); the same
// table turns a PC colour into its digit.
constexpr int kDigitColour[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int kNormal = 7;

std::size_t ReadCtrlACode(std::string_view text, CodeColours& colours) {
  if (text.size() < 2 || text[0] != kCtrlA) return 0;
  const char c = AsciiUpper(text[1]);
  int& a = colours.attribute;
  if (const std::size_t colour = kColourLetters.find(c); colour != std::string_view::npos) {
    a = (a & ~7) | static_cast<int>(colour);
  } else if (c >= '0' && c <= '7') {
    a = (a & 0x8f) | kDigitColour[c - '0'] << 4;
  } else if (c == 'H') {
    a |= 0x08;
  } else if (c == 'I') {
    a |= 0x80;
  } else if (c == 'N') {
    a = kNormal;
  } else {
    return 0;
  }
  return 2;
}

// The codes that only place text, as Synchronet shows them on a terminal of
// 80 columns.
std::size_t ReadCtrlALayout(std::string_view text, LayoutMove& move) {
  if (text.size() < 2 || text[0] != kCtrlA) return 0;
  const auto operand = static_cast<std::uint8_t>(text[1]);
  if (operand >= 128) {
    move = {LayoutMove::Right, operand - 127};
    return 2;
  }
  switch (AsciiUpper(static_cast<char>(operand))) {
    case '<': move = {LayoutMove::Left, 1}; break;
    case '[': move = {LayoutMove::CarriageReturn, 0}; break;
    case ']': move = {LayoutMove::LineFeed, 0}; break;
    case '/': move = {LayoutMove::NewLineUnlessFirst, 0}; break;
    case '?': move = {LayoutMove::BlankLineUnlessFirst, 0}; break;
    case '\\': move = {LayoutMove::None, 0}; break;  // a new line only on a terminal narrower than 80 columns
    case '\'':
    case '`': move = {LayoutMove::Home, 0}; break;
    case 'L': move = {LayoutMove::ClearScreen, 0}; break;
    case '>': move = {LayoutMove::ClearToLineEnd, 0}; break;
    case 'J': move = {LayoutMove::ClearToScreenEnd, 0}; break;
    case 'Z': move = {LayoutMove::EndOfText, 0}; break;
    case 'A': move = {LayoutMove::Character, kCtrlA}; break;
    default: return 0;
  }
  return 2;
}

int EveryColour(int attribute) { return attribute; }

std::string Code(char c) { return {kCtrlA, c}; }

// The codes from `from` to `to` without N; H and I only add.
std::string Additions(int from, int to) {
  std::string codes;
  if ((to & 0x08) && !(from & 0x08)) codes += Code('H');
  if ((to & 0x80) && !(from & 0x80)) codes += Code('I');
  if ((to & 7) != (from & 7)) codes += Code(kColourLetters[static_cast<std::size_t>(to & 7)]);
  if ((to & 0x70) != (from & 0x70)) codes += Code(static_cast<char>('0' + kDigitColour[(to >> 4) & 7]));
  return codes;
}

// Only N takes intensity and blink away; it is also taken when going back
// through light grey on black is shorter.
std::string CtrlAChange(int from, int to) {
  const std::string throughNormal = Code('N') + Additions(kNormal, to);
  const bool loses = ((from & 0x08) && !(to & 0x08)) || ((from & 0x80) && !(to & 0x80));
  if (loses) return throughNormal;
  std::string direct = Additions(from, to);
  return direct.size() <= throughNormal.size() ? direct : throughNormal;
}

}  // namespace

const BoardCodes kCtrlACodes{DrawingFormat::CtrlA, ReadCtrlACode, EveryColour, CtrlAChange, ReadCtrlALayout};

}  // namespace kelip
