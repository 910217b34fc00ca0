// A drawing taller than the screen beside one of 24 rows, through the real
// key loop on the in-memory backend with the terminal Renderer behind every
// Present: instructions (under callgrind, collected around the keys alone)
// and terminal bytes per typed character, cursor move and one-row window
// step; the undo history's memory after 1,000 typed steps; load and save
// time against the rows.
//   kelip_bench_tall count ROWS typed|move|step|scroll [light]
//       (under callgrind: prints the keys and the bytes; scroll is CTRL-PgUp,
//       on 24 rows the same change of the screen as a window step)
//   kelip_bench_tall load ROWS                    (under callgrind: one load)
//   kelip_bench_tall table                        (the rest, as table rows)

#include <malloc.h>
#include <valgrind/callgrind.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/memory_backend.h"
#include "editor/editor.h"
#include "picture/formats.h"
#include "picture/reader.h"
#include "session.h"
#include "terminal/renderer.h"

using namespace kelip;

namespace {

using RenderingBackend = bench::Rendering<MemoryBackend>;

// A picture of that many rows with something on every row: dense (a
// coloured glyph in every third column) or light (a label and a coloured
// bar, as a board's news or bulletin has).
Picture Art(int rows, bool light = false) {
  Picture picture = BlankPicture(rows);
  for (int row = 1; light && row <= rows; ++row) {
    const std::string label = "News item " + std::to_string(row);
    for (std::size_t i = 0; i < label.size(); ++i) picture.Char(row, 3 + static_cast<int>(i)) = static_cast<std::uint8_t>(label[i]);
    for (int column = 30; column < 40; ++column) {
      picture.Char(row, column) = 219;
      picture.Attr(row, column) = static_cast<std::uint8_t>(9 + row % 6);
    }
  }
  for (int row = 1; !light && row <= rows; ++row) {
    for (int column = 1; column <= kColumns; column += 3) {
      picture.Char(row, column) = static_cast<std::uint8_t>(176 + (row + column) % 3);
      picture.Attr(row, column) = static_cast<std::uint8_t>(1 + (row * 7 + column) % 127);
    }
  }
  return picture;
}

struct Session {
  RenderingBackend backend;
  Console console{backend};
  Editor state;
  explicit Session(int rows, bool light = false) {
    backend.AddKey(KeyCode::Char(' '));  // the title
    Run();
    ShowPicture(console, state, Art(rows, light));
    PlaceCursorInDrawing(console, state, 12, 1);
    backend.AddKey(keys::Right);  // the picture drawn, the undo recorder's copy taken
    Run();
  }
  void Run() {
    try {
      while (!state.QuitRequested) KeyLoopTurn(console, state);
    } catch (const SessionEnd&) {
    }
  }
};

constexpr int kKeys = 200;

std::vector<KeyCode> KeysOf(const std::string& what) {
  std::vector<KeyCode> keys;
  for (int i = 0; i < kKeys; ++i) {
    if (what == "typed") keys.push_back(KeyCode::Char(static_cast<std::uint8_t>('a' + i % 26)));
    else if (what == "move") keys.push_back(i % 2 ? keys::Left : keys::Right);
    else if (what == "scroll") keys.push_back(keys::CtrlPgUp);
    else keys.push_back(keys::Down);
  }
  return keys;
}

int Count(int rows, const std::string& what, bool light) {
  Session editor(rows, light);
  // A window step: the cursor on the window's last row, every Down steps.
  if (what == "step") PlaceCursorInDrawing(editor.console, editor.state, kDrawingRows, 40);
  const std::vector<KeyCode> keys = KeysOf(what);
  for (KeyCode key : keys) editor.backend.AddKey(key);
  const std::size_t before = editor.backend.bytes;
  CALLGRIND_TOGGLE_COLLECT;
  editor.Run();
  CALLGRIND_TOGGLE_COLLECT;
  std::printf("%d %zu\n", kKeys, editor.backend.bytes - before);
  return 0;
}

// The history's own count after 1,000 steps, each a typed character ended
// by a cursor key.
std::size_t UndoBytes(int rows) {
  Session editor(rows);
  for (int i = 0; i < 1000; ++i) {
    editor.backend.AddKey(KeyCode::Char('x'));
    editor.backend.AddKey(i % 2 ? keys::Down : keys::Up);
  }
  editor.Run();
  return editor.state.History.HeldBytes();
}

// Seconds for the median of nine runs.
template <class F>
double Median(F f) {
  std::vector<double> times;
  for (int i = 0; i < 9; ++i) {
    const auto start = std::chrono::steady_clock::now();
    f();
    times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  return times[4];
}

// The heap the editor holds for its drawing, 24 rows and 2,000, once the
// drawing is shown and a key has run (the drawing, the undo recorder's copy,
// the drawing last kept, the history).
std::size_t HeapOfEditor(int rows) {
  const std::size_t before = mallinfo2().uordblks;
  std::size_t held = 0;
  {
    Session editor(rows, true);
    NoteDrawingKept(editor.console, editor.state);
    held = mallinfo2().uordblks - before;
  }
  return held;
}

int Table() {
  const std::size_t heap24 = HeapOfEditor(24), heap2000 = HeapOfEditor(2000);
  std::printf("| Memory of the editor's drawing, 24 rows / 2,000 rows (heap; 2,000 ÷ 24) | %zu B / %zu B (%.1f) | | | | | | |\n",
              heap24, heap2000, static_cast<double>(heap2000) / static_cast<double>(heap24));
  const std::size_t undo24 = UndoBytes(24), undo2000 = UndoBytes(2000);
  std::printf("| Undo history after 1,000 typed steps, 24 rows / 2,000 rows (2,000 ÷ 24) | %zu B / %zu B (%.2f) | | | | | | |\n",
              undo24, undo2000, static_cast<double>(undo2000) / static_cast<double>(undo24));
  double save[2], load[2];
  const int heights[2] = {1000, 2000};
  for (int i = 0; i < 2; ++i) {
    const Picture art = Art(heights[i], true);
    std::string bytes;
    save[i] = Median([&] { bytes = PictureFileBytes(art, DrawingFormat::Ansi, art.rows(), kColumns); });
    load[i] = Median([&] {
      const PictureRead read = ReadPicture(bytes);
      if (read.picture.rows() != art.rows()) {
        std::fprintf(stderr, "%d rows read of %d\n", read.picture.rows(), art.rows());
        std::abort();
      }
    });
  }
  std::printf("| Saving 2,000 rows as Ansi ÷ saving 1,000 rows | %.3f ms (%.2f) | | | | | | |\n", save[1] * 1e3,
              save[1] / save[0]);
  std::printf("| Loading 2,000 rows of Ansi ÷ loading 1,000 rows | %.3f ms (%.2f) | | | | | | |\n", load[1] * 1e3,
              load[1] / load[0]);
  return 0;
}

// Under callgrind: one load of a light picture of that many rows, collected
// alone.
int CountLoad(int rows) {
  const std::string bytes = PictureFileBytes(Art(rows, true), DrawingFormat::Ansi, rows, kColumns);
  CALLGRIND_TOGGLE_COLLECT;
  const PictureRead read = ReadPicture(bytes);
  CALLGRIND_TOGGLE_COLLECT;
  std::printf("%d %zu\n", read.picture.rows(), bytes.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "load") == 0) return CountLoad(std::atoi(argv[2]));
  if ((argc == 4 || argc == 5) && std::strcmp(argv[1], "count") == 0) {
    return Count(std::atoi(argv[2]), argv[3], argc == 5 && std::strcmp(argv[4], "light") == 0);
  }
  if (argc == 2 && std::strcmp(argv[1], "table") == 0) return Table();
  std::fprintf(stderr, "usage: kelip_bench_tall count ROWS typed|move|step | table\n");
  return 2;
}
