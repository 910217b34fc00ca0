#pragma once
// Runs a program in a private tmux server at 80x25 and reads its screen the
// way a person would see it: glyphs and colours of every cell.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace kelip::e2e {

struct ScreenCell {
  std::string glyph = " ";  // UTF-8
  int foreground = -1;      // 0-15 in ANSI order (1 red, 4 blue), -1 default
  int background = -1;      // 0-7 in ANSI order, -1 default
  bool blink = false;
  bool bold = false;  // SGR 1: how an intense foreground 8-15 may arrive
};

class TmuxSession {
 public:
  // Starts the shell command in a new pane of the given size, in a directory.
  TmuxSession(const std::string& command, const std::string& directory, int columns = 80, int rows = 25);
  ~TmuxSession();
  TmuxSession(const TmuxSession&) = delete;
  TmuxSession& operator=(const TmuxSession&) = delete;

  // Waits until the editor is up and takes keys: the title screen at
  // start-up shows, one key ends it, and the editor waits with its status
  // line drawn. False when it did not come up.
  bool WaitForEditor();
  // The steps of WaitForEditor: the title's banner shows on row 25 (the
  // program reads keys from then on); the title is over and the editor waits
  // for keys: rows 1-24 blank, the status line drawn, the cursor at 12, 40.
  bool WaitForTitle();
  bool WaitForEditorIdle();

  // Keys as tmux names them ("Left", "F1", "S-F6", "C-c", "M-s", "Escape").
  void Keys(const std::vector<std::string>& keys);
  // Text typed as it stands.
  void Type(const std::string& text);
  // Raw bytes sent to the pane, as if the terminal had sent them.
  void Bytes(const std::string& bytes);

  // The screen's rows as plain UTF-8 text, trailing blanks kept to 80 columns.
  std::vector<std::string> Lines();
  // Every cell with its colours.
  std::vector<std::vector<ScreenCell>> Cells();
  // The cursor position, 1-based.
  std::pair<int, int> Cursor();

  // Waits until the predicate holds on the screen lines, up to the timeout.
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
               std::chrono::milliseconds timeout = std::chrono::seconds(10));
  bool WaitForText(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(10));
  // Whether the pane's program has ended, and its exit status.
  bool Ended();
  int ExitStatus();
  int PanePid();

  // Runs a tmux command on this session's server and returns what it printed.
  std::string Tmux(const std::string& arguments);
  // The server's socket name (tmux -L), for a client of its own.
  const std::string& Socket() const { return socket_; }

 private:
  std::string socket_;
};

// A shell command that runs the program (a shell word or more) between two
// records of the terminal's modes, before.txt and after.txt in the pane's
// directory, keeps its exit status in status.txt, and then runs `afterwards`
// (by default it waits, so that the pane stays).
std::string WithTerminalCheck(const std::string& program, const std::string& afterwards = "sleep 30");

// Runs a shell command and returns its standard output.
std::string Shell(const std::string& command);
// Whether the program is on the PATH.
bool Installed(const std::string& program);
// A new empty directory under the system's temporary directory.
std::string MakeTempDirectory();
std::string ReadFile(const std::string& path);
// A shell word that stands for the text as it is.
std::string Quote(const std::string& text);

// ALT-S in Ansi format under a new name, with every row and column: each
// question of the save dialog waited for and answered. False when one of
// them did not show.
bool SaveAsAnsi(TmuxSession& tmux, const std::string& name);

}  // namespace kelip::e2e
