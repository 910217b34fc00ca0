// Frames of an animation (PollKeys) wait while the terminal has not taken the
// ones before; the page is shown all the same before any real wait for a key.

#include <gtest/gtest.h>

#include "console/console.h"
#include "console/memory_backend.h"

namespace kelip {
namespace {

struct SlowLine : MemoryBackend {
  bool drained = false;
  int leftOut = 0;
  bool PresentIfDrained(const PageImage& page, const CursorState& cursor) override {
    if (!drained) {
      ++leftOut;
      return false;
    }
    Present(page, cursor);
    return true;
  }
};

TEST(AnimationFrames, WaitWhileTheTerminalIsBehindAndAreShownBeforeAKeyWait) {
  SlowLine backend;
  Console console(backend);
  backend.AddIdlePolls(20);
  backend.AddKey(KeyCode::Char('k'));
  console.WriteText("x");
  EXPECT_TRUE(console.PollKeys(5).empty());
  EXPECT_EQ(backend.polls, 5);  // every poll of the step, in one call
  EXPECT_EQ(backend.presents, 0);
  EXPECT_EQ(backend.leftOut, 1);
  backend.drained = true;
  console.WriteText("y");
  EXPECT_TRUE(console.PollKeys(5).empty());
  ASSERT_EQ(backend.presents, 1);
  EXPECT_EQ(backend.lastPresented[0], 'x');  // the frame left out is in the next one
  EXPECT_EQ(backend.lastPresented[2], 'y');
  backend.drained = false;
  console.WriteText("z");
  EXPECT_TRUE(console.PollKeys(5).empty());
  EXPECT_EQ(backend.presents, 1);
  EXPECT_EQ(console.WaitKey(), KeyCode::Char('k'));
  ASSERT_EQ(backend.presents, 2);
  EXPECT_EQ(backend.lastPresented[4], 'z');
}

}  // namespace
}  // namespace kelip
