// Terminal bytes of the scripted session: the program's Renderer beside
// ncursesw, termbox, a full redraw, a simple strategy and the best any of them
// did per frame ("best seen"), in total and per kind of key, with the time the
// program's bytes take at 9,600 and 56,000 baud. Prints rows of the benchmark
// table (see run.sh).

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <stdexcept>
#include <string>

#include "frame_renderers.h"
#include "full_picture.h"
#include "terminal/terminal_backend.h"
#include "cli/pictures.h"
#include "session.h"

using namespace kelip;
using namespace kelip::bench;

namespace {

// KELIP, ncurses, termbox, full redraw, simple strategy, best seen, floor.
constexpr int kColumnsOfFigures = 7;

struct Totals {
  double bytes[kColumnsOfFigures] = {};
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

// Seconds the bytes take on a line of that many baud (ten bits a byte).
std::string LineTime(double bytes) {
  char text[64];
  std::snprintf(text, sizeof text, "%.2f s / %.3f s", bytes * 10 / 9600, bytes * 10 / 56000);
  return text;
}

void Row(const std::string& measure, const Totals& t, double divisor, int decimals) {
  const double k = t.bytes[0] / divisor;
  std::printf("| %s | %s | %s |", measure.c_str(), Figure(k, decimals).c_str(), LineTime(k).c_str());
  for (int r = 1; r < kColumnsOfFigures; ++r) {
    const double v = t.bytes[r] / divisor;
    std::printf(" %s (%s) |", Figure(v, decimals).c_str(), Ratio(k, v).c_str());
  }
  std::printf("\n");
}

// Every reference over the frames, the fewest bytes any of them (KELIP
// without erases included) sent for each frame, and the floor: per frame the
// floor model's bytes for the terminal's capabilities (erases where it has
// back-colour erase, REP where its terminfo entry has rep), or fewer where a
// renderer sent fewer (by moving screen contents, which the model leaves
// out). The first frame of a session counts the bytes that take the
// terminal over on both sides: KELIP's and ncurses'.
std::vector<FrameBytes> AllRenderers(const std::vector<Frame>& frames, const std::string& term, bool erase,
                                     bool repeat, bool session = false) {
  std::vector<FrameBytes> r = {RenderWithKelip(frames, ColourMode::Sgr16, erase, repeat),
                               RenderWithNcurses(frames, term),
                               RenderWithTermbox(frames, term),
                               RenderFullRedraw(frames),
                               SimpleStrategy(frames)};
  if (session && !r[0].empty()) r[0][0] += TerminalBackend::TakeOverSequence().size();
  const FrameBytes plain = RenderWithKelip(frames, ColourMode::Sgr16, false, repeat);
  const FrameBytes model = FloorModel(frames, erase, repeat);
  FrameBytes best(frames.size()), floor(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    best[i] = plain[i] + (session && i == 0 ? TerminalBackend::TakeOverSequence().size() : 0);
    for (const FrameBytes& b : r) best[i] = std::min(best[i], b[i]);
    floor[i] = std::min(best[i], model[i] + (session && i == 0 ? TerminalBackend::TakeOverSequence().size() : 0));
  }
  r.push_back(best);
  r.push_back(floor);
  return r;
}

// Each whole-picture command once on a full picture, with what it costs.
void WholePictureRows(const std::vector<Frame>& session, const std::string& term) {
  const std::vector<NamedFrame> steps = WholePictureCommands(FullPicture(session.back().page));
  std::vector<Frame> frames;
  for (const NamedFrame& s : steps) frames.push_back(s.frame);
  const std::vector<FrameBytes> results = AllRenderers(frames, term, true, true);
  for (std::size_t i = 1; i < steps.size(); ++i) {
    Totals t;
    for (int r = 0; r < kColumnsOfFigures; ++r) t.bytes[r] = static_cast<double>(results[r][i]);
    Row("Terminal bytes, full picture: " + steps[i].what, t, 1, 0);
  }
}

// Each dialog opened and left, over an empty picture and over a full one:
// the bytes of opening it and of the picture coming back.
void DialogRows(const PageImage& picture, const std::string& term) {
  for (const bool full : {false, true}) {
    for (const Dialog& d : Dialogs()) {
      const std::vector<Frame> frames = DialogFrames(d, full ? &picture : nullptr);
      const std::vector<FrameBytes> results = AllRenderers(frames, term, true, true);
      Totals opening, leaving;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        Totals* t = frames[i].kind == KeyKind::Dialog ? &opening : frames[i].kind == KeyKind::Return ? &leaving : nullptr;
        if (!t) continue;
        for (int r = 0; r < kColumnsOfFigures; ++r) t->bytes[r] += static_cast<double>(results[r][i]);
      }
      const std::string over = full ? ", over a full picture" : ", over an empty picture";
      Row("Terminal bytes, dialog: " + d.what + over, opening, 1, 0);
      Row("Terminal bytes, back from the dialog: " + d.what + over, leaving, 1, 0);
    }
  }
}

// Control bytes spelt out, for reading a frame's bytes.
std::string Readable(const std::string& bytes) {
  std::string readable;
  for (const char c : bytes) {
    readable += c == '\x1b' ? std::string("\\e")
                : c == '\n' ? std::string("\\n")
                : c == '\r' ? std::string("\\r")
                : c == '\b' ? std::string("\\b")
                             : std::string(1, c);
  }
  return readable;
}

// Each step of the key scripts (questions and their answers, help pages,
// block commands) over an empty picture and over a full one, and the frame
// that takes the title away.
// With show, the bytes KELIP sends for the step of that name, made readable,
// go to standard error.
void KeyScriptRows(const PageImage& picture, const std::string& term, const std::string& show) {
  const auto rows = [&](const std::vector<Frame>& frames, const std::vector<std::string>& names, const std::string& over) {
    const std::vector<FrameBytes> results = AllRenderers(frames, term, true, true);
    if (!show.empty()) {
      Renderer renderer(ColourMode::Sgr16, true, true);
      for (const Frame& f : frames) {
        std::string out;
        renderer.Render(f.page, f.cursor, out);
        if (f.key < 0 || names[static_cast<std::size_t>(f.key)] + over != show) continue;
        std::fprintf(stderr, "%s\n", Readable(out).c_str());
      }
    }
    std::vector<Totals> steps(names.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].key < 0) continue;
      for (int r = 0; r < kColumnsOfFigures; ++r) {
        steps[static_cast<std::size_t>(frames[i].key)].bytes[r] += static_cast<double>(results[r][i]);
      }
    }
    for (std::size_t k = 0; k < names.size(); ++k) {
      if (!names[k].empty()) Row("Terminal bytes, " + names[k] + over, steps[k], 1, 0);
    }
  };
  rows(TitleDismissalFrames(), {"the title taken away (its first key)"}, "");
  for (const bool full : {false, true}) {
    for (const KeyScript& script : KeyScripts()) {
      std::vector<std::string> names;
      for (const KeyStep& step : script.steps) names.push_back(step.what);
      rows(ScriptFrames(script, full ? &picture : nullptr), names,
           full ? ", over a full picture" : ", over an empty picture");
    }
  }
}

// --print of the pictures beside its floor: every cell's glyph, a line feed
// a row, and per row from plain colours the fewest SGR bytes (only the parts
// that change; for a blank only background and blink) and a reset at its end.
void PrintBytes(const std::vector<PageImage>& pictures) {
  std::size_t printed = 0, floor = 0;
  for (const PageImage& page : pictures) {
    printed += PictureText(PictureOf(page), ColourMode::Sgr16).size();
    const std::string plain = PictureText(PictureOf(page), std::nullopt);
    floor += plain.size();
    int row = 1, column = 0;
    struct {
      int fg = -1, bg = -1, blink = 0;
    } now;
    bool coloured = false;
    for (std::size_t i = 0; i <= plain.size(); ++i) {
      if (i == plain.size() || plain[i] == '\n') {
        if (coloured) floor += 4;
        now = {};
        coloured = false;
        ++row;
        column = 0;
        continue;
      }
      if ((static_cast<unsigned char>(plain[i]) & 0xC0) == 0x80) continue;  // within a glyph
      ++column;
      const int o = CellOffset(row, column);
      const int a = page[o + 1], fg = a & 15, bg = (a >> 4) & 7, blink = a >> 7;
      const bool blank = page[o] == 0 || page[o] == 32 || page[o] == 255;
      int parameters = 0, length = 0;
      if (now.blink != blink) ++parameters, length += blink ? 1 : 2, now.blink = blink;
      if (!blank && now.fg != fg) ++parameters, length += 2, now.fg = fg;
      if (now.bg != bg) ++parameters, length += 2, now.bg = bg;
      if (parameters > 0) floor += static_cast<std::size_t>(2 + length + parameters), coloured = true;
    }
  }
  std::printf("| --print bytes of a full picture and a whole-screen text, 16 colours (÷ floor %zu) | %zu (%.2f) | | | | | | |\n",
              floor, printed, static_cast<double>(printed) / static_cast<double>(floor));
}

}  // namespace

int main(int argc, char** argv) {
  std::string session = DefaultSessionPath();
  std::string term = "xterm-256color";
  bool perFrame = false;
  std::string dump;  // a file for every byte KELIP's Renderer sent over the session
  std::string show;  // a key script's step whose bytes go to standard error
  long showFrame = -1;  // a frame of the session whose bytes go to standard error
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--term") == 0 && i + 1 < argc) term = argv[++i];
    else if (std::strcmp(argv[i], "--frames") == 0) perFrame = true;
    else if (std::strcmp(argv[i], "--dump") == 0 && i + 1 < argc) dump = argv[++i];
    else if (std::strcmp(argv[i], "--show") == 0 && i + 1 < argc) show = argv[++i];
    else if (std::strcmp(argv[i], "--show-frame") == 0 && i + 1 < argc) showFrame = std::atol(argv[++i]);
    else session = argv[i];
  }
  try {
    const auto keys = LoadSession(session);
    const auto frames = RecordSession(keys);
    if (showFrame >= 0) {
      Renderer renderer(ColourMode::Sgr16, true, true);
      std::string out;
      for (std::size_t i = 0; i < frames.size(); ++i) {
        out.clear();
        renderer.Render(frames[i].page, frames[i].cursor, out);
        if (static_cast<long>(i) == showFrame) std::fprintf(stderr, "%s\n", Readable(out).c_str());
      }
    }
    if (!dump.empty()) {
      std::FILE* f = std::fopen(dump.c_str(), "wb");
      if (!f) throw std::runtime_error("cannot write " + dump);
      Renderer renderer(ColourMode::Sgr16, true, true);
      std::string out;
      for (const Frame& frame : frames) renderer.Render(frame.page, frame.cursor, out);
      std::fwrite(out.data(), 1, out.size(), f);
      std::fclose(f);
    }
    const std::vector<FrameBytes> results = AllRenderers(frames, term, true, true, true);
    Totals all, kinds[static_cast<int>(KeyKind::Count)];
    for (const SessionKey& k : keys) ++kinds[static_cast<int>(k.kind)].keys;
    kinds[static_cast<int>(KeyKind::StartUp)].keys = 1;
    all.keys = static_cast<int>(keys.size());
    for (std::size_t i = 0; i < frames.size(); ++i) {
      Totals& t = kinds[static_cast<int>(frames[i].kind)];
      for (int r = 0; r < kColumnsOfFigures; ++r) {
        t.bytes[r] += static_cast<double>(results[r][i]);
        all.bytes[r] += static_cast<double>(results[r][i]);
      }
      ++t.frames;
      ++all.frames;
      if (perFrame) {
        std::printf("frame %zu %s:", i, std::string(KindName(frames[i].kind)).c_str());
        for (const FrameBytes& b : results) std::printf(" %zu", b[i]);
        std::printf("\n");
      }
    }
    Row("Terminal bytes, whole session (" + std::to_string(all.keys) + " keys, " + std::to_string(all.frames) +
            " frames, TERM " + term + ")",
        all, 1, 0);
    Row("Terminal bytes per key, whole session", all, all.keys, 1);
    double trueColour = 0;
    for (std::size_t n : RenderWithKelip(frames, ColourMode::TrueColour)) trueColour += static_cast<double>(n);
    std::printf("| Terminal bytes per key, whole session, 24-bit colour (COLORTERM=truecolor) | %.1f | | | | | | |\n",
                trueColour / all.keys);
    {
      // GNU screen has no back-colour erase: no erases there.
      const std::vector<FrameBytes> screen = AllRenderers(frames, "screen", false, false, true);
      Totals t;
      for (int r = 0; r < kColumnsOfFigures; ++r) {
        for (std::size_t n : screen[r]) t.bytes[r] += static_cast<double>(n);
      }
      Row("Terminal bytes, whole session, TERM screen (no back-colour erase)", t, 1, 0);
    }
    for (int k = 0; k < static_cast<int>(KeyKind::Count); ++k) {
      const Totals& t = kinds[k];
      if (t.keys == 0 || t.frames == 0) continue;
      const std::string what = k == static_cast<int>(KeyKind::StartUp)
                                   ? std::string("Terminal bytes, ") + std::string(KindName(KeyKind::StartUp))
                                   : "Terminal bytes per " + std::string(KindName(static_cast<KeyKind>(k))) + " (" +
                                         std::to_string(t.keys) + " keys)";
      Row(what, t, t.keys, 1);
    }
    WholePictureRows(frames, term);
    DialogRows(FullPicture(frames.back().page), term);
    KeyScriptRows(FullPicture(frames.back().page), term, show);
    PrintBytes({FullPicture(frames.back().page), TextScreen()});
  } catch (const std::exception& e) {
    std::fprintf(stderr, "kelip_bench_bytes: %s\n", e.what());
    return 1;
  }
  return 0;
}
