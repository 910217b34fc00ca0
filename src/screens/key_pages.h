#pragma once
// The help pages of the keys that the help screen (ALT-H), whose text is
// fixed, does not list: ALT-K shows the first, PgDn and PgUp go from page to
// page, any other key leaves. Each page is its rows 1 to 24, written from
// row 1 in black on green.

#include <array>
#include <string_view>

#include "screens/block_help.h"
#include "screens/drawing_tools_help.h"
#include "screens/window_help.h"

namespace kelip {

// Board codes, undo and SAUCE, under a title box like the help screen's.
inline constexpr HelpPage kMoreKeysPage = {
    "\xda\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xbf",
    "\xb3                                  K E L I P                                   \xb3",
    "\xb3                                  More Keys                                   \xb3",
    "\xc0\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xc4\xd9",
    "",
    "      ALT-K....More keys               ALT-B..........Save in a board's codes",
    "      ALT-U....Undo the last change    ALT-E..........Redo what was undone",
    "      ALT-O....SAUCE: Title, Author, Group and iCE colours",
    "",
    "      ALT-B saves in the colour codes of BBS software: Pipe (.PIP; Mystic,",
    "      Renegade), Ctrl-A (.MSG; Synchronet) or PCBoard's @X (.PCB), or as BIN",
    "      or XBin; a drawing loaded from such a file keeps its format. A file is",
    "      read in a board's codes by its extension, or with ALT-B in the file",
    "      manager.",
    "",
    "      A run of typing is one undo step; so is every other key that changes",
    "      the drawing, and every load. The last 1,000 steps are kept. Stopped",
    "      from outside, KELIP writes the drawing to KELIP.SAV and its steps to",
    "      KELIP.UND; kelip KELIP.SAV brings both back.",
    "",
    "      The SAUCE record of a loaded file is kept and saved with the drawing.",
    "      iCE colours show the picture's blink bit as a bright background.",
    "",
    "      Pg Dn ............ Page 2: Blocks, Lines, Mouse",
};

inline constexpr std::array<const HelpPage*, 4> kKeyPages = {&kMoreKeysPage, &kBlockHelpPage,
                                                             &kDrawingToolsHelpPage, &kWindowHelpPage};

constexpr bool KeyPagesFit() {
  for (const HelpPage* page : kKeyPages) {
    for (std::string_view row : *page) {
      if (row.size() > 80) return false;
    }
  }
  return true;
}
static_assert(KeyPagesFit());

}  // namespace kelip
