#pragma once
// What else could turn the recorded pages into terminal bytes, to compare the
// program's Renderer with: a full redraw of every page, ncursesw drawing the
// same pages, and the bytes no diffing renderer can go below.

#include <cstddef>
#include <string>
#include <vector>

#include "console/renderer.h"
#include "session.h"

namespace kelip::bench {

// Bytes each frame cost.
using FrameBytes = std::vector<std::size_t>;

// The program's diffing Renderer as the terminal backend runs it: 16 colours,
// or 24-bit colour where COLORTERM asks for it; erases where the terminal has
// back-colour erase (xterm), none where it has not (GNU screen).
FrameBytes RenderWithKelip(const std::vector<Frame>& frames, ColourMode mode = ColourMode::Sgr16,
                           bool eraseShowsBackground = true);
// The same Renderer told before every frame that the screen is unknown.
FrameBytes RenderFullRedraw(const std::vector<Frame>& frames);
// ncursesw on the terminal type given, into a file, one refresh a frame;
// the bytes of its start-up are left out.
FrameBytes RenderWithNcurses(const std::vector<Frame>& frames, const std::string& term);
// For every frame: one cheapest cursor move per run of changed cells, an SGR
// only where the colour changes, the glyph bytes, the cursor put in place.
FrameBytes LowerBound(const std::vector<Frame>& frames);

}  // namespace kelip::bench
