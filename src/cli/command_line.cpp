/*
 * Turns the program's arguments into a CommandLine and carries out every action that needs no
 * editor. ParseCommandLine scans the options, then checks which of them go together; a mistake
 * comes back as a CommandLine whose action is Usage, so the caller has one path for good and bad
 * input. RunWithoutEditor then picks the worker for the action and returns its exit status, or
 * nothing when the editor is to start. The workers rely on the operand counts and the format
 * checked in parsing and do not check them again. Files pass through reading, a report of losses
 * and only then writing, so a refusal comes before any output.
 */
#include "cli/command_line.h"

#include <getopt.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <map>
#include <string_view>

#include "cli/pictures.h"
#include "cli/png_image.h"
#include "host/dos_names.h"
#include "terminal/terminal_capabilities.h"

namespace kelip {
namespace {

constexpr std::string_view kVersion = "kelip 1.1a\n";

// Kept apart from kOptions because a wrong option prints this short part alone, on standard error,
// while --help prints both on standard output.
constexpr std::string_view kUsage =
    "Usage: kelip [--blink=WHO] [--mouse|--no-mouse] [READING] [FILE]\n"
    "       kelip --print [--color=WHEN] [--first-screen] [--strict] [READING] FILE...\n"
    "       kelip --convert [--format=FORMAT] [--rows=R] [--columns=C] [--force] [--strict] [--utf8] [READING] [SAUCE] IN OUT\n"
    "       kelip --convert --format=FORMAT [--rows=R] [--columns=C] [--force] [--strict] [--utf8] [READING] [SAUCE] IN... DIR/\n"
    "       kelip --png [READING] PICTURE OUT.png\n";

// The limits in this text (35 and 20 characters, columns 1-80, rows 1-24) are typed in and not
// taken from the constants the code checks against, so a change to those constants has to be
// repeated here.
constexpr std::string_view kOptions =
    "\n"
    "With no FILE, start the editor with an empty drawing; with FILE, start it\n"
    "with FILE loaded (a new drawing under that name when there is no such file).\n"
    "In the editor ALT-H lists the keys and ALT-K the keys beyond them (ALT-B\n"
    "saves in a board's colour codes; PgDn and PgUp turn ALT-K's pages).\n"
    "\n"
    "      --blink=WHO      who makes blinking cells blink in the editor: auto\n"
    "                       (the default: KELIP itself where the terminal is\n"
    "                       known not to blink text, as kitty, alacritty and\n"
    "                       rxvt), terminal, or self (KELIP draws and blanks them)\n"
    "      --mouse          take the mouse's clicks and drags, also inside GNU\n"
    "                       screen (where ESC then comes only with the next key)\n"
    "      --no-mouse       leave the mouse to the terminal (its own selection);\n"
    "                       the default inside GNU screen\n"
    "  -p, --print          write each picture to standard output as the editor\n"
    "                       shows it, in UTF-8, every row down to the last one used\n"
    "      --first-screen   --print rows 1-24 only, the first screen of a tall picture\n"
    "      --color[=WHEN]   colours for --print: auto (the default: only when\n"
    "                       standard output is a terminal), always or never;\n"
    "                       24-bit colours where COLORTERM says the terminal takes them\n"
    "  -c, --convert        read IN and write it to OUT, or each IN into DIR\n"
    "      --format=FORMAT  ascii, ansi, heart, pipe, ctrl-a, pcboard, bin or xbin;\n"
    "                       else from OUT's extension (.ASC, .ANS, .MNU, .PIP,\n"
    "                       .MSG, .PCB, .BIN or .XB, any case)\n"
    "      --rows=R         save rows 1 to R rather than the picture's extent\n"
    "      --columns=C      save columns 1 to C (1-80) rather than the picture's extent\n"
    "      --utf8           write the characters in UTF-8 (a picture read from\n"
    "                       UTF-8 is written so anyway)\n"
    "  -f, --force          replace an existing OUT (never the input itself with a\n"
    "                       picture that loses anything)\n"
    "      --strict         treat any loss as an error: exit 1, write nothing\n"
    "      --png            draw PICTURE as a PNG image: every row, 80 columns,\n"
    "                       the VGA font, iCE colours as its SAUCE record says\n"
    "READING options, for FILE, the files of --print, the inputs of --convert\n"
    "and the PICTURE of --png:\n"
    "      --codes=BOARD    read in a board's colour codes: pipe, ctrl-a or pcboard\n"
    "                       (else only a name ending in .PIP, .MSG or .PCB is)\n"
    "      --lf             LF alone ends a line (Unix text); else it is a cell\n"
    "SAUCE options of --convert (the input's SAUCE record is kept by default):\n"
    "      --no-sauce       write no SAUCE record\n"
    "      --title=TEXT     set its title (35 characters), --author=TEXT and\n"
    "      --group=TEXT     its author and group (20 characters each)\n"
    "  -h, --help           show this help and exit\n"
    "  -V, --version        show the version and exit\n"
    "\n"
    "What a picture loses (bytes after an end of text, colours or bytes the format\n"
    "cannot carry, ...) is told on standard error, one line per kind.\n"
    "\n"
    "Exit status: 0 when all went well, 1 when a file could not be read or\n"
    "written or --strict found a loss, 2 for a wrong option or number of files.\n";

// The values start at 256, above any character, so that none can be mistaken for a short option's
// letter. OptionAsGiven uses the same border to tell the two kinds apart.
enum LongOnly : int {
  kColourOption = 256,
  kFormatOption,
  kRowsOption,
  kColumnsOption,
  kStrictOption,
  kNoSauceOption,
  kTitleOption,
  kAuthorOption,
  kGroupOption,
  kBlinkOption,
  kMouseOption,
  kNoMouseOption,
  kFirstScreenOption,
  kCodesOption,
  kLineFeedOption,
  kUtf8Option,
  kPngOption,
};

// Options with a short form return its letter, so -p and --print reach the same case. The row of
// nulls must stay last, since getopt_long stops there. It also takes unambiguous beginnings such
// as --conv, so a new name can make a shortened one ambiguous.
constexpr option kLongOptions[] = {
    {"print", no_argument, nullptr, 'p'},
    {"convert", no_argument, nullptr, 'c'},
    {"force", no_argument, nullptr, 'f'},
    {"help", no_argument, nullptr, 'h'},
    {"version", no_argument, nullptr, 'V'},
    {"color", optional_argument, nullptr, kColourOption},
    {"colour", optional_argument, nullptr, kColourOption},
    {"format", required_argument, nullptr, kFormatOption},
    {"rows", required_argument, nullptr, kRowsOption},
    {"columns", required_argument, nullptr, kColumnsOption},
    {"blink", required_argument, nullptr, kBlinkOption},
    {"mouse", no_argument, nullptr, kMouseOption},
    {"no-mouse", no_argument, nullptr, kNoMouseOption},
    {"first-screen", no_argument, nullptr, kFirstScreenOption},
    {"codes", required_argument, nullptr, kCodesOption},
    {"lf", no_argument, nullptr, kLineFeedOption},
    {"strict", no_argument, nullptr, kStrictOption},
    {"no-sauce", no_argument, nullptr, kNoSauceOption},
    {"title", required_argument, nullptr, kTitleOption},
    {"author", required_argument, nullptr, kAuthorOption},
    {"group", required_argument, nullptr, kGroupOption},
    {"utf8", no_argument, nullptr, kUtf8Option},
    {"png", no_argument, nullptr, kPngOption},
    {nullptr, 0, nullptr, 0},
};

// Starts from a fresh CommandLine, so nothing taken from the options before the mistake is carried
// along.
CommandLine Usage(std::string problem) {
  CommandLine usage;
  usage.action = CommandAction::Usage;
  usage.problem = std::move(problem);
  return usage;
}

// A whole number from 1 to largest, digits only.
std::optional<int> Count(std::string_view text, int largest) {
  // Five digits at most keep n at 99999 or less, so the sum below cannot overflow an int. Leading
  // zeros count as digits: "00012" gives 12, but "000012" is refused.
  if (text.empty() || text.size() > 5) return std::nullopt;
  int n = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  if (n < 1 || n > largest) return std::nullopt;
  return n;
}

// The option getopt_long has just refused: a short one by its letter, a long
// one as written (optopt holds a long option's value, 256 and up, or 0).
std::string OptionAsGiven(char* argv[]) {
  // In a group such as -px only the refused letter is named, here "-x", and not the whole
  // argument.
  if (optopt > 0 && optopt < 256) return std::string("-") + static_cast<char>(optopt);
  return argv[optind - 1];
}

// The test for an empty name must come first, because back() on an empty view is undefined. A
// backslash counts as well as a slash.
bool EndsInSlash(std::string_view name) { return !name.empty() && (name.back() == '/' || name.back() == '\\'); }

// Several inputs, or an output that is a directory.
bool IntoDirectory(const std::vector<std::string>& operands) {
  // Needs at least one operand, as back() is taken; both callers come here with two or more. With
  // three operands the last one is a directory even if nothing of that name exists, and Convert
  // reports that.
  return operands.size() > 2 || EndsInSlash(operands.back()) || IsDirectory(operands.back());
}

// True means only that the stream took all the bytes. They may still sit in its buffer, so an
// error such as a full disk can first show in FinishOutput.
bool Write(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

// The reason is passed through ShownOnTerminal too, because it can contain file names, as the
// clash message in Convert does.
void Complain(std::string_view name, std::string_view reason) {
  std::fprintf(stderr, "kelip: %s: %s\n", ShownOnTerminal(name).c_str(), ShownOnTerminal(reason).c_str());
}

// Standard output flushed; a failure is told and gives status 1.
int FinishOutput(int status) {
  // ferror also reports a write that failed earlier, which is why callers may ignore what Write
  // returns or simply stop. errno can be 0 by then, and EIO stands in so that the message still
  // gives an error.
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    Complain("standard output", std::strerror(errno != 0 ? errno : EIO));
    return kExitFailure;
  }
  return status;
}

// What a file loses, told on standard error, one line per kind.
void TellLosses(std::string_view name, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) Complain(name, line);
}

// The losses of a conversion: what the reading left out, and what the output
// format cannot carry.
std::vector<std::string> ConversionLosses(const PictureOnCommandLine& named, const Picture& picture,
                                          DrawingFormat format, int rows, int columns) {
  std::vector<std::string> lines = ReadLossLines(named.losses);
  for (std::string& line : SaveLossLines(picture, format, rows, columns)) lines.push_back(std::move(line));
  return lines;
}

// Whether a conversion with these losses may be written: --strict refuses
// any loss, and the input itself is never replaced by a picture that loses
// anything, --force or not. A refusal is told.
bool LossesAllowWriting(const CommandLine& commandLine, const std::string& input, const std::string& output,
                        const std::vector<std::string>& losses) {
  // A conversion that loses nothing may replace its own input; whether an existing output may be
  // replaced at all is decided earlier, in ConvertOne.
  if (losses.empty()) return true;
  if (commandLine.strict) {
    Complain(output, "not written: the conversion loses what is said above (--strict)");
    return false;
  }
  if (SameFile(input, output)) {
    Complain(output, "not replaced: it is the input itself, and the conversion loses what is said above");
    return false;
  }
  return true;
}

// Each file stands alone: one that cannot be read, or that --strict refuses, sets the status to
// failure and the next one is still printed. colours left empty means plain text without escape
// sequences.
int Print(const CommandLine& commandLine) {
  std::optional<ColourMode> colours;
  if (commandLine.colour == ColourChoice::Always ||
      (commandLine.colour == ColourChoice::Auto && isatty(STDOUT_FILENO))) {
    colours = ColourModeFromEnvironment();
  }
  int status = 0;
  for (const std::string& name : commandLine.operands) {
    if (const std::optional<FileProblem> problem = CannotRead(name)) {
      Complain(name, problem->reason);
      status = kExitFailure;
      continue;
    }
    const PictureOnCommandLine named = ReadNamedPicture(name, commandLine.read);
    if (!named.error.empty()) {
      Complain(name, named.error);
      status = kExitFailure;
      continue;
    }
    const std::vector<std::string> losses = ReadLossLines(named.losses);
    TellLosses(name, losses);
    // The losses have been told by now; --strict only keeps this picture's text from being
    // written.
    if (commandLine.strict && !losses.empty()) {
      status = kExitFailure;
      continue;
    }
    Picture picture = named.picture;
    // The cut is made before PictureText sees the picture, so the rows it writes are worked out
    // from the first screen alone and not from the whole height.
    if (commandLine.firstScreen) picture.cells.resize(kPictureBytes);
    // Once standard output fails, the remaining files would fail as well. The stream keeps its
    // error mark, and FinishOutput turns that into the message and status 1.
    if (!Write(stdout, PictureText(picture, colours))) break;
  }
  return FinishOutput(status);
}

// Draws the picture as a PNG image, every row it holds anything in.
int Png(const CommandLine& commandLine) {
  // Both operands exist, because parsing refuses --png with any count but two.
  const std::string& input = commandLine.operands[0];
  const std::string& output = commandLine.operands[1];
  if (const std::optional<FileProblem> problem = CannotRead(input)) {
    Complain(input, problem->reason);
    return kExitFailure;
  }
  const PictureOnCommandLine named = ReadNamedPicture(input, commandLine.read);
  if (!named.error.empty()) {
    Complain(input, named.error);
    return kExitFailure;
  }
  // Losses are only told here and never stop the image, since --strict is not accepted with --png.
  TellLosses(input, ReadLossLines(named.losses));
  // An empty picture has an extent of 0 rows, and max makes that an image of one row. An empty
  // string from WritePng means success.
  const std::string problem = WritePng(named.picture, std::max(PictureExtent(named.picture).rows, 1), output);
  if (!problem.empty()) {
    Complain(output, problem);
    return kExitFailure;
  }
  return 0;
}

// The batch's progress on standard error, where it is a terminal: the files
// done of all and the one being converted, on one row redrawn at most ten
// times a second; taken away before any other line is told and when the
// batch ends. Where standard error is no terminal, nothing.
class ProgressLine {
 public:
  // The width stays at 80 when the terminal does not tell its size or reports 0. Asking for more
  // than 1 keeps width_ - 1 at 1 or more in Show, where a width of 0 would wrap round to a huge
  // unsigned number.
  explicit ProgressLine(std::size_t all) : all_(all), terminal_(isatty(STDERR_FILENO) == 1) {
    struct winsize size {};
    if (terminal_ && ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 1) width_ = size.ws_col;
  }
  // Takes the line away on every way out of Convert once the object exists. Copying is deleted so
  // that two objects never believe they own the same row.
  ~ProgressLine() { Clear(); }
  ProgressLine(const ProgressLine&) = delete;
  ProgressLine& operator=(const ProgressLine&) = delete;

  void Show(std::size_t done, std::string_view name) {
    if (!terminal_) return;
    const auto now = std::chrono::steady_clock::now();
    // A line shown at 0 ms holds back calls until 100 ms: one at 40 ms is dropped, one at 100 ms
    // is drawn. After Clear the line is no longer shown, so the next call draws at once, whatever
    // the time.
    if (shown_ && now < next_) return;
    next_ = now + std::chrono::milliseconds(100);
    std::string line = "kelip: " + std::to_string(done) + " of " + std::to_string(all_) + ": " + ShownOnTerminal(name);
    // Within one row (a byte a column at most), cut between characters, so
    // that the carriage return takes it all away.
    std::size_t fits = std::min(line.size(), width_ - 1);
    while (fits > 0 && fits < line.size() && (static_cast<unsigned char>(line[fits]) & 0xC0) == 0x80) --fits;
    // With a width of 80 and a line of 100 bytes, fits starts at 79. If byte 79 continues a UTF-8
    // character, the loop steps back to that character's first byte and the whole character is
    // left out.
    line.resize(fits);
    // The erase at the end removes what is left of a longer line drawn before. Sending everything
    // in one write keeps the row from being seen half drawn.
    const std::string text = "\r" + line + "\x1b[K";
    std::fwrite(text.data(), 1, text.size(), stderr);
    shown_ = true;
  }
  // Does nothing when no line stands, so it can be called before any message without sending
  // escape sequences to a stream that is no terminal.
  void Clear() {
    if (!shown_) return;
    std::fputs("\r\x1b[K", stderr);
    shown_ = false;
  }

 private:
  std::size_t all_;
  bool terminal_;
  std::size_t width_ = 80;
  bool shown_ = false;
  // The earliest time at which a line already standing may be redrawn.
  std::chrono::steady_clock::time_point next_{};
};

// Reads one input and writes one output (host paths both); false when it
// could not. In a batch, the output directory's sweep and sync are the
// batch's, an output the batch found free is written without looking again,
// and the progress line goes before anything is told.
bool ConvertOne(const CommandLine& commandLine, const std::string& input, const std::string& output,
                DrawingFormat format, WriteBatch* batch = nullptr, bool outputFree = false,
                ProgressLine* progress = nullptr) {
  // Used in place of Complain throughout this function, so that a message never lands on the
  // progress row.
  const auto complain = [&](std::string_view name, std::string_view reason) {
    if (progress) progress->Clear();
    Complain(name, reason);
  };
  // The input is read before the output is looked at, so with an unreadable input and an existing
  // output the user is told about the input.
  const NamedInput read = ReadNamedInput(input, commandLine.read);
  if (read.problem) {
    complain(input, read.problem->reason);
    return false;
  }
  // Without --force this also refuses a conversion onto the input itself, whatever it loses.
  // outputFree spares a second look at a name that Convert has just found unused.
  if (!commandLine.force && !outputFree && NameExists(output)) {
    complain(output, std::strerror(EEXIST));
    return false;
  }
  const PictureOnCommandLine& named = read.named;
  if (!named.error.empty()) {
    complain(input, named.error);
    return false;
  }
  const Extent extent = PictureExtent(named.picture);
  // An empty picture is saved as the editor's smallest rectangle.
  const int rows = commandLine.rows > 0 ? commandLine.rows : std::max(extent.rows, 1);
  // Each side is chosen separately: for an extent of 12 rows by 40 columns, --rows=5 alone saves
  // rows 1 to 5 and columns 1 to 40.
  const int columns = commandLine.columns > 0 ? commandLine.columns : std::max(extent.columns, 1);
  Picture picture = named.picture;
  picture.sauce = SauceToWrite(named.picture.sauce, commandLine.sauce);
  // Only a CP437 picture is switched; one with another encoding keeps it.
  if (commandLine.utf8 && picture.encoding == TextEncoding::Cp437) picture.encoding = TextEncoding::Utf8;
  // Judged on the copy as it will be written, so this must follow the changes to its SAUCE record
  // and encoding.
  const std::vector<std::string> losses = ConversionLosses(named, picture, format, rows, columns);
  // TellLosses and LossesAllowWriting write straight to standard error, so the progress row has to
  // go first. Without losses neither says anything and the row may stay.
  if (progress && !losses.empty()) progress->Clear();
  TellLosses(input, losses);
  // Decided before a byte is written, so a refusal leaves an existing output as it was.
  if (!LossesAllowWriting(commandLine, input, output, losses)) return false;
  // Written up to the picture's extent, described as the 80-column screen
  // it is drawn on unless --columns chose fewer, as the editor's save does.
  const std::string bytes =
      PictureFileBytes(picture, format, rows, columns, commandLine.columns > 0 ? commandLine.columns : kColumns);
  // Without a batch the file is replaced on its own. In a batch, a name found free takes the call
  // for new files, and any other name the one that replaces.
  const FileWriteResult written = !batch       ? ReplaceHostFile(output, bytes)
                                  : outputFree ? WriteNewFileInBatch(output, bytes, *batch)
                                               : ReplaceFileInBatch(output, bytes, *batch);
  if (!written.written) {
    complain(output, written.reason);
    return false;
  }
  return true;
}

// A single output has its format settled here; a directory gets one output per input, and a failed
// input does not stop the others. The status is 1 if any of them failed.
int Convert(const CommandLine& commandLine) {
  const std::vector<std::string>& operands = commandLine.operands;
  if (!IntoDirectory(operands)) {
    // A given --format wins over the name: OUT.PCB with --format=bin is written as bin.
    const std::optional<DrawingFormat> format = commandLine.format ? commandLine.format : FormatOfName(operands[1]);
    if (!format) {
      std::fprintf(stderr,
                   "kelip: %s: the format is not known from the name (.ASC, .ANS, .MNU, .PIP, .MSG, .PCB, .BIN or .XB); give --format\n",
                   ShownOnTerminal(operands[1]).c_str());
      return kExitUsage;
    }
    return ConvertOne(commandLine, operands[0], operands[1], *format) ? 0 : kExitFailure;
  }
  const std::string& directory = operands.back();
  // Several inputs or a final slash are enough to get here, so the directory may be missing or be
  // a plain file. The two cases get different messages.
  if (!IsDirectory(directory)) {
    Complain(directory, std::strerror(NameExists(directory) ? ENOTDIR : ENOENT));
    return kExitFailure;
  }
  int status = 0;
  // Each output made so far, by its name and by the file it became: on a
  // file system that folds case, P.ANS after p.ans is the same file. The
  // output directory is swept of stale temporaries and synced once for all
  // its files.
  WriteBatch batch;
  std::map<std::string, std::string> madeFrom;  // output name -> its input
  std::map<std::pair<dev_t, ino_t>, std::string> madeFile;
  // stat follows links, so a link and the file it points to give the same device and inode pair.
  auto fileOf = [](const std::string& name) -> std::optional<std::pair<dev_t, ino_t>> {
    struct stat st {};
    if (stat(name.c_str(), &st) != 0) return std::nullopt;
    return std::pair{st.st_dev, st.st_ino};
  };
  // The last operand is the directory, so it is left out of the total.
  ProgressLine progress(operands.size() - 1);
  for (std::size_t i = 0; i + 1 < operands.size(); ++i) {
    const std::string& input = operands[i];
    progress.Show(i, input);
    // The format can be used without a test because parsing refuses a directory as output when
    // --format is missing.
    const std::string output =
        directory + (EndsInSlash(directory) ? "" : "/") + ConvertedName(input, *commandLine.format);
    // Most outputs are new: one look at the name says so (not even a link
    // there), and the file is then written without looking again.
    struct stat there {};
    // errno must be read straight after lstat, before another call changes it. Only ENOENT counts
    // as free; after any other failure, such as a denied search, the name is treated as perhaps
    // taken.
    const bool outputFree = lstat(output.c_str(), &there) != 0 && errno == ENOENT;
    const std::optional<std::pair<dev_t, ino_t>> existing = outputFree ? std::nullopt : fileOf(output);
    const auto earlierName = madeFrom.find(output);
    const auto earlierFile = existing ? madeFile.find(*existing) : madeFile.end();
    // Two inputs from different directories can convert to one output name. The second is then
    // refused, even with --force, because it would destroy a result of this same run; --force
    // covers only files from before it.
    if (earlierName != madeFrom.end() || earlierFile != madeFile.end()) {
      const std::string& earlier = earlierName != madeFrom.end() ? earlierName->second : earlierFile->second;
      progress.Clear();
      Complain(input, "would be written to " + output + ", made from " + earlier);
      status = kExitFailure;
      continue;
    }
    if (ConvertOne(commandLine, input, output, *commandLine.format, &batch, outputFree, &progress)) {
      // Only a written output is remembered. If the first of two inputs with the same output name
      // fails, the second may still use that name.
      madeFrom.emplace(output, input);
      // Looked up after the write, because a new file had no inode before it and a replaced one
      // may have another now.
      if (const auto made = fileOf(output)) madeFile.emplace(*made, input);
    } else {
      status = kExitFailure;
    }
  }
  return status;
}

// One of --no-sauce, --title, --author and --group taken; what is wrong
// with it, or nothing.
std::string SauceOption(SauceOptions& sauce, int option, std::string_view value) {
  // Setting none does not undo a title given earlier; SauceOptionsProblem refuses that pair once
  // all options are known, so their order does not matter.
  if (option == kNoSauceOption) {
    sauce.none = true;
    return {};
  }
  const std::string text = Cp437Text(value);
  const bool title = option == kTitleOption;
  // Author and group share one limit. The length is taken from the converted text and not from the
  // bytes typed, and a text that is too long is refused rather than cut.
  const std::size_t longest = title ? kSauceTitleLength : kSauceAuthorLength;
  const char* name = title ? "--title" : option == kAuthorOption ? "--author" : "--group";
  if (text.size() > longest) return std::string(name) + " takes at most " + std::to_string(longest) + " characters";
  (title ? sauce.title : option == kAuthorOption ? sauce.author : sauce.group) = text;
  return {};
}

// The SAUCE options go with --convert, and --no-sauce with none of the others.
std::string SauceOptionsProblem(const CommandLine& commandLine, bool convert) {
  const SauceOptions& sauce = commandLine.sauce;
  // These ask whether a field was given and not whether it has text: an empty --title= counts as
  // given and so clashes with --no-sauce.
  const bool fields = sauce.title || sauce.author || sauce.group;
  if ((sauce.none || fields) && !convert) return "--no-sauce, --title, --author and --group go with --convert";
  if (sauce.none && fields) return "--no-sauce does not go with --title, --author or --group";
  return {};
}

}  // namespace

// Returns an empty string when there is no file to start with, and RunWithoutEditor takes that as
// an empty drawing. An empty argument therefore acts like none.
std::string CommandLine::StartFile() const {
  return action == CommandAction::Edit && operands.size() == 1 ? operands[0] : std::string();
}

// Works in two steps: the loop takes the options one by one and refuses bad values at once, and
// the checks after it judge combinations. Those must wait for the end, since --rows may stand
// before the --convert it belongs to.
CommandLine ParseCommandLine(int argc, char* argv[]) {
  CommandLine commandLine;
  bool print = false;
  bool convert = false;
  bool png = false;
  bool help = false;
  bool version = false;
  // The Given flags record that an option was typed, which its value cannot show: --color=auto
  // asks for the default and is still wrong without --print.
  bool colourGiven = false;
  bool convertOptionGiven = false;
  bool blinkGiven = false;
  bool strictGiven = false;
  bool firstScreenGiven = false;
  std::string sauceProblem;
  opterr = 0;   // the messages are ours
  optind = 0;   // a fresh start, also when parsed again
  for (;;) {
    int index = -1;
    // The leading colon makes a missing value come back as ':' instead of '?', which gives the two
    // mistakes different messages. Options may follow file names, because getopt_long moves the
    // operands to the end; after "--" everything is an operand.
    const int option = getopt_long(argc, argv, ":pcfhV", kLongOptions, &index);
    if (option == -1) break;
    const std::string_view value = optarg ? optarg : "";
    switch (option) {
      case 'p': print = true; break;
      case 'c': convert = true; break;
      case 'h': help = true; break;
      case 'V': version = true; break;
      case 'f':
        commandLine.force = true;
        convertOptionGiven = true;
        break;
      case kColourOption:
        colourGiven = true;
        // A bare --color means always. Its value counts only when joined by "=": in "--color
        // never" the word never is taken as a file name.
        if (!optarg || value == "always") commandLine.colour = ColourChoice::Always;
        else if (value == "never") commandLine.colour = ColourChoice::Never;
        else if (value == "auto") commandLine.colour = ColourChoice::Auto;
        else return Usage("--color takes auto, always or never, not '" + std::string(value) + "'");
        break;
      case kFormatOption:
        convertOptionGiven = true;
        commandLine.format = FormatNamedOnCommandLine(value);
        if (!commandLine.format) {
          return Usage("--format takes ascii, ansi, heart, pipe, ctrl-a, pcboard, bin or xbin, not '" + std::string(value) + "'");
        }
        break;
      case kRowsOption:
      case kColumnsOption: {
        convertOptionGiven = true;
        const bool rows = option == kRowsOption;
        // Rows and columns differ only in their limit and in the field they set. A missing number,
        // 0 or one above the limit ends parsing here.
        const std::optional<int> n = Count(value, rows ? kPictureRowLimit : kColumns);
        if (!n) {
          return Usage(rows ? "--rows takes a number from 1 to " + std::to_string(kPictureRowLimit)
                            : "--columns takes a number from 1 to 80");
        }
        (rows ? commandLine.rows : commandLine.columns) = *n;
        break;
      }
      case kBlinkOption:
        blinkGiven = true;
        if (value == "auto") commandLine.blink = BlinkChoice::Auto;
        else if (value == "terminal") commandLine.blink = BlinkChoice::Terminal;
        else if (value == "self") commandLine.blink = BlinkChoice::Self;
        else return Usage("--blink takes auto, terminal or self, not '" + std::string(value) + "'");
        break;
      case kMouseOption: commandLine.mouse = MouseChoice::On; break;
      case kNoMouseOption: commandLine.mouse = MouseChoice::Off; break;
      case kCodesOption:
        commandLine.read.codes = FormatNamedOnCommandLine(value);
        // The same names serve --format, so a known format is not enough: --codes=bin is
        // recognised and still refused, as bin is no board's code.
        if (!commandLine.read.codes || !IsBoardCodeFormat(*commandLine.read.codes)) {
          return Usage("--codes takes pipe, ctrl-a or pcboard, not '" + std::string(value) + "'");
        }
        break;
      case kLineFeedOption: commandLine.read.lineFeedEndsLines = true; break;
      case kUtf8Option:
        commandLine.utf8 = true;
        convertOptionGiven = true;
        break;
      case kPngOption: png = true; break;
      case kFirstScreenOption:
        firstScreenGiven = true;
        commandLine.firstScreen = true;
        break;
      case kStrictOption:
        strictGiven = true;
        commandLine.strict = true;
        break;
      case kNoSauceOption:
      case kTitleOption:
      case kAuthorOption:
      case kGroupOption:
        sauceProblem = SauceOption(commandLine.sauce, option, value);
        if (!sauceProblem.empty()) return Usage(sauceProblem);
        break;
      case ':': return Usage("option '" + OptionAsGiven(argv) + "' needs a value");
      // Also reached for an ambiguous beginning of a name, and for a value given to an option that
      // takes none.
      default: return Usage("unknown option '" + OptionAsGiven(argv) + "'");
    }
  }
  // getopt_long has moved the operands behind the options by now, so optind marks the first of
  // them. Before the loop has ended it would not.
  for (int i = optind; i < argc; ++i) commandLine.operands.emplace_back(argv[i]);
  const std::size_t count = commandLine.operands.size();

  // Help comes before version and before the checks on combinations, so --help with --print and
  // --convert still shows the help. A bad option is refused during the scan, so it wins over
  // --help.
  if (help) {
    commandLine.action = CommandAction::Help;
    return commandLine;
  }
  if (version) {
    commandLine.action = CommandAction::Version;
    return commandLine;
  }
  if (print && convert) return Usage("--print and --convert do not go together");
  if (png && (print || convert)) return Usage("--png goes with neither --print nor --convert");
  if (blinkGiven && (print || convert || png)) return Usage("--blink goes with the editor");
  if (colourGiven && !print) return Usage("--color goes with --print");
  if (firstScreenGiven && !print) return Usage("--first-screen goes with --print");
  if (convertOptionGiven && !convert) return Usage("--format, --rows, --columns, --force and --utf8 go with --convert");
  if (const std::string problem = SauceOptionsProblem(commandLine, convert); !problem.empty()) return Usage(problem);
  if (strictGiven && !convert && !print) return Usage("--strict goes with --convert or --print");
  if (png) {
    if (count != 2) return Usage("--png needs a picture and the PNG file to write");
    commandLine.action = CommandAction::Png;
  } else if (print) {
    if (count == 0) return Usage("--print needs a file");
    commandLine.action = CommandAction::Print;
  } else if (convert) {
    if (count < 2) return Usage("--convert needs an input and an output");
    // One output can take its format from its extension, but a directory has none to offer.
    // Convert uses the format there without testing it.
    if (IntoDirectory(commandLine.operands) && !commandLine.format) {
      return Usage("converting into a directory needs --format");
    }
    commandLine.action = CommandAction::Convert;
  } else if (count > 1) {
    return Usage("the editor takes one file");
  }
  // Has to follow the choice of action above. No flag is needed for these two, because no option
  // sets Auto: any other value means that one was given.
  if (commandLine.mouse != MouseChoice::Auto && commandLine.action != CommandAction::Edit) {
    return Usage("--mouse and --no-mouse go with the editor");
  }
  const bool readingGiven = commandLine.read.codes || commandLine.read.lineFeedEndsLines;
  // Only the editor can get this far without a file to read; the other actions have had their
  // counts checked.
  if (readingGiven && commandLine.action == CommandAction::Edit && count == 0) {
    return Usage("--codes and --lf go with a file to read");
  }
  return commandLine;
}

// An empty result tells the caller to start the editor; a number is the exit status of work that
// is finished.
std::optional<int> RunWithoutEditor(const CommandLine& commandLine) {
  switch (commandLine.action) {
    case CommandAction::Edit: {
      const std::string file = commandLine.StartFile();
      if (file.empty()) return std::nullopt;
      const std::optional<FileProblem> problem = CannotRead(file);
      // A missing file is no error, as it becomes a new drawing under that name. Any other problem
      // ends the run here, before the editor starts.
      if (problem && !problem->missing) {
        Complain(file, problem->reason);
        return kExitFailure;
      }
      return std::nullopt;
    }
    case CommandAction::Print: return Print(commandLine);
    case CommandAction::Convert: return Convert(commandLine);
    case CommandAction::Png: return Png(commandLine);
    case CommandAction::Help:
      // The results of Write are not looked at here, because FinishOutput finds a failed write
      // from the stream's error mark.
      Write(stdout, kUsage);
      Write(stdout, kOptions);
      return FinishOutput(0);
    case CommandAction::Version:
      Write(stdout, kVersion);
      return FinishOutput(0);
    case CommandAction::Usage:
      // The problem can quote an argument as typed, so it is cleaned before it reaches the
      // terminal.
      std::fprintf(stderr, "kelip: %s\n", ShownOnTerminal(commandLine.problem).c_str());
      Write(stderr, kUsage);
      std::fputs("Try 'kelip --help' for more information.\n", stderr);
      return kExitUsage;
  }
  // Reached only if action holds none of the listed values; it then counts as wrong usage.
  return kExitUsage;
}

}  // namespace kelip
