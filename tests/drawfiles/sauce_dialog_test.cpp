// ALT-O: the drawing's SAUCE record on row 25, and iCE colours on screen.

#include "drawfiles/sauce_dialog.h"

#include <gtest/gtest.h>

#include "drawfiles/load.h"
#include "picture/sauce.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

TEST(SauceDialog, AltOAsksTheFieldsAndTheIceFlag) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  test::EditorHarness h;
  test::StartFresh(h);
  // Each question as it stands when the keys run out there.
  h.Key(keys::Alt('O')).Continue();
  EXPECT_EQ(h.Text(25), " SAUCE Title []: " + std::string(63, ' '));
  EXPECT_EQ(h.Attr(25, 2), 0x70);
  EXPECT_EQ(h.Attr(25, 15), 0x70);
  h.Key(keys::Alt('O')).Type("Main Menu\r").Continue();
  EXPECT_EQ(h.Text(25, 1, 12), " Author []: ");
  h.Key(keys::Alt('O')).Type("Main Menu\rSysop\r\r").Continue();
  EXPECT_EQ(h.Text(25, 1, 69), " iCE colours (blink shows as a bright background) - use them? [y/N]: ");
  EXPECT_FALSE(h.state.DrawingSauce);
  h.Key(keys::Alt('O')).Type("Main Menu\rSysop\r\ry").Continue();
  ASSERT_TRUE(h.state.DrawingSauce);
  EXPECT_EQ(h.state.DrawingSauce->title, "Main Menu");
  EXPECT_EQ(h.state.DrawingSauce->author, "Sysop");
  EXPECT_EQ(h.state.DrawingSauce->group, "");
  EXPECT_EQ(h.state.DrawingSauce->date.size(), 8u);
  EXPECT_EQ(h.state.DrawingSauce->flags, kSauceIceColours);
  EXPECT_EQ(h.state.Modified, 1);
  EXPECT_TRUE(h.backend.iceColours);
  EXPECT_EQ(h.Text(25, 1, 8), " 12, 40 ");  // the status row is back

  // Enter keeps a field, a blank clears it; N at [Y/n] turns iCE off.
  h.Key(keys::Alt('O')).Continue();
  EXPECT_EQ(h.Text(25, 1, 26), " SAUCE Title [Main Menu]: ");
  EXPECT_EQ(h.Attr(25, 15), 0x74);  // the value in red
  h.Key(keys::Alt('O')).Type("\r \rFuel\r").Continue();
  EXPECT_EQ(h.Text(25, 1, 70), " iCE colours (blink shows as a bright background) - keep them? [Y/n]: ");
  h.Key(keys::Alt('O')).Type("\r \rFuel\rn").Continue();
  EXPECT_EQ(h.state.DrawingSauce->title, "Main Menu");
  EXPECT_EQ(h.state.DrawingSauce->author, "");
  EXPECT_EQ(h.state.DrawingSauce->group, "Fuel");
  EXPECT_EQ(h.state.DrawingSauce->flags, 0);
  EXPECT_FALSE(h.backend.iceColours);

  // A save writes the record.
  h.state.FormatName = DrawingFormat::Ansi;
  h.state.FileName = "M.ANS";
  h.Key(keys::Alt('S')).Type("a\r\r").Continue();
  const std::optional<SauceFound> found = FindSauce(dir.Read("M.ANS"));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->sauce.title, "Main Menu");
  EXPECT_EQ(found->sauce.group, "Fuel");
}

TEST(SauceDialog, NothingGivenLeavesTheDrawingWithoutARecord) {
  test::EditorHarness h;
  test::StartFresh(h);
  h.Key(keys::Alt('O')).Type("\r\r\rn").Continue();
  EXPECT_FALSE(h.state.DrawingSauce);
  EXPECT_EQ(h.state.Modified, 0);
}

TEST(SauceDialog, ALoadedIcePictureShowsIceColours) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  Sauce ice;
  ice.flags = kSauceIceColours;
  dir.Write("ICE.ANS", "\x1b[5;44mbright\r\n\x1b[0m\x1a" + SauceBytes(ice));
  dir.Write("PLAIN.ANS", "\x1b[5;44mblink\r\n\x1b[0m");
  test::EditorHarness h;
  test::StartFresh(h);
  h.state.FileName = "ICE.ANS";
  LoadDrawing(h.console, h.state);
  EXPECT_TRUE(h.backend.iceColours);
  EXPECT_EQ(h.Attr(1, 1), 0x97);  // the page keeps the blink bit
  h.state.FileName = "PLAIN.ANS";
  LoadDrawing(h.console, h.state);
  EXPECT_FALSE(h.backend.iceColours);
}

// iCE colours are the picture's: the dialogs that cover it (the colour
// chooser, help, the key pages, info) show the page's blink bit as blink,
// and the picture gets its bright backgrounds back afterwards.
TEST(SauceDialog, DialogsThatCoverAnIcePictureBlink) {
  test::TempDir dir;
  Sauce ice;
  ice.flags = kSauceIceColours;
  dir.Write("ICE.ANS", "\x1b[5;44mbright\r\n\x1b[0m\x1a" + SauceBytes(ice));
  for (KeyCode dialog : {keys::Alt('A'), keys::Alt('H'), keys::Alt('K'), keys::Alt('I')}) {
    test::InDirectory here(dir.path());
    test::EditorHarness h;
    test::StartFresh(h);
    h.state.FileName = "ICE.ANS";
    LoadDrawing(h.console, h.state);
    h.Key(dialog).Continue();  // the keys run out while the dialog waits
    EXPECT_FALSE(h.backend.iceColours);
    test::EditorHarness after;
    test::StartFresh(after);
    after.state.FileName = "ICE.ANS";
    LoadDrawing(after.console, after.state);
    after.Key(dialog).Type("\r\r").Continue();
    EXPECT_TRUE(after.backend.iceColours);
  }
}

}  // namespace
}  // namespace kelip
