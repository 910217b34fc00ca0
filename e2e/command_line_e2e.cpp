// The command line, through the real binary: kelip FILE, --print, --convert,
// --help and --version, their exit statuses and messages; the converted files
// byte for byte against what the editor's own save writes.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "../tests/harness.h"
#include "../tests/terminal_output_check.h"
#include "hostile_files.h"
#include "pty_session.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;
// Runs a command as the ordinary user "nobody".
const std::string kAsNobody = "setpriv --reuid=65534 --regid=65534 --clear-groups ";

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

struct Ran {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the binary in a directory with the arguments, standard input from
// /dev/null and the outputs kept; `before` goes in front of it in the shell
// command (a wrapper such as setpriv, or shell commands ended by "; ").
Ran RunKelip(const std::string& directory, const std::vector<std::string>& arguments, const std::string& before = "") {
  const std::string keep = MakeTempDirectory();
  std::string command = "cd " + Quote(directory) + " && " + before + Quote(kBinary);
  for (const std::string& argument : arguments) command += " " + Quote(argument);
  command += " </dev/null >" + keep + "/out 2>" + keep + "/err";
  Ran ran;
  const int status = std::system(("env -u COLORTERM sh -c " + Quote(command)).c_str());
  ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  ran.out = ReadFile(keep + "/out");
  ran.err = ReadFile(keep + "/err");
  std::filesystem::remove_all(keep);
  return ran;
}

std::vector<std::string> Names(const std::string& directory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A small Heart picture: a frame corner and "Hi" on row 1, control-byte
// glyphs on row 2, an empty row 3, blanks on blue on row 4, then rows of
// blanks that hold nothing.
const std::string kSmallHeart = "\x03J\xC9\xCD\xBB\x03" "0 Hi   \r\n\x03" "2\x01\xB0\r\n\r\n\x03L  \r\n\x03" "0   \r\n\r\n";

TEST(CommandLine, StatusesAndMessagesOfEachForm) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/PIC.MNU", kSmallHeart);
  WriteFile(dir + "/-DASH.ASC", "dash\r\n");
  std::filesystem::create_directory(dir + "/SUB");
  ASSERT_EQ(mkfifo((dir + "/PIPE.ANS").c_str(), 0644), 0);
  WriteFile(dir + "/P2.ASC", "Win |05 and |14 done\r\n");
  WriteFile(dir + "/SUB/P2.PIP", "Win |05 and |14 done\r\n");
  WriteFile(dir + "/UNIX.TXT", "ab\ncd\n");
  const std::string usage = "Usage: kelip [--blink=WHO] [--mouse|--no-mouse] [READING] [FILE]\n";

  struct Case {
    std::vector<std::string> arguments;
    int status;
    std::string out;  // exactly, or its start when it ends in "..."
    std::string err;  // the same
  };
  const Case cases[] = {
      {{"--help"}, 0, usage + "...", ""},
      {{"-h"}, 0, usage + "...", ""},
      {{"--version"}, 0, "kelip 1.1a\n", ""},
      {{"-V"}, 0, "kelip 1.1a\n", ""},
      {{"--print", "PIC.MNU"}, 0, "\u2554\u2550\u2557 Hi\n...", ""},
      {{"-p", "--", "-DASH.ASC"}, 0, "dash\n", ""},
      // Board codes only when asked (or by a board's extension); LF line
      // ends only when asked.
      {{"-p", "P2.ASC"}, 0, "Win |05 and |14 done\n", ""},
      {{"-p", "--codes=pipe", "P2.ASC"}, 0, "Win  and  done\n", ""},
      {{"-p", "UNIX.TXT"}, 0, "ab\u25d9cd\u25d9\n", ""},
      {{"-p", "--lf", "UNIX.TXT"}, 0, "ab\ncd\n", ""},
      {{"-c", "--codes=pipe", "P2.ASC", "P2.ANS"}, 0, "", ""},
      // Unknown options and wrong numbers of operands: the usage, status 2.
      {{"--bogus"}, 2, "", "kelip: unknown option '--bogus'\n" + usage + "..."},
      {{"-x", "PIC.MNU"}, 2, "", "kelip: unknown option '-x'\n" + usage + "..."},
      {{"--rows"}, 2, "", "kelip: option '--rows' needs a value\n" + usage + "..."},
      {{"PIC.MNU", "OTHER.MNU"}, 2, "", "kelip: the editor takes one file\n" + usage + "..."},
      {{"-p"}, 2, "", "kelip: --print needs a file\n" + usage + "..."},
      {{"-c", "PIC.MNU"}, 2, "", "kelip: --convert needs an input and an output\n" + usage + "..."},
      {{"-pc", "PIC.MNU", "X.ANS"}, 2, "", "kelip: --print and --convert do not go together\n" + usage + "..."},
      {{"-c", "--rows=13108", "PIC.MNU", "X.ANS"}, 2, "", "kelip: --rows takes a number from 1 to 13107\n" + usage + "..."},
      {{"-c", "--format=rtf", "PIC.MNU", "X.ANS"}, 2, "",
       "kelip: --format takes ascii, ansi, heart, pipe, ctrl-a, pcboard, bin or xbin, not 'rtf'\n" + usage + "..."},
      {{"-p", "--color=sometimes", "PIC.MNU"}, 2, "",
       "kelip: --color takes auto, always or never, not 'sometimes'\n" + usage + "..."},
      {{"-p", "--mouse", "PIC.MNU"}, 2, "", "kelip: --mouse and --no-mouse go with the editor\n" + usage + "..."},
      {{"-f", "PIC.MNU"}, 2, "", "kelip: --format, --rows, --columns, --force and --utf8 go with --convert\n" + usage + "..."},
      {{"--codes=ansi", "PIC.MNU"}, 2, "", "kelip: --codes takes pipe, ctrl-a or pcboard, not 'ansi'\n" + usage + "..."},
      {{"--lf"}, 2, "", "kelip: --codes and --lf go with a file to read\n" + usage + "..."},
      {{"-c", "PIC.MNU", "X.TXT"}, 2, "",
       "kelip: X.TXT: the format is not known from the name (.ASC, .ANS, .MNU, .PIP, .MSG, .PCB, .BIN or .XB); give --format\n"},
      {{"-c", "PIC.MNU", "SUB"}, 2, "", "kelip: converting into a directory needs --format\n" + usage + "..."},
      {{"--png", "PIC.MNU"}, 2, "", "kelip: --png needs a picture and the PNG file to write\n" + usage + "..."},
      {{"--png", "-c", "PIC.MNU", "X.PNG"}, 2, "", "kelip: --png goes with neither --print nor --convert\n" + usage + "..."},
      {{"--utf8", "PIC.MNU"}, 2, "", "kelip: --format, --rows, --columns, --force and --utf8 go with --convert\n" + usage + "..."},
      {{"--png", "PIC.MNU", "SUB/PIC.PNG"}, 0, "", ""},
      {{"--png", "P2.ASC", "SUB/TEXT.PNG"}, 0, "", ""},
      {{"--png", "--codes=pipe", "P2.ASC", "SUB/CODES.PNG"}, 0, "", ""},
      {{"--png", "SUB/P2.PIP", "SUB/BYNAME.PNG"}, 0, "", ""},
      {{"--png", "MISSING.ANS", "X.PNG"}, 1, "", "kelip: MISSING.ANS: No such file or directory\n"},
      // Files that cannot be read: the file and the reason, status 1.
      {{"-p", "MISSING.ANS"}, 1, "", "kelip: MISSING.ANS: No such file or directory\n"},
      {{"-p", "SUB"}, 1, "", "kelip: SUB: Is a directory\n"},
      {{"-p", "PIPE.ANS"}, 1, "", "kelip: PIPE.ANS: Not a plain file\n"},
      {{"-p", "/dev/null"}, 1, "", "kelip: /dev/null: Not a plain file\n"},
      {{"-p", "MISSING.ANS", "PIC.MNU"}, 1, "\u2554...", "kelip: MISSING.ANS: No such file or directory\n"},
      {{"-c", "MISSING.ANS", "NEW.ANS"}, 1, "", "kelip: MISSING.ANS: No such file or directory\n"},
      {{"-c", "--format=ansi", "PIC.MNU", "NODIR/"}, 1, "", "kelip: NODIR/: No such file or directory\n"},
      // The editor with a file it cannot read ends before it looks for a
      // terminal (which would give status 2 here, with no terminal).
      {{"SUB"}, 1, "", "kelip: SUB: Is a directory\n"},
      {{"PIPE.ANS"}, 1, "", "kelip: PIPE.ANS: Not a plain file\n"},
      // Names that would steer the terminal show as question marks.
      {{"-p", "\x1b]0;N\x07\x9b\xff\xe2\x80\xae\xc3\xa9.A"}, 1, "", "kelip: ?]0;N????\u00e9.A: No such file or directory\n"},
  };
  auto matches = [](const std::string& text, const std::string& expected) {
    if (expected.size() >= 3 && expected.substr(expected.size() - 3) == "...") {
      return text.substr(0, expected.size() - 3) == expected.substr(0, expected.size() - 3);
    }
    return text == expected;
  };
  for (const Case& c : cases) {
    std::string shown;
    for (const std::string& a : c.arguments) shown += " " + a;
    const Ran ran = RunKelip(dir, c.arguments);
    EXPECT_EQ(ran.status, c.status) << shown << "\n" << ran.err;
    EXPECT_TRUE(matches(ran.out, c.out)) << shown << "\nstdout: " << ran.out;
    EXPECT_TRUE(matches(ran.err, c.err)) << shown << "\nstderr: " << ran.err;
  }
  // The pipe codes asked for became Ansi colours: |05 magenta, |14 yellow.
  std::ifstream converted(dir + "/P2.ANS", std::ios::binary);
  const std::string ansi((std::istreambuf_iterator<char>(converted)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(ansi.starts_with("\x1b[40;37mWin \x1b[40;35m and \x1b[40;1;33m done")) << ansi;
  // --png reads as asked too: the codes asked for draw as the same bytes
  // under a board's name do, and not as the text they are in P2.ASC.
  const std::string codesImage = ReadFile(dir + "/SUB/CODES.PNG");
  EXPECT_FALSE(codesImage.empty());
  EXPECT_EQ(codesImage, ReadFile(dir + "/SUB/BYNAME.PNG"));
  EXPECT_NE(codesImage, ReadFile(dir + "/SUB/TEXT.PNG"));
  // Nothing was written by the failing conversions.
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"-DASH.ASC", "P2.ANS", "P2.ASC", "PIC.MNU", "PIPE.ANS", "SUB", "UNIX.TXT"}));
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, EveryOptionTheHelpListsHasItsPlaceInAUsageLine) {
  // --help: the usage lines, a blank line, then the options one to a line
  // ("  -c, --convert ..." or "      --rows=R ..."); those under the READING
  // and SAUCE headings stand in the usage lines as [READING] and [SAUCE].
  const std::string dir = MakeTempDirectory();
  const Ran ran = RunKelip(dir, {"--help"});
  std::filesystem::remove_all(dir);
  ASSERT_EQ(ran.status, 0);
  std::istringstream help(ran.out);
  std::string usage;
  std::string line;
  while (std::getline(help, line) && !line.empty()) usage += line + "\n";
  ASSERT_NE(usage.find("Usage: kelip"), std::string::npos) << ran.out;
  std::string group;
  int options = 0;
  while (std::getline(help, line)) {
    if (line.starts_with("READING options")) group = "[READING]";
    if (line.starts_with("SAUCE options")) group = "[SAUCE]";
    const std::size_t dashes = line.find("--");
    if (dashes == std::string::npos || line.find_first_not_of(' ') < 2 ||
        line.find_first_not_of(' ') != line.find('-')) {
      continue;
    }
    const std::string option = line.substr(dashes, line.find_first_of(" =[", dashes) - dashes);
    if (option == "--help" || option == "--version") continue;
    ++options;
    const bool inGroup = !group.empty() && usage.find(group) != std::string::npos;
    EXPECT_TRUE(inGroup || usage.find(option) != std::string::npos) << option << " is in no usage line:\n" << usage;
  }
  EXPECT_GE(options, 15);
}

TEST(CommandLine, AnExistingOutputIsReplacedOnlyWithForce) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/PIC.MNU", kSmallHeart);
  WriteFile(dir + "/OUT.ANS", "old");

  Ran ran = RunKelip(dir, {"--convert", "PIC.MNU", "OUT.ANS"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "kelip: OUT.ANS: File exists\n");
  EXPECT_EQ(ReadFile(dir + "/OUT.ANS"), "old");
  // The name is the host's, case as typed: out.ans is another file.
  ran = RunKelip(dir, {"--convert", "PIC.MNU", "out.ans"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ReadFile(dir + "/OUT.ANS"), "old");
  std::filesystem::remove(dir + "/out.ans");

  ran = RunKelip(dir, {"-cf", "PIC.MNU", "OUT.ANS"});  // grouped short options
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");
  EXPECT_EQ(ran.out, "");
  const std::string converted = ReadFile(dir + "/OUT.ANS");
  EXPECT_NE(converted, "old");
  EXPECT_EQ(converted.substr(0, 1), "\x1b");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"OUT.ANS", "PIC.MNU"}));
  std::filesystem::remove_all(dir);
}

// The file the editor writes for the picture: the editor started with it (as
// `kelip FILE` starts it), then ALT-S with the format's key, a new name when
// the format changes, the rows and the columns (empty for 24 and 80), and Y
// to the Ascii question and to the question about what the save loses.
std::string EditorSave(const std::string& dir, const std::string& picture, char formatKey, const std::string& rows,
                       const std::string& columns) {
  const std::string before = std::filesystem::current_path().string();
  std::filesystem::current_path(dir);
  WriteFile("EDIT.IN", picture);
  test::EditorHarness h;
  h.Key(keys::Alt('S'));
  h.Key(KeyCode::Char(static_cast<std::uint8_t>(formatKey)));
  h.Type("SAVED\r");  // the name, when the format changed; else row 25 takes it as a wrong count
  h.Type(rows + "\r");
  h.Type(columns + "\r");
  h.Type("yy");
  try {
    StartEditor(h.console, h.state, "EDIT.IN");
  } catch (const SessionEnd&) {
  }
  std::string saved = ReadFile(h.state.FileName);
  std::filesystem::remove(h.state.FileName);
  std::filesystem::remove("EDIT.IN");
  std::filesystem::current_path(before);
  return saved;
}

TEST(CommandLine, ConvertWritesWhatTheEditorsSaveWrites) {
  struct Picture {
    const char* name;
    std::string bytes;
    int rows;  // its extent
    int columns;
  };
  const Picture pictures[] = {
      // Colours, blanks on blue at the start of row 4.
      {"MENU.MNU", "\x03U" "MAIN MENU\r\n\x03J\xB0\xB1\xB2\x03" "CX\r\n\r\n\x03" "4  [1] Files\r\n", 4, 11},
      // Intense, blinking, a cursor move.
      {"BBS.ANS", "\x1b[0;1;33;44mBBS\x1b[0m  \x1b[5;31mblink\x1b[0m\r\n\x1b[2;10Hat ten\r\n\x1b[0m\r\n", 2, 15},
      {"PLAIN.ASC", "line one\r\n\r\n      third line is longer\r\n", 3, 26},
  };
  struct Target {
    const char* extension;
    char key;
  };
  const Target targets[] = {{".ANS", 'A'}, {".ASC", 'I'}, {".MNU", 'H'}};

  for (const Picture& picture : pictures) {
    for (const Target& target : targets) {
      SCOPED_TRACE(std::string(picture.name) + " to " + target.extension);
      const std::string dir = MakeTempDirectory();
      WriteFile(dir + "/" + picture.name, picture.bytes);
      const std::string out = std::string("OUT") + target.extension;
      const Ran ran = RunKelip(dir, {"-c", picture.name, out});
      ASSERT_EQ(ran.status, 0) << ran.err;
      // What is lost is told, one line each, and the file written all the same.
      std::istringstream lines(ran.err);
      for (std::string line; std::getline(lines, line);) {
        EXPECT_EQ(line.rfind("kelip: " + std::string(picture.name) + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(" lose"), std::string::npos) << line;
      }
      if (std::string(picture.name) == "PLAIN.ASC") {
        EXPECT_EQ(ran.err, "");
      }
      const std::string expected =
          EditorSave(dir, picture.bytes, target.key, std::to_string(picture.rows), std::to_string(picture.columns));
      ASSERT_FALSE(expected.empty());
      EXPECT_EQ(ReadFile(dir + "/" + out), expected);

      // The whole page, and a rectangle smaller than the picture.
      const std::string lower = std::string("whole") + target.extension;
      ASSERT_EQ(RunKelip(dir, {"-c", "--rows", "24", "--columns=80", picture.name, lower}).status, 0);
      EXPECT_EQ(ReadFile(dir + "/" + lower), EditorSave(dir, picture.bytes, target.key, "", ""));
      ASSERT_EQ(RunKelip(dir, {"--convert", "--rows=2", "--columns", "5", picture.name, "SMALL.X", "--format",
                          std::string(target.key == 'A' ? "ansi" : target.key == 'I' ? "ASCII" : "Heart")})
                    .status,
                0);
      EXPECT_EQ(ReadFile(dir + "/SMALL.X"), EditorSave(dir, picture.bytes, target.key, "2", "5"));
      std::filesystem::remove_all(dir);
    }
  }
}

TEST(CommandLine, SeveralInputsConvertIntoADirectory) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/MENU.MNU", kSmallHeart);
  WriteFile(dir + "/bbs.ans", "\x1b[1;32mgreen\r\n");
  WriteFile(dir + "/MENU.ASC", "same name\r\n");
  std::filesystem::create_directory(dir + "/out");

  Ran ran = RunKelip(dir, {"-c", "--format", "ansi", "MENU.MNU", "bbs.ans", "out/"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(Names(dir + "/out"), (std::vector<std::string>{"MENU.ANS", "bbs.ans"}));
  ASSERT_EQ(RunKelip(dir, {"-c", "MENU.MNU", "ONE.ANS"}).status, 0);
  EXPECT_EQ(ReadFile(dir + "/out/MENU.ANS"), ReadFile(dir + "/ONE.ANS"));

  // An output already there is kept, and so is one made in the same run;
  // the others are converted; the status tells that one failed.
  ran = RunKelip(dir, {"-c", "--format=heart", "MENU.MNU", "MENU.ASC", "bbs.ans", "out"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "kelip: MENU.ASC: would be written to out/MENU.MNU, made from MENU.MNU\n");
  EXPECT_EQ(Names(dir + "/out"), (std::vector<std::string>{"MENU.ANS", "MENU.MNU", "bbs.ans", "bbs.mnu"}));
  ran = RunKelip(dir, {"-c", "--format=heart", "bbs.ans", "out"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "kelip: out/bbs.mnu: File exists\n");
  std::filesystem::remove_all(dir);
}

// On a terminal a batch shows its progress on standard error: the files done
// of all and the one being converted, on one row taken away before anything
// else is told and when the batch ends. Where standard error is no terminal
// (the test above) nothing of it is written.
TEST(CommandLine, ABatchShowsItsProgressOnlyOnATerminal) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/A.ANS", "\x1b[1;32mA\r\n");
  WriteFile(dir + "/B.ANS", "\x1b[1;33mB\r\n");
  std::filesystem::create_directory(dir + "/out");
  WriteFile(dir + "/out/B.MNU", "there already");
  const std::string script = dir + "/batch.sh";
  std::ofstream(script) << "#!/bin/sh\nexec " << Quote(kBinary) << " -c --format heart A.ANS B.ANS out/\n";
  chmod(script.c_str(), 0755);
  PtySession pty(script, dir);
  EXPECT_EQ(pty.Wait(), 1);  // B.MNU was there
  const std::string& out = pty.Output();
  // The first file's line, taken away before B's complaint, which stands on
  // a row of its own; nothing of it is left at the end.
  EXPECT_EQ(out.rfind("\rkelip: 0 of 2: A.ANS\x1b[K", 0), 0u) << out;
  EXPECT_NE(out.find("\r\x1b[Kkelip: out/B.MNU: File exists\r\n"), std::string::npos) << out;
  const std::size_t lastLine = out.rfind("kelip:");
  EXPECT_EQ(out.substr(out.find("\r\n", lastLine)), "\r\n") << "nothing after the complaint";
  EXPECT_NE(ReadFile(dir + "/out/A.MNU").find('A'), std::string::npos);
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, PrintShowsThePictureInPlainTextOrInColour) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/PIC.MNU", kSmallHeart);
  // Rows 1-4 only; each row up to its last Cell that shows anything.
  const std::string plain = "\u2554\u2550\u2557 Hi\n\u263a\u2591\n\n  \n";
  // Each row from plain colours, each change only what changes (for a blank
  // only what shows), plain colours again at the row's end.
  const std::string sgr16 =
      "\x1b[93;44m\u2554\u2550\u2557\x1b[40m \x1b[37mHi\x1b[0m\n"
      "\x1b[93;40m\u263a\u2591\x1b[0m\n"
      "\n"
      "\x1b[44m  \x1b[0m\n";
  const std::string trueColour =
      "\x1b[38;2;255;255;85;48;2;0;0;170m\u2554\u2550\u2557\x1b[48;2;0;0;0m \x1b[38;2;170;170;170mHi\x1b[0m\n"
      "\x1b[38;2;255;255;85;48;2;0;0;0m\u263a\u2591\x1b[0m\n"
      "\n"
      "\x1b[48;2;0;0;170m  \x1b[0m\n";
  struct Case {
    std::vector<std::string> arguments;
    std::string before;
    std::string out;
  };
  const Case cases[] = {
      {{"-p", "PIC.MNU"}, "", plain},  // auto: standard output is no terminal
      {{"-p", "--color=auto", "PIC.MNU"}, "", plain},
      {{"-p", "--color=never", "PIC.MNU"}, "COLORTERM=truecolor ", plain},
      {{"-p", "--color=always", "PIC.MNU"}, "", sgr16},
      {{"-p", "--color", "PIC.MNU"}, "", sgr16},
      {{"-p", "--colour=always", "PIC.MNU"}, "COLORTERM=truecolor ", trueColour},
      {{"-p", "PIC.MNU", "PIC.MNU"}, "", plain + plain},
  };
  for (const Case& c : cases) {
    const Ran ran = RunKelip(dir, c.arguments, c.before);
    EXPECT_EQ(ran.status, 0) << ran.err;
    EXPECT_EQ(ran.out, c.out) << c.before << c.arguments[1];
    EXPECT_EQ(ran.err, "");
  }
  // An empty file prints nothing at all.
  WriteFile(dir + "/EMPTY.ASC", "");
  const Ran empty = RunKelip(dir, {"-p", "--color=always", "EMPTY.ASC"});
  EXPECT_EQ(empty.status, 0);
  EXPECT_EQ(empty.out, "");
  // Output that cannot be written is an error.
  const std::string err = dir + "/err";
  const int status = std::system(("cd " + Quote(dir) + " && " + Quote(kBinary) + " -p PIC.MNU >/dev/full 2>" + err).c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1);
  EXPECT_EQ(ReadFile(err), "kelip: standard output: No space left on device\n");
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, PrintOnATerminalShowsTheColours) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/PIC.MNU", kSmallHeart);
  TmuxSession tmux("env -u COLORTERM " + Quote(kBinary) + " --print PIC.MNU; echo END; sleep 30", dir);
  ASSERT_TRUE(tmux.WaitForText("END"));
  const auto lines = tmux.Lines();
  ASSERT_GE(lines.size(), 5u);
  EXPECT_EQ(lines[0].substr(0, 12), "\u2554\u2550\u2557 Hi");
  EXPECT_EQ(lines[4].substr(0, 3), "END");
  const auto cells = tmux.Cells();
  EXPECT_EQ(cells[0][0].foreground, 11);  // yellow on blue
  EXPECT_EQ(cells[0][0].background, 4);
  EXPECT_EQ(cells[0][4].foreground, 7);  // light grey on black
  EXPECT_EQ(cells[0][4].background, 0);
  EXPECT_EQ(cells[3][1].background, 4);  // the blanks on blue
  EXPECT_EQ(cells[3][2].background, -1);  // nothing past the row's end
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, HostileFilesPrintOnlyAsGlyphs) {
  const std::string dir = MakeTempDirectory();
  std::vector<std::string> arguments = {"--print", "--"};
  for (const auto& [name, bytes] : HostileFiles()) {
    WriteFile(dir + "/" + name, bytes);
    arguments.push_back(name);
  }
  for (const char* colour : {"--color=always", "--color=never"}) {
    std::vector<std::string> withColour = arguments;
    withColour.insert(withColour.begin() + 1, colour);
    for (const std::string& before : {std::string(), std::string("COLORTERM=truecolor ")}) {
      const Ran ran = RunKelip(dir, withColour, before);
      EXPECT_EQ(ran.status, 0) << ran.err;
      EXPECT_EQ(ran.err, "");
      EXPECT_EQ(testing::FirstForbiddenBytes(ran.out), std::nullopt) << colour << " " << before;
      // Strings of the terminal are skipped whole; the text after them shows.
      EXPECT_NE(ran.out.find("link"), std::string::npos);
      EXPECT_NE(ran.out.find("text"), std::string::npos);
      EXPECT_EQ(ran.out.find("owned title"), std::string::npos);
      EXPECT_NE(ran.out.find("named"), std::string::npos);
    }
  }
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, FilesThatMayNotBeReadOrWrittenAsAnOrdinaryUser) {
  const std::string dir = MakeTempDirectory();
  ASSERT_EQ(chmod(dir.c_str(), 0755), 0);
  if (RunKelip(dir, {"--version"}, kAsNobody).status != 0) {
    GTEST_SKIP() << "cannot run the program as the user nobody (uid 65534) with setpriv";
  }
  WriteFile(dir + "/SECRET.ANS", "\x1b[31msecret\r\n");
  ASSERT_EQ(chmod((dir + "/SECRET.ANS").c_str(), 0), 0);
  WriteFile(dir + "/PIC.MNU", kSmallHeart);
  std::filesystem::create_directory(dir + "/LOCKED");
  ASSERT_EQ(chmod((dir + "/LOCKED").c_str(), 0555), 0);
  WriteFile(dir + "/KEPT.ANS", "old");
  ASSERT_EQ(chmod((dir + "/KEPT.ANS").c_str(), 0444), 0);

  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"SECRET.ANS"}, "kelip: SECRET.ANS: Permission denied\n"},
      {{"--print", "SECRET.ANS"}, "kelip: SECRET.ANS: Permission denied\n"},
      {{"--convert", "SECRET.ANS", "LOCKED/OUT.ANS"}, "kelip: SECRET.ANS: Permission denied\n"},
      {{"--convert", "PIC.MNU", "LOCKED/OUT.ANS"}, "kelip: LOCKED/OUT.ANS: Permission denied\n"},
      {{"--convert", "--force", "PIC.MNU", "KEPT.ANS"}, "kelip: KEPT.ANS: the file is read-only\n"},
  };
  for (const Case& c : cases) {
    const Ran ran = RunKelip(dir, c.arguments, kAsNobody);
    EXPECT_EQ(ran.status, 1) << c.arguments[0];
    EXPECT_EQ(ran.out, "");
    EXPECT_EQ(ran.err, c.err);
  }
  EXPECT_TRUE(std::filesystem::is_empty(dir + "/LOCKED"));
  EXPECT_EQ(ReadFile(dir + "/KEPT.ANS"), "old");
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"KEPT.ANS", "LOCKED", "PIC.MNU", "SECRET.ANS"}));
  std::filesystem::remove_all(dir);
}

// Operands are host paths taken byte for byte: UTF-8 as it is, case as
// typed, no numbered tails, no DOS devices; two inputs whose outputs would
// share a name never both reach it. Run as root and as the user nobody.
void OperandsAreHostPaths(const std::string& before) {
  const std::string dir = MakeTempDirectory();
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  auto own = [&](const std::string& path) {
    if (!before.empty()) {
      ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    }
  };
  WriteFile(dir + "/in.asc", "new\r\n");
  WriteFile(dir + "/keep.ans", "old");
  WriteFile(dir + "/averyveryverylongname.ans", "long");
  WriteFile(dir + "/\xc3\xbc" "ber.asc", "umlaut\r\n");
  for (const char* sub : {"x", "y", "out"}) {
    std::filesystem::create_directory(dir + "/" + sub);
    own(dir + "/" + sub);
  }
  WriteFile(dir + "/x/p.asc", "lower\r\n");
  WriteFile(dir + "/y/P.ASC", "upper\r\n");
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) own(entry.path());

  struct Case {
    std::vector<std::string> arguments;
    std::string err;
  };
  const Case cases[] = {
      {{"--convert", "in.asc", "b\xc3\xa4r.ans"}, ""},
      {{"--convert", "--force", "in.asc", "KEEP.ANS"}, ""},
      {{"--convert", "--force", "in.asc", "AVERYV~1.ANS"}, ""},
      {{"--convert", "in.asc", "NUL.ANS"}, ""},
      {{"--convert", "\xc3\xbc" "ber.asc", "\xc3\x9c" "BER.ANS"}, ""},
      {{"--convert", "--force", "--format=ansi", "x/p.asc", "y/P.ASC", "out/"}, ""},
  };
  for (const Case& c : cases) {
    const Ran ran = RunKelip(dir, c.arguments, before);
    EXPECT_EQ(ran.status, 0) << c.arguments[1] << ": " << ran.err;
    EXPECT_EQ(ran.err, c.err);
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"AVERYV~1.ANS", "KEEP.ANS", "NUL.ANS", "averyveryverylongname.ans",
                                                   "b\xc3\xa4r.ans", "in.asc", "keep.ans", "out", "x", "y",
                                                   "\xc3\x9c" "BER.ANS", "\xc3\xbc" "ber.asc"}));
  EXPECT_EQ(ReadFile(dir + "/keep.ans"), "old");
  EXPECT_EQ(ReadFile(dir + "/averyveryverylongname.ans"), "long");
  EXPECT_NE(ReadFile(dir + "/KEEP.ANS").find("new"), std::string::npos);
  EXPECT_NE(ReadFile(dir + "/\xc3\x9c" "BER.ANS").find("umlaut"), std::string::npos);
  EXPECT_EQ(Names(dir + "/out"), (std::vector<std::string>{"P.ANS", "p.ans"}));
  EXPECT_NE(ReadFile(dir + "/out/p.ans").find("lower"), std::string::npos);
  EXPECT_NE(ReadFile(dir + "/out/P.ANS").find("upper"), std::string::npos);

  // Names that only DOS would take as the file: a tail, another case.
  for (const char* name : {"AVERYV~2.ANS", "UBER.ASC", "IN.ASC"}) {
    const Ran ran = RunKelip(dir, {"--print", name}, before);
    EXPECT_EQ(ran.status, 1) << name;
    EXPECT_EQ(ran.err, std::string("kelip: ") + name + ": No such file or directory\n");
  }
  const Ran printed = RunKelip(dir, {"--print", "\xc3\xbc" "ber.asc"}, before);
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_EQ(printed.out, "umlaut\n");
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, OperandsAreHostPathsByteForByte) { OperandsAreHostPaths(""); }

TEST(CommandLine, OperandsAreHostPathsByteForByteAsAnOrdinaryUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become an ordinary user";
  if (RunKelip("/", {"--version"}, kAsNobody).status != 0) {
    GTEST_SKIP() << "cannot run the program as the user nobody (uid 65534) with setpriv";
  }
  OperandsAreHostPaths(kAsNobody);
}

// A file system that folds case (vfat) makes P.ANS and p.ans one file: the
// second input is refused, not written over the first.
TEST(CommandLine, TwoInputsOntoOneFileOfACaseFoldingDiskAreRefused) {
  if (geteuid() != 0 || !Installed("mkfs.vfat")) {
    GTEST_SKIP() << "needs root and mkfs.vfat to mount a case-folding disk";
  }
  const std::string dir = MakeTempDirectory();
  std::filesystem::create_directory(dir + "/x");
  std::filesystem::create_directory(dir + "/y");
  std::filesystem::create_directory(dir + "/out");
  WriteFile(dir + "/x/p.asc", "lower\r\n");
  WriteFile(dir + "/y/P.ASC", "upper\r\n");
  const std::string image = dir + "/disk.img";
  if (Shell("truncate -s 4M " + Quote(image) + " && mkfs.vfat " + Quote(image) + " >/dev/null 2>&1 && mount -o loop " +
            Quote(image) + " " + Quote(dir + "/out") + " 2>&1 && echo mounted")
          .find("mounted") == std::string::npos) {
    std::filesystem::remove_all(dir);
    GTEST_SKIP() << "cannot mount a loop device here";
  }
  const Ran ran = RunKelip(dir, {"--convert", "--force", "--format=ansi", "x/p.asc", "y/P.ASC", "out/"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, "kelip: y/P.ASC: would be written to out/P.ANS, made from x/p.asc\n");
  EXPECT_NE(ReadFile(dir + "/out/p.ans").find("lower"), std::string::npos);
  Shell("umount " + Quote(dir + "/out"));
  std::filesystem::remove_all(dir);
}

// Special files that read as empty are no pictures.
TEST(CommandLine, KernelFilesAreNoPlainFiles) {
  for (const char* name : {"/proc/self/mem", "/proc/self/status", "/sys/kernel/mm/transparent_hugepage/enabled"}) {
    if (!std::filesystem::exists(name)) continue;
    const Ran ran = RunKelip("/", {"--print", name});
    EXPECT_EQ(ran.status, 1) << name;
    EXPECT_EQ(ran.err, std::string("kelip: ") + name + ": Not a plain file\n");
  }
}

TEST(CommandLine, AConversionThatFailsHalfWayLeavesNoFile) {
  const std::string dir = MakeTempDirectory();
  // A whole page of colours: its Ansi file is far larger than the 1 KB the
  // shell lets the program write.
  std::string picture;
  const std::string codes = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  for (int row = 0; row < 24; ++row) {
    for (int column = 0; column < 80; ++column) {
      picture += "\x03";
      picture += codes[static_cast<std::size_t>(row + column) % codes.size()];
      picture += "#";
    }
    picture += "\r\n";
  }
  WriteFile(dir + "/BIG.MNU", picture);
  WriteFile(dir + "/OLD.ANS", "old");
  for (const char* out : {"NEW.ANS", "OLD.ANS"}) {
    const Ran ran = RunKelip(dir, {"-c", "-f", "BIG.MNU", out}, "trap '' XFSZ; ulimit -f 1; ");
    EXPECT_EQ(ran.status, 1);
    EXPECT_EQ(ran.err, std::string("kelip: ") + out + ": File too large\n");
  }
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"BIG.MNU", "OLD.ANS"}));
  EXPECT_EQ(ReadFile(dir + "/OLD.ANS"), "old");
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, TheEditorStartsWithTheFileLoaded) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/MENU.ANS", "\x1b[0;1;33;44mMAIN\x1b[0m menu\r\n\x1b[31mred\r\n\x1b[0m\r\n");
  {
    // Straight to the drawing: no title when a file is named.
    TmuxSession tmux(Quote(kBinary) + " MENU.ANS", dir);
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& lines) {
      return lines.size() == 25 && lines[0].substr(0, 9) == "MAIN menu" && lines[24].find("MENU.ANS") != std::string::npos;
    }));
    const auto lines = tmux.Lines();
    EXPECT_EQ(lines[1].substr(0, 4), "red ");
    // The format and the name in their fields of the status line.
    EXPECT_NE(lines[24].find("\u2502 Ansi   \u2502"), std::string::npos) << lines[24];
    EXPECT_NE(lines[24].find("\u2502MENU.ANS"), std::string::npos) << lines[24];
    const auto cells = tmux.Cells();
    EXPECT_EQ(cells[0][0].foreground, 11);  // yellow on blue
    EXPECT_EQ(cells[0][0].background, 4);
    EXPECT_EQ(cells[1][0].foreground, 1);  // red
    // The drawing is as loaded: quitting asks nothing about unsaved changes.
    tmux.Keys({"Escape"});
    ASSERT_TRUE(tmux.WaitForText("Quit?"));
    tmux.Type("y");
    ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) { return tmux.Ended(); }));
    EXPECT_EQ(tmux.ExitStatus(), 0);
  }
  {
    // A name with no file: an empty drawing under it, in its extension's
    // format, saved there.
    TmuxSession tmux(Quote(kBinary) + " NEW.MNU", dir);
    ASSERT_TRUE(tmux.WaitForText("NEW.MNU"));
    auto lines = tmux.Lines();
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_NE(lines[24].find("\u2502 Heart  \u2502"), std::string::npos) << lines[24];
    for (int row = 0; row < 24; ++row) EXPECT_EQ(lines[static_cast<std::size_t>(row)], std::string(80, ' '));
    tmux.Type("x");
    tmux.Keys({"M-s"});
    ASSERT_TRUE(tmux.WaitForText("Format"));
    tmux.Type("h");
    ASSERT_TRUE(tmux.WaitForText("Rows"));
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitForText("Columns"));
    tmux.Keys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) {
      return std::filesystem::exists(dir + "/NEW.MNU");
    }));
  }
  const std::string saved = ReadFile(dir + "/NEW.MNU");
  EXPECT_EQ(saved.substr(0, 2), "\x03" "0");
  EXPECT_NE(saved.find('x'), std::string::npos);
  std::filesystem::remove_all(dir);
}

// The editor started with a host path saves exactly there: UTF-8 as it is,
// in a subdirectory, whatever the browser did meanwhile; the status line
// shows the file's own name, and the first ALT-L lists its directory.
void EditorSavesTheCommandLinePath(const std::string& asUser) {
  const std::string dir = MakeTempDirectory();
  ASSERT_EQ(chmod(dir.c_str(), 0777), 0);
  std::filesystem::create_directory(dir + "/art");
  ASSERT_EQ(chmod((dir + "/art").c_str(), 0777), 0);
  WriteFile(dir + "/art/other.asc", "x");
  const std::string name = "art/\xc3\xbc" "ber.ans";
  TmuxSession tmux(asUser + Quote(kBinary) + " " + Quote(name), dir);
  ASSERT_TRUE(tmux.WaitForEditorIdle());
  EXPECT_NE(tmux.Lines()[24].find("\u2502\u00fcber.ans"), std::string::npos) << tmux.Lines()[24];
  tmux.Type("Hi");
  ASSERT_TRUE(tmux.WaitForText(" 12, 42"));
  tmux.Keys({"M-l"});
  ASSERT_TRUE(tmux.WaitForText("other.asc"));
  EXPECT_NE(tmux.Lines()[0].find("\\art\""), std::string::npos) << tmux.Lines()[0];
  tmux.Keys({"Escape"});
  ASSERT_TRUE(tmux.WaitForText(" 12, 40"));
  tmux.Keys({"M-s"});
  ASSERT_TRUE(tmux.WaitForText("Format"));
  tmux.Type("a");
  ASSERT_TRUE(tmux.WaitForText("Rows"));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitForText("Columns"));
  tmux.Keys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor([&](const std::vector<std::string>&) {
    return ReadFile(dir + "/" + name).find("Hi") != std::string::npos;
  }));
  EXPECT_EQ(Names(dir + "/art"), (std::vector<std::string>{"other.asc", "\xc3\xbc" "ber.ans"}));
  EXPECT_NE(tmux.Lines()[24].find("\u2502\u00fcber.ans"), std::string::npos) << tmux.Lines()[24];
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, TheEditorSavesTheVeryPathItWasGiven) { EditorSavesTheCommandLinePath(""); }

TEST(CommandLine, TheEditorSavesTheVeryPathItWasGivenAsAnOrdinaryUser) {
  if (geteuid() != 0) GTEST_SKIP() << "needs root to become an ordinary user";
  EditorSavesTheCommandLinePath(kAsNobody);
}

}  // namespace
}  // namespace kelip::e2e

namespace kelip::e2e {
namespace {

// A SAUCE record as art tools write it, with this title.
std::string SauceRecord(const std::string& title) {
  std::string r = "SAUCE00" + title + std::string(35 - title.size(), ' ');
  r += "Artist" + std::string(14, ' ') + "Group" + std::string(15, ' ') + "19960101";
  r += std::string("\0\0\0\0\x01\x01\x50\0\x19\0\0\0\0\0\0\x01", 16);
  r += std::string(22, '\0');
  return r;
}

TEST(CommandLine, ConvertTellsWhatItLosesAndStrictRefuses) {
  const std::string dir = MakeTempDirectory();
  std::string tall;
  for (int i = 1; i <= 30; ++i) tall += "\x1b[34mrow " + std::to_string(i) + "\r\n";
  // Every row is read; what follows the end of text is not.
  WriteFile(dir + "/TALL.ANS", tall + "\x1a" "more");
  WriteFile(dir + "/CLEAN.ANS", "\x1b[1;31mred\r\n\x1b[0m");
  const std::string notRead = "kelip: TALL.ANS: 4 bytes after a byte 26 (end of text) not read\n";

  Ran ran = RunKelip(dir, {"-c", "TALL.ANS", "OUT.MNU"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.err, notRead + "kelip: TALL.ANS: 141 cells lose their colour in Heart\n");
  EXPECT_TRUE(std::filesystem::exists(dir + "/OUT.MNU"));

  ran = RunKelip(dir, {"-c", "--strict", "TALL.ANS", "STRICT.ANS"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.err, notRead + "kelip: STRICT.ANS: not written: the conversion loses what is said above (--strict)\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/STRICT.ANS"));

  // Nothing lost: nothing said, --strict or not.
  ran = RunKelip(dir, {"-c", "--strict", "CLEAN.ANS", "CLEAN.MNU"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.err, "");

  // --print tells the same losses of the reading.
  ran = RunKelip(dir, {"--print", "TALL.ANS"});
  EXPECT_EQ(ran.status, 0);
  EXPECT_EQ(ran.err, notRead);
  EXPECT_NE(ran.out.find("row 30"), std::string::npos);
  // --first-screen: rows 1 to 24 only.
  ran = RunKelip(dir, {"--print", "--first-screen", "TALL.ANS"});
  EXPECT_NE(ran.out.find("row 24\n"), std::string::npos);
  EXPECT_EQ(ran.out.find("row 25"), std::string::npos);
  ran = RunKelip(dir, {"--print", "--strict", "TALL.ANS", "CLEAN.ANS"});
  EXPECT_EQ(ran.status, 1);
  EXPECT_EQ(ran.out, "red\n");
  std::filesystem::remove_all(dir);
}

// A picture whose SAUCE record says iCE prints blink as a bright background.
TEST(CommandLine, PrintShowsIceColoursAsBrightBackgrounds) {
  const std::string dir = MakeTempDirectory();
  std::string ice = SauceRecord("Ice");
  ice[105] = 1;  // the iCE flag
  std::string plain = SauceRecord("Plain");
  plain[105] = 0;
  WriteFile(dir + "/ICE.ANS", "\x1b[5;44;33mX\r\n\x1b[0m\x1a" + ice);
  WriteFile(dir + "/BLINK.ANS", "\x1b[5;44;33mX\r\n\x1b[0m\x1a" + plain);
  Ran ran = RunKelip(dir, {"--print", "--color=always", "ICE.ANS"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "\x1b[33;104mX\x1b[0m\n");  // each row starts from plain colours
  ran = RunKelip(dir, {"--print", "--color=always", "BLINK.ANS"});
  EXPECT_EQ(ran.out, "\x1b[5;33;44mX\x1b[0m\n");
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, TheInputItselfIsNeverReplacedWithLessEvenWithForce) {
  const std::string dir = MakeTempDirectory();
  std::string tall;
  for (int i = 1; i <= 30; ++i) tall += "row " + std::to_string(i) + "\r\n";
  tall += "\x1a" "more";  // read up to the end of text only
  WriteFile(dir + "/TALL.ANS", tall);
  std::filesystem::create_directory(dir + "/sub");
  for (const std::string& output : {std::string("TALL.ANS"), std::string("./sub/../TALL.ANS")}) {
    SCOPED_TRACE(output);
    const Ran ran = RunKelip(dir, {"-c", "--force", "--format=ansi", "TALL.ANS", output});
    EXPECT_EQ(ran.status, 1);
    EXPECT_NE(ran.err.find(": not replaced: it is the input itself"), std::string::npos) << ran.err;
    EXPECT_EQ(ReadFile(dir + "/TALL.ANS"), tall);
  }
  // A picture that loses nothing may replace its input.
  WriteFile(dir + "/SHORT.ANS", "\x1b[1;31mred\r\n\x1b[0m");
  const Ran ran = RunKelip(dir, {"-c", "--force", "SHORT.ANS", "SHORT.ANS"});
  EXPECT_EQ(ran.status, 0) << ran.err;
  std::filesystem::remove_all(dir);
}

TEST(CommandLine, ConvertKeepsSetsOrDropsTheSauce) {
  const std::string dir = MakeTempDirectory();
  WriteFile(dir + "/ART.ANS", "\x1b[1;32mart\r\n\x1b[0m\x1a" + SauceRecord("Old Title"));
  WriteFile(dir + "/NEW.ANS", "\x1b[1;32mnew\r\n\x1b[0m");
  ASSERT_EQ(RunKelip(dir, {"-c", "ART.ANS", "KEPT.MNU"}).status, 0);
  std::string kept = ReadFile(dir + "/KEPT.MNU");
  ASSERT_GE(kept.size(), 129u);
  EXPECT_EQ(kept.substr(kept.size() - 128, 7 + 9), "SAUCE00Old Title");
  EXPECT_EQ(kept[kept.size() - 129], '\x1a');
  EXPECT_EQ(kept.substr(kept.size() - 128 + 42, 6), "Artist");
  // Its sizes as every save gives them: the rows saved, and the 80 columns
  // of the screen (the editor's save of the same picture says 80 too)
  // unless --columns asks for fewer.
  EXPECT_EQ(static_cast<unsigned char>(kept[kept.size() - 128 + 96]), 80u);
  EXPECT_EQ(static_cast<unsigned char>(kept[kept.size() - 128 + 98]), 1u);
  ASSERT_EQ(RunKelip(dir, {"-c", "--columns=40", "ART.ANS", "NARROW.ANS"}).status, 0);
  const std::string narrow = ReadFile(dir + "/NARROW.ANS");
  ASSERT_GE(narrow.size(), 128u);
  EXPECT_EQ(static_cast<unsigned char>(narrow[narrow.size() - 128 + 96]), 40u);

  ASSERT_EQ(RunKelip(dir, {"-c", "--no-sauce", "ART.ANS", "BARE.MNU"}).status, 0);
  EXPECT_EQ(ReadFile(dir + "/BARE.MNU").find("SAUCE"), std::string::npos);

  ASSERT_EQ(RunKelip(dir, {"-c", "--title=Main Menu", "--author", "Me", "--group=G\xc3\xa9", "NEW.ANS", "SET.ANS"}).status,
            0);
  const std::string set = ReadFile(dir + "/SET.ANS");
  ASSERT_GE(set.size(), 128u);
  const std::string record = set.substr(set.size() - 128);
  EXPECT_EQ(record.substr(0, 16), "SAUCE00Main Menu");
  EXPECT_EQ(record.substr(42, 3), "Me ");
  EXPECT_EQ(record.substr(62, 3), "G\x82 ");  // é in code page 437

  EXPECT_EQ(RunKelip(dir, {"-c", "--no-sauce", "--title=x", "NEW.ANS", "X.ANS"}).status, 2);
  EXPECT_EQ(RunKelip(dir, {"-c", "--title=" + std::string(36, 't'), "NEW.ANS", "X.ANS"}).status, 2);
  EXPECT_EQ(RunKelip(dir, {"--print", "--title=x", "NEW.ANS"}).status, 2);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelip::e2e
