#pragma once
// The drawing formats, with the name the status line shows, the extension a
// saved file gets and the word the command line takes for each.

#include <cstdint>
#include <optional>
#include <string_view>

namespace kelip {

// Ascii, Ansi and Heart are the editor's own; Pipe, CtrlA and PCBoard carry
// the colour codes of BBS software (Mystic and Renegade, Synchronet, PCBoard);
// Bin and XBin hold the Cells themselves, character and attribute bytes, as
// the art archives keep pictures.
enum class DrawingFormat : std::uint8_t { Ascii, Ansi, Heart, Pipe, CtrlA, PCBoard, Bin, XBin };

struct DrawingFormatFacts {
  DrawingFormat format;
  std::string_view name;       // as row 25 shows it
  std::string_view extension;  // of a saved file
  std::string_view word;       // as the command line gives it
};

inline constexpr DrawingFormatFacts kDrawingFormats[] = {
    {DrawingFormat::Ascii, "Ascii", ".ASC", "ascii"},     {DrawingFormat::Ansi, "Ansi", ".ANS", "ansi"},
    {DrawingFormat::Heart, "Heart", ".MNU", "heart"},     {DrawingFormat::Pipe, "Pipe", ".PIP", "pipe"},
    {DrawingFormat::CtrlA, "Ctrl-A", ".MSG", "ctrl-a"},   {DrawingFormat::PCBoard, "PCBoard", ".PCB", "pcboard"},
    {DrawingFormat::Bin, "Bin", ".BIN", "bin"},           {DrawingFormat::XBin, "XBin", ".XB", "xbin"},
};

// The widest name, for the status line's field.
inline constexpr std::size_t kLongestFormatName = [] {
  std::size_t longest = 0;
  for (const DrawingFormatFacts& facts : kDrawingFormats) longest = facts.name.size() > longest ? facts.name.size() : longest;
  return longest;
}();

constexpr const DrawingFormatFacts& FactsOf(DrawingFormat format) {
  for (const DrawingFormatFacts& facts : kDrawingFormats) {
    if (facts.format == format) return facts;
  }
  return kDrawingFormats[0];
}
// "Ascii", "Ansi", "Heart", "Pipe", "Ctrl-A", "PCBoard", "Bin" or "XBin".
constexpr std::string_view FormatText(DrawingFormat format) { return FactsOf(format).name; }
// ".ASC", ".ANS", ".MNU", ".PIP", ".MSG", ".PCB", ".BIN" or ".XB".
constexpr std::string_view FormatExtension(DrawingFormat format) { return FactsOf(format).extension; }
// The formats of BBS colour codes, which ALT-Y's cycle and the save
// dialog's format question leave out.
constexpr bool IsBoardCodeFormat(DrawingFormat format) {
  return format == DrawingFormat::Pipe || format == DrawingFormat::CtrlA || format == DrawingFormat::PCBoard;
}

// The formats that hold Cells as bytes, whose files no reader of text takes.
constexpr bool IsCellFormat(DrawingFormat format) {
  return format == DrawingFormat::Bin || format == DrawingFormat::XBin;
}

}  // namespace kelip
