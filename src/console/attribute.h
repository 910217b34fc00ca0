#pragma once
// The attribute byte of a Cell (CCA): bits 0-3 the foreground, bit 3 its
// intensity, bits 4-6 the background, bit 7 blink; and the colour numbers the
// user types and sees: foreground 0-31 (16-31 blinking), background 0-7.

#include <cstdint>

namespace kelip {

constexpr std::uint8_t ComposeAttribute(int foreground, int background) {
  return static_cast<std::uint8_t>(((foreground & 16) * 8 + (background & 15) * 16 + (foreground & 15)) & 0xFF);
}
struct ColourNumbers {
  int foreground;
  int background;
};
constexpr ColourNumbers SplitAttribute(std::uint8_t attribute) {
  return {(attribute & 15) + ((attribute & 128) ? 16 : 0), (attribute / 16) & 7};
}

// The PC numbers its eight colours blue 1, red 4; ANSI numbers them red 1,
// blue 4. The exchange is its own inverse, so one table turns either way.
inline constexpr int kPcAnsiColourOrder[8] = {0, 4, 2, 6, 1, 5, 3, 7};
constexpr int PcToAnsiColour(int colour) { return kPcAnsiColourOrder[colour & 7]; }
constexpr int AnsiToPcColour(int colour) { return kPcAnsiColourOrder[colour & 7]; }

// The character bytes that show as a blank: only their background shows.
constexpr bool ShowsAsBlank(std::uint8_t character) { return character == 32 || character == 0 || character == 255; }

}  // namespace kelip
