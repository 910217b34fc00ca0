/*
 * Turns what a read or a save loses into sentences for the user, and settles which SAUCE record
 * and which text bytes a conversion gets. The loss functions return one line per kind that has
 * something to report, in a fixed order, so an empty vector means no loss. The functions share no
 * state and print nothing: the caller decides whether a line is a warning or an error.
 */
#include "cli/conversion_losses.h"

#include <filesystem>

#include "picture/losses.h"
#include "picture/sauce.h"
#include "host/dos_names.h"
#include "page/cp437.h"
#include "page/utf8.h"

namespace kelip {
namespace {

// The verb travels with the noun where it must agree: with "line runs" and "lines run", 1 gives "1
// line runs" and 3 gives "3 lines run".
std::string Count(std::size_t n, std::string_view one, std::string_view many) {
  return std::to_string(n) + " " + std::string(n == 1 ? one : many);
}

}  // namespace

// Each count is tested for > 0 before its cast to std::size_t, so a negative one could not turn
// into a huge number.
std::vector<std::string> ReadLossLines(const ReadLosses& losses) {
  std::vector<std::string> lines;
  if (losses.rowsBelow > 0) {
    const std::string limit = std::to_string(kPictureRowLimit);
    lines.push_back(Count(static_cast<std::size_t>(losses.rowsBelow), "row below row " + limit + " is",
                          "rows below row " + limit + " are") +
                    " not in the picture");
  }
  if (losses.linesPastColumn80 > 0) {
    lines.push_back(Count(static_cast<std::size_t>(losses.linesPastColumn80), "line runs", "lines run") +
                    " past column 80 into the rows below");
  }
  if (losses.bytesAfterEnd > 0) {
    lines.push_back(Count(losses.bytesAfterEnd, "byte", "bytes") + " after a byte 26 (end of text) not read");
  }
  if (losses.columnsPastWidth > 0) {
    lines.push_back(Count(static_cast<std::size_t>(losses.columnsPastWidth), "column", "columns") +
                    " past column 80 not in the picture");
  }
  if (losses.coloursApproximated > 0) {
    lines.push_back(Count(static_cast<std::size_t>(losses.coloursApproximated), "24-bit colour", "24-bit colours") +
                    " shown in the nearest of the 16");
  }
  if (losses.paletteColoursChanged > 0) {
    lines.push_back(Count(static_cast<std::size_t>(losses.paletteColoursChanged), "colour", "colours") +
                    " of the file's own palette shown in the nearest of the 16");
  }
  if (losses.charactersNotInCp437 > 0) {
    lines.push_back(Count(static_cast<std::size_t>(losses.charactersNotInCp437), "character", "characters") +
                    " without a code page 437 glyph shown as '?'");
  }
  // The limit is spelled out in this text, unlike the row limit above, which follows its constant.
  if (losses.bytesPastLimit > 0) {
    lines.push_back(Count(losses.bytesPastLimit, "byte", "bytes") + " past the 1 MiB read limit not read");
  }
  return lines;
}

// The wording comes from the picture's own loss functions; an empty text from them means that kind
// of loss did not occur and adds no line.
std::vector<std::string> SaveLossLines(const Picture& picture, DrawingFormat format, int rows, int columns) {
  const Losses losses = LossesIn(picture, format, rows, columns);
  std::vector<std::string> lines;
  if (std::string colours = ColoursLostText(losses, format); !colours.empty()) lines.push_back(std::move(colours));
  if (std::string bytes = BytesReadAsCodesText(losses, format); !bytes.empty()) lines.push_back(std::move(bytes));
  return lines;
}

// Compares the files themselves, so two links to one file match. A name without a host path, or an
// error from the file system, gives false instead of an exception; an output that does not exist
// yet therefore counts as different.
bool SameFile(std::string_view a, std::string_view b) {
  const std::optional<std::string> first = HostPath(a);
  const std::optional<std::string> second = HostPath(b);
  if (!first || !second) return false;
  std::error_code error;
  return std::filesystem::equivalent(*first, *second, error);
}

std::string Cp437Text(std::string_view utf8) {
  std::string bytes;
  while (!utf8.empty()) {
    const auto [length, character] = FirstUtf8Character(utf8);
    const int byte = length == 0 ? -1 : UnicodeToCp437(character);
    // Byte 26 would end the text for a reader, so it becomes "?" like a character without a glyph.
    // The two UTF-8 bytes of "é" become the single byte 0x82.
    bytes.push_back(byte < 0 || byte == 26 ? '?' : static_cast<char>(byte));
    // A malformed byte has length 0; dropping one byte then keeps the loop moving.
    utf8.remove_prefix(length == 0 ? 1 : length);
  }
  return bytes;
}

// The `none` option wins over any field given. A field counts as given even when its text is
// empty, so an empty title clears the one read. A record that was read keeps its other fields, its
// date included; only a new one is dated today.
std::optional<Sauce> SauceToWrite(const std::optional<Sauce>& read, const SauceOptions& options) {
  if (options.none) return std::nullopt;
  const bool given = options.title || options.author || options.group;
  if (!read && !given) return std::nullopt;
  Sauce sauce;
  if (read) {
    sauce = *read;
  } else {
    sauce.date = TodaysSauceDate();
  }
  if (options.title) sauce.title = *options.title;
  if (options.author) sauce.author = *options.author;
  if (options.group) sauce.group = *options.group;
  return sauce;
}

}  // namespace kelip
