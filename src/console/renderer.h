#pragma once
// Turns the page and the cursor into the bytes that bring a terminal's screen
// up to date. It remembers what the terminal shows, where its cursor stands
// and which colours are in force, and sends only the cells that changed, a
// cursor move only where the next cell is not where the cursor already is, and
// an SGR only where the colour changes.

#include <cstdint>
#include <string>

#include "console/backend.h"
#include "console/page.h"

namespace kelip {

enum class ColourMode : std::uint8_t {
  Sgr16,       // SGR 30-37, 90-97 and 40-47: the terminal's own palette
  TrueColour,  // 24-bit SGR with the exact VGA colours
};

class Renderer {
 public:
  explicit Renderer(ColourMode mode = ColourMode::Sgr16) : mode_(mode) {}

  // Appends to out what turns the screen last rendered into this one.
  void Render(const PageImage& page, const CursorState& cursor, std::string& out);
  // The terminal's screen is not known any more (start, resize, after a
  // shell): the next Render draws every cell.
  void Invalidate();
  ColourMode Mode() const { return mode_; }

  // Bytes that set the colours of an attribute byte from scratch.
  std::string FullSgr(std::uint8_t attribute) const;

 private:
  void MoveTo(int row, int column, std::string& out);
  void SetAttribute(std::uint8_t attribute, bool blank, std::string& out);
  void WriteRun(const PageImage& page, int row, int first, int last, std::string& out);
  int GapCost(const PageImage& page, int row, int first, int last) const;

  ColourMode mode_;
  PageImage shown_{};
  bool screenKnown_ = false;
  int row_ = 0;     // the terminal's cursor; 0 when not known
  int column_ = 0;
  int attribute_ = -1;  // the colours in force; -1 when not known
  int cursorVisible_ = -1;
  int cursorStyle_ = -2;
};

}  // namespace kelip
