// Block operations on the page: copies, region moves, rows, attribute passes.

#include "console/page_regions.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "console/memory_backend.h"
#include "table_cases.h"

namespace kelip {
namespace {

struct BlocksTest : ::testing::Test {
  MemoryBackend backend;
  Console console{backend};
  // Every Cell distinct: character from its position, attribute from its row.
  void FillVaried() {
    for (int row = 1; row <= 25; ++row) {
      for (int column = 1; column <= 80; ++column) {
        // The characters lie from 33 to 122, so none is a blank. A row's attributes are row * 9
        // plus 0 to 2, so no two rows share one: row 1 has 9 to 11, and row 25 has 225 to 227,
        // which still fits a byte.
        console.WritePageByte(CellOffset(row, column), static_cast<std::uint8_t>('!' + (row * 7 + column) % 90));
        console.WritePageByte(CellOffset(row, column) + 1, static_cast<std::uint8_t>(row * 9 + column % 3));
      }
    }
  }
  std::uint8_t Char(const PageImage& p, int row, int column) { return p[CellOffset(row, column)]; }
  std::uint8_t Attr(const PageImage& p, int row, int column) { return p[CellOffset(row, column) + 1]; }
};

TEST_F(BlocksTest, SaveThenRestoreGivesEveryByteBack) {
  FillVaried();
  PageImage saved{};
  SCRSAVE(console, saved);
  const PageImage before = console.Page();
  // The clear must reach all 25 rows, or part of the picture would still be there without SCRREST.
  console.SetTextWindow(1, 25);
  console.ClearWindow();
  SCRREST(console, saved);
  EXPECT_EQ(console.Page(), before);
}

TEST_F(BlocksTest, ScrollUpAndDownFillWithTheTopLeftAttribute) {
  FillVaried();
  const PageImage before = console.Page();
  ScrollRegion(console, Direction::Up, 1, 1, 24, 80, 1);
  const PageImage& up = console.Page();
  for (int row = 1; row <= 23; ++row) {
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(Char(up, row, c), Char(before, row + 1, c));
  }
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(Char(up, 24, c), 32);
    // The attribute comes from the region's top left Cell as it was before the scroll: 1 * 9 + 1 %
    // 3 = 10.
    EXPECT_EQ(Attr(up, 24, c), Attr(before, 1, 1));
    EXPECT_EQ(Char(up, 25, c), Char(before, 25, c));  // row 25 is outside the region
  }
  ScrollRegion(console, Direction::Down, 1, 1, 24, 80, 30);  // beyond the height: all blank
  for (int row = 1; row <= 24; ++row) {
    for (int c = 1; c <= 80; ++c) EXPECT_EQ(Char(console.Page(), row, c), 32);
  }
}

TEST_F(BlocksTest, ScrollWithinARegionLeavesTheRestAlone) {
  FillVaried();
  const PageImage before = console.Page();
  // Rows 3 and 4 of the region move to 5 and 6, whose old contents are lost, and the two rows set
  // free are blanked in the attribute of 3,10, which is 3 * 9 + 1 = 28.
  ScrollRegion(console, Direction::Down, 3, 10, 6, 20, 2);
  const PageImage& after = console.Page();
  for (int row = 1; row <= 25; ++row) {
    for (int c = 1; c <= 80; ++c) {
      const bool inside = row >= 3 && row <= 6 && c >= 10 && c <= 20;
      if (!inside) {
        EXPECT_EQ(Char(after, row, c), Char(before, row, c));
      } else if (row >= 5) {
        EXPECT_EQ(Char(after, row, c), Char(before, row - 2, c));
      } else {
        EXPECT_EQ(Char(after, row, c), 32);
        EXPECT_EQ(Attr(after, row, c), Attr(before, 3, 10));
      }
    }
  }
}

TEST_F(BlocksTest, LeftAndRightKeepTheAttributesOfTheBlankedColumns) {
  FillVaried();
  const PageImage before = console.Page();
  // Sideways scrolls blank differently from Up and Down: the columns set free keep the attributes
  // they had, so column 80 of row 1 stays 9 + 80 % 3 = 11.
  ScrollRegion(console, Direction::Left, 1, 1, 24, 80, 1);
  for (int row = 1; row <= 24; ++row) {
    EXPECT_EQ(Char(console.Page(), row, 80), 32);
    EXPECT_EQ(Attr(console.Page(), row, 80), Attr(before, row, 80));
    EXPECT_EQ(Char(console.Page(), row, 1), Char(before, row, 2));
    EXPECT_EQ(Attr(console.Page(), row, 1), Attr(before, row, 2));
  }
  SCRREST(console, before);
  ScrollRegion(console, Direction::Right, 1, 1, 24, 80, 0);  // n 0 means the whole width
  for (int row = 1; row <= 24; ++row) {
    for (int c = 1; c <= 80; ++c) {
      EXPECT_EQ(Char(console.Page(), row, c), 32);
      EXPECT_EQ(Attr(console.Page(), row, c), Attr(before, row, c));
    }
  }
}

TEST_F(BlocksTest, DeleteAndInsertRows) {
  FillVaried();
  const PageImage before = console.Page();
  // The row below moves up and row 25 is blanked in the attribute passed, while row 23 stays. Row
  // 25 takes part here, unlike in the scrolls of rows 1 to 24.
  DeleteScreenRow(console, 24, 7);
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(Char(console.Page(), 24, c), Char(before, 25, c));
    EXPECT_EQ(Char(console.Page(), 25, c), 32);
    EXPECT_EQ(Attr(console.Page(), 25, c), 7);
    EXPECT_EQ(Char(console.Page(), 23, c), Char(before, 23, c));
  }
  SCRREST(console, before);
  // Inserting works the other way: rows 1 to 24 move down by one, and the old row 25 drops off.
  InsertScreenRow(console, 1, 7);
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(Char(console.Page(), 1, c), 32);
    EXPECT_EQ(Char(console.Page(), 2, c), Char(before, 1, c));
    EXPECT_EQ(Char(console.Page(), 25, c), Char(before, 24, c));
  }
}

TEST_F(BlocksTest, AttributePasses) {
  FillVaried();
  PageImage before = console.Page();
  // Row 1 has Cells in 9, so this call finds matches and must still leave the page as it is.
  ReplaceAttribute(console, 0, 9, 9);
  EXPECT_EQ(console.Page(), before);
  // Offsets 1, 5, 9 and so on are the attribute bytes of every other Cell, so Cells in 7 alternate
  // with Cells in other colours.
  for (int o = 1; o < kPageBytes; o += 4) console.WritePageByte(o, 7);
  before = console.Page();
  ReplaceAttribute(console, 0, 7, 30);
  for (int o = 0; o < kPageBytes; ++o) {
    const bool wasSeven = (o % 2 == 1) && before[o] == 7;
    EXPECT_EQ(console.Page()[o], wasSeven ? 30 : before[o]) << o;
  }
  before = console.Page();
  FillAttributeRect(console, 0, 5, 10, 5, 10, 99);
  int changed = 0;
  for (int o = 0; o < kPageBytes; ++o) changed += console.Page()[o] != before[o];
  // Equal corners mean one Cell, so one byte changes; 5,10 still holds 5 * 9 + 1 = 46, as the loop
  // that writes 7 passes it by. The 0 covers a pattern that already has 99 there.
  EXPECT_EQ(changed, before[CellOffset(5, 10) + 1] == 99 ? 0 : 1);
  EXPECT_EQ(Attr(console.Page(), 5, 10), 99);
}

TEST_F(BlocksTest, ArgumentsOffThePageTouchNothingOutsideIt) {
  FillVaried();
  const PageImage before = console.Page();
  // Reversed corners are not swapped, and a region wholly off the page is not pulled onto it: all
  // three calls leave the page alone.
  ScrollRegion(console, Direction::Up, 20, 70, 10, 5, 3);       // reversed
  ScrollRegion(console, Direction::Left, -5, -5, 0, 0, 1);      // above and left of the page
  ScrollRegion(console, Direction::Right, 26, 81, 99, 200, 1);  // below and right of it
  EXPECT_EQ(console.Page(), before);
  FillAttributeRect(console, 0, 24, 79, 40, 120, 1);  // clipped to rows 24-25, columns 79-80
  EXPECT_EQ(Attr(console.Page(), 25, 80), 1);
  ReplaceAttribute(console, 3999, Attr(before, 25, 80), 5);
  DeleteScreenRow(console, 0, 7);
  InsertScreenRow(console, 26, 7);
}

TEST(Attributes, ComposeAndSplitUndoEachOther) {
  // The foreground's 16 becomes the top bit, 128, and the background is multiplied by 16: 31 with
  // 7 gives 128 + 7 * 16 + 15 = 255.
  EXPECT_EQ(ComposeAttribute(31, 7), 255);
  EXPECT_EQ(ComposeAttribute(14, 1), 30);
  EXPECT_EQ(ComposeAttribute(16, 0), 128);
  EXPECT_EQ(SplitAttribute(255).foreground, 31);
  EXPECT_EQ(SplitAttribute(255).background, 7);
  EXPECT_EQ(SplitAttribute(30).foreground, 14);
  EXPECT_EQ(SplitAttribute(30).background, 1);
  for (int a = 0; a < 256; ++a) {
    const ColourNumbers n = SplitAttribute(static_cast<std::uint8_t>(a));
    EXPECT_EQ(ComposeAttribute(n.foreground, n.background), a);
  }
}

// Row 5 holds "ABCDEFGH" in columns 1-8 (attributes 1-8), then blanks in
// attribute 0x70; the text shown is columns 1 to 10 and the attributes of
// the first 10 Cells. Column 80 holds 'Z' in 0x0E.
struct ShiftCase {
  const char* name;
  // The run includes both from and to, and a from greater than to is an empty run. A negative
  // delta moves left.
  int from, to, delta;
  std::string text;
  std::vector<int> attributes;
};

void PrintTo(const ShiftCase& c, std::ostream* out) { *out << c.name; }

class ShiftCellsTest : public BlocksTest, public ::testing::WithParamInterface<ShiftCase> {};

TEST_P(ShiftCellsTest, MovesTheRunWithItsAttributesAndFillsWhatItLeaves) {
  const ShiftCase& c = GetParam();
  FillVaried();
  PageImage& page = console.Page();
  for (int column = 1; column <= 80; ++column) {
    CharAt(page, 5, column) = column <= 8 ? static_cast<std::uint8_t>('A' + column - 1) : ' ';
    AttrAt(page, 5, column) = column <= 8 ? static_cast<std::uint8_t>(column) : 0x70;
  }
  CharAt(page, 5, 80) = 'Z';
  AttrAt(page, 5, 80) = 0x0E;
  const PageImage before = page;
  // The fill differs from the letters, the blanks and their attributes, so each Cell the move sets
  // free can be told apart from one that was moved or left alone.
  ShiftCells(page, 5, c.from, c.to, c.delta, {'.', 0x4F});
  std::string text;
  std::vector<int> attributes;
  for (int column = 1; column <= 10; ++column) {
    text.push_back(static_cast<char>(CharAt(page, 5, column)));
    attributes.push_back(AttrAt(page, 5, column));
  }
  EXPECT_EQ(text, c.text);
  EXPECT_EQ(attributes, c.attributes);
  for (int row = 1; row <= 25; ++row) {
    if (row == 5) continue;
    for (int column = 1; column <= 80; ++column) {
      ASSERT_EQ(CharAt(page, row, column), CharAt(before, row, column)) << row << "," << column;
      ASSERT_EQ(AttrAt(page, row, column), AttrAt(before, row, column)) << row << "," << column;
    }
  }
}

// Moved Cells overwrite what lies in their way. Left by one, C lands on B in column 2, and column
// 8, which H has left, is filled. Right by two, A, B and C land in columns 3 to 5, D and E are
// lost, and columns 1 and 2 are filled.
INSTANTIATE_TEST_SUITE_P(
    Runs, ShiftCellsTest,
    ::testing::Values(
        ShiftCase{"left by one", 3, 8, -1, "ACDEFGH.  ", {1, 3, 4, 5, 6, 7, 8, 0x4F, 0x70, 0x70}},
        ShiftCase{"right by one", 3, 8, +1, "AB.CDEFGH ", {1, 2, 0x4F, 3, 4, 5, 6, 7, 8, 0x70}},
        ShiftCase{"right by two", 1, 3, +2, "..ABCFGH  ", {0x4F, 0x4F, 1, 2, 3, 6, 7, 8, 0x70, 0x70}},
        ShiftCase{"an empty run moved right fills its first Cell", 4, 3, +1, "ABC.EFGH  ",
                  {1, 2, 3, 0x4F, 5, 6, 7, 8, 0x70, 0x70}},
        ShiftCase{"left from column 1 loses the first Cell", 1, 4, -1, "BCD.EFGH  ",
                  {2, 3, 4, 0x4F, 5, 6, 7, 8, 0x70, 0x70}}),
    test::CaseName{});

TEST_F(BlocksTest, ShiftCellsBeyondColumn80) {
  FillVaried();
  PageImage& page = console.Page();
  const PageImage before = page;
  // Left from a run that reaches past the row: column 80 becomes the fill.
  ShiftCells(page, 7, 78, 81, -1, {'.', 0x4F});
  // The run is cut at column 80: 78 to 80 move to 77 to 79, and column 80 gets the fill instead of
  // bytes from the start of row 8.
  EXPECT_EQ(CharAt(page, 7, 77), CharAt(before, 7, 78));
  EXPECT_EQ(CharAt(page, 7, 79), CharAt(before, 7, 80));
  EXPECT_EQ(AttrAt(page, 7, 79), AttrAt(before, 7, 80));
  EXPECT_EQ(CharAt(page, 7, 80), '.');
  EXPECT_EQ(AttrAt(page, 7, 80), 0x4F);
  // Right: the Cell pushed past column 80 is lost, row 8 keeps its own.
  ShiftCells(page, 8, 79, 80, +1, {'.', 0x4F});
  EXPECT_EQ(CharAt(page, 8, 80), CharAt(before, 8, 79));
  EXPECT_EQ(CharAt(page, 8, 79), '.');
  // Row 9, column 1 follows row 8, column 80 directly in the page's bytes, so a write past the end
  // of the row would show up here.
  EXPECT_EQ(CharAt(page, 9, 1), CharAt(before, 9, 1));
  // Rows off the page change nothing.
  const PageImage afterRows = page;
  ShiftCells(page, 0, 1, 80, -1, {'.', 0x4F});
  ShiftCells(page, 26, 1, 80, +1, {'.', 0x4F});
  EXPECT_EQ(page, afterRows);
}

TEST(Attributes, SplitAndComposeRoundTrip) {
  for (int a = 0; a < 256; ++a) {
    // 32 foregrounds times 8 backgrounds make 256 pairs, one for each attribute byte, so the round
    // trip holds only if no two bytes split alike.
    const ColourNumbers n = SplitAttribute(static_cast<std::uint8_t>(a));
    EXPECT_GE(n.foreground, 0);
    EXPECT_LE(n.foreground, 31);
    EXPECT_LE(n.background, 7);
    EXPECT_EQ(ComposeAttribute(n.foreground, n.background), a);
  }
  EXPECT_EQ(SplitAttribute(255).foreground, 31);
  EXPECT_EQ(SplitAttribute(255).background, 7);
  EXPECT_EQ(ComposeAttribute(31, 7), 255);
  EXPECT_EQ(ComposeAttribute(16, 0), 128);
}

}  // namespace
}  // namespace kelip
