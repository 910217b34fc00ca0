// Files no drawing program wrote: empty, random, an endless escape sequence,
// very long lines, a huge number of line ends. Each is read to its end and
// only rows 1-24 of the page change.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <string>

#include "console/memory_backend.h"
#include "drawfiles/load.h"
#include "temp_dir.h"

namespace kelip {
namespace {

using namespace std::string_literals;

constexpr std::size_t kMiB = 1 << 20;

struct BadFile : ::testing::Test {
  test::TempDir dir;
  test::InDirectory here{dir.path()};
  MemoryBackend backend;
  Console console{backend};
  EditorState state;

  void SetUp() override {
    for (int c = 1; c <= 80; ++c) {
      console.WritePageByte(CellOffset(25, c), '#');
      console.WritePageByte(CellOffset(25, c) + 1, 0x4E);
    }
  }
  std::string Load(const std::string& bytes) {
    dir.Write("BAD.ANS", bytes);
    const auto start = std::chrono::steady_clock::now();
    const std::string format(FormatText(ReadDrawingFile(console, state, ReadMode::Load, "BAD.ANS").format));
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return format;
  }
  std::uint8_t Char(int row, int column) const { return console.ReadPageByte(CellOffset(row, column)); }
  std::uint8_t Attr(int row, int column) const { return console.ReadPageByte(CellOffset(row, column) + 1); }
  bool Row25Untouched() const {
    for (int c = 1; c <= 80; ++c) {
      if (Char(25, c) != '#' || Attr(25, c) != 0x4E) return false;
    }
    return true;
  }
  bool DrawingBlank() const {
    for (int r = 1; r <= 24; ++r) {
      for (int c = 1; c <= 80; ++c) {
        if (Char(r, c) != ' ' || Attr(r, c) != 7) return false;
      }
    }
    return true;
  }
  double seconds = 0;
};

TEST_F(BadFile, EmptyFileIsAnEmptyAsciiPicture) {
  EXPECT_EQ(Load(""), "Ascii");
  EXPECT_TRUE(DrawingBlank());
  EXPECT_TRUE(Row25Untouched());
  EXPECT_EQ(FormatText(state.FormatName), "Ascii");
  EXPECT_EQ(state.ErrorFlag, 0);
}

TEST_F(BadFile, RandomBytesAreReadToTheEndInLoadAndView) {
  std::mt19937 random(1);
  std::string bytes(kMiB, '\0');
  for (char& b : bytes) b = static_cast<char>(random());
  for (char& b : bytes) b = b == 26 ? 'z' : b;  // a byte 26 would end the file early
  const std::string format = Load(bytes);
  EXPECT_TRUE(format == "Ascii" || format == "Ansi" || format == "Heart");
  EXPECT_TRUE(Row25Untouched());
  EXPECT_GE(state.CurrentAttribute, 0);
  EXPECT_LE(state.CurrentAttribute, 255);
  EXPECT_LT(seconds, 5.0);
  std::printf("1 MiB of random bytes read in %.3f s\n", seconds);

  const PageImage browser = console.Page();
  backend.AddKey(KeyCode::Char(' '));
  ViewDrawing(console, state, "BAD.ANS", browser);
  EXPECT_EQ(console.Page(), browser);
  EXPECT_GE(state.CurrentAttribute, 0);
  EXPECT_LE(state.CurrentAttribute, 255);
}

TEST_F(BadFile, AnEscapeSequenceThatNeverEndsDrawsNothing) {
  std::string bytes;
  while (bytes.size() < kMiB) bytes += "\x1b[";
  EXPECT_EQ(Load(bytes), "Ansi");
  EXPECT_TRUE(DrawingBlank());
  EXPECT_TRUE(Row25Untouched());

  // Parameters without a final byte, as long as the file (which keeps within
  // the read limit).
  bytes = "\x1b[";
  while (bytes.size() + 8 < kReadLimit) bytes += "1;";
  EXPECT_EQ(Load(bytes + "mX\r\n"), "Ansi");
  EXPECT_EQ(Char(1, 1), 'X');
  EXPECT_EQ(Attr(1, 1), 15);  // bright white: the 1 in the parameters
  EXPECT_TRUE(Row25Untouched());
  EXPECT_LT(seconds, 5.0);
}

TEST_F(BadFile, LinesOfTenThousandBytesFillThePageFromTheTop) {
  std::string line(10000, ' ');
  for (std::size_t i = 0; i < line.size(); ++i) line[i] = static_cast<char>('A' + i % 26);

  // An Ascii line runs on over the following rows (125 of them); its CR
  // starts the next line on row 2, over what ran on, down to row 126.
  EXPECT_EQ(Load(line + "\r\n" + line + "\r\n"), "Ascii");
  EXPECT_EQ(Char(1, 1), 'A');
  EXPECT_EQ(Char(2, 1), 'A');
  EXPECT_EQ(Char(24, 80), static_cast<std::uint8_t>('A' + (22 * 80 + 79) % 26));
  EXPECT_EQ(state.Drawing.rows(), 126);
  EXPECT_EQ(state.Drawing.Char(126, 80), static_cast<std::uint8_t>('A' + 9999 % 26));
  EXPECT_TRUE(Row25Untouched());

  // Ansi wraps at column 80 and drops what falls below row 24.
  EXPECT_EQ(Load("\x1b[0m" + line + "\r\n" + line + "\r\n"), "Ansi");
  EXPECT_EQ(Char(1, 1), 'A');
  EXPECT_EQ(Char(2, 1), static_cast<std::uint8_t>('A' + 80 % 26));
  EXPECT_EQ(Char(24, 80), static_cast<std::uint8_t>('A' + 1919 % 26));
  EXPECT_TRUE(Row25Untouched());
}

// So many line ends that the row number, times the bytes in a row, would
// pass the largest int. After a few line ends the letter is a row of the
// drawing; after millions it falls below the rows a picture keeps, and the
// drawing stays blank.
TEST_F(BadFile, MillionsOfLineEndsEndTheReadingLikeAFewDo) {
  const std::string tail = "X\x1b[0m";
  // Each CR takes the byte after it for its LF: 60 of them end 30 lines.
  EXPECT_EQ(Load(std::string(60, '\r') + tail), "Ansi");
  EXPECT_EQ(state.Drawing.rows(), 31);
  EXPECT_EQ(state.Drawing.Char(31, 1), 'X');
  EXPECT_EQ(Load(std::string(2 * 13'500'000, '\r') + tail), "Ascii");  // the ESC lies past the read limit
  EXPECT_EQ(state.Drawing.rows(), 24);
  EXPECT_TRUE(DrawingBlank());
  EXPECT_TRUE(Row25Untouched());
}

}  // namespace
}  // namespace kelip

namespace kelip {
namespace {

// The most memory the process has held so far, in bytes.
long PeakMemory() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss * 1024L;
}

// A file far larger than any picture, sparse on disk: an ESC [1m and then a
// GiB of zeros, each of which the ANSI interpretation would print.
// A file over the limit whose text runs below row 24 long before it: the
// reader reads on to the limit, and the notice says the rest was not read.
TEST_F(BadFile, AHugeFileThatRunsBelowThePageSaysWhatWasNotRead) {
  std::string rows;
  for (int i = 0; i < 30; ++i) rows += "row " + std::to_string(i) + "\r\n";
  dir.Write("TALL.ASC", rows);
  ASSERT_EQ(truncate((dir.path() + "/TALL.ASC").c_str(), (1L << 20) + 100), 0);
  backend.AddKey(KeyCode::Char(' '));
  state.FileName = "TALL.ASC";
  LoadDrawing(console, state);
  EXPECT_EQ(Char(24, 5), '2');
  std::string row25;
  for (int c = 1; c <= 80; ++c) row25.push_back(static_cast<char>(backend.lastPresented[CellOffset(25, c)]));
  // The reader reads on below the page (to count what the picture leaves
  // out) as far as the limit: the rest is what was not read.
  EXPECT_NE(row25.find("TALL.ASC is over 1 MiB: the rest was not read - Press any key."), std::string::npos) << row25;
  EXPECT_EQ(backend.KeysLeft(), 0u);
}

TEST_F(BadFile, AHugeFileIsReadInLittleMemoryUpToTheLimit) {
  dir.Write("HUGE.ANS", "\x1b[1mHuge");
  const std::string path = dir.path() + "/HUGE.ANS";
  ASSERT_EQ(truncate(path.c_str(), 1L << 30), 0);
  const long before = PeakMemory();
  backend.AddKey(KeyCode::Char(' '));
  state.FileName = "HUGE.ANS";
  LoadDrawing(console, state);
  const long grown = PeakMemory() - before;
  std::printf("1 GiB file: the peak memory grew by %ld KiB\n", grown / 1024);
  EXPECT_LT(grown, 16L << 20);
  EXPECT_EQ(Char(1, 1), 'H');
  EXPECT_EQ(Attr(1, 1), 0x0F);
  EXPECT_EQ(FormatText(state.FormatName), "Ansi");
  EXPECT_EQ(state.PartlyReadFile, "HUGE.ANS");
  // Row 25 said that the rest was not read, and waited for the key.
  std::string row25;
  for (int c = 1; c <= 80; ++c) row25.push_back(static_cast<char>(backend.lastPresented[CellOffset(25, c)]));
  EXPECT_NE(row25.find("HUGE.ANS is over 1 MiB: the rest was not read - Press any key."), std::string::npos) << row25;
  EXPECT_EQ(backend.KeysLeft(), 0u);

  // Viewing it says so too, before the view's own bottom line.
  const PageImage browser = console.Page();
  backend.AddKeys({KeyCode::Char(' '), KeyCode::Char(' ')});
  ViewDrawing(console, state, "HUGE.ANS", browser);
  EXPECT_EQ(backend.KeysLeft(), 0u);
  EXPECT_EQ(console.Page(), browser);
  std::string viewed;
  for (int c = 1; c <= 80; ++c) viewed.push_back(static_cast<char>(state.AlternatePage[CellOffset(25, c)]));
  EXPECT_NE(viewed.find("HUGE.ANS"), std::string::npos);
  EXPECT_EQ(state.AlternatePage[CellOffset(1, 1)], 'H');

  // Just below the limit nothing is said.
  EXPECT_NE(ReadPicture(std::string(kReadLimit, 'x'), ReadMode::View).picture.readEnd, ReadEnd::ReadLimit);
  EXPECT_EQ(ReadPicture(std::string(kReadLimit + 1, '\r'), ReadMode::View).picture.readEnd, ReadEnd::ReadLimit);
}

}  // namespace
}  // namespace kelip
