#pragma once
// Runs the real editor on the in-memory backend: start-up, then the key loop
// over a script of KeyCodes, until the script runs out.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "console/console.h"
#include "page/cp437.h"
#include "console/memory_backend.h"
#include "editor/editor.h"

namespace kelip::test {

struct EditorHarness {
  MemoryBackend backend;
  Console console{backend};
  Editor state;

  EditorHarness& Type(std::string_view text) {
    backend.Type(text);
    return *this;
  }
  EditorHarness& Key(KeyCode key) {
    backend.AddKey(key);
    return *this;
  }
  EditorHarness& Keys(std::initializer_list<KeyCode> keys) {
    backend.AddKeys(keys);
    return *this;
  }

  // Start-up and the key loop; returns when the keys have run out or the
  // user has quit.
  void Start() {
    try {
      StartEditor(console, state);
    } catch (const SessionEnd&) {
    }
  }
  // Runs more keys through the key loop of an editor already started.
  void Continue() {
    try {
      while (!state.QuitRequested) KeyLoopTurn(console, state);
    } catch (const SessionEnd&) {
    }
  }

  std::uint8_t Char(int row, int column) const { return console.ReadPageByte(CellOffset(row, column)); }
  std::uint8_t Attr(int row, int column) const { return console.ReadPageByte(CellOffset(row, column) + 1); }
  // The characters of a row, columns first to last.
  std::string Text(int row, int first = 1, int last = 80) const {
    std::string text;
    for (int c = first; c <= last; ++c) text.push_back(static_cast<char>(Char(row, c)));
    return text;
  }
  // A picture of the screen (or of its rows first to last) as it looks: the
  // rows' glyphs in UTF-8, each row without the blanks (byte 32) at its end,
  // one line each; bytes 0 and 255, which show as blanks too, are told apart
  // as ␀ and a no-break space. A dialog is compared whole with it.
  std::string Screen(int first = 1, int last = kRows) const {
    std::string screen;
    for (int row = first; row <= last; ++row) {
      std::string line;
      for (int column = 1; column <= kColumns; ++column) {
        const std::uint8_t byte = Char(row, column);
        line += byte == 0 ? "\u2400" : byte == 255 ? "\u00a0" : Cp437Utf8(byte);
      }
      line.erase(line.find_last_not_of(' ') + 1);
      screen += line + "\n";
    }
    return screen;
  }
  // Puts a text into the page at a row and column in one attribute.
  void Put(int row, int column, std::string_view text, std::uint8_t attribute = 7) {
    for (char c : text) {
      console.WritePageByte(CellOffset(row, column), static_cast<std::uint8_t>(c));
      console.WritePageByte(CellOffset(row, column) + 1, attribute);
      ++column;
    }
  }
  bool OffsetInStep() const { return state.CursorOffset == CellOffset(state.Row, state.Column); }
};

// A screen picture as a test writes it: a raw string whose first line
// starts after its R"( and is left empty.
inline std::string ScreenPicture(std::string_view picture) {
  if (picture.starts_with('\n')) picture.remove_prefix(1);
  return std::string(picture);
}

// A report of the mouse at a cell (the left button unless told).
inline KeyCode MouseAt(MouseEvent::Action action, int row, int column, int button = 0) {
  return KeyCode::Mouse({action, static_cast<std::uint8_t>(button), static_cast<std::uint8_t>(row),
                         static_cast<std::uint8_t>(column)});
}

// A fresh editor, started, with the title ended; ready for Continue(). The
// title ends with the first key and takes it: one key goes in front of the
// script for it.
inline void StartFresh(EditorHarness& h) {
  h.Key(KeyCode::Char(' '));
  h.Start();
}

// A test with a fresh editor, started and past its title.
struct FreshEditor : ::testing::Test {
  EditorHarness h;
  void SetUp() override { StartFresh(h); }
};

}  // namespace kelip::test
