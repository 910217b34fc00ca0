#pragma once
// How colours reach the terminal.

#include <cstdint>

namespace kelip {

enum class ColourMode : std::uint8_t {
  Sgr16,       // SGR 30-37, 90-97 and 40-47: the terminal's own palette
  TrueColour,  // 24-bit SGR with the exact VGA colours
};

}  // namespace kelip
