// KELIP: a full-screen editor for colour text-mode pictures.

#include <unistd.h>

#include <csignal>
#include <cstdio>

#include "console/console.h"
#include "console/terminal_backend.h"
#include "editor/editor.h"

int main(int argc, char**) {
  if (argc > 1) {
    std::fprintf(stderr, "kelip: takes no arguments\n");
    return 2;
  }
  if (auto reason = kelip::TerminalBackend::CannotStart(STDIN_FILENO, STDOUT_FILENO)) {
    std::fprintf(stderr, "%s\n", reason->c_str());
    return 2;
  }
  int signal = 0;
  {
    kelip::TerminalBackend terminal(STDIN_FILENO, STDOUT_FILENO);
    kelip::Console console(terminal);
    kelip::EditorState state;
    try {
      kelip::StartEditor(console, state);
    } catch (const kelip::StopSignal& stop) {
      signal = stop.signal;
    }
  }
  if (signal != 0) {
    std::signal(signal, SIG_DFL);
    return 128 + signal;
  }
  return 0;
}
