// Undo (ALT-U) and redo (ALT-E) through the real key loop: every kind of step
// undone and redone, the cursor where the step began or ended, the history's
// length, loads with their file name and format, and the unsaved-work rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "drawfiles/recovery.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

using Script = std::vector<KeyCode>;

Script Typed(std::string_view text) {
  Script keys;
  for (char c : text) keys.push_back(KeyCode::Char(static_cast<std::uint8_t>(c)));
  return keys;
}
Script operator+(Script a, const Script& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
Script Repeated(const Script& keys, int times) {
  Script all;
  for (int i = 0; i < times; ++i) all = all + keys;
  return all;
}

const Script kUndo = {keys::Alt('U')};
const Script kRedo = {keys::Alt('E')};

// The drawing and the cursor at one moment.
struct Moment {
  Picture picture;
  CursorPlace cursor;
  friend bool operator==(const Moment&, const Moment&) = default;
};

struct UndoTest : ::testing::Test {
  test::EditorHarness h;
  void SetUp() override {
    test::StartFresh(h);
    // A drawing in which every command changes something.
    h.Put(1, 1, "Main menu", 0x1E);
    h.Put(3, 5, "[1] Files   [2] Mail   [3] Doors", 0x4F);
    h.Put(12, 36, "centre of it all", 0x0A);
    h.Put(24, 70, "corner", 0x71);
  }
  void Run(const Script& keys) {
    for (const KeyCode& key : keys) h.Key(key);
    h.Continue();
  }
  Moment Now() const { return {CurrentPicture(h.console, h.state), {h.state.Row, h.state.Column}}; }
};

struct StepCase {
  const char* name;
  Script before;  // keys run first
  Script steps;   // keys that make the steps undone
  int undos;      // ALT-U presses that take all of them back
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class EveryStep : public UndoTest, public ::testing::WithParamInterface<StepCase> {};

// Undo takes the drawing and cursor back to where the steps began; redo
// forward again to where they ended.
TEST_P(EveryStep, UndoesAndRedoes) {
  const StepCase& c = GetParam();
  Run(c.before);
  const Moment start = Now();
  Run(c.steps);
  const Moment end = Now();
  ASSERT_NE(start.picture, end.picture) << "the steps change nothing";
  const std::size_t tones = h.backend.tones.size();
  Run(Repeated(kUndo, c.undos));
  EXPECT_EQ(Now(), start);
  Run(Repeated(kRedo, c.undos));
  EXPECT_EQ(Now(), end);
  EXPECT_EQ(h.backend.tones.size(), tones);  // no undo or redo was refused
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, EveryStep,
    ::testing::Values(
        StepCase{"TypingInTypeover", {}, Typed("Hello there"), 1},
        StepCase{"TypingInInsert", {keys::Ins}, Typed("abc"), 1},
        StepCase{"TypingAcrossRowEnd", {keys::End, keys::Left, keys::Left}, Typed("wrapping"), 1},
        StepCase{"TypingEndedByAnotherKey", Typed("ab") + Script{keys::Left}, Typed("c"), 1},
        StepCase{"TwoRunsTwoSteps", {}, Typed("ab") + Script{keys::Left} + Typed("cd"), 2},
        StepCase{"Backspace", {keys::Right, keys::Right}, {keys::Backspace}, 1},
        StepCase{"EachBackspaceAStep", {keys::Right, keys::Right}, {keys::Backspace, keys::Backspace}, 2},
        StepCase{"Del", {keys::Left}, {keys::Del}, 1},
        StepCase{"ClearScreen", {keys::Up}, Script{keys::Alt('C')} + Typed("y"), 1},
        StepCase{"FillWithACharacter", {}, Script{keys::Alt('F')} + Typed("H219\r"), 1},
        StepCase{"ReColour", {}, Script{keys::Alt('R')} + Typed("S14\r"), 1},
        StepCase{"DeleteRow", {}, {keys::AltMinus}, 1},
        StepCase{"InsertRow", {keys::Up}, {keys::AltPlus}, 1},
        StepCase{"ScrollLeft", {}, {keys::CtrlLeft}, 1},
        StepCase{"ScrollRight", {}, {keys::CtrlRight}, 1},
        StepCase{"ScrollDown", {}, {keys::CtrlPgDn}, 1},
        StepCase{"ScrollUp", {}, {keys::CtrlPgUp}, 1},
        StepCase{"EachTemplateCharacterAStep", {keys::F(1)}, {keys::F(2)}, 1},
        StepCase{"TemplateCharacterAfterTyping", Typed("ab"), {keys::F(5)}, 1},
        StepCase{"BlockCut", {keys::Alt('M'), keys::Right, keys::Right, keys::Down}, Typed("x"), 1},
        StepCase{"BlockMirrored", {keys::Alt('M'), keys::Right, keys::Right, keys::Down}, Typed("h"), 1},
        StepCase{"BlockPasted", {keys::Alt('M'), keys::Right, keys::Right, KeyCode::Char('c'), keys::Down, keys::Down},
                 {keys::Alt('P')}, 1},
        StepCase{"LineStroke", {keys::Alt('G')}, {keys::Right, keys::Right, keys::Right}, 1},
        StepCase{"TwoLineStrokes", {keys::Alt('G')}, {keys::Right, keys::Right, keys::Down, keys::Down}, 2},
        StepCase{"MixedSteps", Typed("x") + Script{keys::Right}, Typed("yz") + Script{keys::CtrlLeft, keys::Del, keys::F(3)} + Typed("q"), 5}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(UndoTest, NothingToUndoOrRedoGivesTheToneAndChangesNothing) {
  const Moment start = Now();
  const PageImage page = h.console.Page();
  Run(kUndo);
  EXPECT_EQ(h.backend.tones, (std::vector<ToneRecord>{{1500, 2}}));
  EXPECT_EQ(h.console.Page(), page);
  Run(kRedo);
  EXPECT_EQ(h.backend.tones.size(), 2u);
  EXPECT_EQ(Now(), start);
  EXPECT_EQ(h.state.Modified, 0);
  // Once undone as far as it goes, one more undo is refused the same way.
  Run(Typed("ab") + kUndo + kUndo);
  EXPECT_EQ(h.backend.tones.size(), 3u);
  EXPECT_EQ(Now(), start);
}

TEST_F(UndoTest, ANewChangeAfterUndoDropsWhatCouldBeRedone) {
  Run(Typed("ab") + Script{keys::Left} + Typed("c") + kUndo + Typed("x"));
  const Moment afterX = Now();
  Run(kRedo);
  EXPECT_EQ(h.backend.tones.size(), 1u);
  EXPECT_EQ(Now(), afterX);
  // The x is a step of its own, not part of the run undone before it.
  Run(kUndo);
  EXPECT_EQ(h.Text(12, 40, 41), "ab");
}

TEST_F(UndoTest, WhatIsNotTheDrawingStays) {
  Run(Typed("abc"));
  const PageImage alternate = h.state.AlternatePage;
  Run(Script{keys::PgDn, keys::Alt('Y')} + Script{keys::Alt('T')} + Typed("9\r"));
  const int attribute = h.state.CurrentAttribute;
  const DrawingFormat format = h.state.FormatName;
  Run(kUndo);
  EXPECT_EQ(h.Text(12, 40, 42), "re ");  // the typing undone ...
  EXPECT_EQ(h.state.CurrentAttribute, attribute);  // ... the colour, format and tab space kept
  EXPECT_EQ(h.state.FormatName, format);
  EXPECT_EQ(h.state.FormatCycle, DrawingFormat::Ansi);
  EXPECT_EQ(h.state.TabSpace, 9);
  EXPECT_EQ(h.state.AlternatePage, alternate);
}

TEST_F(UndoTest, TheLastThousandStepsAreKept) {
  // 1,001 steps: each scroll moves the whole drawing one column.
  Run({keys::CtrlLeft});
  const Moment afterFirst = Now();
  Run(Repeated({keys::CtrlLeft}, 1000));
  EXPECT_EQ(h.state.History.Steps(), 1000u);
  const std::size_t tones = h.backend.tones.size();
  Run(Repeated(kUndo, 1000));
  EXPECT_EQ(h.backend.tones.size(), tones);
  EXPECT_EQ(Now(), afterFirst);
  Run(kUndo);  // the first step is gone
  EXPECT_EQ(h.backend.tones.size(), tones + 1);
  EXPECT_EQ(h.backend.tones.back(), (ToneRecord{1500, 2}));
  EXPECT_EQ(Now(), afterFirst);
}

// The quit asks to save exactly when the drawing is not the one last kept.
bool QuitAsksToSave(test::EditorHarness& h) {
  h.Key(keys::Esc).Type("y").Continue();
  return !h.state.QuitRequested;
}

struct UnkeptCase {
  const char* name;
  Script keys;
  bool asks;
};

void PrintTo(const UnkeptCase& c, std::ostream* os) { *os << c.name; }

class UnsavedWork : public UndoTest, public ::testing::WithParamInterface<UnkeptCase> {};

TEST_P(UnsavedWork, QuitAsksOnlyAwayFromTheKeptDrawing) {
  h.state.FileName = "KEPT.ASC";
  h.state.WriteFileBytes = [](std::string_view, std::string_view) { return FileWriteResult{true, {}, false}; };
  NoteDrawingKept(h.console, h.state);  // the drawing put in as if loaded
  Run(GetParam().keys);
  EXPECT_EQ(QuitAsksToSave(h), GetParam().asks);
}

// ALT-S as Ascii, all rows and columns, colours lost: Y.
const Script kSave = Script{keys::Alt('S')} + Typed("I\r\ry");

INSTANTIATE_TEST_SUITE_P(
    Moves, UnsavedWork,
    ::testing::Values(UnkeptCase{"TypedThenUndone", Typed("ab") + kUndo, false},
                      UnkeptCase{"TypedUndoneRedone", Typed("ab") + kUndo + kRedo, true},
                      UnkeptCase{"ScrolledThenUndone", Script{keys::CtrlLeft, keys::AltMinus} + kUndo + kUndo, false},
                      UnkeptCase{"HalfUndone", Script{keys::CtrlLeft, keys::AltMinus} + kUndo, true},
                      UnkeptCase{"UndoneBackToTheSave", Typed("ab") + kSave + Typed("cd") + kUndo, false},
                      UnkeptCase{"UndonePastTheSave", Typed("ab") + kSave + kUndo, true},
                      UnkeptCase{"RedoneBackToTheSave", Typed("ab") + kSave + kUndo + kRedo, false},
                      UnkeptCase{"BackspaceUndone", Script{keys::Backspace} + kUndo, false},
                      UnkeptCase{"BackspaceUndoneRedone", Script{keys::Backspace} + kUndo + kRedo, true}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(UndoTest, UndoingALoadBringsBackTheDrawingItsNameAndFormat) {
  test::TempDir dir;
  test::InDirectory in{dir.path()};
  dir.Write("LOADED.ANS", "\x1b[1;33;44mLoaded\x1b[0m\r\n");
  Run(Typed("own work"));
  const Moment before = Now();
  // ALT-L, the name, Enter; N: the typing is not saved first.
  Run(Script{keys::Alt('L')} + Typed("LOADED.ANS\r") + Typed("n"));
  ASSERT_EQ(h.state.FileName, "LOADED.ANS");
  ASSERT_EQ(FormatText(h.state.FormatName), "Ansi");
  const Moment loaded = Now();
  EXPECT_EQ(h.state.Modified, 0);
  EXPECT_FALSE(HasUnkeptWork(h.console, h.state));

  Run(kUndo);
  EXPECT_EQ(Now(), before);
  EXPECT_EQ(h.state.FileName, "  No Name!");
  EXPECT_EQ(FormatText(h.state.FormatName), "Ascii");
  EXPECT_EQ(h.Text(25, 36, 45), "  No Name!");  // row 25 shows it
  Run(kRedo);
  EXPECT_EQ(Now(), loaded);
  EXPECT_EQ(h.state.FileName, "LOADED.ANS");
  EXPECT_EQ(FormatText(h.state.FormatName), "Ansi");
  EXPECT_EQ(h.state.Modified, 0);
}

TEST_F(UndoTest, TheHistoryOutlivesAStopFromOutside) {
  test::TempDir dir;
  test::InDirectory in{dir.path()};
  h.state.FileName = "MENU.ANS";
  h.state.FormatName = DrawingFormat::Ansi;
  const Moment start = Now();
  Run(Typed("abc"));
  const Moment typed = Now();
  // Stopped while the colour chooser waits: the scroll before it is the last step.
  Run(Script{keys::CtrlLeft, keys::Alt('A')});
  const Moment scrolled{CurrentPicture(h.console, h.state), {h.state.Row, h.state.Column}};
  RecordInterruptedStep(h.console, h.state);
  ASSERT_EQ(WriteRecoveryFile(CurrentDrawing(h.console, h.state), {dir.path()}, HistoryFileBytes(h.console, h.state)),
            dir / "KELIP.SAV");

  test::EditorHarness again;
  try {
    StartEditor(again.console, again.state, "KELIP.SAV");
  } catch (const SessionEnd&) {
  }
  EXPECT_EQ(CurrentPicture(again.console, again.state), scrolled.picture);
  EXPECT_EQ(again.state.FileName, "MENU.ANS");
  EXPECT_EQ(FormatText(again.state.FormatName), "Ansi");
  EXPECT_EQ(again.state.Modified, 1);
  again.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(CurrentPicture(again.console, again.state), typed.picture);
  EXPECT_EQ((CursorPlace{again.state.Row, again.state.Column}), typed.cursor);
  again.Key(keys::Alt('U')).Continue();
  EXPECT_EQ(CurrentPicture(again.console, again.state), start.picture);
}

}  // namespace
}  // namespace kelip
