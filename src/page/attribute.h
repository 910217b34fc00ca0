#pragma once
// The attribute byte of a Cell (CCA): bits 0-3 the foreground, bit 3 its
// intensity, bits 4-6 the background, bit 7 blink; and the colour numbers the
// user types and sees: foreground 0-31 (16-31 blinking), background 0-7.

#include <array>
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
// The bits of an attribute a blank shows: the background, and the blink bit
// where iCE colours make it an intense background (a blinking blank shows
// nothing otherwise).
constexpr std::uint8_t BlankBits(bool ice) { return ice ? 0xF0 : 0x70; }
// Whether a blank in this attribute shows anything but black.
constexpr bool BlankShows(std::uint8_t attribute, bool ice = false) { return (attribute & BlankBits(ice)) != 0; }
// Whether two Cells with this character look the same in these attributes:
// for a blank only what BlankBits keeps counts.
constexpr bool LooksSame(std::uint8_t character, std::uint8_t a, std::uint8_t b, bool ice = false) {
  return ShowsAsBlank(character) ? (a & BlankBits(ice)) == (b & BlankBits(ice)) : a == b;
}

// The sixteen colours of the PC's text page (VGA), in PC order, as red,
// green and blue 0-255.
struct Rgb {
  int r, g, b;
};
inline constexpr std::array<Rgb, 16> kVgaPalette = {{
    {0, 0, 0}, {0, 0, 170}, {0, 170, 0}, {0, 170, 170},
    {170, 0, 0}, {170, 0, 170}, {170, 85, 0}, {170, 170, 170},
    {85, 85, 85}, {85, 85, 255}, {85, 255, 85}, {85, 255, 255},
    {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255},
}};

// The PC colour number of the nearest of the first `count` VGA colours (16
// for a foreground, 8 for a background); the lower number when two are as near.
constexpr int NearestPcColour(Rgb colour, int count) {
  int best = 0;
  int bestDistance = -1;
  for (int i = 0; i < count && i < 16; ++i) {
    const Rgb& v = kVgaPalette[static_cast<std::size_t>(i)];
    const int distance = (v.r - colour.r) * (v.r - colour.r) + (v.g - colour.g) * (v.g - colour.g) +
                         (v.b - colour.b) * (v.b - colour.b);
    if (bestDistance < 0 || distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

}  // namespace kelip
