// Terminal byte sequences and the KeyCodes they give.

#include "terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "printers.h"

namespace kelip {
namespace {

// Byte strings are fed to a KeyDecoder and the keys drained from it are compared with expected
// lists. The table tests go through one helper that makes a fresh decoder for each input, lets the
// wait run out and then empties the queue, so nothing carries over between cases. The tests on
// split input, waiting and overlong sequences drive a decoder by hand, because there the moments
// of Feed, Timeout and HasKey are what is checked. Mouse reports come last and are also compared
// by their event.
std::vector<KeyCode> Decode(std::string_view bytes, bool timeout = true,
                            KeyProfile profile = KeyProfile::Common) {
  KeyDecoder decoder(profile);
  decoder.Feed(bytes);
  // Must come before the queue is drained: bytes still held at the end are settled only here, a
  // lone ESC into the Esc key and a cut-off "\x1b[1;" into nothing.
  if (timeout) decoder.Timeout();
  std::vector<KeyCode> keys;
  while (decoder.HasKey()) keys.push_back(decoder.NextKey());
  return keys;
}

// One table row, used for the keyboard and the mouse tables alike.
struct Case {
  const char* what;
  // Built from a literal up to its first NUL, so a row cannot hold a zero byte.
  std::string bytes;
  // The complete expected output in order; an empty list means that the bytes must give no key at
  // all.
  std::vector<KeyCode> keys;
};

TEST(KeyDecoder, SequencesOfCommonTerminals) {
  // A literal is split, as in "\x1b" "b" or "\x1b" "1", where a hex digit follows the escape: \x
  // takes every hex digit after it, so "\x1bb" would be one number and not ESC and b. The second
  // parameter of a sequence is one more than the sum of SHIFT 1, ALT 2 and CTRL 4: 5 is CTRL, 3 is
  // ALT, and 4 is SHIFT with ALT, which has no key for PgUp and so gives the plain one. In the CSI
  // u row 115 is the character code of s.
  const Case cases[] = {
      {"arrows CSI", "\x1b[A\x1b[B\x1b[C\x1b[D", {keys::Up, keys::Down, keys::Right, keys::Left}},
      {"arrows SS3", "\x1bOA\x1bOB\x1bOC\x1bOD", {keys::Up, keys::Down, keys::Right, keys::Left}},
      {"home end xterm", "\x1b[H\x1b[F\x1bOH\x1bOF", {keys::Home, keys::End, keys::Home, keys::End}},
      {"home end vt220", "\x1b[1~\x1b[4~\x1b[7~\x1b[8~", {keys::Home, keys::End, keys::Home, keys::End}},
      {"ins del pgup pgdn", "\x1b[2~\x1b[3~\x1b[5~\x1b[6~", {keys::Ins, keys::Del, keys::PgUp, keys::PgDn}},
      {"ctrl arrows", "\x1b[1;5D\x1b[1;5C\x1b[1;5H", {keys::CtrlLeft, keys::CtrlRight, keys::CtrlHome}},
      {"ctrl pgup pgdn", "\x1b[5;5~\x1b[6;5~", {keys::CtrlPgUp, keys::CtrlPgDn}},
      {"ctrl up down stand in", "\x1b[1;5A\x1b[1;5B", {keys::CtrlPgUp, keys::CtrlPgDn}},
      {"rxvt ctrl keys", "\x1bOd\x1bOc\x1bOa\x1bOb\x1b[7^\x1b[5^\x1b[6^",
       {keys::CtrlLeft, keys::CtrlRight, keys::CtrlPgUp, keys::CtrlPgDn, keys::CtrlHome, keys::CtrlPgUp,
        keys::CtrlPgDn}},
      {"F1-F4 SS3", "\x1bOP\x1bOQ\x1bOR\x1bOS", {keys::F(1), keys::F(2), keys::F(3), keys::F(4)}},
      {"F1-F5 vt220", "\x1b[11~\x1b[12~\x1b[13~\x1b[14~\x1b[15~",
       {keys::F(1), keys::F(2), keys::F(3), keys::F(4), keys::F(5)}},
      {"F6-F10", "\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~",
       {keys::F(6), keys::F(7), keys::F(8), keys::F(9), keys::F(10)}},
      {"linux console F1-F5", "\x1b[[A\x1b[[B\x1b[[C\x1b[[D\x1b[[E",
       {keys::F(1), keys::F(2), keys::F(3), keys::F(4), keys::F(5)}},
      {"shift F xterm", "\x1b[1;2P\x1b[1;2S\x1b[15;2~\x1b[21;2~",
       {keys::ShiftF(1), keys::ShiftF(4), keys::ShiftF(5), keys::ShiftF(10)}},
      {"shift F rxvt and linux", "\x1b[23~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[34~",
       {keys::ShiftF(1), keys::ShiftF(4), keys::ShiftF(5), keys::ShiftF(6), keys::ShiftF(7), keys::ShiftF(10)}},
      {"ctrl F1", "\x1b[1;5P\x1b[11;5~\x1b[11^", {keys::CtrlF1, keys::CtrlF1, keys::CtrlF1}},
      {"alt letters either case", "\x1bs\x1bS\x1b" "b\x1bz", {keys::Alt('S'), keys::Alt('S'), KeyCode::Extended(48), keys::Alt('Z')}},
      {"alt minus plus", "\x1b-\x1b=\x1b+", {keys::AltMinus, keys::AltPlus, keys::AltPlus}},
      {"alt by CSI u", "\x1b[115;3u\x1b[45;3u", {keys::Alt('S'), keys::AltMinus}},
      {"alt by modifyOtherKeys", "\x1b[27;3;108~", {keys::Alt('L')}},
      {"ESC and a digit for F-keys", "\x1b" "1\x1b" "9\x1b" "0", {keys::F(1), keys::F(9), keys::F(10)}},
      {"backspace both ways", "\x7f\x08", {keys::Backspace, keys::Backspace}},
      {"control keys are bytes", "\x03\x13\x1a\x01\r\t", {KeyCode::Char(3), KeyCode::Char(19), KeyCode::Char(26),
                                                           KeyCode::Char(1), keys::Enter, keys::Tab}},
      {"UTF-8 in code page 437", "\xc3\xa9\xe2\x94\x8c\xe2\x98\xba", {KeyCode::Char(130), KeyCode::Char(218), KeyCode::Char(1)}},
      {"UTF-8 not in code page 437 is dropped", "a\xe2\x82\xac" "b", {KeyCode::Char('a'), KeyCode::Char('b')}},
      {"unknown sequences dropped whole", "\x1b[99~x\x1b[?1;2cy\x1b[200~z", {KeyCode::Char('x'), KeyCode::Char('y'), KeyCode::Char('z')}},
      {"lone ESC after the wait", "\x1b", {keys::Esc}},
      {"ESC ESC", "\x1b\x1b[A", {keys::Esc, keys::Up}},
      // The window keys of a tall drawing: xterm, VTE, kitty, tmux and screen
      // send ALT in the modifier; urxvt as an ESC before the editing key; st
      // only with the arrows.
      {"alt editing keys, xterm", "\x1b[5;3~\x1b[6;3~\x1b[1;3H\x1b[1;3F",
       {keys::AltPgUp, keys::AltPgDn, keys::AltHome, keys::AltEnd}},
      {"alt editing keys, urxvt", "\x1b\x1b[5~\x1b\x1b[6~\x1b\x1b[7~\x1b\x1b[8~",
       {keys::AltPgUp, keys::AltPgDn, keys::AltHome, keys::AltEnd}},
      {"alt arrows, st and xterm", "\x1b[1;3A\x1b[1;3B\x1b[1;3D\x1b[1;3C",
       {keys::AltUp, keys::AltDown, keys::AltLeft, keys::AltRight}},
      {"ctrl end", "\x1b[1;5F\x1b[4;5~", {keys::CtrlEnd, keys::CtrlEnd}},
      {"alt and shift with PgUp stays PgUp", "\x1b[5;4~", {keys::PgUp}},
      {"cut-off sequence dropped", "\x1b[1;", {}},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it; the row's text
  // names it in the failure.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

// The Linux console sends SHIFT-F1 to SHIFT-F8 as its F13 to F20, the bytes
// rxvt sends for SHIFT-F3 to SHIFT-F10; F11 and F12 are no key of the program.
TEST(KeyDecoder, TheLinuxConsoleProfileReadsItsShiftFKeys) {
  // The numbers skip 27 and 30, so the key cannot be had by subtracting one constant: 26 and 28
  // are neighbouring keys.
  const std::string shiftF = "\x1b[25~\x1b[26~\x1b[28~\x1b[29~\x1b[31~\x1b[32~\x1b[33~\x1b[34~";
  const std::vector<KeyCode> linux = {keys::ShiftF(1), keys::ShiftF(2), keys::ShiftF(3), keys::ShiftF(4),
                                      keys::ShiftF(5), keys::ShiftF(6), keys::ShiftF(7), keys::ShiftF(8)};
  // The same eight bytes sequences two keys further on: 25 is SHIFT-F1 on the console but SHIFT-F3
  // here, so only the profile can tell them apart.
  const std::vector<KeyCode> rxvt = {keys::ShiftF(3), keys::ShiftF(4), keys::ShiftF(5), keys::ShiftF(6),
                                     keys::ShiftF(7), keys::ShiftF(8), keys::ShiftF(9), keys::ShiftF(10)};
  EXPECT_EQ(Decode(shiftF, true, KeyProfile::LinuxConsole), linux);
  EXPECT_EQ(Decode(shiftF, true, KeyProfile::Common), rxvt);
  // The x shows that both sequences are dropped up to and including their ~, with nothing of them
  // typed and the next character kept.
  EXPECT_EQ(Decode("\x1b[23~\x1b[24~x", true, KeyProfile::LinuxConsole), std::vector<KeyCode>{KeyCode::Char('x')});
  // The rest of the console's keys read as in every profile.
  EXPECT_EQ(Decode("\x1b[[A\x1b[17~\x1b[21~\x1b[2~\x1b[1~\x1b[6~\x1bs", true, KeyProfile::LinuxConsole),
            (std::vector<KeyCode>{keys::F(1), keys::F(6), keys::F(10), keys::Ins, keys::Home, keys::PgDn,
                                  keys::Alt('S')}));
}

// What terminals send in the keypad-transmit mode (terminfo's smkx) that the
// program asks for: SS3 cursor keys and the keypad's application codes, with
// xterm's modifiers where they apply; and st's Ins outside that mode.
TEST(KeyDecoder, KeypadTransmitSequences) {
  // The final byte counts as much as the number: "\x1b[4~" is End but "\x1b[4h" is Ins. A modifier
  // without a key of its own falls back to the plain key, so CTRL with Del gives Del. The keypad
  // row has eleven sequences and ten keys, as KP_Begin, the last, gives none.
  const Case cases[] = {
      {"st, xterm, VTE editing keys", "\x1b[2~\x1b[3~\x1b[1~\x1b[4~", {keys::Ins, keys::Del, keys::Home, keys::End}},
      {"SS3 cursor pad", "\x1bOA\x1bOD\x1bOH\x1bOF", {keys::Up, keys::Left, keys::Home, keys::End}},
      {"SS3 with modifiers", "\x1bO5D\x1bO5H\x1bO2P\x1bO5P", {keys::CtrlLeft, keys::CtrlHome, keys::ShiftF(1), keys::CtrlF1}},
      {"CSI with modifiers in either mode", "\x1b[1;5H\x1b[3;5~\x1b[2;2~\x1b[1;3P",
       {keys::CtrlHome, keys::Del, keys::Ins, KeyCode::Extended(104)}},
      {"keypad operators, Enter", "\x1bOk\x1bOm\x1bOj\x1bOo\x1bOX\x1bOM",
       {KeyCode::Char('+'), KeyCode::Char('-'), KeyCode::Char('*'), KeyCode::Char('/'), KeyCode::Char('='),
        keys::Enter}},
      // urxvt and st with NumLock off: KP_Home, KP_Up, KP_Left, KP_Insert,
      // KP_Delete, KP_Prior, KP_Next, KP_End, KP_Right, KP_Down, KP_Begin.
      {"keypad cursor pad", "\x1bOw\x1bOx\x1bOt\x1bOp\x1bOn\x1bOy\x1bOs\x1bOq\x1bOv\x1bOr\x1bOu",
       {keys::Home, keys::Up, keys::Left, keys::Ins, keys::Del, keys::PgUp, keys::PgDn, keys::End, keys::Right,
        keys::Down}},
      {"keypad cursor pad with CTRL", "\x1bO5w\x1bO5t", {keys::CtrlHome, keys::CtrlLeft}},
      {"st's Ins without keypad transmit", "\x1b[4h", {keys::Ins}},
      {"st's Home and CTRL-Home alike", "\x1b[1~\x1b[H", {keys::Home, keys::Home}},
      {"unknown SS3 and CSI letters dropped", "\x1bOz\x1b[4ix\x1bOE", {KeyCode::Char('x')}},
  };
  for (const Case& c : cases) EXPECT_EQ(Decode(c.bytes), c.keys) << c.what;
}

TEST(KeyDecoder, SequencesSplitAcrossReads) {
  const std::string bytes = "\x1b[1;5Dq\x1b[15;2~\xe2\x96\x88\x1bOP";
  // Decoded in one piece as the yardstick. The input ends with a complete sequence, so the Timeout
  // inside Decode has nothing left to settle and the loop below can do without it.
  const std::vector<KeyCode> whole = Decode(bytes);
  ASSERT_EQ(whole, (std::vector<KeyCode>{keys::CtrlLeft, KeyCode::Char('q'), keys::ShiftF(5), KeyCode::Char(219), keys::F(1)}));
  // Both parts are non-empty at every split. Split 1 leaves a bare ESC at the end of the first
  // read, which must not become Esc, and splits 15 and 16 fall inside the three bytes of the block
  // character, code 219.
  for (std::size_t split = 1; split < bytes.size(); ++split) {
    KeyDecoder decoder;
    decoder.Feed(bytes.substr(0, split));
    decoder.Feed(bytes.substr(split));
    std::vector<KeyCode> keys;
    while (decoder.HasKey()) keys.push_back(decoder.NextKey());
    EXPECT_EQ(keys, whole) << "split at " << split;
  }
}

TEST(KeyDecoder, EscWaitsForTheNextByteBeforeItCounts) {
  KeyDecoder decoder;
  decoder.Feed("\x1b");
  EXPECT_FALSE(decoder.HasKey());
  EXPECT_TRUE(decoder.Pending());
  // ESC and [ together are still only a beginning, so the decoder holds them across a second read
  // without giving a key.
  decoder.Feed("[");
  EXPECT_FALSE(decoder.HasKey());
  decoder.Feed("B");
  EXPECT_EQ(decoder.NextKey(), keys::Down);
  // The same decoder again: after a finished sequence a new ESC starts from nothing, and this time
  // the wait runs out.
  decoder.Feed("\x1b");
  decoder.Timeout();
  EXPECT_EQ(decoder.NextKey(), keys::Esc);
  EXPECT_FALSE(decoder.Pending());
  decoder.Feed("\x1bO");
  decoder.Timeout();  // ALT-O, which looks like the start of an SS3 sequence
  EXPECT_EQ(decoder.NextKey(), keys::Alt('O'));
}

TEST(KeyDecoder, EndlessSequenceIsDroppedNotHeld) {
  KeyDecoder decoder;
  // No final byte comes in 500 digits, so the decoder has to give the sequence up by itself;
  // Timeout is not called here.
  decoder.Feed("\x1b[" + std::string(500, '1'));
  decoder.Feed("x");
  std::vector<KeyCode> keys;
  while (decoder.HasKey()) keys.push_back(decoder.NextKey());
  EXPECT_FALSE(decoder.Pending());
  // The x may be taken as the end of the sequence or typed as a character; what may not happen is
  // that the digits come out as keys.
  EXPECT_LE(keys.size(), 1u);
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

// Takes the row before the column, while the reports carry the column first: "\x1b[<0;12;5M" is
// row 5, column 12. The casts are needed because braces do not allow an int to narrow to a byte.
KeyCode Mouse(MouseEvent::Action action, int button, int row, int column) {
  return KeyCode::Mouse({action, static_cast<std::uint8_t>(button), static_cast<std::uint8_t>(row),
                         static_cast<std::uint8_t>(column)});
}

TEST(KeyDecoder, MouseReportsAreMouseKeysNeverCharacters) {
  // In the button number 32 marks motion, so 32 is a drag with button 0, and 64 marks the wheel,
  // given as button 4. A final M is a press or drag, a small m a release. The X10 form adds 32 to
  // each value: "+" is 43, column 11, and "%" is 37, row 5; its button 3 means release.
  const Case cases[] = {
      {"SGR press, drag, release", "\x1b[<0;12;5M\x1b[<32;13;6M\x1b[<0;13;6m",
       {Mouse(MouseEvent::Press, 0, 5, 12), Mouse(MouseEvent::Drag, 0, 6, 13), Mouse(MouseEvent::Release, 0, 6, 13)}},
      {"SGR right button and wheel", "\x1b[<2;1;1M\x1b[<64;3;4M",
       {Mouse(MouseEvent::Press, 2, 1, 1), Mouse(MouseEvent::Press, 4, 4, 3)}},
      {"X10 form, sent unasked", "\x1b[M +%a", {Mouse(MouseEvent::Press, 0, 5, 11), KeyCode::Char('a')}},
      {"X10 release", "\x1b[M#!!", {Mouse(MouseEvent::Release, 3, 1, 1)}},
      {"a broken report is dropped whole", "\x1b[<0;1x", {KeyCode::Char('x')}},
      {"a report without its row gives nothing", "\x1b[<0;5M", {}},
      {"SHIFT arrows xterm", "\x1b[1;2A\x1b[1;2B\x1b[1;2C\x1b[1;2D",
       {keys::ShiftUp, keys::ShiftDown, keys::ShiftRight, keys::ShiftLeft}},
      {"SHIFT arrows rxvt", "\x1b[a\x1b[b\x1b[c\x1b[d", {keys::ShiftUp, keys::ShiftDown, keys::ShiftRight, keys::ShiftLeft}},
  };
  for (const Case& c : cases) {
    const std::vector<KeyCode> keys = Decode(c.bytes);
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the size of
    // one.
    ASSERT_EQ(keys.size(), c.keys.size()) << c.what;
    for (std::size_t i = 0; i < keys.size(); ++i) {
      EXPECT_EQ(keys[i], c.keys[i]) << c.what;
      if (c.keys[i].IsMouse()) {
        // Compares action, button, row and column directly, so the check does not depend on what
        // == between KeyCodes takes in.
        EXPECT_EQ(keys[i].mouse(), c.keys[i].mouse()) << c.what;
      }
    }
  }
}

TEST(KeyDecoder, AMouseReportSplitAcrossReadsIsOneReport) {
  const std::string report = "\x1b[<32;80;24M";
  for (std::size_t cut = 1; cut < report.size(); ++cut) {
    KeyDecoder decoder;
    decoder.Feed(report.substr(0, cut));
    // Holds at cut 1 as well: without a Timeout the bare ESC is not yet a key.
    EXPECT_FALSE(decoder.HasKey()) << cut;
    decoder.Feed(report.substr(cut));
    std::vector<KeyCode> keys;
    while (decoder.HasKey()) keys.push_back(decoder.NextKey());
    ASSERT_EQ(keys.size(), 1u) << cut;
    // 32 in the report is the motion mark plus button 0, and 80;24 is column 80, row 24.
    EXPECT_EQ(keys[0].mouse(), (MouseEvent{MouseEvent::Drag, 0, 24, 80})) << cut;
  }
}

TEST(KeyDecoder, TheRestOfAReportCutByTheWaitIsNotTyped) {
  // The wait ran out inside the report: its rest, when it comes, is dropped
  // too, in one piece or in several.
  const std::string report = "\x1b[<0;12;5M";
  for (std::size_t cut = 1; cut < report.size(); ++cut) {
    KeyDecoder decoder;
    decoder.Feed(report.substr(0, cut));
    decoder.Timeout();
    const std::string rest = report.substr(cut);
    // With one byte left, at the last cut, the first half is empty, so feeding nothing must not
    // end the dropping.
    decoder.Feed(rest.substr(0, rest.size() / 2));
    decoder.Feed(rest.substr(rest.size() / 2));
    // A key typed after the report: it has to come through, which shows that the dropping stops at
    // the report's final M.
    decoder.Feed("k");
    std::vector<KeyCode> keys;
    while (decoder.HasKey()) keys.push_back(decoder.NextKey());
    // Only the first key is checked here, since after a real Esc the rest of the report no longer
    // has a beginning to belong to.
    if (cut == 1) {  // a lone ESC that waited is the ESC key
      ASSERT_FALSE(keys.empty());
      EXPECT_EQ(keys.front(), keys::Esc);
      continue;
    }
    // From cut 2 on the wait itself gives no key either, so "\x1b[" alone is not read as ALT with
    // [, unlike "\x1bO", which becomes ALT-O.
    ASSERT_EQ(keys.size(), 1u) << cut;
    EXPECT_EQ(keys[0], KeyCode::Char('k')) << cut;
  }
}

}  // namespace
}  // namespace kelip
