#pragma once
// SAUCE records (version 00) read from and written into a file's bytes: the
// 128-byte record from "SAUCE00" at the very end, and the comment block
// ("COMNT" and 64-byte lines) before it.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "picture/drawing_format.h"
#include "picture/sauce_record.h"

namespace kelip {

inline constexpr std::size_t kSauceRecordBytes = 128;
inline constexpr std::size_t kSauceCommentBytes = 64;
// The most a record and its comment block can take at a file's end.
inline constexpr std::size_t kSauceTailBytes = kSauceRecordBytes + 5 + 255 * kSauceCommentBytes;

struct SauceFound {
  Sauce sauce;
  std::size_t start = 0;  // where the comment block, or else the record, begins in the bytes given
};

// The SAUCE record that ends these bytes (a whole file, or its last
// kSauceTailBytes), or nothing when they do not end in one.
std::optional<SauceFound> FindSauce(std::string_view bytes);

// The comment block (when there are comments) and the record, for after a
// byte 26. Texts are cut to their fields and padded with blanks.
std::string SauceBytes(const Sauce& sauce);

// The record for a saved picture: the sizes of what was saved (the bytes
// before the byte 26, the columns and rows) and the format's file type.
Sauce SauceForSave(Sauce sauce, DrawingFormat format, std::size_t fileSize, int rows, int columns);

// Today as a SAUCE date, "CCYYMMDD", for a new record.
std::string TodaysSauceDate();

}  // namespace kelip
