#pragma once
// Turns the page and the cursor into the bytes that bring a terminal's screen
// up to date. It remembers what the terminal shows, where its cursor stands
// and which colours are in force, and sends only the cells that changed, a
// cursor move only where the next cell is not where the cursor already is, and
// an SGR only where the colour changes. Where rows moved up or down, or the end
// of a row moved by one column, the terminal is asked to move them (scroll
// region with line insert or delete, character insert or delete) when that
// costs fewer bytes than drawing them again.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "page/backend.h"
#include "terminal/colour_mode.h"
#include "page/page.h"

namespace kelip {

class Renderer {
 public:
  // With eraseShowsBackground (a terminal with back-colour erase and the ANSI
  // erases), stretches of blanks go out as erases (ED, EL, ECH) in their
  // background, and the blanks a line insert or delete brings in count as
  // drawn. With repeat (a terminal whose terminfo entry has rep as ESC [ n b),
  // a stretch of like cells goes out as one glyph and REP where that is
  // shorter.
  explicit Renderer(ColourMode mode = ColourMode::Sgr16, bool eraseShowsBackground = false, bool repeat = false)
      : mode_(mode), erase_(eraseShowsBackground), repeat_(repeat) {}

  // Appends to out what turns the screen last rendered into this one.
  void Render(const PageImage& page, const CursorState& cursor, std::string& out);
  // The terminal's screen is not known any more (start, resize, after a
  // shell): the next Render draws every cell.
  void Invalidate();

  // Bytes that set the colours of an attribute byte from scratch.
  std::string FullSgr(std::uint8_t attribute) const;

  // Blinking cells drawn by the program rather than by the terminal (SGR 5):
  // their glyphs shown or blanked by the phase that RenderBlinkPhase sets.
  void SetBlinkDrawnHere(bool drawnHere);
  // Without, the cursor's shape is never set (only shown and hidden).
  void SetCursorShapes(bool shapes) { cursorShapes_ = shapes; }
  // iCE colours: the attribute's bit 7 is a bright background (8-15), not
  // blink, in the picture (rows 1 to 24); row 25 blinks as ever.
  void SetIceColours(bool ice);
  // The page has glyphs that the program makes blink.
  bool HasBlinkingGlyphs(const PageImage& page) const;
  // Appends what turns the blinking glyphs the terminal shows into the phase
  // (hidden: blanked in their background), the cursor put back; no other
  // cell is touched.
  void RenderBlinkPhase(const PageImage& page, const CursorState& cursor, bool hidden, std::string& out);
  // Colours in force for ChangeColours: an attribute byte, or -1 right after
  // an SGR 0; the foreground may have been left as it was for blanks.
  struct Colours {
    int attribute = -1;
    bool foregroundKnown = false;
  };
  // The shortest SGR from the colours in force to the attribute's (for a
  // blank only what shows: background and blink).
  void ChangeColours(Colours& now, std::uint8_t attribute, bool blank, std::string& out) const;

 private:
  // Where the terminal's cursor stands (0 when not known) and which colours
  // are in force (-1 when not known).
  struct Pen {
    int row = 0;
    int column = 0;
    int attribute = -1;
    // Colours set for blanks only leave the foreground as it was.
    bool foregroundKnown = true;
  };
  void MoveTo(Pen& pen, int row, int column, std::string& out) const;
  // These take a shaded attribute (Shade): the byte, and whether its bit 7
  // is a bright background there.
  void SetAttribute(Pen& pen, int attribute, bool blank, std::string& out) const;
  void AppendFullSgr(std::string& out, int attribute, bool blank) const;
  void AppendColoursFromReset(std::string& out, int attribute, bool blank) const;
  void WriteCells(Pen& pen, const PageImage& page, int row, int first, int last, std::string& out) const;
  // The terminal now shows these Cells of the page.
  void Remember(const PageImage& page, int row, int first, int last);
  bool RowShows(const PageImage& page, int row, int shownRow) const;
  bool CellShows(const PageImage& page, int offset, int shownOffset) const;
  // The first column from this one on whose Cell the terminal does not show;
  // kColumns + 1 when there is none. restCompared: first one memcmp of the
  // rest of the row (false where the caller knows it differs).
  int NextChanged(const PageImage& page, int row, int column, bool restCompared = true) const;
  // Moves of screen contents that the terminal can make itself: a band of
  // rows scrolled in a scroll region, the end of a row shifted by inserting
  // or deleting a character.
  struct Band {
    int top = 0;
    int bottom = 0;
    int shift = 0;  // rows up; negative: down
  };
  // Per row 1-25: the first column whose Cell the terminal does not show
  // yet, 0 when it shows the whole row; same[r] says the latter.
  struct RowFlags {
    std::array<std::uint8_t, kRows + 1> first{};
    bool operator[](int row) const { return first[static_cast<std::size_t>(row)] == 0; }
  };
  bool FindBand(const PageImage& page, const RowFlags& same, Band& band) const;
  bool FindRowShift(const PageImage& page, int row, int from, int& column, bool& insert) const;
  bool WorthMoving(const PageImage& page, const RowFlags& same) const;
  void MoveContents(const PageImage& page, RowFlags same, std::string& out);
  void ScrollBand(const PageImage& page, int top, int bottom, int n, std::string& out);
  void ShiftRow(int row, int column, bool insert, std::string& out);
  void WriteChanges(const PageImage& page, const CursorState& cursor, const RowFlags& same, std::string& out);

 public:
  // Cells first to last of a row, to be written.
  struct Run {
    int row, first, last;
  };

 private:
  // Bytes that bring the screen up to date, where they leave the pen, and the
  // stretches of the page they write.
  struct Plan {
    Pen pen;
    std::string text;
    std::vector<Run> written;
  };
  void ChangedRuns(const PageImage& page, const RowFlags& same, std::vector<Run>& runs) const;
  void EmitRun(const PageImage& page, const Run* before, const Run& run, Plan& plan) const;
  const Run* EmitRuns(const PageImage& page, const std::vector<Run>& runs, std::size_t skip, Plan& plan) const;
  void StartPlan(Plan& plan) const;
  void CursorLastPlan(const PageImage& page, const CursorState& cursor, const std::vector<Run>& runs, Plan& plan) const;
  bool SavedCursorPlan(const PageImage& page, const CursorState& cursor, const std::vector<Run>& runs, Plan& plan,
                       Plan& other) const;
  void SetCursorLook(const CursorState& cursor, std::string& out);
  // Everything but the erase of the screen's end.
  void RenderChanges(const PageImage& page, const CursorState& cursor, const RowFlags& same, std::string& out);
  void ClearScreen(const PageImage& page, std::string& out);
  // The first column of the row whose Cell the terminal does not show, 0
  // when it shows them all (exact: byte for byte, not only to the eye).
  int FirstChanged(const PageImage& page, int row, bool& exact) const;
  RowFlags SameRows(const PageImage& page) const;
  // The row from which on erasing the rest of the screen in the attribute's
  // background most likely pays; false when none does.
  bool EraseCandidate(const PageImage& page, int& row, std::uint8_t& attribute) const;
  void EraseBelow(int row, std::uint8_t attribute, std::string& out);
  // The blank attribute a cell may be erased to, or -1.
  static int ErasableAttribute(const PageImage& page, int row, int column);

  // An attribute byte of the row, marked where iCE colours make its bit 7 a
  // bright background; and of that, the background colour it shows (8-15
  // then), whether it is sent SGR 5, whether its glyph is blanked in this
  // blink phase.
  static constexpr int kIceShade = 0x100;
  bool IceOnRow(int row) const { return iceColours_ && row <= kDrawingRows; }
  int Shade(int attribute, int row) const { return IceOnRow(row) ? attribute | kIceShade : attribute; }
  static int BackgroundOf(int shaded) { return (shaded >> 4) & ((shaded & kIceShade) != 0 ? 15 : 7); }
  bool Blinking(int shaded) const { return (shaded & 128) != 0 && (shaded & kIceShade) == 0; }
  bool SgrBlink(int shaded) const { return Blinking(shaded) && !blinkDrawnHere_; }
  bool GlyphHidden(int shaded) const { return blinkHidden_ && Blinking(shaded) && blinkDrawnHere_; }

  ColourMode mode_;
  bool erase_ = false;
  bool blinkDrawnHere_ = false;
  bool iceColours_ = false;
  bool blinkHidden_ = false;
  bool cursorShapes_ = true;
  bool repeat_ = false;
  PageImage shown_{};
  // Cells whose content the terminal made up (blanks of an inserted line or
  // character), to be drawn whatever shown_ says.
  std::array<bool, kRows * kColumns> unknown_{};
  bool anyUnknown_ = false;
  bool screenKnown_ = false;
  Pen pen_;
  int cursorVisible_ = -1;
  int cursorStyle_ = -2;
  // Working space kept from frame to frame, so that a frame allocates
  // nothing once the first few have been drawn.
  std::vector<Run> runs_;
  std::array<Plan, 3> plans_;
  mutable std::string moveScratch_, gapScratch_;
};

}  // namespace kelip
