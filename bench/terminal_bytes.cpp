// Terminal bytes of the scripted session: the program's Renderer beside a full
// redraw, ncursesw and the lower bound, in total and per kind of key. Prints
// rows of the benchmark table (see run.sh).

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

#include "frame_renderers.h"
#include "session.h"

using namespace kelip;
using namespace kelip::bench;

namespace {

struct Totals {
  double bytes[4] = {0, 0, 0, 0};  // kelip, ncurses, full redraw, lower bound
  int keys = 0;
  int frames = 0;
};

std::string Ratio(double a, double b) {
  char text[64];
  if (b <= 0) return "–";
  std::snprintf(text, sizeof text, "%.2f", a / b);
  return text;
}

std::string Figure(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

void Row(const std::string& measure, const Totals& t, double divisor, int decimals) {
  const double k = t.bytes[0] / divisor, n = t.bytes[1] / divisor, f = t.bytes[2] / divisor,
               b = t.bytes[3] / divisor;
  std::printf("| %s | %s | %s (%s) | %s (%s) | %s (%s) |\n", measure.c_str(), Figure(k, decimals).c_str(),
              Figure(n, decimals).c_str(), Ratio(k, n).c_str(), Figure(f, decimals).c_str(), Ratio(k, f).c_str(),
              Figure(b, decimals).c_str(), Ratio(k, b).c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::string session = DefaultSessionPath();
  std::string term = "xterm-256color";
  bool perFrame = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--term") == 0 && i + 1 < argc) term = argv[++i];
    else if (std::strcmp(argv[i], "--frames") == 0) perFrame = true;
    else session = argv[i];
  }
  try {
    const auto keys = LoadSession(session);
    const auto frames = RecordSession(keys);
    const FrameBytes results[4] = {RenderWithKelip(frames), RenderWithNcurses(frames, term),
                                   RenderFullRedraw(frames), LowerBound(frames)};
    Totals all, kinds[static_cast<int>(KeyKind::Count)];
    for (const SessionKey& k : keys) ++kinds[static_cast<int>(k.kind)].keys;
    kinds[static_cast<int>(KeyKind::StartUp)].keys = 1;
    all.keys = static_cast<int>(keys.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      Totals& t = kinds[static_cast<int>(frames[i].kind)];
      for (int r = 0; r < 4; ++r) {
        t.bytes[r] += static_cast<double>(results[r][i]);
        all.bytes[r] += static_cast<double>(results[r][i]);
      }
      ++t.frames;
      ++all.frames;
      if (perFrame) {
        std::printf("frame %zu %s: %zu %zu %zu %zu\n", i, std::string(KindName(frames[i].kind)).c_str(),
                    results[0][i], results[1][i], results[2][i], results[3][i]);
      }
    }
    Row("Terminal bytes, whole session (" + std::to_string(all.keys) + " keys, " + std::to_string(all.frames) +
            " frames, TERM " + term + " for ncurses)",
        all, 1, 0);
    Row("Terminal bytes per key, whole session", all, all.keys, 1);
    for (int k = 0; k < static_cast<int>(KeyKind::Count); ++k) {
      const Totals& t = kinds[k];
      if (t.keys == 0 || t.frames == 0) continue;
      const std::string what = k == static_cast<int>(KeyKind::StartUp)
                                   ? std::string("Terminal bytes, ") + std::string(KindName(KeyKind::StartUp))
                                   : "Terminal bytes per " + std::string(KindName(static_cast<KeyKind>(k))) + " (" +
                                         std::to_string(t.keys) + " keys)";
      Row(what, t, t.keys, 1);
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelip_bench_bytes: %s\n", e.what());
    return 1;
  }
  return 0;
}
