#pragma once
// A SAUCE record: the description that art tools put after a byte 26 at the
// end of a picture's file (title, author, group, date, the picture's size,
// how to show it), with the comment lines before it. Kept with a Picture so
// that a save writes it back.

#include <cstdint>
#include <string>
#include <vector>

namespace kelip {

struct Sauce {
  std::string title;   // up to 35 bytes
  std::string author;  // up to 20
  std::string group;   // up to 20
  std::string date;    // "CCYYMMDD"
  std::uint32_t fileSize = 0;  // the bytes before the byte 26
  std::uint8_t dataType = 1;   // 1: character-based picture
  std::uint8_t fileType = 1;   // of a character picture: 0 ASCII, 1 ANSi, ...
  std::uint16_t tInfo1 = 80;   // width in characters
  std::uint16_t tInfo2 = 0;    // rows
  std::uint16_t tInfo3 = 0;
  std::uint16_t tInfo4 = 0;
  std::uint8_t flags = 0;      // bit 0 iCE colours, bits 1-2 letter spacing, bits 3-4 aspect
  std::string fontName;        // TInfoS, up to 22 bytes, such as "IBM VGA"
  std::vector<std::string> comments;  // up to 255 lines of up to 64 bytes

  friend bool operator==(const Sauce&, const Sauce&) = default;
};

inline constexpr std::uint8_t kSauceIceColours = 1;  // the blink bit is an intense background
inline constexpr std::size_t kSauceTitleLength = 35;
inline constexpr std::size_t kSauceAuthorLength = 20;
inline constexpr std::size_t kSauceGroupLength = 20;

}  // namespace kelip
