#pragma once
// The bytes the program may send to a terminal: the UTF-8 of the code page
// 437 glyphs, CR, LF, BS, BEL, and its own control sequences (cursor moves,
// colours, cursor save and restore, erasing, scroll regions, line and
// character insert and delete, REP of the glyph just written,
// the cursor's visibility and shape, the alternate screen, line wrap, the
// keypad-transmit mode: cursor keys and keypad in application mode).
// Anything else would let a file's or a name's bytes steer the terminal.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "page/cp437.h"

namespace kelip::testing {

// The length of the allowed sequence at the start of the text; 0 when it
// does not start with one.
inline std::size_t AllowedSequenceLength(std::string_view text) {
  // The cursor saved and restored with its colours (DECSC, DECRC).
  if (text.size() >= 2 && text[0] == '\x1b' && (text[1] == '7' || text[1] == '8')) return 2;
  // The keypad in application and in numeric mode (DECKPAM, DECKPNM).
  if (text.size() >= 2 && text[0] == '\x1b' && (text[1] == '=' || text[1] == '>')) return 2;
  if (text.size() < 2 || text[0] != '\x1b' || text[1] != '[') return 0;
  std::size_t i = 2;
  if (i < text.size() && text[i] == '?') {
    for (std::string_view mode : {"25", "1049", "7", "1036", "12", "1", "1002", "1006"}) {
      const std::string_view rest = text.substr(3);
      if (rest.size() <= mode.size() || rest.substr(0, mode.size()) != mode) continue;
      const char final = rest[mode.size()];
      // metaSendsEscape is saved, set and restored (XTSAVE, XTRESTORE); the
      // cursor blink only saved and restored; the mouse modes saved, set,
      // reset and restored.
      const std::string_view finals = mode == "1036"                    ? "hsr"
                                      : mode == "12"                    ? "sr"
                                      : mode == "1002" || mode == "1006" ? "hlsr"
                                                                        : "hl";
      if (finals.find(final) != std::string_view::npos) return 3 + mode.size() + 1;
    }
    return 0;
  }
  bool semicolon = false;
  std::size_t digits = 0;
  while (i < text.size() && ((text[i] >= '0' && text[i] <= '9') || text[i] == ';')) {
    if (text[i] == ';') semicolon = true;
    else ++digits;
    ++i;
  }
  if (i >= text.size()) return 0;
  if (text[i] == ' ') {  // cursor shape: CSI n SP q
    return !semicolon && digits > 0 && i + 1 < text.size() && text[i + 1] == 'q' ? i + 2 : 0;
  }
  return std::string_view("HGABCDmJKrLM@PXb").find(text[i]) != std::string_view::npos ? i + 1 : 0;
}

// Where the output first leaves the allowed set, with the bytes there; nothing
// when all of it is allowed.
inline std::optional<std::string> FirstForbiddenBytes(std::string_view output) {
  static const std::set<std::string, std::less<>> glyphs = [] {
    std::set<std::string, std::less<>> set;
    for (int b = 0; b < 256; ++b) set.emplace(Cp437Utf8(static_cast<std::uint8_t>(b)));
    return set;
  }();
  std::size_t i = 0;
  while (i < output.size()) {
    const char c = output[i];
    if (c == '\r' || c == '\n' || c == '\b' || c == '\a') {
      ++i;
      continue;
    }
    if (c == '\x1b') {
      const std::size_t n = AllowedSequenceLength(output.substr(i));
      if (n > 0) {
        i += n;
        continue;
      }
    } else {
      bool matched = false;
      for (std::size_t n = 3; n >= 1 && !matched; --n) {
        if (i + n <= output.size() && glyphs.count(output.substr(i, n)) > 0) {
          i += n;
          matched = true;
        }
      }
      if (matched) continue;
    }
    std::string shown = "at byte " + std::to_string(i) + ":";
    for (unsigned char b : output.substr(i, 16)) {
      static constexpr char kHex[] = "0123456789abcdef";
      shown += " ";
      shown += kHex[b >> 4];
      shown += kHex[b & 15];
    }
    return shown;
  }
  return std::nullopt;
}

}  // namespace kelip::testing
