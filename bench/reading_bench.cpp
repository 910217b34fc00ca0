// Time to load drawing files through the reader: the ansilove example files
// where the ansilove package has put them, a 24-row picture in each format,
// and two sizes each of a file of random bytes and of a file of cursor
// sequences, whose times must grow in step with their size.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "picture/formats.h"
#include "picture/reader.h"

namespace fs = std::filesystem;
using namespace kelip;

namespace {

const fs::path& WorkDirectory() {
  static const fs::path dir = [] {
    fs::path d = fs::temp_directory_path() / ("kelip-bench-" + std::to_string(getpid()));
    fs::create_directories(d);
    return d;
  }();
  return dir;
}

std::string WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path path = WorkDirectory() / name;
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// A 24-row picture of 79 columns: a box, text and shades in many colours.
std::string PictureText(int row) {
  std::string line;
  for (int c = 0; c < 79; ++c) {
    if (row == 0 || row == 23) line += c == 0 ? '\xc9' : c == 78 ? '\xbb' : '\xcd';
    else if (c == 0 || c == 78) line += '\xba';
    else if (row % 4 == 1) line += "\xb0\xb1\xb2\xdb"[c % 4];
    else line += "Welcome to the board, caller!  "[c % 31];
  }
  return line;
}

std::string AsciiPicture() {
  std::string s;
  for (int r = 0; r < 24; ++r) s += PictureText(r) + "\r\n";
  return s;
}

std::string HeartPicture() {
  static const char codes[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  std::string s;
  for (int r = 0; r < 24; ++r) {
    const std::string text = PictureText(r);
    for (std::size_t c = 0; c < text.size(); ++c) {
      if (c % 8 == 0) s += {'\x03', codes[(r * 10 + c / 8) % 36]};
      s += text[c];
    }
    s += "\r\n";
  }
  return s;
}

std::string AnsiPicture() {
  std::string s;
  for (int r = 0; r < 24; ++r) {
    const std::string text = PictureText(r);
    for (std::size_t c = 0; c < text.size(); ++c) {
      if (c % 8 == 0) {
        const int n = r * 10 + static_cast<int>(c / 8);
        s += "\x1b[" + std::string(n % 2 ? "1;" : "0;") + std::to_string(30 + n % 8) + ";" +
             std::to_string(40 + (n / 8) % 8) + "m";
      }
      s += text[c];
    }
    s += "\r\n";
  }
  s += "\x1b[0m\r\n";
  return s;
}

// Random bytes with an ESC first, so that all of them go to the ANSI
// interpretation, and without the byte 26, which ends a file.
std::string RandomBytes(std::size_t size) {
  std::mt19937 random(1994);
  std::string s(size, '\0');
  for (char& c : s) {
    c = static_cast<char>(random() & 0xFF);
    if (c == 26) c = 27;
  }
  s[0] = 27;
  return s;
}

// Cursor sequences that real ANSI art uses, with a character after each.
std::string CursorSequences(std::size_t size) {
  static const char* moves[] = {"\x1b[5;10H", "\x1b[2A", "\x1b[3B", "\x1b[12C", "\x1b[4D", "\x1b[s", "\x1b[u",
                                "\x1b[K",     "\x1b[H", "\x1b[24;80f", "\x1b[1;33;44m", "\x1b[0m"};
  std::string s;
  for (std::size_t i = 0; s.size() < size; ++i) {
    s += moves[i % std::size(moves)];
    s += static_cast<char>('A' + i % 26);
  }
  s.resize(size);
  return s;
}

void Load(benchmark::State& state, const std::string& path) {
  // What the reader reads: the file up to the read limit.
  const auto bytes = static_cast<std::int64_t>(std::min<std::uintmax_t>(fs::file_size(path), kReadLimit));
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadPictureAt(std::string(path)));
  }
  state.SetBytesProcessed(state.iterations() * bytes);
}

void Register(const std::string& name, const std::string& path) {
  benchmark::RegisterBenchmark(name.c_str(), [path](benchmark::State& s) { Load(s, path); })
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  const fs::path examples = "/usr/share/doc/ansilove/examples";
  if (fs::is_directory(examples)) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(examples)) {
      if (entry.is_regular_file() && entry.path().extension() == ".ans") files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& f : files) Register("ansilove/" + f.filename().string(), f.string());
  }
  Register("picture24/Ascii", WriteFile("PICTURE.ASC", AsciiPicture()));
  Register("picture24/Heart", WriteFile("PICTURE.MNU", HeartPicture()));
  Register("picture24/Ansi", WriteFile("PICTURE.ANS", AnsiPicture()));
  // The Heart picture in each board's colour codes, as the writer saves it.
  const kelip::Picture coloured = kelip::ReadPicture(HeartPicture()).picture;
  for (const kelip::DrawingFormat format : {kelip::DrawingFormat::Pipe, kelip::DrawingFormat::CtrlA, kelip::DrawingFormat::PCBoard}) {
    const std::string name = "PICTURE" + std::string(kelip::FormatExtension(format));
    Register("picture24/" + std::string(kelip::FormatText(format)),
             WriteFile(name, kelip::PictureFileBytes(coloured, format, kelip::kDrawingRows, kelip::kColumns)));
  }
  // The reader reads no more than 1 MiB of a file: half of it and all of it.
  Register("random/512KiB", WriteFile("RANDOM1.ANS", RandomBytes(1 << 19)));
  Register("random/1MiB", WriteFile("RANDOM2.ANS", RandomBytes(1 << 20)));
  Register("cursor/512KiB", WriteFile("CURSOR1.ANS", CursorSequences(1 << 19)));
  Register("cursor/1MiB", WriteFile("CURSOR2.ANS", CursorSequences(1 << 20)));
  // A 1 GiB sparse file: an ESC [1m and zeros; the reader stops at 1 MiB.
  {
    const std::string path = WriteFile("HUGE.ANS", "\x1b[1m");
    fs::resize_file(path, std::uintmax_t{1} << 30);
    Register("sparse/1GiB", path);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  fs::remove_all(WorkDirectory());
  return 0;
}
