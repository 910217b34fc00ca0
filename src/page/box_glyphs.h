#pragma once
// The box-drawing glyphs of code page 437 (bytes 179 to 218) by their four
// arms, each none, single or double: what lines join into where they meet,
// and what a glyph becomes in a mirror.

#include <cstdint>
#include <optional>

namespace kelip {

enum class Arm : std::uint8_t { None = 0, Single = 1, Double = 2 };

struct Arms {
  Arm up = Arm::None, down = Arm::None, left = Arm::None, right = Arm::None;
  constexpr bool Any() const { return up != Arm::None || down != Arm::None || left != Arm::None || right != Arm::None; }
  friend constexpr bool operator==(const Arms&, const Arms&) = default;
};

// The arms of a byte; none for a byte that is no box glyph.
Arms ArmsOf(std::uint8_t glyph);
// The box glyph with exactly these arms, if code page 437 has one.
std::optional<std::uint8_t> GlyphWith(const Arms& arms);
// Each arm the union of the two: where both have an arm of different styles,
// the added one's style.
Arms UnionOf(const Arms& old, const Arms& added);
// The glyph for a cell that held `old` when a line adds these arms: the
// union's glyph; where code page 437 has none, the added line's style wins
// on its own axis, then on both; a lone arm is drawn as the whole line
// through the cell.
std::uint8_t JoinedGlyph(std::uint8_t old, const Arms& added);
// The glyph for these arms as JoinedGlyph draws them on an empty cell.
std::uint8_t GlyphForArms(const Arms& arms);

// A byte seen in a mirror standing left or right of it (┌ and ┐, ◄ and ►,
// ▌ and ▐), or above or below it (┌ and └, ▀ and ▄); others as they are.
std::uint8_t MirroredLeftRight(std::uint8_t glyph);
std::uint8_t MirroredUpDown(std::uint8_t glyph);

}  // namespace kelip
