/*
 * Makes the frames that the benchmarks measure, by two routes. WholePictureCommands computes its
 * pages from a given picture, with the helpers here in place of the editor's own scrolls and row
 * edits. DialogFrames, ScriptFrames and TitleDismissalFrames instead hand keys to the real editor
 * through the recording functions of session.h and take the pages it presents. Order counts: a
 * frame is measured as a change from the one before it, and a script's keys rely on the state that
 * its earlier steps left.
 */
#include "full_picture.h"

#include <algorithm>
#include <stdexcept>

namespace kelip::bench {
namespace {

// The drawing rows turned by one, as the picture scrolls do.
PageImage Scrolled(const PageImage& page, int down, int right) {
  PageImage out = page;
  for (int r = 1; r <= kDrawingRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      // The added kDrawingRows keeps the left side of % from going negative, which C++ would carry
      // into the result. With down = -1, row 24 reads (24 - 1 + 1 + 24) % 24 + 1 = 1, so the top
      // row comes in at the bottom.
      const int fromRow = (r - 1 - down + kDrawingRows) % kDrawingRows + 1;
      const int fromColumn = (c - 1 - right + kColumns) % kColumns + 1;
      out[CellOffset(r, c)] = page[CellOffset(fromRow, fromColumn)];
      out[CellOffset(r, c) + 1] = page[CellOffset(fromRow, fromColumn) + 1];
    }
  }
  return out;
}

// Row `row` taken out (rows below move up, a blank row at 24) or put in.
PageImage RowEdited(const PageImage& page, int row, bool insert) {
  PageImage out = page;
  // Reads from page and writes to out, so no row is overwritten before it is copied, whichever way
  // the loops run.
  const auto copyRow = [&](int to, int from) {
    std::copy_n(page.begin() + CellOffset(from, 1), kRowBytes, out.begin() + CellOffset(to, 1));
  };
  const auto blankRow = [&](int r) {
    for (int c = 1; c <= kColumns; ++c) out[CellOffset(r, c)] = ' ', out[CellOffset(r, c) + 1] = 7;
  };
  if (insert) {
    // The last row has nowhere to go and is lost: with row = 12, rows 24 to 13 take 23 to 12, then
    // 12 is blanked.
    for (int r = kDrawingRows; r > row; --r) copyRow(r, r - 1);
    blankRow(row);
  } else {
    for (int r = row; r < kDrawingRows; ++r) copyRow(r, r + 1);
    blankRow(kDrawingRows);
  }
  return out;
}

}  // namespace

PageImage FullPicture(const PageImage& statusFrom) {
  PageImage page = statusFrom;
  for (int r = 1; r <= kDrawingRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const int o = CellOffset(r, c);
      static const char text[] = "Welcome to the Night Owl, caller! \xb0\xb1\xb2\xdb\xdb\xb2\xb1\xb0 ";
      // Each row starts 7 characters further into the text, so neighbouring rows differ; sizeof
      // less 1 leaves out the closing NUL. Row 1, column 1 takes text[8], the t of "to".
      page[o] = static_cast<std::uint8_t>(text[(r * 7 + c) % (sizeof text - 1)]);
      // Foreground 1 to 15 goes in the low four bits and background 0 to 7 in bits 4 to 6, so bit
      // 7 stays clear. Row 12, column 40: foreground (12 + 4) % 15 + 1 = 2, background (4 + 2) % 8
      // = 6, byte 0x62.
      page[o + 1] = static_cast<std::uint8_t>(((r + c / 10) % 15 + 1) | (((r / 3 + c / 20) % 8) << 4));
    }
  }
  return page;
}

PageImage TextScreen() {
  PageImage page{};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      static const char text[] = "      ALT-A....Change Color            CTRL-Pg Up ....Scroll screen up   ";
      // Rows outside 6 to 23 are blank but still get the colour, the status line too, which
      // FullPicture leaves alone.
      page[CellOffset(r, c)] = static_cast<std::uint8_t>(r > 5 && r < 24 ? text[(c - 1) % (sizeof text - 1)] : ' ');
      page[CellOffset(r, c) + 1] = 0x20;
    }
  }
  return page;
}

std::vector<NamedFrame> WholePictureCommands(const PageImage& picture) {
  CursorState cursor;
  cursor.row = 12;
  cursor.column = 40;
  const PageImage up = Scrolled(picture, -1, 0), left = Scrolled(picture, 0, -1);
  const PageImage deleted = RowEdited(picture, 12, false);
  // Deleting row 12 moves 13 to 24 up and blanks 24; the insert moves them down again and drops
  // that blank row, which gives the picture with row 12 blank.
  const std::vector<std::pair<std::string, PageImage>> steps = {
      {"", picture},
      {"picture scroll up (CTRL-PgUp)", up},
      {"picture scroll down (CTRL-PgDn)", picture},
      {"picture scroll left (CTRL-Left)", left},
      {"picture scroll right (CTRL-Right)", picture},
      {"row delete at row 12 (ALT-minus)", deleted},
      {"row insert at row 12 (ALT-plus)", RowEdited(deleted, 12, true)},
      {"whole-screen dialog over it (help)", TextScreen()},
      {"the picture back after the dialog", picture},
  };
  std::vector<NamedFrame> frames;
  // The dialog's frames get the kind Scroll as well, and key stays -1, so only the name tells the
  // rows apart.
  for (const auto& [what, page] : steps) frames.push_back({what, {page, cursor, KeyKind::Scroll}});
  return frames;
}

const std::vector<Dialog>& Dialogs() {
  static const std::vector<Dialog> dialogs = {
      {"help (ALT-H, Space)", {keys::Alt('H')}, {KeyCode::Char(' ')}},
      {"information (ALT-I, Space)", {keys::Alt('I')}, {KeyCode::Char(' ')}},
      {"alternate page (ALT-N, Space)", {keys::Alt('N')}, {KeyCode::Char(' ')}},
      {"file browser (ALT-L, Esc)", {keys::Alt('L')}, {keys::Esc}},
  };
  return dialogs;
}

std::vector<Frame> DialogFrames(const Dialog& dialog, const PageImage* picture) {
  std::vector<SessionKey> keys;
  for (const KeyCode& k : dialog.open) keys.push_back({k, KeyKind::Dialog});
  for (const KeyCode& k : dialog.leave) keys.push_back({k, KeyKind::Return});
  const std::vector<Frame> frames = RecordOnPicture(keys, picture);
  // The last frame must come from a leaving key and show the same drawing rows as the first, the
  // picture before the dialog. Status line and cursor are not compared. The empty test comes first
  // because back() and front() need an element.
  if (frames.empty() || frames.back().kind != KeyKind::Return ||
      !std::equal(frames.back().page.begin(), frames.back().page.begin() + kDrawingRows * kRowBytes,
                  frames.front().page.begin())) {
    throw std::runtime_error("the picture did not come back after the dialog: " + dialog.what);
  }
  return frames;
}

// The steps of a script run on in one editor; an unnamed step, such as the ten Rights that extend
// the block, moves it on without a row of its own.
const std::vector<KeyScript>& KeyScripts() {
  static const std::vector<KeyScript> scripts = [] {
    const KeyCode space = KeyCode::Char(' '), enter = keys::Enter;
    std::vector<KeyCode> rightTen(10, keys::Right);
    return std::vector<KeyScript>{
        {"help pages", {{"help: to page 2 (PgDn)", {keys::Alt('H'), keys::PgDn}},
                        {"help: to page 3 (PgDn)", {keys::PgDn}},
                        {"help: back to page 2 (PgUp)", {keys::PgUp}},
                        {"help: back to page 1 (PgUp)", {keys::PgUp}},
                        {"", {space}}}},
        {"block marked", {{"block: marked (ALT-M)", {keys::Alt('M')}},
                          {"block: extended (Right)", {keys::Right}},
                          {"", rightTen},
                          {"block: copied (C)", {KeyCode::Char('C')}}}},
        {"block fill", {{"", {keys::Alt('M')}},
                        {"", rightTen},
                        {"block fill: the question (F)", {KeyCode::Char('F')}},
                        {"block fill: its answer (C)", {KeyCode::Char('C')}},
                        {"", {keys::Esc}}}},
        {"block re-colour", {{"", {keys::Alt('M')}},
                             {"", rightTen},
                             {"block re-colour: the question (R)", {KeyCode::Char('R')}},
                             {"block re-colour: a digit typed (1)", {KeyCode::Char('1')}},
                             {"block re-colour: its answer (Enter)", {KeyCode::Char('4'), enter}},
                             {"", {keys::Esc}}}},
        {"re-colour", {{"re-colour: the question (ALT-R)", {keys::Alt('R')}},
                       {"re-colour: its answer (S)", {KeyCode::Char('S')}},
                       {"re-colour: the colour given (Enter)", {KeyCode::Char('3'), enter}}}},
    };
  }();
  return scripts;
}

std::vector<Frame> ScriptFrames(const KeyScript& script, const PageImage* picture) {
  std::vector<SessionKey> keys;
  std::vector<int> stepOf;  // per key of the recording (the title's key first)
  // RecordOnPicture puts the title's key in front, so the script's own keys count from 1. For the
  // help pages stepOf becomes {-1, 0, 0, 1, 2, 3, -1}: ALT-H and the first PgDn belong to step 0,
  // the closing space to none.
  stepOf.push_back(-1);
  for (std::size_t i = 0; i < script.steps.size(); ++i) {
    for (const KeyCode& k : script.steps[i].keys) {
      keys.push_back({k, KeyKind::Dialog});
      stepOf.push_back(script.steps[i].what.empty() ? -1 : static_cast<int>(i));
    }
  }
  std::vector<Frame> frames = RecordOnPicture(keys, picture);
  // Replaces the key's index with its step's; a key of -1 must not be used to index stepOf.
  for (Frame& f : frames) f.key = f.key >= 0 && f.key < static_cast<int>(stepOf.size()) ? stepOf[static_cast<std::size_t>(f.key)] : -1;
  return frames;
}

std::vector<Frame> TitleDismissalFrames() {
  std::vector<Frame> frames = RecordSession({{KeyCode::Char(' '), KeyKind::StartUp}});
  return frames;
}

}  // namespace kelip::bench
