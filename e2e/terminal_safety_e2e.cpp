// Hostile files on a real pseudo-terminal: their names are listed, their
// contents viewed and loaded, control bytes typed, and the program ended; of
// all it wrote, nothing may be a control sequence but its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../tests/terminal_output_check.h"
#include "hostile_files.h"
#include "pty_session.h"
#include "tmux_session.h"

namespace kelip::e2e {
namespace {

const std::string kBinary = KELIP_BINARY;
constexpr auto kQuiet = std::chrono::milliseconds(120);

void WriteFile(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

TEST(TerminalSafety, HostileNamesContentsAndTypedBytesReachTheTerminalOnlyAsGlyphs) {
  const std::string dir = MakeTempDirectory();
  const auto files = HostileFiles();
  for (const auto& [name, bytes] : files) WriteFile(dir + "/" + name, bytes);

  PtySession pty(kBinary, dir);
  pty.ReadUntilQuiet(std::chrono::milliseconds(300));
  pty.Send(" ");  // ends the title
  pty.ReadUntilQuiet(std::chrono::milliseconds(300));
  auto key = [&](const std::string& bytes) {
    pty.Send(bytes);
    pty.ReadUntilQuiet(kQuiet);
  };
  const std::string right = "\x1b[C";

  // The listing ("." and ".." come first, then the files): view every entry.
  key("\x1bl");
  for (std::size_t i = 0; i < files.size() + 2; ++i) {
    key("\x1bv");
    key(" ");
    key(right);
  }
  // Typed text in the browser, control bytes included, then the browser left.
  key("\x01\x02\x7f\x05\x9b\xc2\x9b");
  key("\x1b");

  // Load every file: Enter on its entry in a fresh listing.
  for (std::size_t i = 0; i < files.size(); ++i) {
    key("\x1bl");
    for (std::size_t k = 0; k < i + 2; ++k) key(right);
    key("\r");
  }
  // Typed text in the drawing and at the file name question.
  key("\x01\x02\x05\x0e\x0f\x10\x11\x12\x14\x16\x17\x18\x19\x1a\x1c\x1d\x1e\x1f\x7f\xc2\x9b\xc3\xa9");
  key("\x03");
  key("\x01\x1b]0;t\x07name");
  key("\r");
  key("\r");
  // Quit without saving: the drawing's rows are printed on the normal screen.
  key("\x1b");
  key("y");
  key("n");
  const int status = pty.Wait();
  EXPECT_EQ(status, 0);

  const std::string& output = pty.Output();
  // The views and loads did happen: their texts and the names' glyphs showed
  // (ESC as a left arrow, BEL as a dot).
  auto count = [&](const std::string& text) {
    std::size_t n = 0;
    for (std::size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + 1)) ++n;
    return n;
  };
  EXPECT_GE(count("Format: "), files.size());
  // Title, clipboard and device strings are skipped whole; what follows them
  // shows, in the view and after the load.
  EXPECT_EQ(count("owned title"), 0u);
  EXPECT_EQ(count("heart title"), 0u);
  EXPECT_GE(count("link"), 2u);
  EXPECT_GE(count("text"), 2u);
  // Bytes of a name that are not UTF-8 (0x9B, 0xFF, a lone 0xC3) show as the
  // stand-in glyph.
  EXPECT_GE(count("\u2190]0;N\u2022\u25a0\u25a0.A"), 1u);
  // A name with a wildcard in it shows as its numbered tail, in the listing
  // and on the status line once loaded.
  EXPECT_GE(count("\u2190__100~1"), 2u);
  EXPECT_EQ(testing::FirstForbiddenBytes(output), std::nullopt);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace kelip::e2e
