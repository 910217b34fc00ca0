// Keys typed ahead (a paste) are all handled, in order, with every effect, but
// the frames between them are left out: the last frame shows the end.

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace kelip
