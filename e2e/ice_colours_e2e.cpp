// iCE colours in a real terminal (tmux): a picture whose SAUCE record says
// iCE shows its blink bit as a bright background, and ALT-O switches it.

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "drawfiles/sauce.h"
#include "tmux_session.h"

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
  ASSERT_TRUE(tmux.WaitForTitle());
  tmux.Type(" ");
  ASSERT_TRUE(tmux.WaitForText("ICE.ANS"));
  ASSERT_TRUE(tmux.WaitForText("BRIGHT"));
  std::string row = FirstRowWithColours(tmux);
  EXPECT_NE(row.find("104"), std::string::npos) << row;  // bright blue behind
  EXPECT_EQ(row.find("\x1b[5"), std::string::npos) << row;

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

}  // namespace
}  // namespace kelip::e2e
