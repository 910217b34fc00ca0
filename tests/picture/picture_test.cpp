// A Picture of any height: its rows, blank rows added below, and growing row
// by row without copying the cells again at every row.

#include "picture/picture.h"

#include <gtest/gtest.h>

namespace kelip {
namespace {

TEST(Picture, HasTheRowsItIsMadeWithAndGrowsWithBlankRows) {
  EXPECT_EQ(Picture().rows(), kDrawingRows);
  EXPECT_EQ(Picture(1).rows(), 1);
  EXPECT_EQ(Picture(0).rows(), 0);  // none: a picture that is not there
  Picture picture = BlankPicture(2);
  picture.Char(2, 80) = 'x';
  picture.Attr(2, 80) = 0x1e;
  picture.GrowTo(1);  // never shrinks
  EXPECT_EQ(picture.rows(), 2);
  picture.GrowTo(40);
  EXPECT_EQ(picture.rows(), 40);
  EXPECT_EQ(picture.cells.size(), 40u * kRowBytes);
  EXPECT_EQ(picture.Char(2, 80), 'x');
  EXPECT_EQ(picture.Attr(2, 80), 0x1e);
  EXPECT_EQ(picture, [] {
    Picture expected = BlankPicture(40);
    expected.Char(2, 80) = 'x';
    expected.Attr(2, 80) = 0x1e;
    return expected;
  }());
}

// A reader grows its picture a row at a time: the cells move to a larger
// array only now and then, not at every row.
TEST(Picture, GrowingRowByRowMovesTheCellsRarely) {
  Picture picture;
  int moves = 0;
  const std::uint8_t* cells = picture.cells.data();
  for (int rows = kDrawingRows + 1; rows <= 10000; ++rows) {
    picture.GrowTo(rows);
    if (picture.cells.data() != cells) ++moves;
    cells = picture.cells.data();
  }
  EXPECT_LE(moves, 12);
}

}  // namespace
}  // namespace kelip
