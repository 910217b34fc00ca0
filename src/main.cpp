// KELIP: a full-screen editor for colour text-mode pictures.

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/pictures.h"
#include "console/console.h"
#include "terminal/terminal_backend.h"
#include "drawfiles/clipboard.h"
#include "drawfiles/recovery.h"
#include "editor/editor.h"
#include "host/replace_file.h"

int main(int argc, char* argv[]) {
  const kelip::CommandLine commandLine = kelip::ParseCommandLine(argc, argv);
  if (const std::optional<int> status = kelip::RunWithoutEditor(commandLine)) return *status;
  // An in-place save that was cut short left the old bytes of its file in a
  // copy: told before the terminal is taken, so the line stays on the
  // normal screen above the editor's.
  for (const kelip::KeptOldFile& kept : kelip::KeptOldFiles(".")) {
    if (!kept.refused.empty()) {
      std::fprintf(stderr, "kelip: %s\n", kelip::ShownOnTerminal(kept.refused).c_str());
      continue;
    }
    std::fprintf(stderr, "kelip: a save of %s was cut short; its old bytes are in %s\n",
                 kelip::ShownOnTerminal(kept.file).c_str(), kelip::ShownOnTerminal(kept.copy).c_str());
  }
  if (auto reason = kelip::TerminalBackend::CannotStart(STDIN_FILENO, STDOUT_FILENO)) {
    std::fprintf(stderr, "%s\n", reason->c_str());
    return 2;
  }
  // The recovery file goes where the program was started, wherever the
  // browser moves afterwards.
  const std::vector<std::string> recoveryDirectories = kelip::RecoveryDirectories();
  int signal = 0;
  std::string failure;
  std::optional<std::string> recovery;
  bool recoveryFailed = false;
  {
    kelip::TerminalBackend terminal(STDIN_FILENO, STDOUT_FILENO, kelip::CapabilitiesFromEnvironment(), commandLine.blink,
                                    kelip::MouseReported(commandLine.mouse));
    kelip::Console console(terminal);
    kelip::Editor state;
    state.ClipboardFile = kelip::ClipboardFileFromEnvironment();
    // Stopped without the user's say: keep unsaved work before the terminal
    // is given back.
    auto keepDrawing = [&] {
      if (!kelip::HasUnkeptWork(console, state)) return;
      // The undo history goes beside it, the interrupted command a step of its own.
      kelip::RecordInterruptedStep(console, state);
      recovery = kelip::WriteRecoveryFile(kelip::CurrentPicture(console, state), recoveryDirectories,
                                          kelip::HistoryFileBytes(console, state));
      recoveryFailed = !recovery;
    };
    try {
      kelip::StartEditor(console, state, commandLine.StartFile(), commandLine.read);
    } catch (const kelip::SessionEnd& stop) {
      signal = stop.signal;
      keepDrawing();
    } catch (const std::exception& error) {
      failure = error.what();
      keepDrawing();
    }
  }
  // Through Report: a terminal not being read does not hold the program.
  using kelip::TerminalBackend;
  if (recovery) TerminalBackend::Report("kelip: unsaved drawing written to " + *recovery);
  if (recoveryFailed) TerminalBackend::Report("kelip: the unsaved drawing could not be written to a recovery file");
  if (!failure.empty()) {
    // Only printable bytes of the message reach the terminal.
    for (char& c : failure) {
      if (static_cast<unsigned char>(c) < 32 || c == 127) c = '?';
    }
    TerminalBackend::Report("kelip: " + failure);
    return 1;
  }
  if (signal != 0) {
    std::signal(signal, SIG_DFL);
    return 128 + signal;
  }
  return 0;
}
