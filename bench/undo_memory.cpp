// Memory of the undo history, through the real key loop on the in-memory
// backend: 1,000 typed steps (one character each, ended by a cursor key) and
// 1,000 whole-page steps (a scroll of a picture with no two neighbouring
// Cells alike). Prints table rows: the bytes the history holds by its own
// count, and the heap growth the C library sees over the steps.

#include <malloc.h>

#include <cstdio>
#include <random>
#include <vector>

#include "console/console.h"
#include "console/memory_backend.h"
#include "editor/editor.h"

using namespace kelip;

namespace {

struct Measured {
  std::size_t held;
  std::size_t heap;
  std::size_t steps;
};

template <class StepKeys, class Prepare>
Measured Run(StepKeys stepKeys, int steps, Prepare prepare) {
  MemoryBackend backend;
  Console console(backend);
  Editor state;
  backend.AddKey(KeyCode::Char(' '));  // the title
  try {
    StartEditor(console, state);
  } catch (const SessionEnd&) {
  }
  prepare(console);
  for (int i = 0; i < steps; ++i) {
    for (const KeyCode& key : stepKeys(i)) backend.AddKey(key);
  }
  const std::size_t before = mallinfo2().uordblks;
  try {
    while (!state.QuitRequested) KeyLoopTurn(console, state);
  } catch (const SessionEnd&) {
  }
  const std::size_t after = mallinfo2().uordblks;
  return {state.History.HeldBytes(), after > before ? after - before : 0, state.History.Steps()};
}

void Row(const char* what, const Measured& m) {
  std::printf("| Undo history memory, %s: %zu steps kept, held by its own count (heap growth over the steps) | %.0f KiB (%.0f KiB) | | | | | | |\n",
              what, m.steps, m.held / 1024.0, m.heap / 1024.0);
}

}  // namespace

int main() {
  // Typing: a character, then Right, so that each character is a step (at
  // row 24, column 80 the characters go on changing that Cell).
  const auto typed = [](int i) {
    return std::vector<KeyCode>{KeyCode::Char(static_cast<std::uint8_t>('a' + i % 26)), keys::Right};
  };
  const Measured typing = Run(typed, 1000, [](Console&) {});
  // Whole pages: every Cell differs from its left neighbour, so every scroll
  // changes all 1,920 Cells.
  const auto scroll = [](int) { return std::vector<KeyCode>{keys::CtrlLeft}; };
  const Measured pages = Run(scroll, 1000, [](Console& console) {
    std::mt19937 random(7);
    for (int offset = 0; offset < kPictureBytes; ++offset) {
      console.WritePageByte(offset, static_cast<std::uint8_t>(offset % 2 == 0 ? 'A' + offset / 2 % 26 : random()));
    }
  });
  if (typing.steps != 1000 || pages.steps != 1000) return 1;
  Row("1,000 typed steps", typing);
  Row("1,000 whole-page steps", pages);
  return 0;
}
