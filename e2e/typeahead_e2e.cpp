// A paste into the real program: every key lands, in order, although the
// frames between them are left out.

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

TEST(Typeahead, APasteLandsWholeAndInOrder) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux(kBinary, dir);
  ASSERT_TRUE(tmux.WaitForEditor());
  tmux.Keys({"Home"});
  ASSERT_TRUE(tmux.WaitForText(" 12, 1 "));
  std::string rows;
  for (int r = 0; r < 5; ++r) {
    std::string row;
    for (int c = 0; c < 79; ++c) row += static_cast<char>('a' + (r * 7 + c) % 26);
    rows += row;
  }
  // Five rows' worth at once, each row's text followed by Enter (column 1 of
  // the next row).
  std::string paste;
  for (int r = 0; r < 5; ++r) paste += rows.substr(static_cast<std::size_t>(r) * 79, 79) + "\r";
  tmux.Bytes(paste);
  ASSERT_TRUE(tmux.WaitForText(" 17, 1 "));
  const auto lines = tmux.Lines();
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(lines[static_cast<std::size_t>(11 + r)].substr(0, 79), rows.substr(static_cast<std::size_t>(r) * 79, 79))
        << "row " << 12 + r;
  }
}

}  // namespace
}  // namespace kelip::e2e
