// Runs the scripted session once with callgrind's collection on only for the
// key loop, so that callgrind's total divided by the keys is the instructions
// per key: with --renderer, the terminal Renderer runs behind every Present.
// With --frames, the Renderer alone over the full-picture frames (the
// whole-picture commands, each dialog's opening and return over a full
// picture): the counters dumped after each frame, the dump named for it.
//   valgrind --tool=callgrind --collect-atstart=no kelip_bench_callgrind [--renderer | --frames]

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "full_picture.h"
#include "terminal/renderer.h"
#include "session.h"

using namespace kelip;
using namespace kelip::bench;

namespace {

// Each named frame rendered with the counters on, as the terminal backend
// renders it on xterm (erases, REP); the frames before it set the screen up.
void MeasureFrames(const std::vector<NamedFrame>& frames) {
  Renderer renderer(ColourMode::Sgr16, true, true);
  std::string out;
  for (const NamedFrame& f : frames) {
    out.clear();
    if (f.what.empty()) {
      renderer.Render(f.frame.page, f.frame.cursor, out);
      continue;
    }
    CALLGRIND_ZERO_STATS;
    CALLGRIND_TOGGLE_COLLECT;
    renderer.Render(f.frame.page, f.frame.cursor, out);
    CALLGRIND_TOGGLE_COLLECT;
    const std::string name = f.what + " (" + std::to_string(out.size()) + " B)";
    CALLGRIND_DUMP_STATS_AT(name.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const bool render = argc > 1 && std::strcmp(argv[1], "--renderer") == 0;
  const auto keys = LoadSession(DefaultSessionPath());
  if (argc > 1 && std::strcmp(argv[1], "--frames") == 0) {
    const PageImage picture = FullPicture(RecordSession(keys).back().page);
    MeasureFrames(WholePictureCommands(picture));
    for (const Dialog& d : Dialogs()) {
      std::vector<NamedFrame> frames;
      for (const Frame& f : DialogFrames(d, &picture)) {
        const char* kind = f.kind == KeyKind::Dialog ? "dialog: " : f.kind == KeyKind::Return ? "back from the dialog: " : nullptr;
        frames.push_back({kind ? kind + d.what : "", f});
      }
      MeasureFrames(frames);
    }
    return 0;
  }
  SessionBackend plain(keys);
  RenderingBackend rendering(keys);
  MemoryBackend& backend = render ? static_cast<MemoryBackend&>(rendering) : plain;
  CALLGRIND_TOGGLE_COLLECT;
  RunEditor(backend);
  CALLGRIND_TOGGLE_COLLECT;
  std::printf("%zu\n", keys.size());
  return 0;
}
