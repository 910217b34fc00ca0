// Time from ALT-L to the browser's first page in a directory of 1,500 and of
// 20,000 files: the real editor on the in-memory backend, the key handled
// through the key loop, the directory searched and the listing made, and the
// page turned into terminal bytes by the Renderer, as the user waits for it.
// The directories are made here before the runs and removed after them.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "console/console.h"
#include "console/memory_backend.h"
#include "terminal/renderer.h"
#include "editor/editor.h"

namespace fs = std::filesystem;
using namespace kelip;

namespace {

// The in-memory backend with the terminal Renderer behind every Present.
class RenderingBackend : public MemoryBackend {
 public:
  void Present(const PageImage& page, const CursorState& cursor) override {
    MemoryBackend::Present(page, cursor);
    out_.clear();
    renderer_.Render(page, cursor, out_);
    bytes += out_.size();
  }
  std::size_t bytes = 0;

 private:
  Renderer renderer_{ColourMode::Sgr16, true};
  std::string out_;
};

fs::path& Root() {
  static fs::path root;
  return root;
}

// A directory of that many drawing files (short, as a menu directory has
// them), made on first use.
const fs::path& DirectoryOf(int files) {
  static std::map<int, fs::path> made;
  auto found = made.find(files);
  if (found != made.end()) return found->second;
  fs::path dir = Root() / std::to_string(files);
  fs::create_directories(dir);
  for (int n = 0; n < files; ++n) {
    char name[16];
    std::snprintf(name, sizeof name, "M%06d.ANS", n);
    std::ofstream(dir / name, std::ios::binary) << "\x1b[1;33mHi\r\n";
  }
  return made.emplace(files, dir).first->second;
}

// The browser's header names the page.
bool ShowsListing(const PageImage& page) {
  std::string text;
  for (int column = 72; column <= 76; ++column) text.push_back(static_cast<char>(CharAt(page, 1, column)));
  return text == "Page:";
}

void Listing(benchmark::State& state) {
  const int files = static_cast<int>(state.range(0));
  const fs::path before = fs::current_path();
  fs::current_path(DirectoryOf(files));
  std::size_t bytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    // A fresh editor past its title, waiting for a key.
    RenderingBackend backend;
    Console console(backend);
    Editor editor;
    backend.AddKey(KeyCode::Char(' '));
    try {
      StartEditor(console, editor);
    } catch (const SessionEnd&) {
    }
    const int presents = backend.presents;
    backend.bytes = 0;
    backend.AddKey(keys::Alt('L'));
    state.ResumeTiming();
    // ALT-L: the listing is made and shown, then the browser waits for a key.
    try {
      KeyLoopTurn(console, editor);
    } catch (const SessionEnd&) {
    }
    state.PauseTiming();
    if (backend.presents == presents || !ShowsListing(backend.lastPresented)) {
      state.SkipWithError("the browser showed no listing");
    }
    bytes = backend.bytes;
    state.ResumeTiming();
  }
  fs::current_path(before);
  state.counters["bytes"] = static_cast<double>(bytes);
}

}  // namespace

BENCHMARK(Listing)->Arg(1500)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  std::string pattern = (fs::temp_directory_path() / "kelip-listing-XXXXXX").string();
  if (!mkdtemp(pattern.data())) {
    std::perror("kelip_bench_listing: a scratch directory");
    return 1;
  }
  Root() = pattern;
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::error_code ignored;
  fs::remove_all(Root(), ignored);
  return 0;
}
