// Time per key of the key loop over the scripted session: on the in-memory
// backend alone, and with the terminal Renderer turning every presented page
// into bytes as the terminal backend does.

#include <benchmark/benchmark.h>

#include <string>

#include "terminal/renderer.h"
#include "session.h"

using namespace kelip;
using namespace kelip::bench;

namespace {

const std::vector<SessionKey>& Keys() {
  static const std::vector<SessionKey> keys = LoadSession(DefaultSessionPath());
  return keys;
}

template <class Backend>
void RunSession(benchmark::State& state) {
  const auto& keys = Keys();
  for (auto _ : state) {
    Backend backend(keys);
    RunEditor(backend);
    benchmark::DoNotOptimize(backend.presents);
  }
  const double perRun = static_cast<double>(keys.size());
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * perRun));
  state.counters["per_key"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * perRun, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void KeyLoopInMemory(benchmark::State& state) { RunSession<SessionBackend>(state); }
void KeyLoopWithRenderer(benchmark::State& state) { RunSession<RenderingBackend>(state); }

}  // namespace

BENCHMARK(KeyLoopInMemory)->Unit(benchmark::kMillisecond);
BENCHMARK(KeyLoopWithRenderer)->Unit(benchmark::kMillisecond);
