// Typed answers of no, one and 300 characters at every question of the key
// loop: the program never fails, every dialog ends with the ordinary keys, the
// drawing's rows stay as they were wherever the command does not change them,
// and the editor's state stays in range.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "harness.h"
#include "temp_dir.h"

namespace kelip::test {
namespace {

// What a command may do to rows 1-24.
enum class Drawing { Kept, Recoloured, Filled };

struct Prompt {
  const char* name;
  std::vector<KeyCode> toQuestion;  // from the editor to the question
  std::vector<KeyCode> finish;      // ends the dialog whatever the answer did
  Drawing drawing = Drawing::Kept;
  DrawingFormat format = DrawingFormat::Ascii;
};

std::vector<KeyCode> Keys(std::initializer_list<KeyCode> keys) { return keys; }

const std::vector<Prompt>& Prompts() {
  using namespace keys;
  const KeyCode a = KeyCode::Char('A');
  const KeyCode s = KeyCode::Char('S');
  const KeyCode h = KeyCode::Char('H');
  const std::vector<KeyCode> enters = Keys({Enter, Enter, Enter});
  static const std::vector<Prompt> prompts = {
      {"tab space", Keys({Alt('T')}), enters},
      {"cursor delay", Keys({CtrlF1}), enters},
      {"cursor rate", Keys({CtrlF1, Enter}), enters},
      {"file name", Keys({CtrlC}), enters},
      {"save name", Keys({Alt('S'), a}), enters},
      {"save rows", Keys({Alt('S'), a, KeyCode::Char('P'), Enter}), enters},
      {"save columns", Keys({Alt('S'), a, KeyCode::Char('Q'), Enter, Enter}), enters},
      {"colour foreground", Keys({Alt('A')}), enters},
      {"colour background", Keys({Alt('A'), Enter}), enters},
      {"heart code list", Keys({Alt('A')}), enters, Drawing::Kept, DrawingFormat::Heart},
      {"recolour screen", Keys({Alt('R'), s}), enters, Drawing::Recoloured},
      {"recolour area bottom", Keys({Alt('R'), a}), enters, Drawing::Recoloured},
      {"recolour area right", Keys({Alt('R'), a, Enter}), enters, Drawing::Recoloured},
      {"recolour area colour", Keys({Alt('R'), a, Enter, Enter}), enters, Drawing::Recoloured},
      // An empty or a long answer asks the C/H question again; Esc leaves it.
      {"fill character", Keys({Alt('F'), h}), Keys({Enter, Esc, KeyCode::Char('n')}), Drawing::Filled},
      // The listing: ".", "..", then FILE.ASC.
      {"browser typed text", Keys({Alt('L')}), Keys({Enter, Esc})},
      {"browser copy", Keys({Alt('L'), Right, Right, Alt('C')}), Keys({Esc})},
      {"browser rename", Keys({Alt('L'), Right, Right, Alt('R')}), Keys({Esc})},
  };
  return prompts;
}

const std::vector<std::string>& Answers() {
  static const std::vector<std::string> answers = {
      "", "7", "x", std::string(300, '9'), std::string(300, 'a'), "-" + std::string(299, '9'),
  };
  return answers;
}

std::uint8_t PatternChar(int offset) { return static_cast<std::uint8_t>(33 + offset / 2 % 90); }
std::uint8_t PatternAttr(int offset) { return static_cast<std::uint8_t>(offset / 2 % 127 + 1); }

void ExpectStateInRange(const Editor& s) {
  EXPECT_GE(s.Row, 1);
  EXPECT_LE(s.Row, 24);
  EXPECT_GE(s.Column, 1);
  EXPECT_LE(s.Column, 80);
  EXPECT_EQ(s.CursorOffset, CellOffset(s.Row, s.Column));
  EXPECT_GE(s.CurrentAttribute, 0);
  EXPECT_LE(s.CurrentAttribute, 255);
  EXPECT_LE(static_cast<int>(s.FormatName), static_cast<int>(DrawingFormat::Heart));
  EXPECT_GE(s.TabSpace, 1);
  EXPECT_LE(s.TabSpace, 79);
  EXPECT_GE(s.HeartIndex, 1);
  EXPECT_LE(s.HeartIndex, 36);
  EXPECT_GE(s.TemplateIndex, 1);
  EXPECT_LE(s.TemplateIndex, 10);
  EXPECT_GE(s.CursorDelay, 0);
  EXPECT_LE(s.CursorDelay, 3);
  EXPECT_GE(s.CursorRate, 0);
  EXPECT_LE(s.CursorRate, 31);
  EXPECT_TRUE(s.Modified == 0 || s.Modified);
  EXPECT_FALSE(s.QuitRequested);
}

TEST(BadAnswers, EveryQuestionTakesEmptyShortAndLongAnswers) {
  for (const Prompt& prompt : Prompts()) {
    for (const std::string& answer : Answers()) {
      SCOPED_TRACE(std::string(prompt.name) + ", answer of " + std::to_string(answer.size()) + " characters: " +
                   answer.substr(0, 3));
      TempDir dir;
      InDirectory in(dir.path());
      dir.Write("FILE.ASC", "a file\r\n");
      EditorHarness h;
      StartFresh(h);
      h.state.FormatName = prompt.format;
      for (int o = 0; o < kDrawingRows * kRowBytes; o += 2) {
        h.console.WritePageByte(o, PatternChar(o));
        h.console.WritePageByte(o + 1, PatternAttr(o));
      }
      for (KeyCode key : prompt.toQuestion) h.Key(key);
      h.Type(answer);
      h.Key(keys::Enter);
      for (KeyCode key : prompt.finish) h.Key(key);
      // Back in the editor, Home and Right put the cursor in column 2.
      h.Keys({keys::Home, keys::Right});
      h.Continue();

      EXPECT_EQ(h.backend.KeysLeft(), 0u);
      EXPECT_EQ(h.state.Column, 2) << "the dialog did not end";
      ExpectStateInRange(h.state);
      int changedChars = 0;
      int changedAttrs = 0;
      for (int o = 0; o < kDrawingRows * kRowBytes; o += 2) {
        changedChars += h.console.ReadPageByte(o) != PatternChar(o);
        changedAttrs += h.console.ReadPageByte(o + 1) != PatternAttr(o);
      }
      if (prompt.drawing != Drawing::Filled) {
        EXPECT_EQ(changedChars, 0);
      }
      if (prompt.drawing == Drawing::Kept) {
        EXPECT_EQ(changedAttrs, 0);
      }
    }
  }
}

}  // namespace
}  // namespace kelip::test
