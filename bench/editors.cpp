// KELIP beside other terminal editors (mg, nano, vim, where installed), each
// in an 80x25 pseudo-terminal with TERM=xterm-256color, in a scratch
// directory, their runs side by side:
// - instructions per typed character and per cursor move (Left and Right by turns), counted by
//   callgrind: the counters zeroed (callgrind_control -z) once the editor is
//   up and a few keys have warmed it, then ten keys one at a time, each
//   answer read, then dumped (-d);
// - CPU time per typed character and per cursor move, without valgrind: 200
//   keys of each, one at a time, from the process's scheduler counters;
// - exec to the first output byte, the editors' runs interleaved;
// - vim's answer, in bytes, to 10,000 printable bytes pasted at once in
//   insert mode (the reference for KELIP's paste row).
// Prints rows of the benchmark table (see run.sh).
//   kelip_bench_editors PATH-TO-KELIP [RUNS]

#include <dirent.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kEmpty = " | | | | | |";

struct Editor {
  std::string name;
  std::vector<std::string> argv;
  std::string ready;    // written once the first screen is up (ends KELIP's title, vim's insert mode)
  std::string left, right;  // the cursor keys as the editor's terminal mode has them
  // A cursor move: Left and Right by turns, so that each moves within the
  // text typed.
  const std::string& Move(int i) const { return i % 2 ? right : left; }
};

struct Child {
  pid_t pid = -1;
  int master = -1;
};

std::optional<std::string> OnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::string all = path ? path : "/usr/bin:/bin";
  std::size_t start = 0;
  while (start <= all.size()) {
    const std::size_t colon = std::min(all.find(':', start), all.size());
    const std::string candidate = all.substr(start, colon - start) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    start = colon + 1;
  }
  return std::nullopt;
}

Child Start(const std::vector<std::string>& argv, const std::string& directory) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  Child c;
  c.pid = forkpty(&c.master, nullptr, nullptr, &ws);
  if (c.pid == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    unsetenv("TMUX");
    unsetenv("STY");
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    _exit(127);
  }
  return c;
}

// Reads until nothing came for quiet milliseconds (waiting up to firstWait
// for the first byte); the bytes read.
std::size_t Drain(int master, int quiet, int firstWait) {
  std::size_t total = 0;
  int wait = firstWait;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, wait) <= 0) return total;
    char buffer[65536];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return total;
    total += static_cast<std::size_t>(n);
    wait = quiet;
  }
}

std::size_t Key(const Child& c, const std::string& key, int quiet, int firstWait) {
  if (write(c.master, key.data(), key.size()) != static_cast<ssize_t>(key.size())) return 0;
  return Drain(c.master, quiet, firstWait);
}

void Stop(Child& c) {
  kill(c.pid, SIGKILL);
  Drain(c.master, 100, 100);
  waitpid(c.pid, nullptr, 0);
  close(c.master);
}

double CpuSeconds(pid_t pid) {
  std::FILE* f = std::fopen(("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "r");
  if (!f) return -1;
  unsigned long long ns = 0;
  const int got = std::fscanf(f, "%llu", &ns);
  std::fclose(f);
  return got == 1 ? static_cast<double>(ns) * 1e-9 : -1;
}

bool Control(const char* what, pid_t pid) {
  const std::string command = std::string("callgrind_control ") + what + " " + std::to_string(pid) + " >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

// The newest callgrind dump of the process in the directory: its total.
long long DumpTotal(const std::string& directory, pid_t pid, int part) {
  const std::string file = directory + "/cg." + std::to_string(pid) + "." + std::to_string(part);
  std::FILE* f = std::fopen(file.c_str(), "r");
  if (!f) return -1;
  char line[512];
  long long total = -1;
  while (std::fgets(line, sizeof line, f)) {
    if (std::strncmp(line, "totals:", 7) == 0) total = std::atoll(line + 7);
  }
  std::fclose(f);
  return total;
}

struct PerKey {
  double typed = -1, moves = -1;
};

constexpr int kWarmKeys = 5, kCountedKeys = 10;

// Instructions per typed character and per Left, under callgrind.
PerKey Instructions(const Editor& e, const std::string& directory) {
  std::vector<std::string> argv = {"valgrind", "--tool=callgrind", "--callgrind-out-file=" + directory + "/cg.%p"};
  argv.insert(argv.end(), e.argv.begin(), e.argv.end());
  Child c = Start(argv, directory);
  PerKey result;
  if (c.pid < 0) return result;
  Drain(c.master, 1500, 30000);
  if (!e.ready.empty()) Key(c, e.ready, 1000, 10000);
  for (int i = 0; i < kWarmKeys; ++i) Key(c, "a", 200, 10000);
  bool ok = Control("-z", c.pid);
  for (int i = 0; i < kCountedKeys; ++i) ok = Key(c, "a", 200, 10000) > 0 && ok;
  ok = ok && Control("-d", c.pid);
  for (int i = 0; i < kWarmKeys + 1; ++i) Key(c, e.Move(i), 200, 10000);
  ok = ok && Control("-z", c.pid);
  for (int i = 0; i < kCountedKeys; ++i) ok = Key(c, e.Move(i), 200, 10000) > 0 && ok;
  ok = ok && Control("-d", c.pid);
  const pid_t pid = c.pid;
  Stop(c);
  if (!ok) return result;
  const long long typed = DumpTotal(directory, pid, 1), moves = DumpTotal(directory, pid, 2);
  if (typed > 0) result.typed = static_cast<double>(typed) / kCountedKeys;
  if (moves > 0) result.moves = static_cast<double>(moves) / kCountedKeys;
  return result;
}

constexpr int kTimedKeys = 200;

// CPU seconds per typed character and per Left, without valgrind.
PerKey CpuTime(const Editor& e, const std::string& directory) {
  Child c = Start(e.argv, directory);
  PerKey result;
  if (c.pid < 0) return result;
  Drain(c.master, 300, 10000);
  if (!e.ready.empty()) Key(c, e.ready, 300, 5000);
  for (int i = 0; i < kWarmKeys; ++i) Key(c, "a", 20, 2000);
  double before = CpuSeconds(c.pid);
  bool ok = before >= 0;
  // Lines of 30 characters (an Enter after each), then moves within them.
  for (int i = 0; i < kTimedKeys; ++i) ok = Key(c, i % 30 == 29 ? "\r" : "a", 10, 2000) > 0 && ok;
  const double typed = CpuSeconds(c.pid);
  for (int i = 0; i < kTimedKeys; ++i) ok = Key(c, e.Move(i), 10, 2000) > 0 && ok;
  const double moved = CpuSeconds(c.pid);
  Stop(c);
  if (!ok || typed < 0 || moved < 0) return result;
  result.typed = (typed - before) / kTimedKeys;
  result.moves = (moved - typed) / kTimedKeys;
  return result;
}

// Milliseconds from just before exec to the first byte of output.
double FirstOutput(const Editor& e, const std::string& directory) {
  const Clock::time_point start = Clock::now();
  Child c = Start(e.argv, directory);
  if (c.pid < 0) return -1;
  pollfd p{c.master, POLLIN, 0};
  double ms = -1;
  if (poll(&p, 1, 5000) > 0) ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
  Stop(c);
  return ms;
}

std::size_t VimPaste(const Editor& vim, const std::string& directory) {
  Child c = Start(vim.argv, directory);
  if (c.pid < 0) return 0;
  Drain(c.master, 300, 10000);
  Key(c, vim.ready, 300, 5000);
  std::string paste;
  for (int i = 0; i < 10000; ++i) paste += static_cast<char>('a' + i % 26);
  std::size_t written = 0, answer = 0;
  while (written < paste.size()) {
    pollfd p[2] = {{c.master, POLLOUT, 0}, {c.master, POLLIN, 0}};
    if (poll(p, 2, 5000) <= 0) break;
    if (p[1].revents & POLLIN) answer += Drain(c.master, 0, 0);
    if (p[0].revents & POLLOUT) {
      const ssize_t n = write(c.master, paste.data() + written, paste.size() - written);
      if (n <= 0) break;
      written += static_cast<std::size_t>(n);
    }
  }
  answer += Drain(c.master, 300, 1000);
  Stop(c);
  return written == paste.size() ? answer : 0;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? -1 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// "mg 8964 (0.95), nano ... (...)": each other editor's figure and KELIP's
// divided by it.
std::string Others(const std::vector<Editor>& editors, const std::vector<double>& values, const char* format,
                   double scale) {
  std::string text;
  for (std::size_t i = 1; i < editors.size(); ++i) {
    char part[128];
    if (values[i] > 0) {
      char figure[64];
      std::snprintf(figure, sizeof figure, format, values[i] * scale);
      std::snprintf(part, sizeof part, "%s%s %s (%.2f)", text.empty() ? "" : "; ", editors[i].name.c_str(), figure,
                    values[0] / values[i]);
    } else {
      std::snprintf(part, sizeof part, "%s%s not measured", text.empty() ? "" : "; ", editors[i].name.c_str());
    }
    text += part;
  }
  return text;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kelip_bench_editors PATH-TO-KELIP [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
  const std::string kelip = std::filesystem::absolute(argv[1]).string();
  std::string scratch = (std::filesystem::temp_directory_path() / "kelip-editors-XXXXXX").string();
  if (!mkdtemp(scratch.data())) return 1;
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } removeScratch{scratch};

  // KELIP takes both forms of Left; the others are in keypad mode (SS3).
  std::vector<Editor> editors = {{"KELIP", {kelip}, " ", "\x1bOD", "\x1bOC"}};
  std::vector<std::string> missing;
  const auto add = [&](const char* name, std::vector<std::string> args, std::string ready) {
    if (!OnPath(name)) {
      missing.push_back(name);
      return;
    }
    editors.push_back({name, std::move(args), std::move(ready), "\x1bOD", "\x1bOC"});
  };
  add("mg", {"mg", "-n"}, "");
  add("nano", {"nano", "-I"}, "");
  add("vim", {"vim", "-u", "NONE", "-i", "NONE", "-N", "-n"}, "i");
  std::string installed;
  for (std::size_t i = 1; i < editors.size(); ++i) installed += (installed.empty() ? "" : ", ") + editors[i].name;
  if (!missing.empty()) {
    std::string absent;
    for (const std::string& m : missing) absent += (absent.empty() ? "" : ", ") + m;
    std::fprintf(stderr, "kelip_bench_editors: not installed, left out: %s\n", absent.c_str());
  }

  std::vector<double> typedInstructions, moveInstructions, typedCpu, moveCpu;
  const bool valgrind = OnPath("valgrind") && OnPath("callgrind_control");
  for (const Editor& e : editors) {
    const std::string dir = scratch + "/" + e.name;
    std::filesystem::create_directories(dir);
    const PerKey i = valgrind ? Instructions(e, dir) : PerKey{};
    typedInstructions.push_back(i.typed);
    moveInstructions.push_back(i.moves);
    const PerKey t = CpuTime(e, dir);
    typedCpu.push_back(t.typed);
    moveCpu.push_back(t.moves);
  }
  if (typedInstructions[0] <= 0 || moveInstructions[0] <= 0) {
    std::fprintf(stderr, "kelip_bench_editors: KELIP's instructions could not be counted\n");
    return 1;
  }
  std::vector<std::vector<double>> firstOutput(editors.size());
  for (int r = 0; r < runs; ++r) {
    for (std::size_t i = 0; i < editors.size(); ++i) {
      const double ms = FirstOutput(editors[i], scratch + "/" + editors[i].name);
      if (ms > 0) firstOutput[i].push_back(ms);
    }
  }
  std::vector<double> firstMedian;
  for (const auto& v : firstOutput) firstMedian.push_back(Median(v));

  const auto ratioTo = [&](const std::vector<double>& v, const std::string& name) {
    for (std::size_t i = 1; i < editors.size(); ++i) {
      if (editors[i].name == name && v[i] > 0) return v[0] / v[i];
    }
    return -1.0;
  };
  std::printf("| Callgrind instructions per typed character, real program in a pty, side by side with %s: KELIP (÷ mg's); %s | %.0f (%.2f) |%s\n",
              installed.c_str(), Others(editors, typedInstructions, "%.0f", 1).c_str(), typedInstructions[0],
              ratioTo(typedInstructions, "mg"), kEmpty);
  std::printf("| Callgrind instructions per cursor move (Left and Right by turns), real program in a pty: KELIP (÷ mg's); %s | %.0f (%.2f) |%s\n",
              Others(editors, moveInstructions, "%.0f", 1).c_str(), moveInstructions[0], ratioTo(moveInstructions, "mg"),
              kEmpty);
  std::printf("| CPU time per typed character in a pty, %d keys one at a time: KELIP (÷ mg's); %s | %.1f µs (%.2f) |%s\n",
              kTimedKeys, Others(editors, typedCpu, "%.1f µs", 1e6).c_str(), typedCpu[0] * 1e6, ratioTo(typedCpu, "mg"),
              kEmpty);
  std::printf("| CPU time per cursor move (Left and Right by turns) in a pty: KELIP (÷ mg's); %s | %.1f µs (%.2f) |%s\n",
              Others(editors, moveCpu, "%.1f µs", 1e6).c_str(), moveCpu[0] * 1e6, ratioTo(moveCpu, "mg"), kEmpty);
  std::printf("| Start-up: exec to first output, side by side, median of %d: KELIP (÷ nano's); %s | %.2f ms (%.2f) |%s\n",
              runs, Others(editors, firstMedian, "%.2f ms", 1).c_str(), firstMedian[0], ratioTo(firstMedian, "nano"),
              kEmpty);
  for (const Editor& e : editors) {
    if (e.name != "vim") continue;
    const std::size_t bytes = VimPaste(e, scratch + "/vim");
    if (bytes > 0) std::printf("| Paste of 10,000 bytes at once into vim (insert mode) in a pty: terminal bytes | %zu |%s\n", bytes, kEmpty);
  }
  return 0;
}
