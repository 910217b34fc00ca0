#pragma once
// The command line: `kelip` alone starts the editor as it always has,
// `kelip FILE` starts it with FILE loaded, and --print, --convert, --png,
// --help and --version do their work without the editor's screen.

#include <optional>
#include <string>
#include <vector>

#include "cli/conversion_losses.h"
#include "picture/formats.h"
#include "picture/reader.h"
#include "terminal/terminal_capabilities.h"

namespace kelip {

enum class CommandAction { Edit, Print, Convert, Png, Help, Version, Usage };
enum class ColourChoice { Auto, Always, Never };

struct CommandLine {
  CommandAction action = CommandAction::Edit;
  std::vector<std::string> operands;
  // For Usage: what was wrong, for the line before the usage text.
  std::string problem;
  ColourChoice colour = ColourChoice::Auto;
  std::optional<DrawingFormat> format;
  int rows = 0;     // 0: the picture's extent
  int columns = 0;  // 0: the picture's extent
  bool force = false;
  // Who blinks the editor's blinking cells: the terminal, the program, or
  // (Auto) the program where the terminal is known not to.
  BlinkChoice blink = BlinkChoice::Auto;
  // --mouse, --no-mouse (the editor leaves the mouse to the terminal), or
  // Auto: the mouse's reports except inside GNU screen.
  MouseChoice mouse = MouseChoice::Auto;
  // --strict: a loss is an error, and nothing is written or printed.
  bool strict = false;
  // --first-screen: --print shows rows 1 to 24 only.
  bool firstScreen = false;
  // --no-sauce, --title, --author, --group.
  SauceOptions sauce;
  // --codes and --lf: how the files named are read.
  ReadOptions read;
  // --utf8: a conversion spells the output's characters in UTF-8.
  bool utf8 = false;

  // The file the editor starts with; empty for none.
  std::string StartFile() const;
};

// Reads the options and operands by the usual conventions (getopt_long:
// short options may be grouped, "--" ends the options).
CommandLine ParseCommandLine(int argc, char* argv[]);

// Does what the command line asks, unless that is to start the editor:
// returns the exit status, or nothing when the editor is to start. A start
// file that cannot be read is told on standard error with status 1, before
// anything reaches the terminal.
std::optional<int> RunWithoutEditor(const CommandLine& commandLine);

// The exit statuses.
inline constexpr int kExitFailure = 1;  // a file could not be read or written, or --strict found a loss
inline constexpr int kExitUsage = 2;    // an unknown option or a wrong number of operands

}  // namespace kelip
