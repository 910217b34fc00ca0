// Runs the scripted session once with callgrind's collection on only for the
// key loop, so that callgrind's total divided by the keys is the instructions
// per key: with --renderer, the terminal Renderer runs behind every Present.
//   valgrind --tool=callgrind --collect-atstart=no kelip_bench_callgrind [--renderer]

#include <valgrind/callgrind.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "terminal/renderer.h"
#include "session.h"

using namespace kelip;
using namespace kelip::bench;

int main(int argc, char** argv) {
  const bool render = argc > 1 && std::strcmp(argv[1], "--renderer") == 0;
  const auto keys = LoadSession(DefaultSessionPath());
  SessionBackend plain(keys);
  RenderingBackend rendering(keys);
  MemoryBackend& backend = render ? static_cast<MemoryBackend&>(rendering) : plain;
  CALLGRIND_TOGGLE_COLLECT;
  RunEditor(backend);
  CALLGRIND_TOGGLE_COLLECT;
  std::printf("%zu\n", keys.size());
  return 0;
}
