#include "picture/sauce.h"

#include <algorithm>
#include <ctime>

#include "page/page.h"

namespace kelip {
namespace {

constexpr std::string_view kSauceId = "SAUCE00";
constexpr std::string_view kCommentId = "COMNT";

// A text field: trailing blanks and NULs are padding.
std::string Field(std::string_view record, std::size_t offset, std::size_t length) {
  std::string_view text = record.substr(offset, length);
  const std::size_t end = text.find_last_not_of(std::string_view(" \0", 2));
  return std::string(end == std::string_view::npos ? std::string_view() : text.substr(0, end + 1));
}

std::uint32_t Number(std::string_view record, std::size_t offset, int bytes) {
  std::uint32_t n = 0;
  for (int i = bytes - 1; i >= 0; --i) n = n << 8 | static_cast<std::uint8_t>(record[offset + static_cast<std::size_t>(i)]);
  return n;
}

void PutField(std::string& out, std::string_view text, std::size_t length, char pad) {
  text = text.substr(0, length);
  out += text;
  out.append(length - text.size(), pad);
}

void PutNumber(std::string& out, std::uint32_t n, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((n >> (8 * i)) & 0xFF));
}

}  // namespace

std::optional<SauceFound> FindSauce(std::string_view bytes) {
  if (bytes.size() < kSauceRecordBytes) return std::nullopt;
  const std::size_t recordStart = bytes.size() - kSauceRecordBytes;
  const std::string_view record = bytes.substr(recordStart);
  if (record.substr(0, kSauceId.size()) != kSauceId) return std::nullopt;
  SauceFound found;
  Sauce& s = found.sauce;
  s.title = Field(record, 7, 35);
  s.author = Field(record, 42, 20);
  s.group = Field(record, 62, 20);
  s.date = Field(record, 82, 8);
  s.fileSize = Number(record, 90, 4);
  s.dataType = static_cast<std::uint8_t>(record[94]);
  s.fileType = static_cast<std::uint8_t>(record[95]);
  s.tInfo1 = static_cast<std::uint16_t>(Number(record, 96, 2));
  s.tInfo2 = static_cast<std::uint16_t>(Number(record, 98, 2));
  s.tInfo3 = static_cast<std::uint16_t>(Number(record, 100, 2));
  s.tInfo4 = static_cast<std::uint16_t>(Number(record, 102, 2));
  const std::size_t comments = static_cast<std::uint8_t>(record[104]);
  s.flags = static_cast<std::uint8_t>(record[105]);
  s.fontName = Field(record, 106, 22);
  found.start = recordStart;
  // The comment block, when the record counts lines and they are there.
  const std::size_t blockSize = kCommentId.size() + comments * kSauceCommentBytes;
  if (comments > 0 && recordStart >= blockSize &&
      bytes.substr(recordStart - blockSize, kCommentId.size()) == kCommentId) {
    found.start = recordStart - blockSize;
    for (std::size_t i = 0; i < comments; ++i) {
      s.comments.push_back(Field(bytes, found.start + kCommentId.size() + i * kSauceCommentBytes, kSauceCommentBytes));
    }
  }
  return found;
}

std::string SauceBytes(const Sauce& s) {
  std::string out;
  const std::size_t comments = std::min<std::size_t>(s.comments.size(), 255);
  if (comments > 0) {
    out += kCommentId;
    for (std::size_t i = 0; i < comments; ++i) PutField(out, s.comments[i], kSauceCommentBytes, ' ');
  }
  out += kSauceId;
  PutField(out, s.title, 35, ' ');
  PutField(out, s.author, 20, ' ');
  PutField(out, s.group, 20, ' ');
  PutField(out, s.date, 8, ' ');
  PutNumber(out, s.fileSize, 4);
  out.push_back(static_cast<char>(s.dataType));
  out.push_back(static_cast<char>(s.fileType));
  PutNumber(out, s.tInfo1, 2);
  PutNumber(out, s.tInfo2, 2);
  PutNumber(out, s.tInfo3, 2);
  PutNumber(out, s.tInfo4, 2);
  out.push_back(static_cast<char>(comments));
  out.push_back(static_cast<char>(s.flags));
  PutField(out, s.fontName, 22, '\0');
  return out;
}

std::string TodaysSauceDate() {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  char text[9] = "19800101";
  if (localtime_r(&now, &parts) != nullptr) std::strftime(text, sizeof text, "%Y%m%d", &parts);
  return text;
}

Sauce SauceForSave(Sauce sauce, DrawingFormat format, std::size_t fileSize, int rows, int columns) {
  sauce.fileSize = static_cast<std::uint32_t>(fileSize);
  sauce.dataType = 1;  // character
  switch (format) {
    case DrawingFormat::Ascii: sauce.fileType = 0; break;  // ASCII
    case DrawingFormat::Ansi: sauce.fileType = 1; break;   // ANSi
    case DrawingFormat::Heart:  // text with codes of its own
    case DrawingFormat::Pipe:
    case DrawingFormat::CtrlA:
    case DrawingFormat::PCBoard: sauce.fileType = 0; break;
    case DrawingFormat::Bin:
    case DrawingFormat::XBin: break;
  }
  sauce.tInfo1 = static_cast<std::uint16_t>(columns);
  sauce.tInfo2 = static_cast<std::uint16_t>(rows);
  // A BinaryText record gives the width as its file type, in halves; an
  // XBin file gives its sizes itself. Neither has text sizes.
  if (format == DrawingFormat::Bin || format == DrawingFormat::XBin) {
    sauce.dataType = format == DrawingFormat::Bin ? 5 : 6;
    sauce.fileType = format == DrawingFormat::Bin ? static_cast<std::uint8_t>(kColumns / 2) : 0;
    sauce.tInfo1 = sauce.tInfo2 = 0;
  }
  return sauce;
}

}  // namespace kelip
