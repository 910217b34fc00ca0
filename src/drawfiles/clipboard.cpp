#include "drawfiles/clipboard.h"

#include <filesystem>
#include <fstream>

#include "drawfiles/ansi_interpreter.h"
#include "drawfiles/sauce.h"
#include "host/replace_file.h"
#include "host/state_directory.h"
#include "page/attribute.h"
#include "page/cp437.h"

namespace kelip {
namespace {

// Bytes past the first 1 MiB are not read.
constexpr std::size_t kClipboardReadLimit = std::size_t{1} << 20;

// Starts with 0, so each code is complete in itself and switches off bold or blink left by the
// cell before. Attribute 0x9E adds both 1 and 5, with foreground 6 and background 1 going through
// the order table.
std::string ColourCode(std::uint8_t attribute) {
  std::string code = "\x1b[0;";
  if (attribute & 0x08) code += "1;";
  if (attribute & 0x80) code += "5;";
  code += "3" + std::to_string(kPcAnsiColourOrder[attribute & 7]) + ";";
  code += "4" + std::to_string(kPcAnsiColourOrder[(attribute >> 4) & 7]) + "m";
  return code;
}

// Line ends and ESC cannot stand in Ansi text as characters: they go as blanks.
std::uint8_t AsText(std::uint8_t character) {
  return character == '\r' || character == '\n' || character == 0x1B || character == 0x1A ? ' ' : character;
}

}  // namespace

// Empty when there is no state directory; the file functions below take an empty path as no
// clipboard.
std::string ClipboardFileFromEnvironment() {
  const std::optional<std::string> directory = UserStatePath();
  return directory ? *directory + "/clipboard.ans" : std::string();
}

std::string ClipboardBytes(const CellBlock& block) {
  std::string bytes;
  for (int r = 1; r <= block.rows; ++r) {
    // No attribute equals -1, so every row opens with its own colour code, as the reset ending the
    // row before requires.
    int previous = -1;
    for (int c = 1; c <= block.columns; ++c) {
      if (block.Attr(r, c) != previous) {
        previous = block.Attr(r, c);
        bytes += ColourCode(block.Attr(r, c));
      }
      bytes.push_back(static_cast<char>(AsText(block.Char(r, c))));
    }
    // A row of all 80 columns goes on to the next by itself, whether the
    // reader wraps at once or at the next character.
    bytes += block.columns == kColumns ? "\x1b[0m" : "\x1b[0m\r\n";
  }
  Sauce sauce;
  sauce.title = "KELIP clipboard";
  sauce.date = TodaysSauceDate();
  // Taken before the 0x1A and the record are appended, so it counts the drawing's bytes alone.
  sauce.fileSize = static_cast<std::uint32_t>(bytes.size());
  sauce.tInfo1 = static_cast<std::uint16_t>(block.columns);
  sauce.tInfo2 = static_cast<std::uint16_t>(block.rows);
  bytes.push_back('\x1a');
  bytes += SauceBytes(sauce);
  return bytes;
}

std::optional<CellBlock> BlockFromClipboardBytes(std::string_view bytes) {
  int rows = 0;
  int columns = kColumns;
  if (const std::optional<SauceFound> sauce = FindSauce(bytes)) {
    columns = sauce->sauce.tInfo1;
    rows = sauce->sauce.tInfo2;
    bytes = bytes.substr(0, sauce->start);
    // Left in, the end mark would be drawn as a glyph, since the interpreter gives byte 26 no
    // special meaning.
    if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  } else {
    // Without a record the width is 80 and the height is the number of lines, an unfinished last
    // one included: "a\nb" has one LF and gives 2 rows.
    for (char c : bytes) rows += c == '\n';
    if (!bytes.empty() && bytes.back() != '\n') ++rows;
  }
  rows = std::min(rows, kDrawingRows);
  columns = std::min(columns, kColumns);
  // A record may give a size of 0, which makes no block.
  if (rows < 1 || columns < 1) return std::nullopt;
  PageImage page{};
  for (std::size_t i = 0; i < page.size(); i += 2) page[i] = ' ';
  AnsiInterpreter interpreter(page);
  interpreter.Write(bytes);
  return LiftBlock(page, {1, 1, rows, columns});
}

bool WriteClipboardFile(const std::string& path, const CellBlock& block) {
  if (path.empty() || block.empty()) return false;
  const std::filesystem::path file(path);
  std::error_code error;
  if (!std::filesystem::exists(file.parent_path(), error)) {
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) return false;
    std::filesystem::permissions(file.parent_path(), std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace, error);
  }
  // Written whole beside it and renamed into place: two runs copying at once
  // each leave one whole file. The file is synced before its rename; the
  // rename is not waited for (a crash may leave the copy before this one).
  WriteBatch once(WriteBatch::Renames::MayBeLost);
  return ReplaceFileInBatch(path, ClipboardBytes(block), once).written;
}

std::optional<CellBlock> ReadClipboardFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(kClipboardReadLimit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // A file shorter than the buffer ends the read early, so the count cuts off the unused zeros.
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return BlockFromClipboardBytes(bytes);
}

// Rows lose their trailing blanks and are joined by LF, with none after the last. Colours are left
// out.
std::string BlockText(const CellBlock& block) {
  std::string text;
  for (int r = 1; r <= block.rows; ++r) {
    std::string line;
    for (int c = 1; c <= block.columns; ++c) line += Cp437Utf8(block.Char(r, c));
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line;
    if (r < block.rows) text += "\n";
  }
  return text;
}

}  // namespace kelip
