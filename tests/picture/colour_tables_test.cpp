// The colour tables: Heart codes, ANSI sequences, their searches and end
// positions.

#include "picture/colour_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace kelip {
namespace {

TEST(AnsiTable, TellingRowsAndSearchEnds) {
  struct Case {
    int attribute;
    int row;  // where the search ends
    std::string_view sequence;
  };
  const Case cases[] = {
      {0, 1, "[40;30m"},     {1, 2, "[40;34m"},      {7, 8, "[40;37m"},      {8, 9, "[40;1;30m"},
      {15, 16, "[40;1;37m"}, {16, 17, "[44;30m"},    {31, 32, "[44;1;37m"},  {32, 33, "[42;30m"},
      {48, 49, "[46;30m"},   {64, 65, "[41;30m"},    {80, 81, "[45;30m"},    {96, 97, "[43;30m"},
      {112, 113, "[47;30m"}, {127, 128, "[47;1;37m"}, {128, 129, "[5;30m"},  {135, 136, "[5;37m"},
      {136, 137, "[5;1;30m"}, {143, 144, "[5;1;37m"},
      // Blinking on a non-black background has no row: the search runs out.
      {144, 255, ""},        {200, 255, ""},         {255, 255, ""},
  };
  for (const Case& c : cases) {
    const int row = FindAnsiRowByAttribute(c.attribute);
    EXPECT_EQ(row, c.row) << c.attribute;
    EXPECT_EQ(AnsiRowSequence(row), c.sequence) << c.attribute;
  }
}

TEST(AnsiTable, EveryAttributeUpTo143HasItsOwnRowAndTheRestAreEmpty) {
  for (int a = 0; a < 144; ++a) {
    EXPECT_EQ(AnsiRowAttribute(a + 1), a);
    const std::string_view s = AnsiRowSequence(a + 1);
    ASSERT_GE(s.size(), 5u) << a;
    EXPECT_EQ(s.front(), '[');
    EXPECT_EQ(s.back(), 'm');
    // Intense colours, and only they, carry the 1 parameter.
    EXPECT_EQ(s.find(";1;") != std::string_view::npos, (a & 8) != 0) << a;
  }
  for (int n = 145; n <= 255; ++n) {
    EXPECT_EQ(AnsiRowAttribute(n), 0) << n;
    EXPECT_TRUE(AnsiRowSequence(n).empty()) << n;
  }
}

TEST(HeartTable, CodesInOrderUniqueColoursAndTheSpareSlot) {
  const std::string codes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::set<int> attributes;
  for (int n = 1; n <= 36; ++n) {
    const HeartRow& row = HeartTableRow(n);
    EXPECT_EQ(row.code, codes[static_cast<std::size_t>(n - 1)]) << n;
    EXPECT_EQ(row.attribute & 128, 0) << n;
    EXPECT_FALSE(row.description.empty()) << n;
    attributes.insert(row.attribute);
    EXPECT_EQ(FindHeartRowByCode(row.code), n);
    EXPECT_EQ(FindHeartRowByAttribute(row.attribute), n);
  }
  EXPECT_EQ(attributes.size(), 36u);
  EXPECT_EQ(HeartTableRow(1).attribute, 7);
  EXPECT_EQ(HeartTableRow(31).attribute, 15);
  EXPECT_EQ(HeartTableRow(31).description, "Intense White on Black");
  EXPECT_EQ(HeartTableRow(36).attribute, 63);

  // Failed searches end on the spare slot, which reads as CCA 0, no code.
  EXPECT_EQ(FindHeartRowByAttribute(1), 37);  // no row is blue on black
  EXPECT_EQ(FindHeartRowByAttribute(0), 37);
  EXPECT_EQ(FindHeartRowByCode('a'), 37);  // codes are upper case only
  EXPECT_EQ(FindHeartRowByCode('\0'), 37);
  EXPECT_EQ(HeartTableRow(37).attribute, 0);
  EXPECT_EQ(HeartTableRow(37).code, '\0');
  EXPECT_EQ(FindHeartRowByCode('Z'), 36);
}

}  // namespace
}  // namespace kelip
