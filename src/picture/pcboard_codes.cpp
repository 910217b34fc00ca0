// PCBoard's @X codes.

#include "picture/pcboard_codes.h"


namespace kelip {
namespace {

constexpr int kKeepColour = 0x00;
constexpr int kKeptColour = 0xff;
constexpr std::string_view kHexDigits = "0123456789ABCDEF";

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::size_t ReadPCBoardCode(std::string_view text, CodeColours& colours) {
  if (text.size() < 4 || text[0] != '@' || text[1] != 'X') return 0;
  const int high = HexValue(text[2]);
  const int low = HexValue(text[3]);
  if (high < 0 || low < 0) return 0;
  const int value = high << 4 | low;
  if (value == kKeepColour) colours.saved = colours.attribute;
  else if (value == kKeptColour) colours.attribute = colours.saved;
  else colours.attribute = value;
  return 4;
}

// The two colours whose codes mean something else, as the nearest colour
// that looks the same (a blank's background) or loses only the blink.
int PCBoardWritable(int attribute) {
  if (attribute == kKeepColour) return 0x08;
  if (attribute == kKeptColour) return 0x7f;
  return attribute;
}

std::string PCBoardChange(int, int to) {
  return {'@', 'X', kHexDigits[static_cast<std::size_t>(to >> 4)], kHexDigits[static_cast<std::size_t>(to & 15)]};
}

}  // namespace

const BoardCodes kPCBoardCodes{DrawingFormat::PCBoard, ReadPCBoardCode, PCBoardWritable, PCBoardChange};

}  // namespace kelip
