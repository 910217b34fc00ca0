// Keys typed ahead (a paste) are all handled, in order, with every effect, but
// the frames between them are left out: the last frame shows the end.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "harness.h"

namespace kelip {
namespace {

using test::EditorHarness;

void Session(EditorHarness& h, bool typedAhead) {
  h.backend.keysTypedAhead = typedAhead;
  h.Key(KeyCode::Char(' '));  // ends the title
  std::string text;
  for (int i = 0; i < 300; ++i) text += static_cast<char>('A' + i % 26);
  h.Type(text);
  h.Keys({keys::Up, keys::Up, keys::Home});
  h.Type("pasted");
  h.Start();
}

TEST(Typeahead, FramesBetweenWaitingKeysAreLeftOutAndTheEndIsShown) {
  EditorHarness oneByOne, pasted;
  Session(oneByOne, false);
  Session(pasted, true);
  EXPECT_GT(oneByOne.backend.presents, 300);
  EXPECT_LE(pasted.backend.presents, 10);
  // The same keys did the same, and the last frame shows it.
  EXPECT_EQ(pasted.console.Page(), oneByOne.console.Page());
  EXPECT_EQ(pasted.backend.lastPresented, pasted.console.Page());
  EXPECT_EQ(pasted.backend.lastCursor, oneByOne.backend.lastCursor);
  EXPECT_EQ(pasted.backend.lastPresented, oneByOne.backend.lastPresented);
}

// Input that never stops coming (a flood slower than the keys are handled)
// still gets a frame now and then: one at least every kFrameAtLeastEvery.
struct Flood : MemoryBackend {
  bool InputWaiting() override { return true; }
  KeyCode WaitKey() override {
    std::this_thread::sleep_for(Console::kFrameAtLeastEvery / 10);
    return MemoryBackend::WaitKey();
  }
};

TEST(Typeahead, AFloodStillShowsAFrameNowAndThen) {
  Flood backend;
  Console console(backend);
  backend.Type(std::string(40, 'k'));
  for (int i = 0; i < 40; ++i) {
    console.WriteText("x");
    console.WaitKey();
  }
  // Forty keys take at least four times the interval: a frame at its end at
  // least twice; but far fewer frames than keys (a busy machine that makes the
  // waits longer brings more frames, up to one every other key).
  EXPECT_GE(backend.presents, 2);
  EXPECT_LE(backend.presents, 20);
}

}  // namespace
}  // namespace kelip
