#pragma once
// Turns the bytes a terminal sends into KeyCodes. A pure object: it is fed
// bytes and told when the wait for the rest of an escape sequence ran out; it
// never reads anything itself.

#include <deque>
#include <string>
#include <string_view>

#include "console/keycode.h"

namespace kelip {

class KeyDecoder {
 public:
  // How long a lone ESC waits for a following byte before it is the ESC key.
  static constexpr int kEscapeWaitMilliseconds = 40;

  void Feed(std::string_view bytes);
  // No further byte came within the wait: a lone ESC becomes the ESC key, any
  // other unfinished sequence is dropped.
  void Timeout();
  // Bytes of an unfinished sequence are waiting for more.
  bool Pending() const { return !pending_.empty(); }
  bool HasKey() const { return !keys_.empty(); }
  KeyCode NextKey();

 private:
  // Decodes the front of the pending bytes; false when more bytes are needed.
  bool DecodeOne();
  bool DecodeEscape();
  bool DecodeUtf8();
  void Emit(KeyCode key) { keys_.push_back(key); }
  void Drop(std::size_t n) { pending_.erase(0, n); }

  std::string pending_;
  std::deque<KeyCode> keys_;
};

}  // namespace kelip
