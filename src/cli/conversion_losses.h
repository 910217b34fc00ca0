#pragma once
// What --convert and --print lose of a picture, told on standard error one
// line per kind with counts, and the SAUCE record --convert writes.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "picture/reader.h"
#include "picture/drawing_format.h"
#include "picture/picture.h"
#include "picture/sauce_record.h"

namespace kelip {

// What reading the file left out of the picture: "6 rows below row 24 are
// not in the picture", ...
std::vector<std::string> ReadLossLines(const ReadLosses& losses);
// What saving rows 1 to R and columns 1 to C in the format loses: colours,
// and bytes the format reads as codes.
std::vector<std::string> SaveLossLines(const Picture& picture, DrawingFormat format, int rows, int columns);

// Whether two names are the same existing file, whatever their spelling.
bool SameFile(std::string_view a, std::string_view b);

// A text given on the command line (UTF-8) as code page 437 bytes, each
// character without a glyph there as "?".
std::string Cp437Text(std::string_view utf8);

// The SAUCE options of --convert.
struct SauceOptions {
  bool none = false;  // --no-sauce
  std::optional<std::string> title, author, group;  // code page 437 bytes
};
// The record to write: none with --no-sauce; else the input's (or a new one
// dated today when a field is given) with the fields given.
std::optional<Sauce> SauceToWrite(const std::optional<Sauce>& read, const SauceOptions& options);

}  // namespace kelip
