/*
 * Handles box glyphs as sets of four arms, so that joining and mirroring work on arms instead of
 * on lists of glyph combinations. ArmsOf indexes the table by byte, and GlyphWith searches the
 * same table for the way back. JoinedGlyph merges old and added arms between those two steps and
 * evens out the styles when no glyph fits. The mirrors swap two opposite arms, and turn to the
 * pair lists for bytes without arms.
 */
#include "page/box_glyphs.h"

#include <array>
#include <utility>

namespace kelip {
namespace {

constexpr Arm N = Arm::None;
constexpr Arm S = Arm::Single;
constexpr Arm D = Arm::Double;

// Bytes 179 to 218, arms up, down, left, right.
constexpr Arms kBoxArms[] = {
    {S, S, N, N},  // 179 │
    {S, S, S, N},  // 180 ┤
    {S, S, D, N},  // 181 ╡
    {D, D, S, N},  // 182 ╢
    {N, D, S, N},  // 183 ╖
    {N, S, D, N},  // 184 ╕
    {D, D, D, N},  // 185 ╣
    {D, D, N, N},  // 186 ║
    {N, D, D, N},  // 187 ╗
    {D, N, D, N},  // 188 ╝
    {D, N, S, N},  // 189 ╜
    {S, N, D, N},  // 190 ╛
    {N, S, S, N},  // 191 ┐
    {S, N, N, S},  // 192 └
    {S, N, S, S},  // 193 ┴
    {N, S, S, S},  // 194 ┬
    {S, S, N, S},  // 195 ├
    {N, N, S, S},  // 196 ─
    {S, S, S, S},  // 197 ┼
    {S, S, N, D},  // 198 ╞
    {D, D, N, S},  // 199 ╟
    {D, N, N, D},  // 200 ╚
    {N, D, N, D},  // 201 ╔
    {D, N, D, D},  // 202 ╩
    {N, D, D, D},  // 203 ╦
    {D, D, N, D},  // 204 ╠
    {N, N, D, D},  // 205 ═
    {D, D, D, D},  // 206 ╬
    {S, N, D, D},  // 207 ╧
    {D, N, S, S},  // 208 ╨
    {N, S, D, D},  // 209 ╤
    {N, D, S, S},  // 210 ╥
    {D, N, N, S},  // 211 ╙
    {S, N, N, D},  // 212 ╘
    {N, S, N, D},  // 213 ╒
    {N, D, N, S},  // 214 ╓
    {D, D, S, S},  // 215 ╫
    {S, S, D, D},  // 216 ╪
    {S, N, S, N},  // 217 ┘
    {N, S, N, S},  // 218 ┌
};
// Byte and row are converted into each other by this offset, so the rows must stay in byte order.
// The assertion checks the count (218 - 179 + 1 = 40), not the order.
constexpr int kFirstBoxGlyph = 179;
constexpr int kLastBoxGlyph = 218;
static_assert(std::size(kBoxArms) == kLastBoxGlyph - kFirstBoxGlyph + 1);

// Mirror pairs of glyphs that are no box glyphs.
constexpr std::pair<std::uint8_t, std::uint8_t> kLeftRightPairs[] = {
    {16, 17},    // ► ◄
    {26, 27},    // → ←
    {221, 222},  // ▌ ▐
    {174, 175},  // « »
    {'(', ')'}, {'[', ']'}, {'{', '}'}, {'<', '>'}, {'/', '\\'},
};
// The slashes stand in both lists because either mirror turns one into the other.
constexpr std::pair<std::uint8_t, std::uint8_t> kUpDownPairs[] = {
    {30, 31},    // ▲ ▼
    {24, 25},    // ↑ ↓
    {220, 223},  // ▄ ▀
    {'/', '\\'},
};

// An added None keeps the old arm, so joining a line never erases part of the old glyph.
constexpr Arm Merge(Arm old, Arm added) { return added == Arm::None ? old : added; }

// Each pair is read in both directions, so a glyph must appear only once in a list; one that is
// absent comes back unchanged.
std::uint8_t FromPairs(std::uint8_t glyph, const auto& pairs) {
  for (const auto& [a, b] : pairs) {
    if (glyph == a) return b;
    if (glyph == b) return a;
  }
  return glyph;
}

// Every present arm of an axis in one style.
void AxisIn(Arm& a, Arm& b, Arm style) {
  // A missing arm stays missing: this changes the style of an axis, never the shape of the glyph.
  if (a != Arm::None) a = style;
  if (b != Arm::None) b = style;
}

Arm StyleOf(Arm a, Arm b) { return a != Arm::None ? a : b; }

}  // namespace

Arms ArmsOf(std::uint8_t glyph) {
  if (glyph < kFirstBoxGlyph || glyph > kLastBoxGlyph) return {};
  return kBoxArms[glyph - kFirstBoxGlyph];
}

std::optional<std::uint8_t> GlyphWith(const Arms& arms) {
  // No two rows are alike, so the first hit is the only one. Four absent arms match no row and
  // give nothing.
  for (int i = 0; i < static_cast<int>(std::size(kBoxArms)); ++i) {
    if (kBoxArms[i] == arms) return static_cast<std::uint8_t>(kFirstBoxGlyph + i);
  }
  return std::nullopt;
}

Arms UnionOf(const Arms& old, const Arms& added) {
  return {Merge(old.up, added.up), Merge(old.down, added.down), Merge(old.left, added.left),
          Merge(old.right, added.right)};
}

// A space has no arms, so the union is just the given arms; with none given, the space comes back.
std::uint8_t GlyphForArms(const Arms& arms) { return JoinedGlyph(' ', arms); }

std::uint8_t JoinedGlyph(std::uint8_t old, const Arms& added) {
  // An old byte that is no box glyph contributes no arms, so the added line simply replaces it.
  Arms arms = UnionOf(ArmsOf(old), added);
  if (!arms.Any()) return old;
  // A lone arm: the line runs on through the cell.
  const bool vertical = arms.up != Arm::None || arms.down != Arm::None;
  const bool horizontal = arms.left != Arm::None || arms.right != Arm::None;
  const Arm addedUpright = StyleOf(added.up, added.down);
  const Arm addedAcross = StyleOf(added.left, added.right);
  // Both halves take the added style: a single up arm on ║ (186) gives │ (179). The old style is
  // used only when nothing was added.
  if (vertical && !horizontal) {
    arms.up = arms.down = addedUpright != Arm::None ? addedUpright : StyleOf(arms.up, arms.down);
  }
  if (horizontal && !vertical) {
    arms.left = arms.right = addedAcross != Arm::None ? addedAcross : StyleOf(arms.left, arms.right);
  }
  if (auto glyph = GlyphWith(arms)) return *glyph;
  // No glyph for the mix: the added line's style on its own axis...
  if (addedUpright != Arm::None) AxisIn(arms.up, arms.down, addedUpright);
  // No row mixes styles along one axis, so a union that does needs evening out. A double down arm
  // added to ┼ (197) makes up single and down double; with both double the glyph is ╫ (215).
  if (addedAcross != Arm::None) AxisIn(arms.left, arms.right, addedAcross);
  if (auto glyph = GlyphWith(arms)) return *glyph;
  // ...then on both.
  const Arm style = StyleOf(addedUpright, addedAcross);
  AxisIn(arms.up, arms.down, style);
  AxisIn(arms.left, arms.right, style);
  if (auto glyph = GlyphWith(arms)) return *glyph;
  return old;
}

std::uint8_t MirroredLeftRight(std::uint8_t glyph) {
  const Arms arms = ArmsOf(glyph);
  // Left and right change places while up and down stay: ╞ (198) becomes ╡ (181), and a symmetric
  // glyph such as ┼ finds itself again.
  if (arms.Any()) return GlyphWith({arms.up, arms.down, arms.right, arms.left}).value_or(glyph);
  return FromPairs(glyph, kLeftRightPairs);
}

std::uint8_t MirroredUpDown(std::uint8_t glyph) {
  const Arms arms = ArmsOf(glyph);
  // Here up and down change places, so ╒ (213) becomes ╘ (212).
  if (arms.Any()) return GlyphWith({arms.down, arms.up, arms.left, arms.right}).value_or(glyph);
  return FromPairs(glyph, kUpDownPairs);
}

}  // namespace kelip
