#include "cli/pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "page/attribute.h"
#include "console/console.h"
#include "page/cp437.h"
#include "console/memory_backend.h"
#include "terminal/renderer.h"
#include "page/text.h"
#include "page/utf8.h"
#include "drawfiles/names.h"
#include "drawfiles/reader.h"
#include "state/state.h"
#include "host/names.h"

namespace kelip {
namespace {

struct FormatWords {
  DrawingFormat format;
  std::string_view formatName;  // as FormatName holds it
  std::string_view word;        // as the command line gives it
};
constexpr FormatWords kFormats[] = {
    {DrawingFormat::Ascii, "Ascii", "ascii"},
    {DrawingFormat::Ansi, "Ansi", "ansi"},
    {DrawingFormat::Heart, "Heart", "heart"},
};

std::string_view FormatNameOf(DrawingFormat format) {
  for (const FormatWords& f : kFormats) {
    if (f.format == format) return f.formatName;
  }
  return "Ascii";
}

std::string_view BaseName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

bool HoldsSomething(std::uint8_t character, std::uint8_t attribute) {
  return !ShowsAsBlank(character) || (attribute & 0x70) != 0;
}

// The last column of the row that holds anything; 0 for a blank row.
int RowLength(const PageImage& page, int row) {
  for (int column = kColumns; column >= 1; --column) {
    if (HoldsSomething(CharAt(page, row, column), AttrAt(page, row, column))) return column;
  }
  return 0;
}

// Neither a control character (C0, DEL, C1) nor an invisible mark that
// changes how the text around it shows: zero-width spaces and joiners,
// direction marks and overrides, the byte-order mark.
bool Printable(char32_t c) {
  if (c < 0x20 || (c >= 0x7f && c < 0xa0)) return false;
  return !((c >= 0x200b && c <= 0x200f) || (c >= 0x2028 && c <= 0x202e) || (c >= 0x2060 && c <= 0x206f) ||
           c == 0xfeff || (c >= 0xfff9 && c <= 0xfffb));
}

}  // namespace

std::optional<FileProblem> CannotRead(std::string_view name) {
  const std::optional<std::string> path = HostPath(name);
  if (!path) return FileProblem{"Drive not found", true};
  struct stat st {};
  if (stat(path->c_str(), &st) != 0) return FileProblem{std::strerror(errno), errno == ENOENT};
  if (S_ISDIR(st.st_mode)) return FileProblem{std::strerror(EISDIR)};
  if (!S_ISREG(st.st_mode)) return FileProblem{"Not a plain file"};
  const int fd = open(path->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return FileProblem{std::strerror(errno)};
  close(fd);
  return std::nullopt;
}

ReadPicture ReadPictureFile(std::string_view name) {
  MemoryBackend offScreen;
  Console console(offScreen);
  EditorState state;
  console.ArmErrorTrap();
  ReadPicture picture;
  picture.format = ReadDrawing(console, state, ReadMode::Load, name);
  if (state.ErrorFlag != 0) picture.error = std::strerror(EIO);
  picture.page = console.Page();
  return picture;
}

Extent PictureExtent(const PageImage& page) {
  Extent extent;
  for (int row = 1; row <= kDrawingRows; ++row) {
    const int length = RowLength(page, row);
    if (length == 0) continue;
    extent.rows = row;
    if (length > extent.columns) extent.columns = length;
  }
  return extent;
}

std::string PictureText(const PageImage& page, std::optional<ColourMode> colours) {
  const Renderer renderer(colours.value_or(ColourMode::Sgr16));
  const int rows = PictureExtent(page).rows;
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    const int length = RowLength(page, row);
    // Each row starts from plain colours and ends in them, so that a line
    // feed never paints the next line in a background.
    Renderer::Colours shown;
    for (int column = 1; column <= length; ++column) {
      const std::uint8_t character = CharAt(page, row, column);
      if (colours) renderer.ChangeColours(shown, AttrAt(page, row, column), ShowsAsBlank(character), text);
      text += Cp437Utf8(character);
    }
    if (colours && shown.attribute >= 0) text += "\x1b[0m";
    text += '\n';
  }
  return text;
}

std::optional<DrawingFormat> FormatOfName(std::string_view name) {
  const std::string_view base = BaseName(name);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  for (const FormatWords& f : kFormats) {
    if (SameIgnoringCase(base.substr(dot), FormatExtension(f.formatName))) return f.format;
  }
  return std::nullopt;
}

std::optional<DrawingFormat> FormatNamedOnCommandLine(std::string_view word) {
  for (const FormatWords& f : kFormats) {
    if (SameIgnoringCase(word, f.word)) return f.format;
  }
  return std::nullopt;
}

std::string ConvertedName(std::string_view input, DrawingFormat format) {
  std::string_view base = BaseName(input);
  const std::size_t dot = base.rfind('.');
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  std::string extension(FormatExtension(FormatNameOf(format)));
  bool capital = false;
  bool small = false;
  for (char c : base) {
    capital = capital || (c >= 'A' && c <= 'Z');
    small = small || (c >= 'a' && c <= 'z');
  }
  if (small && !capital) {
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  return std::string(base) + extension;
}

bool NameExists(std::string_view name) {
  const std::optional<std::string> path = HostPath(name);
  struct stat st {};
  return path && lstat(path->c_str(), &st) == 0;
}

bool IsDirectory(std::string_view name) {
  const std::optional<std::string> path = HostPath(name);
  struct stat st {};
  return path && stat(path->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ShownOnTerminal(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto [length, character] = FirstUtf8Character(text);
    if (length == 0) {
      shown += '?';
      text.remove_prefix(1);
      continue;
    }
    if (Printable(character)) shown += text.substr(0, length);
    else shown += '?';
    text.remove_prefix(length);
  }
  return shown;
}

}  // namespace kelip
