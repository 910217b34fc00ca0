// Reading one UTF-8 character: what is well formed, and what is not.

#include "page/utf8.h"

#include <gtest/gtest.h>

#include <string_view>

namespace kelip {
namespace {

TEST(Utf8, FirstCharacterWellFormedOrNot) {
  struct Case {
    std::string_view text;
    std::size_t length;
    char32_t value;
  };
  const Case cases[] = {
      {"A", 1, U'A'},
      {"\xc3\xa4r", 2, U'\u00e4'},           // ä, then more text
      {"\xe2\x95\x94", 3, U'\u2554'},         // ╔
      {"\xf0\x9f\x98\x80", 4, U'\U0001F600'},  // outside the code page, but well formed
      {"", 0, 0},
      {"\x84", 0, 0},              // a stray continuation
      {"\xc3", 0, 0},              // the text ends inside it
      {"\xc3(", 0, 0},             // a missing continuation
      {"\xc0\xaf", 0, 0},          // overlong
      {"\xe0\x80\xaf", 0, 0},      // overlong
      {"\xed\xa0\x80", 0, 0},      // a surrogate
      {"\xf4\x90\x80\x80", 0, 0},  // past U+10FFFF
      {"\xff", 0, 0},
  };
  for (const Case& c : cases) {
    const Utf8Character got = FirstUtf8Character(c.text);
    EXPECT_EQ(got.length, c.length) << testing::PrintToString(std::string(c.text));
    EXPECT_EQ(got.value, c.value) << testing::PrintToString(std::string(c.text));
  }
}

}  // namespace
}  // namespace kelip
