#pragma once
// The drawing formats, with the name the status line shows, the extension a
// saved file gets and the word the command line takes for each.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelip {

enum class DrawingFormat : std::uint8_t { Ascii, Ansi, Heart };

struct DrawingFormatFacts {
  DrawingFormat format;
  std::string_view name;       // as row 25 shows it
  std::string_view extension;  // of a saved file
  std::string_view word;       // as the command line gives it
};

inline constexpr DrawingFormatFacts kDrawingFormats[] = {
    {DrawingFormat::Ascii, "Ascii", ".ASC", "ascii"},
    {DrawingFormat::Ansi, "Ansi", ".ANS", "ansi"},
    {DrawingFormat::Heart, "Heart", ".MNU", "heart"},
};

constexpr const DrawingFormatFacts& FactsOf(DrawingFormat format) {
  for (const DrawingFormatFacts& facts : kDrawingFormats) {
    if (facts.format == format) return facts;
  }
  return kDrawingFormats[0];
}
// "Ascii", "Ansi" or "Heart".
constexpr std::string_view FormatText(DrawingFormat format) { return FactsOf(format).name; }
// ".ASC", ".ANS" or ".MNU".
constexpr std::string_view FormatExtension(DrawingFormat format) { return FactsOf(format).extension; }

}  // namespace kelip
