// Pipe codes: |00-|15 foreground, |16-|23 background, |24-|31 blinking background.

#include "picture/pipe_codes.h"


namespace kelip {
namespace {

constexpr int kFirstBackground = 16;
constexpr int kFirstBlinkingBackground = 24;
constexpr int kCodes = 32;

// Returns the characters taken, or 0 when the pipe is text, as in |4 at the end or |45; colours
// then stay untouched.
std::size_t ReadPipeCode(std::string_view text, CodeColours& colours) {
  if (text.size() < 3 || text[0] != '|') return 0;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(text[1]) || !digit(text[2])) return 0;
  const int n = (text[1] - '0') * 10 + (text[2] - '0');
  if (n >= kCodes) return 0;
  int& a = colours.attribute;
  // Each code replaces one half of the attribute: from 0x1F, |04 gives 0x14 with the background
  // kept, |20 gives 0x4F, and |25 gives 0x9F.
  if (n < kFirstBackground) a = (a & 0xf0) | n;
  else if (n < kFirstBlinkingBackground) a = (a & 0x0f) | (n - kFirstBackground) << 4;
  else a = (a & 0x0f) | (n - kFirstBlinkingBackground) << 4 | 0x80;
  return 3;
}

int EveryColour(int attribute) { return attribute; }

// Always two digits, since ReadPipeCode takes no fewer: 7 becomes |07.
std::string Code(int n) { return {'|', static_cast<char>('0' + n / 10), static_cast<char>('0' + n % 10)}; }

// The foreground and the background (with its blink) each take one code
// when they change.
std::string PipeChange(int from, int to) {
  std::string codes;
  if ((to & 0x0f) != (from & 0x0f)) codes += Code(to & 0x0f);
  if ((to & 0xf0) != (from & 0xf0)) {
    // From 0x07 to 0x9E the codes are |14 and then |25, which is 24 plus background 1.
    codes += Code(((to & 0x80) ? kFirstBlinkingBackground : kFirstBackground) + ((to >> 4) & 7));
  }
  return codes;
}

}  // namespace

const BoardCodes kPipeCodes{DrawingFormat::Pipe, ReadPipeCode, EveryColour, PipeChange};

}  // namespace kelip
