// iCE colours in a real terminal (tmux): a picture whose SAUCE record says
// iCE shows its blink bit as a bright background, and ALT-O switches it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <chrono>
#include <optional>
#include <thread>

#include "picture/sauce.h"
#include "tmux_session.h"
#include "x_terminal.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

// Row 1 of the pane with its SGR sequences, as tmux keeps it.
std::string FirstRowWithColours(TmuxSession& tmux) {
  const std::string text = tmux.Tmux("capture-pane -p -e -N -t main");
  return text.substr(0, text.find('\n'));
}

TEST(IceColours, ABlinkingCellShowsABrightBackgroundAndAltOSwitchesIt) {
  const std::string dir = MakeTempDirectory();
  Sauce ice;
  ice.title = "Ice";
  ice.flags = kSauceIceColours;
  const std::string art = "\x1b[5;44;33mBRIGHT\r\n\x1b[0m";
  std::ofstream(dir + "/ICE.ANS", std::ios::binary) << art << '\x1a' << SauceBytes(ice);
  TmuxSession tmux(kBinary + std::string(" ICE.ANS"), dir);
  // A file named at the start goes straight to the drawing.
  ASSERT_TRUE(tmux.WaitForText("ICE.ANS"));
  ASSERT_TRUE(tmux.WaitForText("BRIGHT"));
  std::string row = FirstRowWithColours(tmux);
  EXPECT_NE(row.find("104"), std::string::npos) << row;  // bright blue behind
  EXPECT_EQ(row.find("\x1b[5"), std::string::npos) << row;

  // iCE is the picture's: "Ins" on row 25 blinks, and so do the colour
  // chooser's blinking numbers, which cover the picture.
  tmux.Keys({"IC"});
  ASSERT_TRUE(tmux.WaitForText("Ins"));
  EXPECT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) { return tmux.Cells()[24][19].blink; }));
  EXPECT_EQ(tmux.Cells()[24][19].background, 4);  // blue, not bright blue
  tmux.Keys({"IC"});
  ASSERT_TRUE(tmux.WaitForText("Typ"));
  tmux.Keys({"M-a"});
  ASSERT_TRUE(tmux.WaitForText("Enter Foreground"));
  EXPECT_TRUE(tmux.Cells()[5][14].blink);  // the 16 of row 6
  tmux.Keys({"Enter", "Enter"});
  ASSERT_TRUE(tmux.WaitForText(" 12, 40"));
  EXPECT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) {
    row = FirstRowWithColours(tmux);
    return row.find("104") != std::string::npos;
  })) << row;

  // ALT-O, keep the three fields, and N turns iCE colours off: blink again.
  tmux.Keys({"M-o"});
  ASSERT_TRUE(tmux.WaitForText("SAUCE Title [Ice]"));
  tmux.Keys({"Enter", "Enter", "Enter"});
  ASSERT_TRUE(tmux.WaitForText("keep them? [Y/n]"));
  tmux.Type("n");
  ASSERT_TRUE(tmux.WaitForText(" 12, 40"));
  const bool blinking = tmux.WaitFor([&](const std::vector<std::string>&) {
    row = FirstRowWithColours(tmux);
    return row.find("104") == std::string::npos && row.find('5') != std::string::npos;
  });
  EXPECT_TRUE(blinking) << row;
  EXPECT_TRUE(tmux.Cells()[0][0].blink);
  Shell("rm -rf " + Quote(dir));
}

// xterm itself: the cells of a blinking letter on blue in an iCE picture
// are drawn on a bright blue (red and green well above the plain blue's).
TEST(IceColours, XtermShowsTheBrightBackground) {
  std::string why;
  std::optional<VirtualDisplay> display = VirtualDisplay::Start(why);
  if (!display) GTEST_SKIP() << "no real-terminal test here: " << why;
  for (const char* program : {"xterm", "xwd", "xwininfo"}) {
    if (!Installed(program)) {
      GTEST_SKIP() << "no real-terminal test here: " << program << " is not installed";
    }
  }
  const std::string dir = MakeTempDirectory();
  Sauce ice;
  ice.flags = kSauceIceColours;
  std::ofstream(dir + "/ICE.ANS", std::ios::binary)
      << "\x1b[5;44;33m" << std::string(40, ' ') << "\r\n\x1b[0;44;33m" << std::string(40, ' ') << "\r\n\x1b[0m\x1a"
      << SauceBytes(ice);
  XTerminalSession x(*display, {"xterm", "-geometry", "80x25+0+0", "-b", "0", "-bw", "0"}, Quote(kBinary) + " ICE.ANS", dir);
  ASSERT_TRUE(x.WaitFor([](const std::string& out) { return out.find("ICE.ANS") != std::string::npos; }))
      << "the program did not start";
  // The share of a cell's pixels that are bright blue, plain blue.
  const auto blues = [](const WindowImage& image, int row) {
    const int width = image.width / 80, height = image.height / 25;
    int bright = 0, plain = 0;
    for (int y = (row - 1) * height; y < row * height; ++y) {
      for (int column = 0; column < 20 * width; ++column) {
        const std::uint32_t p = image.At(column, y);
        const int r = static_cast<int>(p >> 16), g = static_cast<int>((p >> 8) & 255), b = static_cast<int>(p & 255);
        if (b > 180 && r > 60 && g > 60 && r < 140) ++bright;
        if (b > 120 && r < 30 && g < 30) ++plain;
      }
    }
    return std::make_pair(bright, plain);
  };
  std::optional<WindowImage> picture;
  bool shown = false;
  for (int attempt = 0; attempt < 100 && !shown; ++attempt) {
    picture = x.Picture();
    shown = picture && picture->width >= 80 && picture->height >= 25 && blues(*picture, 1).first > 0;
    if (!shown) std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ASSERT_TRUE(shown) << "no bright blue on row 1"
                     << (picture ? " (" + std::to_string(picture->width) + "x" + std::to_string(picture->height) +
                                       ", row 1 starts " + std::to_string(picture->At(2, 2)) + ", row 2 " +
                                       std::to_string(picture->At(2, picture->height / 25 + 2)) + ")"
                                 : std::string(" (no picture)"));
  const auto [bright1, plain1] = blues(*picture, 1);
  const auto [bright2, plain2] = blues(*picture, 2);
  EXPECT_GT(bright1, 0);
  EXPECT_EQ(plain1, 0);
  EXPECT_EQ(bright2, 0);  // row 2 has no blink bit: plain blue
  EXPECT_GT(plain2, 0);
  x.Keys("Escape");
  x.Keys("y");
  Shell("rm -rf " + Quote(dir));
}

}  // namespace
}  // namespace kelip::e2e
