// The mouse on the drawing, and mouse reports where nothing takes them.

#include <gtest/gtest.h>

#include "harness.h"
#include "printers.h"

namespace kelip {
namespace {

using test::EditorHarness;

KeyCode At(MouseEvent::Action action, int row, int column, int button = 0) {
  return KeyCode::Mouse({action, static_cast<std::uint8_t>(button), static_cast<std::uint8_t>(row),
                         static_cast<std::uint8_t>(column)});
}

TEST(Mouse, AClickPlacesTheCursor) {
  EditorHarness h;
  test::StartFresh(h);
  h.Keys({At(MouseEvent::Press, 6, 11), At(MouseEvent::Release, 6, 11)}).Continue();
  EXPECT_EQ(h.state.Row, 6);
  EXPECT_EQ(h.state.Column, 11);
  EXPECT_TRUE(h.OffsetInStep());
  EXPECT_EQ(h.Text(6), std::string(80, ' '));  // nothing placed
  // Row 25, other buttons and the wheel move nothing.
  h.Keys({At(MouseEvent::Press, 25, 3), At(MouseEvent::Press, 2, 2, 2), At(MouseEvent::Press, 3, 3, 4)}).Continue();
  EXPECT_EQ(h.state.Row, 6);
  EXPECT_EQ(h.state.Column, 11);
  EXPECT_EQ(h.Text(25, 1, 8), " 6, 11  ");
}

TEST(Mouse, ADragMarksABlockThatTheKeysActOn) {
  EditorHarness h;
  test::StartFresh(h);
  h.Put(3, 20, "abc");
  h.Put(4, 20, "def");
  h.Keys({At(MouseEvent::Press, 3, 20), At(MouseEvent::Drag, 4, 21), At(MouseEvent::Drag, 4, 22),
          At(MouseEvent::Release, 4, 22)})
      .Continue();
  ASSERT_TRUE(h.state.BlockMarked);
  EXPECT_EQ(MarkedBlock(h.state), (CellRect{3, 20, 4, 22}));
  EXPECT_EQ(h.Text(25, 1, 12), " Block 3x2: ");
  h.Key(KeyCode::Char('c')).Continue();
  EXPECT_EQ(h.state.Clipboard.rows, 2);
  EXPECT_EQ(h.state.Clipboard.Char(2, 3), 'f');
  // A new click ends a marked block.
  h.Keys({At(MouseEvent::Press, 3, 20), At(MouseEvent::Drag, 3, 21), At(MouseEvent::Release, 3, 21),
          At(MouseEvent::Press, 10, 10)})
      .Continue();
  EXPECT_FALSE(h.state.BlockMarked);
  EXPECT_EQ(h.state.Row, 10);
}

TEST(Mouse, InLineModeADragDrawsTheLine) {
  EditorHarness h;
  test::StartFresh(h);
  h.Keys({keys::Alt('G'), At(MouseEvent::Press, 5, 5), At(MouseEvent::Drag, 5, 8), At(MouseEvent::Drag, 7, 8),
          At(MouseEvent::Release, 7, 8)})
      .Continue();
  EXPECT_EQ(h.Text(5, 5, 8), "\xc4\xc4\xc4\xbf");  // ───┐
  EXPECT_EQ(h.Char(6, 8), 0xB3);
  EXPECT_EQ(h.Char(7, 8), 0xB3);
  EXPECT_FALSE(h.state.BlockMarked);
}

TEST(Mouse, ReportsInADialogAreNeverTyped) {
  EditorHarness h;
  test::StartFresh(h);
  // The tab-space question reads a typed line; the file name one a word.
  h.Key(keys::Alt('T')).Key(At(MouseEvent::Press, 25, 40)).Key(At(MouseEvent::Release, 25, 40)).Type("7\r");
  h.Key(keys::Tab).Continue();
  EXPECT_EQ(h.state.TabSpace, 7);
  EXPECT_EQ(h.state.Column, 47);
  EXPECT_EQ(h.Text(12), std::string(80, ' '));
  // Help waits for a key: a click is not one.
  h.Keys({keys::Alt('H'), At(MouseEvent::Press, 5, 5), KeyCode::Char('q')}).Continue();
  EXPECT_EQ(h.Char(12, 47), ' ');
  EXPECT_EQ(h.state.Column, 47);
}

}  // namespace
}  // namespace kelip
