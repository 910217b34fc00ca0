/*
 * Runs a program inside a detached tmux server and reads its screen back, for tests that act as a
 * person at the keyboard. Each action is a tmux command line run through Shell() on the session's
 * own socket. Keys, typed text and raw bytes go in with send-keys; text, coloured cells and the
 * cursor come out of captures. Since a key is sent without waiting for its effect, a test follows
 * input with one of the waits, which poll the captured lines until a condition holds or time runs
 * out.
 */
#include "tmux_session.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace kelip::e2e {

// Collects standard output only; the exit status is dropped, and a pipe that cannot be opened
// gives the same empty string as a silent command.
std::string Shell(const std::string& command) {
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return output;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
  pclose(pipe);
  return output;
}

bool Installed(const std::string& program) {
  return Shell("command -v " + program + " >/dev/null && echo yes") == "yes\n";
}

std::string Quote(const std::string& text) {
  std::string quoted = "'";
  for (char c : text) {
    if (c == '\'') {
      // Closes the quoted part, adds an escaped quote and opens a new part: it's becomes
      // 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

std::string WithTerminalCheck(const std::string& program, const std::string& afterwards) {
  // Semicolons let the later steps run however the program ends, and $? must be read directly
  // after it. As after.txt is written last, a test that finds text in it can rely on status.txt.
  // Both arguments go in as shell text, so callers quote their own paths.
  return "sh -c " + Quote("stty -a > before.txt; " + program + "; echo $? > status.txt; stty -a > after.txt; " +
                          afterwards);
}

std::string MakeTempDirectory() {
  const char* base = std::getenv("TMPDIR");
  std::string pattern = std::string(base && *base ? base : "/tmp") + "/kelip-e2e-XXXXXX";
  // mkdtemp replaces the X's in place, so pattern then holds the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

// A missing file reads as empty, which lets tests poll for one that is yet to be written.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TmuxSession::TmuxSession(const std::string& command, const std::string& directory, int columns, int rows) {
  static int counter = 0;
  // Process id and counter give each session a server of its own, so the destructor's kill-server
  // ends no other.
  socket_ = "kelip-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
  // The user's tmux configuration is kept out. The escaped semicolons reach tmux as command
  // separators. Without the status bar the pane has all the rows, and remain-on-exit keeps the
  // last screen and exit status readable after the program ends.
  Tmux("-f /dev/null new-session -d -s main -x " + std::to_string(columns) + " -y " + std::to_string(rows) +
       " -c " + Quote(directory) + " " + Quote(command) + " \\; set -g status off \\; set -g remain-on-exit on");
}

TmuxSession::~TmuxSession() { Tmux("kill-server"); }

std::string TmuxSession::Tmux(const std::string& arguments) {
  return Shell("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
}

void TmuxSession::Keys(const std::vector<std::string>& keys) {
  for (const std::string& key : keys) Tmux("send-keys -t main " + Quote(key));
}

// With -l the text is taken literally: "Space" is typed as five letters, where Keys() would press
// the space bar.
void TmuxSession::Type(const std::string& text) { Tmux("send-keys -t main -l " + Quote(text)); }

void TmuxSession::Bytes(const std::string& bytes) {
  std::string hex;
  char buffer[4];
  // Unsigned, so that 0x9b prints as 9b and is not sign-extended beyond the buffer's two digits,
  // space and terminator.
  for (unsigned char c : bytes) {
    std::snprintf(buffer, sizeof buffer, "%02x ", c);
    hex += buffer;
  }
  Tmux("send-keys -t main -H " + hex);
}

std::vector<std::string> TmuxSession::Lines() {
  std::vector<std::string> lines;
  // -N keeps trailing blanks, so tests can compare rows at full width.
  std::istringstream in(Tmux("capture-pane -p -N -t main"));
  std::string line;
  while (std::getline(in, line)) lines.push_back(line);
  return lines;
}

namespace {

// One SGR sequence's parameters applied to the pen, as tmux writes them.
void ApplySgr(const std::string& parameters, ScreenCell& pen) {
  std::vector<int> values;
  std::stringstream s(parameters);
  std::string item;
  while (std::getline(s, item, ';')) values.push_back(item.empty() ? 0 : std::atoi(item.c_str()));
  // A sequence without parameters is a reset, the same as 0.
  if (values.empty()) values.push_back(0);
  for (std::size_t i = 0; i < values.size(); ++i) {
    const int v = values[i];
    if (v == 0) {
      pen = ScreenCell{};
    } else if (v == 1) {
      pen.bold = true;
    } else if (v == 22) {
      pen.bold = false;
    } else if (v == 5) {
      pen.blink = true;
    } else if (v == 25) {
      pen.blink = false;
    } else if (v >= 30 && v <= 37) {
      pen.foreground = v - 30;
    } else if (v >= 90 && v <= 97) {
      // Bright colours follow the eight normal ones: 93 gives 11.
      pen.foreground = v - 90 + 8;
    } else if (v == 39) {
      pen.foreground = -1;
    } else if (v >= 40 && v <= 47) {
      pen.background = v - 40;
    } else if (v >= 100 && v <= 107) {
      pen.background = v - 100 + 8;
    } else if (v == 49) {
      pen.background = -1;
    } else if ((v == 38 || v == 48) && i + 1 < values.size()) {
      if (values[i + 1] == 5 && i + 2 < values.size()) {
        (v == 38 ? pen.foreground : pen.background) = values[i + 2];
        i += 2;
      } else if (values[i + 1] == 2) {
        // Skips the mode and the three colour components, which would otherwise be read as codes
        // of their own; the pen keeps its colour.
        i += 4;
      }
    }
  }
}

}  // namespace

std::vector<std::vector<ScreenCell>> TmuxSession::Cells() {
  const std::string text = Tmux("capture-pane -p -e -N -t main");
  std::vector<std::vector<ScreenCell>> rows;
  std::vector<ScreenCell> row;
  // Declared outside the loop because colours carry over from one row to the next.
  ScreenCell pen;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      rows.push_back(row);
      row.clear();
      ++i;
    } else if (c == 0x1b && i + 1 < text.size() && text[i + 1] == '[') {
      std::size_t j = i + 2;
      while (j < text.size() && !(text[j] >= 0x40 && text[j] <= 0x7e)) ++j;
      if (j < text.size() && text[j] == 'm') ApplySgr(text.substr(i + 2, j - i - 2), pen);
      i = j + 1;
    } else {
      // The lead byte gives the UTF-8 length: 0xE2 means three bytes, so a box-drawing character
      // fills one cell.
      std::size_t length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
      ScreenCell cell = pen;
      cell.glyph = text.substr(i, length);
      row.push_back(cell);
      i += length;
    }
  }
  if (!row.empty()) rows.push_back(row);
  for (auto& r : rows) {
    ScreenCell blank;
    while (r.size() < 80) r.push_back(blank);
  }
  return rows;
}

std::pair<int, int> TmuxSession::Cursor() {
  const std::string out = Tmux("display-message -p -t main '#{cursor_y} #{cursor_x}'");
  int y = 0, x = 0;
  std::sscanf(out.c_str(), "%d %d", &y, &x);
  // tmux counts from 0, the editor's status line from 1.
  return {y + 1, x + 1};
}

bool TmuxSession::WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
                          std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    const std::vector<std::string> lines = Lines();
    if (ready(lines)) return true;
    // Checked after the screen, so even a zero timeout gets one look.
    if (std::chrono::steady_clock::now() > deadline) {
      std::fprintf(stderr, "The screen when the wait ran out:\n");
      for (const std::string& line : lines) std::fprintf(stderr, "|%s|\n", line.c_str());
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
}

bool TmuxSession::WaitForText(const std::string& text, std::chrono::milliseconds timeout) {
  return WaitFor(
      [&](const std::vector<std::string>& lines) {
        for (const auto& line : lines) {
          if (line.find(text) != std::string::npos) return true;
        }
        return false;
      },
      timeout);
}

bool TmuxSession::WaitForTitle() { return WaitForText("-   K E L I P   -"); }

bool TmuxSession::WaitForEditorIdle() {
  return WaitFor([&](const std::vector<std::string>& lines) {
    if (lines.size() < 25) return false;
    for (int row = 0; row < 24; ++row) {
      if (lines[static_cast<std::size_t>(row)].find_first_not_of(' ') != std::string::npos) return false;
    }
    if (lines[24].rfind(" 12, 40", 0) != 0 || lines[24].find("\u2502Pg: 1\u2502") == std::string::npos) return false;
    return Cursor() == std::make_pair(12, 40);
  });
}

// The title takes the first key and the editor never sees it. The key goes
// only once the title shows, since the terminal drops what was typed before
// the program set it up.
bool TmuxSession::WaitForEditor() {
  if (!WaitForTitle()) return false;
  Keys({"Space"});
  return WaitForEditorIdle();
}

bool TmuxSession::Ended() { return Tmux("display-message -p -t main '#{pane_dead}'").rfind("1", 0) == 0; }

int TmuxSession::ExitStatus() {
  // An empty reply also becomes 0, so the number means nothing until Ended() is true.
  return std::atoi(Tmux("display-message -p -t main '#{pane_dead_status}'").c_str());
}

int TmuxSession::PanePid() { return std::atoi(Tmux("display-message -p -t main '#{pane_pid}'").c_str()); }

// Each answer waits for its question. The last two Enters accept 24 rows and 80 columns. True
// means that the answers were sent, so callers still wait for a sign of the saved file.
bool SaveAsAnsi(TmuxSession& tmux, const std::string& name) {
  tmux.Keys({"M-s"});
  if (!tmux.WaitForText("Save file in which Format [Ansi - Ascii - Heart]:")) return false;
  tmux.Type("A");
  if (!tmux.WaitForText("Please Enter File Name:")) return false;
  tmux.Type(name);
  tmux.Keys({"Enter"});
  if (!tmux.WaitForText("Number of Rows to Save [1 to 24] - (24 default):")) return false;
  tmux.Keys({"Enter"});
  if (!tmux.WaitForText("Number of Columns to Save [1 to 80] - (80 default):")) return false;
  tmux.Keys({"Enter"});
  return true;
}

}  // namespace kelip::e2e
