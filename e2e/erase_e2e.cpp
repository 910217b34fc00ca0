// Erases on a terminal with back-colour erase: the same session in tmux (which
// fills erased cells with the current background) shows cell for cell what it
// shows when the program is told the terminal is GNU screen and sends no
// erases. tmux's capture does not report the cells it cleared at the end of a
// row; the model tests (tests/terminal) check those.

#include <gtest/gtest.h>

#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;

struct Checkpoint {
  std::vector<std::string> keys;  // tmux key names; "TYPE:..." types text
  std::string waitFor;            // a text on the screen once the keys are done
};

// Every cell of the screen after each checkpoint's keys, for a TERM.
std::vector<std::vector<std::vector<ScreenCell>>> Screens(const std::string& term,
                                                          const std::vector<Checkpoint>& checkpoints) {
  const std::string dir = MakeTempDirectory();
  TmuxSession tmux("env TERM=" + term + " " + Quote(kBinary), dir);
  std::vector<std::vector<std::vector<ScreenCell>>> screens;
  if (!tmux.WaitForEditor()) {
    ADD_FAILURE() << term << ": the editor did not come up";
    return screens;
  }
  for (const Checkpoint& c : checkpoints) {
    for (const std::string& k : c.keys) {
      if (k.rfind("TYPE:", 0) == 0) tmux.Type(k.substr(5));
      else tmux.Keys({k});
    }
    if (!tmux.WaitForText(c.waitFor)) {
      ADD_FAILURE() << term << ": no \"" << c.waitFor << "\" after checkpoint " << screens.size() << "; row 25 reads "
                    << tmux.Lines().back();
      return screens;
    }
    screens.push_back(tmux.Cells());
  }
  return screens;
}

std::string Describe(const ScreenCell& c) {
  return "'" + c.glyph + "' " + std::to_string(c.foreground) + "/" + std::to_string(c.background) +
         (c.blink ? " blink" : "");
}

TEST(Erase, ScreensWithErasesMatchTheScreensWithout) {
  const std::vector<Checkpoint> checkpoints = {
      {{"TYPE:Night Owl BBS", "Down", "Home", "TYPE:menu"}, " 13, 5 "},
      {{"M-h"}, "Exit Help"},
      {{"Space"}, " 13, 5 "},
      {{"Up", "M--", "Right"}, " 12, 6 "},
      {{"M-=", "Right"}, " 12, 7 "},
      {{"PPage", "PPage", "TYPE:two", "Down"}, " 13, 10 "},
      // Help pages over each other, then a question and its answer on row 25.
      {{"M-k"}, "Undo the last change"},
      {{"NPage"}, "Blocks, Lines and the Mouse"},
      {{"PPage"}, "Undo the last change"},
      {{"Space"}, " 13, 10 "},
      {{"M-h"}, "Change Color"},
      {{"Space"}, " 13, 10 "},
      {{"M-r"}, "[S/A]"},
      {{"S"}, "[0 to 255]"},
      {{"Enter"}, " 13, 10 "},
  };
  const auto plain = Screens("screen", checkpoints);
  const auto erasing = Screens("xterm-256color", checkpoints);
  ASSERT_EQ(plain.size(), checkpoints.size());
  ASSERT_EQ(erasing.size(), checkpoints.size());
  for (std::size_t i = 0; i < checkpoints.size(); ++i) {
    int wrong = 0;
    for (std::size_t r = 0; r < plain[i].size() && wrong < 5; ++r) {
      // tmux's capture leaves out the cells it cleared at the end of a row
      // (they read as default blanks): their colour cannot be checked here.
      std::size_t shown = erasing[i][r].size();
      while (shown > 0 && erasing[i][r][shown - 1].glyph == " " && erasing[i][r][shown - 1].background < 0) --shown;
      for (std::size_t c = 0; c < shown && wrong < 5; ++c) {
        const ScreenCell& a = plain[i][r][c];
        const ScreenCell& b = erasing[i][r][c];
        // A blank's foreground does not show.
        const bool same = a.glyph == b.glyph && a.background == b.background && a.blink == b.blink &&
                          (a.glyph == " " || a.foreground == b.foreground);
        if (!same) {
          ++wrong;
          ADD_FAILURE() << "checkpoint " << i << " row " << r + 1 << " column " << c + 1 << ": " << Describe(b)
                        << " where GNU screen's terminal shows " << Describe(a);
        }
      }
    }
  }
}

}  // namespace
}  // namespace kelip::e2e
