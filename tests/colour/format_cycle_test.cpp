// The ALT-Y format cycle.

#include "colour/format_cycle.h"

#include <gtest/gtest.h>

#include "harness.h"

namespace kelip {
namespace {

using ChangeFormat = test::FreshEditor;

TEST_F(ChangeFormat, AltYCyclesAsciiAnsiHeartAndShowsTheName) {
  const KeyCode altY = keys::Alt('Y');
  const char* expected[] = {"Ansi ", "Heart", "Ascii", "Ansi "};
  for (const char* name : expected) {
    h.Key(altY).Continue();
    EXPECT_EQ(h.Text(25, 12, 16), name);
  }
  EXPECT_EQ(h.state.FormatCycle, DrawingFormat::Ansi);
  EXPECT_FALSE(h.state.Modified);
  EXPECT_EQ(h.state.CurrentAttribute, 7);
}

TEST_F(ChangeFormat, MovesOnFromItsOwnPlaceAfterTheNameWasSetElsewhere) {
  h.state.FormatName = DrawingFormat::Ansi;  // as a loaded Ansi file leaves it, the cycle still at Ascii
  h.state.CurrentAttribute = 1;  // not in the HeartTable: stays all the same
  h.Key(keys::Alt('Y')).Continue();
  EXPECT_EQ(FormatText(h.state.FormatName), "Ansi");
  h.Key(keys::Alt('Y')).Continue();
  EXPECT_EQ(FormatText(h.state.FormatName), "Heart");
  EXPECT_EQ(h.state.CurrentAttribute, 1);
}

}  // namespace
}  // namespace kelip
