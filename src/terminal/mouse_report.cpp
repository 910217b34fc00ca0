/*
 * Recognises a mouse report at the front of a byte string and turns it into an event, keeping no
 * state between calls. ParseMouseReport tells the two forms apart by the third byte and passes
 * their numbers to EventOf, which range-checks them. MouseReportTail only measures leftovers and
 * yields no event.
 */
#include "terminal/mouse_report.h"

namespace kelip {
namespace {

constexpr std::size_t kLongestReport = 32;

// Button bits: 0-1 the button (3 none), 4 shift, 8 alt, 16 ctrl, 32 motion,
// 64 the wheel.
std::optional<MouseEvent> EventOf(int code, int column, int row, bool released) {
  // An X10 byte of 32 or less arrives here as 0 or below and gives no event.
  if (column < 1 || row < 1 || column > 255 || row > 255) return std::nullopt;
  MouseEvent event;
  event.row = static_cast<std::uint8_t>(row);
  event.column = static_cast<std::uint8_t>(column);
  const int button = code & 3;
  if (code & 64) {
    event.button = static_cast<std::uint8_t>(4 + button);
  } else {
    event.button = static_cast<std::uint8_t>(button);
  }
  if (released) {
    event.action = MouseEvent::Release;
  } else if (code & 32) {
    event.action = MouseEvent::Drag;
  } else {
    event.action = MouseEvent::Press;
  }
  return event;
}

}  // namespace

MouseParse ParseMouseReport(std::string_view bytes) {
  if (bytes.size() < 3) return {};
  if (bytes[2] == 'M') {  // X10: three bytes of 32 + value
    if (bytes.size() < 6) return {MouseParse::NeedMore, 0, std::nullopt};
    const auto b = static_cast<unsigned char>(bytes[3]);
    const int code = b - 32;
    const int column = static_cast<unsigned char>(bytes[4]) - 32;
    const int row = static_cast<unsigned char>(bytes[5]) - 32;
    // Button bits of 3 without the wheel bit mean release here: byte 35 gives code 3.
    return {MouseParse::Taken, 6, EventOf(code, column, row, (code & 3) == 3 && !(code & 64))};
  }
  if (bytes[2] != '<') return {};
  int values[3] = {0, 0, 0};
  int count = 0;
  bool digits = false;
  for (std::size_t i = 3; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c >= '0' && c <= '9') {
      // Growth stops at six digits, so a long number cannot overflow and a huge coordinate still
      // fails EventOf's limit.
      if (count < 3 && values[count] < 100000) values[count] = values[count] * 10 + (c - '0');
      digits = true;
    } else if (c == ';') {
      ++count;
      digits = false;
    } else if (c == 'M' || c == 'm') {
      const bool whole = count == 2 && digits;
      return {MouseParse::Taken, i + 1, whole ? EventOf(values[0], values[1], values[2], c == 'm') : std::nullopt};
    } else {
      // Length i excludes the unexpected byte, which may begin the next sequence.
      return {MouseParse::Taken, i, std::nullopt};  // broken off: what came is dropped
    }
    // Without this cap, endless digits would return NeedMore forever.
    if (i >= kLongestReport) return {MouseParse::Taken, i + 1, std::nullopt};
  }
  return {MouseParse::NeedMore, 0, std::nullopt};
}

std::size_t MouseReportTail(std::string_view bytes) {
  for (std::size_t i = 0; i < bytes.size() && i < kLongestReport; ++i) {
    const char c = bytes[i];
    if (c == 'M' || c == 'm') return i + 1;
    // A '<' fits only at the front, where the cut fell right before it.
    if (!((c >= '0' && c <= '9') || c == ';' || (c == '<' && i == 0))) return 0;
  }
  return 0;
}

}  // namespace kelip
