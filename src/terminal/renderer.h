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

#include "page/attribute.h"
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

  // Every row, for Render.
  static constexpr std::uint32_t kAllRows = ~std::uint32_t{0};
  // Appends to out what turns the screen last rendered into this one. Rows
  // whose bit (bit r for row r) is not set are taken to be those of the page
  // last rendered, and are not compared.
  void Render(const PageImage& page, const CursorState& cursor, std::string& out, std::uint32_t rows = kAllRows);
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
    bool operator==(const Pen&) const = default;
  };
  void MoveTo(Pen& pen, int row, int column, std::string& out) const;
  // These take a shaded attribute (Shade): the byte, and whether its bit 7
  // is a bright background there.
  void SetAttribute(Pen& pen, int attribute, bool blank, std::string& out) const;
  void AppendFullSgr(std::string& out, int attribute, bool blank) const;
  void AppendColoursFromReset(std::string& out, int attribute, bool blank) const;
  // The column from which it erased the rest of the row (the page is blank
  // there to its end), else 0.
  int WriteCells(Pen& pen, const PageImage& page, int row, int first, int last, std::string& out) const;
  // The terminal now shows these Cells of the page.
  void Remember(const PageImage& page, int row, int first, int last);
  bool RowShows(const PageImage& page, int row, int shownRow) const;
  bool CellShows(const PageImage& page, int offset, int shownOffset) const {
    const auto o = static_cast<std::size_t>(offset), s = static_cast<std::size_t>(shownOffset);
    if (unknown_[s / 2]) return false;
    return (page[o] == shown_[s] && page[o + 1] == shown_[s + 1]) ||
           LookAlike(page[o], page[o + 1], shown_[s], shown_[s + 1]);
  }
  // Two cells look alike when a terminal would show them the same: for a
  // blank the background shows, and the blink bit too, since many terminals
  // (urxvt among them) show blink as a bright background.
  static bool LookAlike(std::uint8_t c1, std::uint8_t a1, std::uint8_t c2, std::uint8_t a2) {
    if (ShowsAsBlank(c1) && ShowsAsBlank(c2)) return (a1 & 0xF0) == (a2 & 0xF0);
    return c1 == c2 && a1 == a2;
  }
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
    int changed = 0;         // rows the terminal does not show whole
    std::uint32_t rows = 0;  // bit r: row r is one of them
    bool operator[](int row) const { return first[static_cast<std::size_t>(row)] == 0; }
    void Set(int row, int firstChanged) {
      first[static_cast<std::size_t>(row)] = static_cast<std::uint8_t>(firstChanged);
      if (firstChanged == 0) return;
      rows |= std::uint32_t{1} << row;
      ++changed;
    }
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
  // Bytes that bring the screen up to date, and where they leave the pen;
  // the row whose end they erased from a column (0: none), so that the runs
  // there need not be written.
  struct Plan {
    Pen pen;
    std::string text;
    int erasedRow = 0, erasedFrom = 0;
  };
  // After a run of the first plan: the pen, the length of its bytes, the
  // erased end of a row.
  struct Checkpoint {
    Pen pen;
    std::size_t size;
    int erasedRow, erasedFrom;
  };
  void ChangedRuns(const PageImage& page, const RowFlags& same, std::vector<Run>& runs) const;
  void EmitRun(const PageImage& page, const Run* before, const Run& run, Plan& plan) const;
  const Run* EmitSequence(const PageImage& page, const std::vector<Run>& runs, std::size_t skip, Plan& plan);
  void FollowSequence(const PageImage& page, const std::vector<Run>& runs, std::size_t skip, const std::string& first,
                      Plan& plan) const;
  void StartPlan(Plan& plan) const;
  // eraseFromCursor: the blank attribute in which the row is erased from
  // the cursor on, or -1.
  void CursorLastPlan(const PageImage& page, const CursorState& cursor, const std::vector<Run>& runs,
                      int eraseFromCursor, Plan& plan);
  bool SavedCursorPlan(const PageImage& page, const CursorState& cursor, const std::vector<Run>& runs,
                       int eraseFromCursor, const Plan& first, Plan& plan, Plan& other) const;
  void EraseFromCursor(int attribute, Plan& plan) const;
  Plan& ShortestPlan(const PageImage& page, const CursorState& cursor, const std::vector<Run>& runs,
                     int eraseFromCursor, Plan* plans);
  void SetCursorLook(const CursorState& cursor, std::string& out);
  // No frame drawn from this screen to the page with these rows changed is
  // shorter (erases and moves of contents aside); more than cap where it is.
  std::size_t LeastBytes(const PageImage& page, const RowFlags& same, std::size_t cap) const;
  void ClearScreen(const PageImage& page, std::string& out);
  // The first column of the row whose Cell the terminal does not show, 0
  // when it shows them all (exact: byte for byte, not only to the eye).
  int FirstChanged(const PageImage& page, int row, bool& exact) const;
  RowFlags SameRows(const PageImage& page) const;
  // The rows (from column 1 of the first) whose erase in the attribute's
  // background most likely pays; false when none does.
  bool EraseCandidate(const PageImage& page, int& row, int& bottom, std::uint8_t& attribute) const;
  void EraseRows(int top, int bottom, std::uint8_t attribute, std::string& out);
  // The blank attribute a cell may be erased to, or -1.
  static int ErasableAttribute(const PageImage& page, int row, int column) {
    const auto o = static_cast<std::size_t>(CellOffset(row, column));
    if (!ShowsAsBlank(page[o]) || (page[o + 1] & 128) != 0) return -1;
    return page[o + 1] & 0x70;
  }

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
  std::vector<Run> runs_, otherRuns_;
  std::array<Plan, 6> plans_;
  std::vector<Checkpoint> trace_;
  mutable std::string moveScratch_, gapScratch_;
};

}  // namespace kelip
