#pragma once
// What else could turn the recorded pages into terminal bytes, to compare the
// program's Renderer with: a full redraw of every page, ncursesw and termbox
// drawing the same pages, and a simple strategy's cost.

#include <cstddef>
#include <string>
#include <vector>

#include "terminal/renderer.h"
#include "session.h"

namespace kelip::bench {

// Bytes each frame cost.
using FrameBytes = std::vector<std::size_t>;

// The program's diffing Renderer as the terminal backend runs it: 16 colours,
// or 24-bit colour where COLORTERM asks for it; erases where the terminal has
// back-colour erase (xterm), none where it has not (GNU screen).
// REP where the terminal has it (xterm).
FrameBytes RenderWithKelip(const std::vector<Frame>& frames, ColourMode mode = ColourMode::Sgr16,
                           bool eraseShowsBackground = true, bool repeat = true);
// The fewest bytes a frame could cost by the floor model (see the .cpp) on a
// terminal with or without back-colour erase and REP.
FrameBytes FloorModel(const std::vector<Frame>& frames, bool erase, bool repeat);
// The same Renderer told before every frame that the screen is unknown.
FrameBytes RenderFullRedraw(const std::vector<Frame>& frames);
// ncursesw on the terminal type given, into a file, one refresh a frame;
// the bytes of its start-up are left out.
FrameBytes RenderWithNcurses(const std::vector<Frame>& frames, const std::string& term);
// termbox (1.x) drawing the same pages into a pseudo-terminal, one
// tb_present a frame; its start-up bytes are left out. Eight colours with bold
// for the bright ones, as termbox 1 has them; no blink.
FrameBytes RenderWithTermbox(const std::vector<Frame>& frames, const std::string& term);
// A simple strategy, costed: for every frame one cheapest cursor move per run
// of changed cells, an SGR only where the colour changes, the glyph bytes, the
// cursor put in place. No erases, no scrolling, no saved cursor: others can
// and do go below it.
FrameBytes SimpleStrategy(const std::vector<Frame>& frames);

}  // namespace kelip::bench
