#include "cli/pictures.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "page/attribute.h"
#include "page/cp437.h"
#include "terminal/renderer.h"
#include "page/text.h"
#include "page/utf8.h"
#include "picture/reader.h"
#include "host/dos_names.h"

namespace kelip {
namespace {

std::string_view BaseName(std::string_view name) {
  const std::size_t slash = name.find_last_of("/\\");
  return slash == std::string_view::npos ? name : name.substr(slash + 1);
}

// The mask 0x70 picks the background bits: a blank with attribute 0x07 is nothing, while a blank
// with 0x17 is a coloured cell that must be kept.
bool HoldsSomething(std::uint8_t character, std::uint8_t attribute) {
  return !ShowsAsBlank(character) || (attribute & 0x70) != 0;
}

// The last column of the row that holds anything; 0 for a blank row.
int RowLength(const Picture& picture, int row) {
  for (int column = kColumns; column >= 1; --column) {
    if (HoldsSomething(picture.Char(row, column), picture.Attr(row, column))) return column;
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

constexpr const char* kNotAPlainFile = "Not a plain file";

// proc, sysfs, debugfs, securityfs, tracefs, configfs, cgroup and cgroup2.
bool IsKernelFileSystem(long type) {
  for (long kernel : {0x9fa0L, 0x62656572L, 0x64626720L, 0x73636673L, 0x74726163L, 0x62656570L, 0x27e0ebL,
                      0x63677270L}) {
    if (type == kernel) return true;
  }
  return false;
}

// A plain file opened for reading, or why it cannot be read: a special file
// is never opened. fd is -1 with a problem.
struct OpenedInput {
  int fd = -1;
  std::size_t size = 0;
  std::optional<FileProblem> problem;
};
OpenedInput OpenInput(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return {-1, 0, FileProblem{std::strerror(errno), errno == ENOENT}};
  if (S_ISDIR(st.st_mode)) return {-1, 0, FileProblem{std::strerror(EISDIR)}};
  if (!S_ISREG(st.st_mode)) return {-1, 0, FileProblem{kNotAPlainFile}};
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return {-1, 0, FileProblem{std::strerror(errno)}};
  // The kernel's files (/proc, /sys) call themselves plain but are none:
  // /proc/self/mem reads as empty, others change as they are read.
  struct statfs fs {};
  if (fstatfs(fd, &fs) == 0 && IsKernelFileSystem(fs.f_type)) {
    close(fd);
    return {-1, 0, FileProblem{kNotAPlainFile}};
  }
  return {fd, static_cast<std::size_t>(st.st_size), std::nullopt};
}

PictureOnCommandLine Named(const PictureRead& read) {
  PictureOnCommandLine named{read.picture, {}, read.losses};
  if (read.picture.readEnd == ReadEnd::Failed) named.error = std::strerror(EIO);
  return named;
}

// Files below this size are read in one go.
constexpr std::size_t kOneRead = 64 * 1024;

}  // namespace

std::optional<FileProblem> CannotRead(std::string_view name) {
  const OpenedInput input = OpenInput(std::string(name));
  if (input.fd >= 0) close(input.fd);
  return input.problem;
}

PictureOnCommandLine ReadNamedPicture(std::string_view name, const ReadOptions& options) {
  return Named(ReadPictureAt(std::string(name), ReadMode::Load, 7, {}, options));
}

NamedInput ReadNamedInput(std::string_view name, const ReadOptions& options) {
  const OpenedInput input = OpenInput(std::string(name));
  if (input.problem) return {input.problem, {}};
  if (input.size < kOneRead) {
    // One byte more than the size: a file that grew meanwhile is read the
    // usual way.
    std::string bytes(input.size + 1, '\0');
    ssize_t n;
    do n = read(input.fd, bytes.data(), bytes.size());
    while (n < 0 && errno == EINTR);
    close(input.fd);
    if (n >= 0 && static_cast<std::size_t>(n) <= input.size) {
      bytes.resize(static_cast<std::size_t>(n));
      return {std::nullopt, Named(ReadPicture(bytes, ReadMode::Load, 7, options, name))};
    }
  } else {
    close(input.fd);
  }
  return {std::nullopt, ReadNamedPicture(name, options)};
}

Extent PictureExtent(const Picture& picture) {
  Extent extent;
  for (int row = 1; row <= picture.rows(); ++row) {
    const int length = RowLength(picture, row);
    if (length == 0) continue;
    extent.rows = row;
    if (length > extent.columns) extent.columns = length;
  }
  return extent;
}

std::string PictureText(const Picture& picture, std::optional<ColourMode> colours) {
  // The renderer needs some mode even when no colours are wanted; Sgr16 then has no effect,
  // because ChangeColours is not called.
  Renderer renderer(colours.value_or(ColourMode::Sgr16));
  renderer.SetIceColours(IceColours(picture));
  const int rows = PictureExtent(picture).rows;
  std::string text;
  for (int row = 1; row <= rows; ++row) {
    const int length = RowLength(picture, row);
    // Each row starts from plain colours and ends in them, so that a line
    // feed never paints the next line in a background.
    Renderer::Colours shown;
    for (int column = 1; column <= length; ++column) {
      const std::uint8_t character = picture.Char(row, column);
      if (colours) renderer.ChangeColours(shown, picture.Attr(row, column), ShowsAsBlank(character), text);
      text += Cp437Utf8(character);
    }
    if (colours && shown.attribute >= 0) text += "\x1b[0m";
    text += '\n';
  }
  return text;
}

std::optional<DrawingFormat> FormatOfName(std::string_view name) {
  // The directory is cut off first, so that the dot in "art.v2/logo" is not taken for the start of
  // an extension.
  const std::string_view base = BaseName(name);
  const std::size_t dot = base.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  for (const DrawingFormatFacts& f : kDrawingFormats) {
    if (SameIgnoringCase(base.substr(dot), f.extension)) return f.format;
  }
  return std::nullopt;
}

std::optional<DrawingFormat> FormatNamedOnCommandLine(std::string_view word) {
  for (const DrawingFormatFacts& f : kDrawingFormats) {
    if (SameIgnoringCase(word, f.word)) return f.format;
  }
  return std::nullopt;
}

// The case is judged by the name without its extension. With the extension ".ANS", "art/logo.ASC"
// becomes "logo.ans" and "Logo.asc" becomes "Logo.ANS"; a name without letters, such as "123",
// leaves the extension as the format gives it.
std::string ConvertedName(std::string_view input, DrawingFormat format) {
  std::string_view base = BaseName(input);
  const std::size_t dot = base.rfind('.');
  // A dot in first place belongs to the name, so ".logo" keeps it and gets the new extension after
  // it.
  if (dot != std::string_view::npos && dot > 0) base = base.substr(0, dot);
  std::string extension(FormatExtension(format));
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
  struct stat st {};
  // lstat looks at the link itself, so a link whose target is gone still counts as a taken name.
  // IsDirectory uses stat instead and follows a link to its directory.
  return lstat(std::string(name).c_str(), &st) == 0;
}

bool IsDirectory(std::string_view name) {
  struct stat st {};
  return stat(std::string(name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string ShownOnTerminal(std::string_view text) {
  std::string shown;
  while (!text.empty()) {
    const auto [length, character] = FirstUtf8Character(text);
    // Each stray byte gives its own "?", and decoding starts again at the next byte, so valid
    // characters after it survive.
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
