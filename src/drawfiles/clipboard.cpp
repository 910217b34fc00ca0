#include "drawfiles/clipboard.h"

#include "picture/ansi_interpreter.h"
#include "picture/reader.h"
#include "picture/sauce.h"
#include "host/own_files.h"
#include "host/state_directory.h"
#include "page/attribute.h"
#include "page/cp437.h"

namespace kelip {
namespace {

constexpr std::size_t kClipboardReadLimit = std::size_t{1} << 20;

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

std::string ClipboardFileFromEnvironment() {
  const std::optional<std::string> directory = UserStatePath();
  return directory ? *directory + "/clipboard.ans" : std::string();
}

std::string ClipboardBytes(const CellBlock& block) {
  std::string bytes;
  for (int r = 1; r <= block.rows; ++r) {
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
    if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  } else {
    for (char c : bytes) rows += c == '\n';
    if (!bytes.empty() && bytes.back() != '\n') ++rows;
  }
  // A block of a tall drawing may be taller than the screen.
  rows = std::min(rows, kPictureRowLimit);
  columns = std::min(columns, kColumns);
  if (rows < 1 || columns < 1) return std::nullopt;
  Picture picture(rows);
  for (std::size_t i = 0; i < picture.cells.size(); i += 2) picture.cells[i] = ' ';
  AnsiInterpreter interpreter(picture, 1, 1, rows);
  interpreter.Write(bytes);
  CellBlock block = BlankBlock(rows, columns);
  for (int r = 1; r <= rows; ++r) {
    for (int c = 1; c <= columns; ++c) {
      block.Char(r, c) = picture.Char(r, c);
      block.Attr(r, c) = picture.Attr(r, c);
    }
  }
  return block;
}

namespace {

std::string DirectoryOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool WriteClipboardFile(const std::string& path, const CellBlock& block, std::string* failure) {
  if (path.empty() || block.empty()) return false;
  // Written whole beside it and renamed into place, in a directory of the
  // user's own: two runs copying at once each leave one whole file, and a
  // link put at its name is replaced, never written through.
  std::string why = WritePrivateFile(DirectoryOf(path), path.substr(path.rfind('/') + 1), ClipboardBytes(block));
  if (failure) *failure = why;
  return why.empty();
}

std::optional<CellBlock> ReadClipboardFile(const std::string& path, std::string* refused) {
  if (path.empty()) return std::nullopt;
  const OwnFileRead read = ReadPrivateFile(DirectoryOf(path), path.substr(path.rfind('/') + 1), kClipboardReadLimit);
  if (refused) *refused = read.refused;
  if (!read.bytes) return std::nullopt;
  return BlockFromClipboardBytes(*read.bytes);
}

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
