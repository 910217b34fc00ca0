// The box glyphs' arms and how lines join: checked against the arms, not
// against a copy of the table.

#include <gtest/gtest.h>

#include "page/box_glyphs.h"

namespace kelip {
namespace {

constexpr Arm N = Arm::None;
constexpr Arm S = Arm::Single;
constexpr Arm D = Arm::Double;

// A line through the cell across, or upright, or ending in it from a side.
constexpr Arms kAcrossSingle{N, N, S, S};
constexpr Arms kAcrossDouble{N, N, D, D};
constexpr Arms kUprightSingle{S, S, N, N};
constexpr Arms kUprightDouble{D, D, N, N};
constexpr Arms FromLeft(Arm a) { return {N, N, a, N}; }
constexpr Arms FromRight(Arm a) { return {N, N, N, a}; }
constexpr Arms FromAbove(Arm a) { return {a, N, N, N}; }
constexpr Arms FromBelow(Arm a) { return {N, a, N, N}; }

TEST(BoxGlyphs, JoinsWhereLinesMeet) {
  struct Case {
    const char* name;
    std::uint8_t old;
    Arms added;
    std::uint8_t joined;
  };
  const Case cases[] = {
      {"─ over │ gives ┼", 179, kAcrossSingle, 197},
      {"═ ending on ║ gives ╣", 186, FromLeft(D), 185},
      {"─ ending on ║ gives ╢", 186, FromLeft(S), 182},
      {"─ ending on ║ from the right gives ╟", 186, FromRight(S), 199},
      {"═ ending on │ gives ╡", 179, FromLeft(D), 181},
      {"│ ending on ─ from above gives ┴", 196, FromAbove(S), 193},
      {"│ ending on ─ from below gives ┬", 196, FromBelow(S), 194},
      {"║ ending on ═ from above gives ╩", 205, FromAbove(D), 202},
      {"║ ending on ─ from below gives ╥", 196, FromBelow(D), 210},
      {"║ over ─ gives ╫", 196, kUprightDouble, 215},
      {"│ over ═ gives ╪", 205, kUprightSingle, 216},
      {"═ over ║ gives ╬", 186, kAcrossDouble, 206},
      {"─ ending on ┐ from the right gives ┬", 191, FromRight(S), 194},
      {"│ ending on ┌ from above gives ├", 218, FromAbove(S), 195},
      {"─ ending on ├ gives ┼", 195, FromLeft(S), 197},
      {"═ over ─ : the new style wins", 196, kAcrossDouble, 205},
      {"─ over ═ : the new style wins", 205, kAcrossSingle, 196},
      // No glyph mixes single and double on one axis: the added line's style.
      {"│ from above ending on ╔ gives ╞", 201, FromAbove(S), 198},
      {"─ ending on ╔ from the left gives ╥", 201, FromLeft(S), 210},
      // A line on a cell that holds no box glyph: the line alone.
      {"─ from the left on a blank", ' ', FromLeft(S), 196},
      {"║ from below on a letter", 'A', FromBelow(D), 186},
      {"a corner on a blank", ' ', Arms{N, S, S, N}, 191},
      {"║ from below ending on │ gives ║", 179, FromBelow(D), 186},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JoinedGlyph(c.old, c.added), c.joined) << c.name;
  }
}

// Every box glyph with every added line: the result is a box glyph that has
// every arm the old glyph and the line had, and the line's arms in its style.
TEST(BoxGlyphs, EveryJoinKeepsEveryArmAndTheNewLinesStyle) {
  const Arm styles[] = {N, S, D};
  int joins = 0;
  for (int old = 179; old <= 218; ++old) {
    for (Arm u : styles) for (Arm d : styles) for (Arm l : styles) for (Arm r : styles) {
      const Arms added{u, d, l, r};
      if (!added.Any()) continue;
      // A line has one style on each axis.
      if (u != N && d != N && u != d) continue;
      if (l != N && r != N && l != r) continue;
      const std::uint8_t joined = JoinedGlyph(static_cast<std::uint8_t>(old), added);
      const Arms result = ArmsOf(joined);
      const Arms before = ArmsOf(static_cast<std::uint8_t>(old));
      SCOPED_TRACE(::testing::Message() << "old " << old << " added " << int(u) << int(d) << int(l) << int(r));
      ASSERT_TRUE(result.Any());
      const Arm pairs[4][3] = {{before.up, added.up, result.up},
                               {before.down, added.down, result.down},
                               {before.left, added.left, result.left},
                               {before.right, added.right, result.right}};
      for (const auto& [was, line, now] : pairs) {
        if (was != N || line != N) {
          EXPECT_NE(now, N);
        }
        if (line != N) {
          EXPECT_EQ(now, line);
        }
      }
      // Where the plain union has a glyph, that is the glyph.
      if (auto exact = GlyphWith(UnionOf(before, added))) {
        EXPECT_EQ(joined, *exact);
      }
      ++joins;
    }
  }
  EXPECT_GT(joins, 40 * 20);
}

TEST(BoxGlyphs, MirrorsSwapTheArmsAndTheShapes) {
  struct Case {
    std::uint8_t glyph, leftRight, upDown;
  };
  const Case cases[] = {
      {218, 191, 192},  // ┌: ┐, └
      {200, 188, 201},  // ╚: ╝, ╔
      {195, 180, 195},  // ├: ┤, ├
      {208, 208, 210},  // ╨: ╨, ╥
      {16, 17, 16},     // ►: ◄
      {221, 222, 221},  // ▌: ▐
      {223, 223, 220},  // ▀: ▄
      {24, 24, 25},     // ↑: ↓
      {'A', 'A', 'A'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(MirroredLeftRight(c.glyph), c.leftRight) << int(c.glyph);
    EXPECT_EQ(MirroredUpDown(c.glyph), c.upDown) << int(c.glyph);
    EXPECT_EQ(MirroredLeftRight(MirroredLeftRight(c.glyph)), c.glyph);
  }
  for (int g = 179; g <= 218; ++g) {
    const Arms a = ArmsOf(static_cast<std::uint8_t>(g));
    EXPECT_EQ(ArmsOf(MirroredLeftRight(static_cast<std::uint8_t>(g))), (Arms{a.up, a.down, a.right, a.left}));
    EXPECT_EQ(ArmsOf(MirroredUpDown(static_cast<std::uint8_t>(g))), (Arms{a.down, a.up, a.left, a.right}));
  }
}

}  // namespace
}  // namespace kelip
