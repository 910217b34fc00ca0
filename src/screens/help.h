#pragma once
// The fixed texts of the help screen and the information box.

#include <span>
#include <string_view>

#include "console/console.h"
#include "state/state.h"

namespace kelip {

// The 23 rows of the help screen, and the exit line of row 25.
std::span<const std::string_view> HelpRows();
std::string_view HelpExitLine();
// The 20 rows of the information box, 78 bytes each.
std::span<const std::string_view> InfoRows();

// ALT-H until a key, which does nothing else.
void ShowHelp(Console&, EditorState&);
// ALT-K: the help pages of the keys ALT-H does not list, PgDn and PgUp from
// page to page, until any other key, which does nothing else.
void ShowKeyPages(Console&, EditorState&);
// ALT-I: mode 0 until a key, the drawing given back; mode 1 (the quit) leaves
// the box on the screen.
void ShowInfo(Console&, EditorState&, int mode);

}  // namespace kelip
