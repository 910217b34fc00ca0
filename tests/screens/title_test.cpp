// The sliding text of the title screen, stepped poll by poll on the in-memory
// backend, and the title at start-up that the first key ends.

#include "screens/title.h"

#include <gtest/gtest.h>

#include <string>

#include "console/memory_backend.h"
#include "harness.h"

namespace kelip {
namespace {

struct Slide {
  MemoryBackend backend;
  Console console{backend};
  KeyCode result;

  Slide() { console.ClearWindow(); }  // rows 1-24 blank in light grey on black
  // Polls that find nothing, then a key at the next poll.
  Slide& KeyAfterPolls(int idle, KeyCode key = KeyCode::Char('k')) {
    if (idle > 0) backend.AddIdlePolls(idle);
    backend.AddKey(key);
    return *this;
  }
  Slide& Run(const AnimatedTextParameters& line) {
    AnimatedText(console, line, result);
    return *this;
  }
  std::string Row(int row) const {
    std::string text;
    for (int c = 1; c <= 80; ++c) text.push_back(static_cast<char>(console.ReadPageByte(CellOffset(row, c))));
    return text;
  }
  std::uint8_t Attr(int row, int column) const { return console.ReadPageByte(CellOffset(row, column) + 1); }
};

std::string At(int column, std::string_view text, std::string row = std::string(80, ' ')) {
  row.replace(static_cast<std::size_t>(column - 1), text.size(), text);
  return row;
}

struct RestCase {
  int side, length, stopColumn, rest;
};

TEST(RestColumn, CentresEachSideAndKeepsAStopColumnOnTheRow) {
  const RestCase cases[] = {
      {0, 18, -1, 29}, {1, 14, -1, 33}, {0, 71, 0, 2},   {1, 26, 0, 27},  {0, 32, 0, 22},  {1, 1, -1, 39},
      {0, 18, 5, 5},   {0, 18, 62, 62}, {0, 18, 70, 62}, {1, 14, 65, 65}, {1, 14, 66, 65}, {1, 14, 5, 5},
  };
  for (const RestCase& c : cases) {
    EXPECT_EQ(RestColumn(c.side, c.length, c.stopColumn), c.rest)
        << "side " << c.side << " length " << c.length << " stop " << c.stopColumn;
  }
}

struct RestingCase {
  AnimatedTextParameters line;
  int firstColumn;  // where the text rests
  int steps;
};

TEST(AnimatedText, SlidesInAndStopsAtItsRestColumn) {
  const RestingCase cases[] = {
      // The title's first two lines: from the right on row 8, from the left on row 10.
      {{"Brought to you by:", 0, 8, 10, 3, 0, 10, -1, 2, 0}, 30, 18 + 33},
      {{"M I R E T H.  ", 1, 10, 10, 3, 0, 10, -1, 10, 0}, 34, 14 + 33},
      // A stop column puts the first character one column right of it.
      {{"Stop", 0, 3, 2, 1, 0, 1, 40, 12, 0}, 41, 4 + 36},
      {{"Stop", 1, 3, 2, 1, 0, 1, 40, 12, 0}, 41, 4 + 40},
  };
  for (const RestingCase& c : cases) {
    SCOPED_TRACE(std::string(c.line.Text));
    Slide s;
    s.backend.AddIdlePolls(100000);
    s.Run(c.line);
    EXPECT_TRUE(s.result.empty());
    EXPECT_EQ(s.Row(c.line.TextRow), At(c.firstColumn, c.line.Text));
    EXPECT_EQ(s.Attr(c.line.TextRow, c.firstColumn), c.line.Foreground);
    EXPECT_EQ(s.backend.polls, c.steps * c.line.Delay);
    // The terminal is written once a step, not once a poll.
    EXPECT_EQ(s.backend.presents, c.steps);
    EXPECT_TRUE(s.backend.pauses.empty());
  }
}

TEST(AnimatedText, PausesAtTheCentreAndGoesOn) {
  const AnimatedTextParameters line{"Brought to you by:", 0, 8, 1, 2, 0, 1, 0, 2, 0};
  Slide full;
  full.backend.AddIdlePolls(100000);
  full.Run(line);
  EXPECT_TRUE(full.result.empty());
  EXPECT_EQ(full.backend.pauses, std::vector<double>{2});
  EXPECT_EQ(full.backend.polls, 18 + 62 + 17);  // entry, glide, exit
  EXPECT_EQ(full.Row(8), std::string(80, ' '));

  // A key that comes during the pause ends the text at the next poll.
  Slide cut;
  cut.KeyAfterPolls(18 + 33).Run(line);
  EXPECT_EQ(cut.result, KeyCode::Char('k'));
  EXPECT_EQ(cut.backend.pauses, std::vector<double>{2});
  EXPECT_EQ(cut.Row(8), At(29, line.Text));
}

TEST(AnimatedText, WithoutRestCrossesAndLeaves) {
  const AnimatedTextParameters line{"ABC", 1, 4, 1, 0, 0, 3, -1, 7, 0};
  Slide s;
  s.backend.AddIdlePolls(100000);
  s.Run(line);
  EXPECT_TRUE(s.result.empty());
  EXPECT_EQ(s.backend.polls, 3 * (3 + 77 + 3));
  EXPECT_EQ(s.Row(4), std::string(80, ' '));
  EXPECT_TRUE(s.backend.pauses.empty());
}

TEST(AnimatedText, TextOfEightyCharactersDrawsNothing) {
  Slide s;
  const PageImage before = s.console.Page();
  s.backend.AddIdlePolls(100);
  s.Run({std::string(80, 'x'), 0, 5, 1, 0, 0, 1, -1, 14, 3});
  EXPECT_TRUE(s.result.empty());
  EXPECT_EQ(s.console.Page(), before);
  EXPECT_EQ(s.backend.polls, 0);
}

TEST(AnimatedText, AnotherEntrySideDrawsOnlyTheBand) {
  Slide s;
  s.backend.AddIdlePolls(100);
  s.Run({"Hidden", 2, 5, 1, 0, 0, 1, -1, 14, 1});
  EXPECT_TRUE(s.result.empty());
  EXPECT_EQ(s.Row(5), std::string(80, '\xff'));
  EXPECT_EQ(s.Attr(5, 1), 30);
  EXPECT_EQ(s.backend.polls, 0);
}

TEST(AnimatedText, ABackgroundLaysABandAcrossTheRow) {
  Slide s;
  s.KeyAfterPolls(1).Run({"AB", 0, 6, 1, 0, 0, 1, -1, 14, 1});
  EXPECT_EQ(s.Row(6), std::string(78, '\xff') + "AB");
  for (int column = 1; column <= 80; ++column) EXPECT_EQ(s.Attr(6, column), 30) << column;
}

TEST(AnimatedText, CyclingColoursStartAtBlackThenRunOneToFifteen) {
  const AnimatedTextParameters line{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 5, 1, 0, 0, 1, -1, -1, 2};
  for (int step = 1; step <= 20; ++step) {
    Slide s;
    s.KeyAfterPolls(step - 1).Run(line);
    ASSERT_EQ(s.result, KeyCode::Char('k'));
    const int colour = step == 1 ? 0 : (step - 2) % 15 + 1;
    // Every entry step writes the whole visible part again, column 80 included.
    EXPECT_EQ(s.Attr(5, 80), 2 * 16 + colour) << "step " << step;
    EXPECT_EQ(s.Attr(5, 81 - step), 2 * 16 + colour) << "step " << step;
  }
}

TEST(AnimatedText, FromTheRightTheHeadWrapsOnlyWhileAnotherPassFollows) {
  const AnimatedTextParameters line{"ABCDE", 0, 7, 1, 0, 1, 2, -1, 7, 0};
  // Pass 1: entry steps 1-5, glide 6-80, exit 81-84; pass 2: glide 85-159, exit 160-163.
  Slide firstExit;
  firstExit.KeyAfterPolls(80).Run(line);
  EXPECT_EQ(firstExit.Row(7), At(79, "A", At(1, "BCDE")));
  Slide endOfFirstExit;
  endOfFirstExit.KeyAfterPolls(83).Run(line);
  EXPECT_EQ(endOfFirstExit.Row(7), At(76, "ABCD", At(1, "E")));
  Slide secondGlide;
  secondGlide.KeyAfterPolls(84).Run(line);
  EXPECT_EQ(secondGlide.Row(7), At(75, "ABCDE"));
  Slide secondExit;
  secondExit.KeyAfterPolls(159).Run(line);
  EXPECT_EQ(secondExit.Row(7), At(1, "BCDE"));

  Slide full;
  full.backend.AddIdlePolls(100000);
  full.Run(line);
  EXPECT_TRUE(full.result.empty());
  EXPECT_EQ(full.backend.polls, 163);
  EXPECT_EQ(full.Row(7), std::string(80, ' '));
}

TEST(AnimatedText, FromTheLeftTheTailWrapsDuringEveryExit) {
  const AnimatedTextParameters line{"ABCDE", 1, 7, 1, 0, 1, 2, -1, 7, 0};
  // Pass 1: entry steps 1-5, glide 6-80, exit 81-85; pass 2: glide 86-160, exit 161-165.
  Slide entry;
  entry.KeyAfterPolls(1).Run(line);
  EXPECT_EQ(entry.Row(7), At(1, "DE"));
  Slide firstExit;
  firstExit.KeyAfterPolls(80).Run(line);
  EXPECT_EQ(firstExit.Row(7), At(77, "ABCD", At(1, "E")));
  Slide secondGlide;
  secondGlide.KeyAfterPolls(85).Run(line);
  EXPECT_EQ(secondGlide.Row(7), At(2, "ABCDE"));
  Slide lastExit;
  lastExit.KeyAfterPolls(160).Run(line);
  EXPECT_EQ(lastExit.Row(7), At(77, "ABCD", At(1, "E")));

  Slide full;
  full.backend.AddIdlePolls(100000);
  full.Run(line);
  EXPECT_TRUE(full.result.empty());
  EXPECT_EQ(full.backend.polls, 165);
  EXPECT_EQ(full.Row(7), At(1, "ABCDE"));
}

// --- The title at start-up ------------------------------------------------

constexpr std::string_view kBanner =
    "                              -   K E L I P   -                            1.1a";

// Lines 1 and 2 run 510 and 470 polls before they rest.
constexpr int kFirstTwoLines = 510 + 470;

void ExpectTitleOver(const test::EditorHarness& h) {
  for (int row = 1; row <= 24; ++row) {
    ASSERT_EQ(h.Text(row), std::string(80, ' ')) << "row " << row;
    for (int column = 1; column <= 80; ++column) ASSERT_EQ(h.Attr(row, column), 7) << row << "," << column;
  }
  EXPECT_EQ(h.Text(25, 1, 7), " 12, 40");
  EXPECT_EQ(h.Text(25, 30, 32), "Pg:");
  EXPECT_EQ(h.Text(25, 36, 45), "  No Name!");
  EXPECT_EQ(h.Attr(25, 1), 23);
  EXPECT_EQ(h.console.Cursor().row, 12);
  EXPECT_EQ(h.console.Cursor().column, 40);
  EXPECT_TRUE(h.console.CursorVisible());
  EXPECT_FALSE(h.state.Modified);
}

TEST(TitleScreen, AKeyDuringLineOneEndsTheTitleAndIsNotPlaced) {
  test::EditorHarness h;
  h.backend.AddIdlePolls(100);
  h.Key(KeyCode::Char('x'));
  h.Start();
  ExpectTitleOver(h);
  // Nothing after line 1 polled the keyboard.
  EXPECT_EQ(h.backend.polls, 101);
  EXPECT_TRUE(h.backend.pauses.empty());
  EXPECT_EQ(h.backend.KeysLeft(), 0u);

  h.Type("y");
  h.Continue();
  EXPECT_EQ(h.Char(12, 40), 'y');
  EXPECT_EQ(h.Char(12, 41), ' ');
}

TEST(TitleScreen, PlaysItsLinesInOrderUnderTheBanner) {
  test::EditorHarness h;
  h.backend.AddIdlePolls(kFirstTwoLines + 10 * 300);
  h.Start();  // the script runs out during line 3, leaving the title on the page
  EXPECT_EQ(h.Text(25, 1, 79), kBanner);
  EXPECT_EQ(h.Attr(25, 40), 23);
  EXPECT_FALSE(h.console.CursorVisible());
  EXPECT_EQ(h.Text(8), At(30, "Brought to you by:"));
  EXPECT_EQ(h.Attr(8, 30), 2);
  EXPECT_EQ(h.Text(10), At(34, "M I R E T H.  "));
  EXPECT_EQ(h.Attr(10, 34), 10);
  // The credit line, yellow, has come in from the left: ten steps done, and
  // the eleventh drawn when the keys ran out.
  EXPECT_NE(h.Char(15, 1), ' ');
  EXPECT_NE(h.Char(15, 11), ' ');
  EXPECT_EQ(h.Char(15, 12), ' ');
  EXPECT_EQ(h.Attr(15, 1), 14);
}

TEST(TitleScreen, AKeyDuringAPauseEndsTheTitle) {
  test::EditorHarness h;
  // The credit line (26 characters, from the left) rests after its entry and
  // 27 glide steps, 300 polls a step.
  h.backend.AddIdlePolls(kFirstTwoLines + (26 + 27) * 300);
  h.Key(keys::Enter);
  h.Start();
  EXPECT_EQ(h.backend.pauses, std::vector<double>{2});
  EXPECT_EQ(h.backend.polls, kFirstTwoLines + (26 + 27) * 300 + 1);
  ExpectTitleOver(h);
}

TEST(TitleScreen, StartFreshEndsTheTitle) {
  test::EditorHarness h;
  test::StartFresh(h);
  ExpectTitleOver(h);
  EXPECT_EQ(h.backend.polls, 1);
}

}  // namespace
}  // namespace kelip
