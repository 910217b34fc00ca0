#pragma once
// The Console: the text page, the cursor, the colours and TextWindow of text
// output, the keyboard with its SoftKeyStrings, typed answers, tones, the
// command shell and the ErrorTrap. It owns the page model; a backend shows it.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>

#include "page/backend.h"
#include "page/keycode.h"
#include "page/page.h"

namespace kelip {

enum class Visibility : std::uint8_t { Hidden, Shown };

class Console {
 public:
  explicit Console(ConsoleBackend& backend);

  // Direct page access. Offsets outside the page read as 0 and are not written.
  std::uint8_t ReadPageByte(int offset) const;
  void WritePageByte(int offset, std::uint8_t byte);
  // Writable access to the whole page, for the block operations.
  PageImage& Page() {
    dirty_ = true;
    NoteRowsWritten(1, kDrawingRows);
    rowsSincePresent_ = ~std::uint32_t{0};  // row 25 too, for the next frame
    ++statusRowWrites_;
    return page_;
  }

  // Rows 1 to 24 that anything was written to since the last
  // ForgetDrawingWrites (their bytes may be the same): the first and the
  // last, or none. So a caller that keeps a copy of the drawing need compare
  // only these rows with it.
  struct RowSpan {
    int top = kDrawingRows + 1;
    int bottom = 0;
    bool empty() const { return bottom < top; }
  };
  RowSpan DrawingRowsWritten() const { return drawingWritten_; }
  // How many times row 25 has been written to: equal counts, the same row.
  std::uint64_t StatusRowWrites() const { return statusRowWrites_; }
  void ForgetDrawingWrites() { drawingWritten_ = {}; }
  const PageImage& Page() const { return page_; }

  // Text output at the cursor in the current colours.
  void WriteText(std::string_view text);
  void WriteLine(std::string_view text = {});
  void WriteZoned(std::string_view text);
  void WriteNumber(int n);

  int CursorRow() const { return cursor_.row; }
  // 81 after a text that ended in column 80.
  int CursorColumn() const { return column_; }
  bool CursorVisible() const { return cursor_.visible; }
  const CursorState& Cursor() const { return cursor_; }
  void MoveCursor(int row, int column);
  void MoveCursor(int row, int column, Visibility visible);
  void SetCursorVisible(Visibility visible);
  void SetCursorShape(Visibility visible, int firstLine, int lastLine);

  // Foreground 0-31 (16-31 blink), background 0-7.
  void SetColours(int foreground, int background);
  int Foreground() const { return foreground_; }
  int Background() const { return background_; }
  std::uint8_t TextAttribute() const;

  void SetTextWindow(int top, int bottom);
  int WindowTop() const { return windowTop_; }
  int WindowBottom() const { return windowBottom_; }
  void ClearWindow();

  KeyCode PollKey();
  // Up to `polls` keyboard polls in a row: the first key, else an empty
  // KeyCode; the backend may wait once for them all. For animations: their
  // frames may be left out on a terminal that has not taken the last ones.
  KeyCode PollKeys(int polls);
  KeyCode WaitKey();
  // The key last taken was (part of) the text of a bound function key.
  bool LastKeyFromSoftKey() const { return lastKeyFromSoftKey_; }
  void Pause(double seconds);
  void BindSoftKey(int n, std::string_view text);

  void Tone(int hertz, double ticks);
  void SetKeyRepeat(int delayCode, int rateCode);
  int IsColourAdapter() const;
  // The page's bit 7 as a bright background rather than blink (iCE colours)
  // in rows 1 to 24, where the picture is; off at start. While a whole-screen
  // dialog covers the picture its rows blink as ever.
  void SetIceColours(bool ice);
  bool IceColours() const { return iceColours_; }
  void SetPictureCovered(bool covered);
  int RunShell(std::string_view command);
  void EndSession();

  // Typed answers, read at the cursor and echoed in the current colours.
  std::string AskLine();
  int AskNumber();
  std::string AskWord();

  void ArmErrorTrap() { errorTrapArmed_ = true; }
  void DisarmErrorTrap() { errorTrapArmed_ = false; }
  bool ErrorTrapArmed() const { return errorTrapArmed_; }

  // A rectangle of the page shown in inverse colours (a marked block); the
  // page itself keeps its Cells. Rows and columns 1-based, inclusive.
  void ShowInverse(int top, int left, int bottom, int right);
  void ClearInverse();
  // Mouse reports and SHIFT-arrows reach the keys read as keys of their own
  // only while they are wanted (the editor's key loop, the file manager);
  // everywhere else mouse reports are dropped and SHIFT-arrows are arrows.
  void WantPointerKeys(bool wanted) { pointerKeysWanted_ = wanted; }
  void CopyToSystemClipboard(const std::string& utf8) { backend_.CopyToSystemClipboard(utf8); }

  // Shows the page and cursor when anything changed since the last time.
  void Flush();

  // Before a key is taken, a changed page is shown only when no input is
  // waiting, or when frames have been left out for this long (a long paste).
  static constexpr std::chrono::milliseconds kFrameAtLeastEvery{100};

  // The longest answer a typed line takes; further keys are ignored.
  static constexpr std::size_t kMaxAnswer = 255;

 private:
  void PutByte(std::uint8_t byte);
  void NoteRowsWritten(int top, int bottom) {
    for (int r = top; r <= bottom; ++r) rowsSincePresent_ |= std::uint32_t{1} << r;
    if (bottom >= kRows) ++statusRowWrites_;
    if (top > kDrawingRows) return;
    drawingWritten_.top = std::min(drawingWritten_.top, top);
    drawingWritten_.bottom = std::max(drawingWritten_.bottom, std::min(bottom, kDrawingRows));
  }
  void LineEnd();
  void ScrollWindowUp();
  void SyncCursor();
  std::string ReadTypedLine();
  bool ExpandSoftKey(KeyCode key);
  // Flush, unless input is waiting and frames have been left out only a
  // short while.
  void FlushBeforeKey();
  bool MayLeaveOutFrame();
  void Presented();

  ConsoleBackend& backend_;
  bool iceColours_ = false;
  bool pictureCovered_ = false;
  void ShowIce();
  PageImage page_{};
  RowSpan drawingWritten_{1, kDrawingRows};  // at the start, all of it
  // Bit r: row r written since the page was last presented.
  std::uint32_t rowsSincePresent_ = ~std::uint32_t{0};
  std::uint64_t statusRowWrites_ = 0;
  // The shape the PC gave the cursor at start-up, the underline of scan lines
  // 6 and 7 (not the terminal's own, often a block): until the first Ins
  // sets insert's block it shows typeover as the editor meant it.
  CursorState cursor_{.firstLine = 6, .lastLine = 7};
  int column_ = 1;  // 1-81; the shown cursor never passes column 80
  int foreground_ = 7;
  int background_ = 0;
  int windowTop_ = 1;
  int windowBottom_ = 24;
  std::string softKeys_[10];
  bool softKeyBound_[10] = {};
  std::deque<KeyCode> typedAhead_;
  bool lastKeyFromSoftKey_ = false;
  bool errorTrapArmed_ = false;
  bool pointerKeysWanted_ = false;
  KeyCode AsWanted(KeyCode key) const;
  struct Inverse {
    bool shown = false;
    int top = 0, left = 0, bottom = 0, right = 0;
  } inverse_;
  // The page as it is shown: with the inverse rectangle, when there is one.
  const PageImage& Shown();
  PageImage shown_{};
  bool dirty_ = true;
  bool leavingOut_ = false;  // frames left out since the last one shown
  std::chrono::steady_clock::time_point firstLeftOut_{};
};

// NumberText(7) is " 7", NumberText(-3) is "-3".
std::string NumberText(int n);
// The value of the number the text begins with, after leading blanks; 0 when
// it begins with none.
double NumberValue(std::string_view text);
// To the nearest whole number, a half to the even neighbour, kept within the
// 16-bit range so that a value beyond it stays out of every caller's range.
int WholeNumber(double value);
// A typed line read as one number (AskNumber), or nothing when it is refused.
std::optional<int> NumberAnswer(std::string_view line);
// A typed line read as one text item (AskWord), or nothing when it is refused.
std::optional<std::string> WordAnswer(std::string_view line);

}  // namespace kelip
