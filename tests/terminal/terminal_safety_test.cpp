// Every byte a page can hold reaches the terminal as a glyph: what the
// renderer sends for any page passes the check of allowed output, and the
// check itself refuses the sequences a hostile file would carry.

#include <gtest/gtest.h>

#include <random>

#include "terminal/renderer.h"
#include "terminal_output_check.h"

namespace kelip {
namespace {

using testing::FirstForbiddenBytes;
using namespace std::string_view_literals;

TEST(TerminalOutputCheck, AcceptsTheProgramsOwnSequencesAndRefusesOthers) {
  for (const char* own : {"\x1b[H", "\x1b[12;40H", "\x1b[5G", "\x1b[A", "\x1b[3B", "\x1b[C", "\x1b[12D",
                          "\x1b[0;5;38;2;170;0;0;48;2;0;0;170m", "\x1b[2J", "\x1b[K", "\x1b[1;24r", "\x1b[L",
                          "\x1b[2M", "\x1b[@", "\x1b[P", "\x1b[4X", "\x1b[?25l", "\x1b[?25h", "\x1b[?1049h",
                          "\x1b[?1049l", "\x1b[?7l", "\x1b[?7h", "\x1b[0 q", "\x1b[4 q", "\r\n\b\a", "A z~",
                          "\u263a\u2588\u00c7\u2302"}) {
    EXPECT_EQ(FirstForbiddenBytes(own), std::nullopt) << own;
  }
  for (const std::string_view foreign :
       {"\x1b]0;title\x07"sv, "\x1b]52;c;SGk=\x07"sv, "\x1bP+q544e\x1b\\"sv, "\x1b_apc\x1b\\"sv, "\x1b^pm\x1b\\"sv,
        "\x1b[?1000h"sv, "\x1b[?1049"sv, "\x1b[?2004h"sv, "\x1b[6n"sv, "\x1b[>c"sv, "\x1b[21t"sv, "\x1b[ q"sv,
        "\x1b[1;2 q"sv, "\x1b" "c"sv, "\x1b[!p"sv, "\x1b"sv, "\x9b"sv, "\x9d"sv, "\xc2\x9b"sv, "\xc2\x90"sv,
        "\x01"sv, "\x7f"sv, "\x00"sv, "\xff"sv, "\xe2\x94"sv, "\xc2\xa0"sv}) {
    EXPECT_NE(FirstForbiddenBytes(foreign), std::nullopt) << foreign;
  }
}

TEST(TerminalSafety, EveryPageByteAndAttributeRendersAsGlyphsAndOwnSequences) {
  for (const ColourMode mode : {ColourMode::Sgr16, ColourMode::TrueColour}) {
    Renderer renderer(mode);
    PageImage page{};
    for (int o = 0; o < kPageBytes; o += 2) {
      page[static_cast<std::size_t>(o)] = static_cast<std::uint8_t>(o / 2);
      page[static_cast<std::size_t>(o + 1)] = static_cast<std::uint8_t>(o / 2 * 7);
    }
    CursorState cursor{};
    std::string out;
    renderer.Render(page, cursor, out);
    // Then changes of every kind, the cursor moved, hidden and reshaped.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
      for (int k = 0; k < 40; ++k) page[random() % kPageBytes] = static_cast<std::uint8_t>(random());
      cursor.row = 1 + static_cast<int>(random() % 25);
      cursor.column = 1 + static_cast<int>(random() % 81);
      cursor.visible = random() % 2 == 0;
      cursor.firstLine = static_cast<int>(random() % 9) - 1;
      cursor.lastLine = static_cast<int>(random() % 8);
      renderer.Render(page, cursor, out);
    }
    EXPECT_EQ(FirstForbiddenBytes(out), std::nullopt);
  }
}

}  // namespace
}  // namespace kelip
