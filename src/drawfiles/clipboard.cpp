#include "drawfiles/clipboard.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "drawfiles/ansi_interpreter.h"
#include "page/attribute.h"
#include "page/cp437.h"

namespace kelip {
namespace {

constexpr std::size_t kSauceSize = 128;
constexpr std::size_t kClipboardReadLimit = std::size_t{1} << 20;

void PutLittleEndian(std::string& out, unsigned value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
unsigned ReadLittleEndian(std::string_view in, std::size_t at, int bytes) {
  unsigned value = 0;
  for (int i = bytes - 1; i >= 0; --i) value = value * 256 + static_cast<unsigned char>(in[at + i]);
  return value;
}

std::string Padded(std::string_view text, std::size_t size) {
  std::string field(text.substr(0, size));
  field.resize(size, ' ');
  return field;
}

std::string SauceRecord(std::size_t fileSize, const CellBlock& block) {
  char date[9] = "00000000";
  const std::time_t now = std::time(nullptr);
  if (std::tm parts{}; localtime_r(&now, &parts)) std::strftime(date, sizeof date, "%Y%m%d", &parts);
  std::string sauce = "SAUCE00";
  sauce += Padded("KELIP clipboard", 35);
  sauce += Padded("", 20);
  sauce += Padded("", 20);
  sauce += Padded(date, 8);
  PutLittleEndian(sauce, static_cast<unsigned>(fileSize), 4);
  sauce.push_back(1);  // character data
  sauce.push_back(1);  // ANSi
  PutLittleEndian(sauce, static_cast<unsigned>(block.columns), 2);
  PutLittleEndian(sauce, static_cast<unsigned>(block.rows), 2);
  PutLittleEndian(sauce, 0, 2);
  PutLittleEndian(sauce, 0, 2);
  sauce.push_back(0);  // no comments
  sauce.push_back(0);  // no flags
  sauce.append(22, '\0');
  return sauce;
}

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
  const char* state = std::getenv("XDG_STATE_HOME");
  std::string directory;
  if (state && state[0] == '/') {
    directory = state;
  } else if (const char* home = std::getenv("HOME"); home && home[0] == '/') {
    directory = std::string(home) + "/.local/state";
  } else {
    return {};
  }
  return directory + "/kelip/clipboard.ans";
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
  bytes.push_back('\x1a');
  bytes += SauceRecord(bytes.size() - 1, block);
  return bytes;
}

std::optional<CellBlock> BlockFromClipboardBytes(std::string_view bytes) {
  int rows = 0;
  int columns = kColumns;
  if (bytes.size() >= kSauceSize && bytes.substr(bytes.size() - kSauceSize, 7) == "SAUCE00") {
    const std::size_t sauce = bytes.size() - kSauceSize;
    columns = static_cast<int>(ReadLittleEndian(bytes, sauce + 96, 2));
    rows = static_cast<int>(ReadLittleEndian(bytes, sauce + 98, 2));
    bytes = bytes.substr(0, sauce);
    if (!bytes.empty() && bytes.back() == '\x1a') bytes.remove_suffix(1);
  } else {
    for (char c : bytes) rows += c == '\n';
    if (!bytes.empty() && bytes.back() != '\n') ++rows;
  }
  rows = std::min(rows, kDrawingRows);
  columns = std::min(columns, kColumns);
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
  // A name of this process's own, so that two runs copying at once each
  // write a whole file; the rename puts one whole file in place.
  const std::string temporary = path + "." + std::to_string(getpid()) + ".new";
  const std::string bytes = ClipboardBytes(block);
  const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  const bool written = done == bytes.size() && close(fd) == 0;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    if (done != bytes.size()) close(fd);
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

std::optional<CellBlock> ReadClipboardFile(const std::string& path) {
  if (path.empty()) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(kClipboardReadLimit, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return BlockFromClipboardBytes(bytes);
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
