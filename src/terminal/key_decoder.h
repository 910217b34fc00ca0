#pragma once
// Turns the bytes a terminal sends into KeyCodes. A pure object: it is fed
// bytes and told when the wait for the rest of an escape sequence ran out; it
// never reads anything itself.

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "page/keycode.h"

namespace kelip {

// The meaning of the sequences ESC [ 23 ~ to ESC [ 34 ~, which differs between
// terminals that send the same bytes.
enum class KeyProfile : std::uint8_t {
  // rxvt's numbering, which xterm-like terminals never contradict for a key
  // the program uses: ESC [ 23 ~ to ESC [ 34 ~ are SHIFT-F1 to SHIFT-F10.
  Common,
  // The Linux console (Debian's US keymap): ESC [ 23 ~ and ESC [ 24 ~ are F11
  // and F12, ESC [ 25 ~ to ESC [ 34 ~ are SHIFT-F1 to SHIFT-F8 (its F13 to
  // F20). SHIFT-F9, SHIFT-F10 and CTRL-F1 send nothing there.
  LinuxConsole,
};

class KeyDecoder {
 public:
  explicit KeyDecoder(KeyProfile profile = KeyProfile::Common) : profile_(profile) {}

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

  KeyProfile profile_;
  std::string pending_;
  std::deque<KeyCode> keys_;
  // A mouse report's start was dropped at a timeout: its rest may follow.
  bool mouseTail_ = false;
};

}  // namespace kelip
