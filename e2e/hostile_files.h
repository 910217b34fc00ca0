#pragma once
// Files whose names and contents would steer a terminal that got them raw:
// every test of what reaches the terminal uses the same ones.

#include <string>
#include <utility>
#include <vector>

namespace kelip::e2e {

inline std::string AllBytes(int from, int to) {
  std::string s;
  for (int b = from; b <= to; ++b) s.push_back(static_cast<char>(b));
  return s;
}

inline std::vector<std::pair<std::string, std::string>> HostileFiles() {
  std::string controls;  // every control byte but CR (a line end) and 26 (the file's end)
  for (int b = 1; b < 32; ++b) {
    if (b != 13 && b != 26) controls.push_back(static_cast<char>(b));
  }
  controls += "\x7f";
  return {
      {"OSC.ANS", "\x1b]0;owned title\x07\x1b]2;second\x1b\\\x1b]52;c;SGVsbG8=\x07\x1b]8;;http://x\x1b\\link\r\n"},
      {"DCS.ANS", "\x1bP+q544e\x1b\\\x1bPq#0;2;0;0;0\x1b\\\x1b_apc payload\x1b\\\x1b^pm\x1b\\\x1bX sos\x1b\\text\r\n"},
      {"MODES.ANS", "\x1b[?1049l\x1b[?1000h\x1b[?1006h\x1b[?2004h\x1b[?25l\x1b[6n\x1b[c\x1b[>c\x1b[21t\x1b" "c"
                    "\x1b[!p\x1b[4h\x1b[20h\x1b#8\x1b(0qqq\x1b[3;1r\x1b[1 q"},
      {"C1.ASC", AllBytes(0x80, 0x9F) + "\x9b?1049l\x9d" "0;t\x07\x90q\x9c\x9e\x9f"},
      {"CTRL.ASC", controls + "\r\n" + controls},
      {"UTF8.ASC", "\xc2\x9b?1049l\xc2\x9d" "0;t\xc2\x9c\xe2\x80\xae\xed\xa0\x80\xf4\x90\x80\x80\xc0\xaf"},
      {"TITLE.MNU", "\x03" "A\x1b]0;heart title\x07\x03" "B\x1bk title\x1b\\\x03\x9b" "2J"},
      {"\x1b]0;N\x07\x9b\xff.A", "named\x1b]0;x\x07"},
      {"\x1b[?1000h\xc3", "\x9b" "2J"},
  };
}

}  // namespace kelip::e2e
