// Start-up time of the real program in a pseudo-terminal of 80x25: from just
// before exec to the first output (the terminal taken over), and to the frame
// that shows the first key typed.
//
// The key is written as soon as the first output byte arrives: the program has
// its terminal then and has not yet asked for a key. The key is
// CTRL-U, byte 21, which the editor places as the glyph §; it is written twice,
// in case a title screen takes the first key, and the clock stops at the first
// § in the output, which no screen of the program shows otherwise.
//
// Then, on the same terminal, the bytes the program writes for a typed
// character and for an arrow key, status line included: one key at a time,
// each answer read until the program has been quiet for 50 ms. The program
// runs in a scratch directory, since the SIGTERM that ends each run makes it
// write its unsaved drawing to a recovery file there.
//
// Then a paste: 10,000 printable bytes written at once once the editor is up,
// and the bytes the program writes until it has been quiet for 300 ms. And
// the title left running without a key for a few seconds: the share of a core
// it takes and how often it wakes up (context switches a second).
//   kelip_bench_startup PATH-TO-KELIP [RUNS]

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The table's other columns (references), empty for these rows.
constexpr const char* kEmpty = " | | | | | |";

struct Times {
  double firstOutput;  // milliseconds
  double firstKey;
};

// Bytes written in answer to the keys, one key at a time.
struct KeyBytes {
  std::size_t typed = 0, arrows = 0;
  int keys = 0;
};

std::size_t Answer(int master, const char* key, std::size_t length) {
  if (write(master, key, length) != static_cast<ssize_t>(length)) return 0;
  std::size_t total = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 50) <= 0) return total;
    char buffer[8192];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return total;
    total += static_cast<std::size_t>(n);
  }
}

// What the other measures in the pseudo-terminal found.
struct Extras {
  std::size_t pasteBytes = 0;  // written in answer to the paste
  double pasteSeconds = 0;     // from the paste to the last byte of the answer
  double titleCore = 0;        // share of a core while the title runs
  double titleWakeups = 0;     // a second
  std::size_t titlePeak = 0;   // the most bytes written within one second
  bool title = false;          // measure the title, not the editor
};

// CPU seconds (from the scheduler's nanoseconds, finer than clock ticks)
// and context switches of a process so far.
bool ProcessCounters(pid_t pid, double& cpu, long& switches) {
  std::FILE* schedstat = std::fopen(("/proc/" + std::to_string(pid) + "/schedstat").c_str(), "r");
  if (!schedstat) return false;
  unsigned long long nanoseconds = 0;
  const int read = std::fscanf(schedstat, "%llu", &nanoseconds);
  std::fclose(schedstat);
  if (read != 1) return false;
  cpu = static_cast<double>(nanoseconds) * 1e-9;
  std::FILE* status = std::fopen(("/proc/" + std::to_string(pid) + "/status").c_str(), "r");
  if (!status) return false;
  switches = 0;
  char line[256];
  while (std::fgets(line, sizeof line, status)) {
    long v = 0;
    if (std::sscanf(line, "voluntary_ctxt_switches: %ld", &v) == 1 || std::sscanf(line, "nonvoluntary_ctxt_switches: %ld", &v) == 1) {
      switches += v;
    }
  }
  std::fclose(status);
  return true;
}

// Reads until nothing came for the quiet time; bytes read, and the time of
// the last one.
std::size_t Drain(int master, int quietMilliseconds, Clock::time_point& last) {
  std::size_t total = 0;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, quietMilliseconds) <= 0) return total;
    char buffer[8192];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return total;
    total += static_cast<std::size_t>(n);
    last = Clock::now();
  }
}

bool MeasureTitle(pid_t child, int master, Extras& extras) {
  double cpu0 = 0, cpu1 = 0;
  long switches0 = 0, switches1 = 0;
  if (!ProcessCounters(child, cpu0, switches0)) return false;
  // The output from the start, with the time each piece came.
  std::vector<std::pair<Clock::time_point, std::size_t>> pieces;
  const Clock::time_point start = Clock::now();
  while (Clock::now() - start < std::chrono::seconds(5)) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 100) <= 0) continue;
    char buffer[8192];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) return false;
    pieces.emplace_back(Clock::now(), static_cast<std::size_t>(n));
  }
  if (!ProcessCounters(child, cpu1, switches1)) return false;
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  extras.titleCore = (cpu1 - cpu0) / seconds;
  extras.titleWakeups = static_cast<double>(switches1 - switches0) / seconds;
  std::size_t window = 0;
  for (std::size_t first = 0, last = 0; last < pieces.size(); ++last) {
    window += pieces[last].second;
    while (pieces[last].first - pieces[first].first >= std::chrono::seconds(1)) window -= pieces[first++].second;
    extras.titlePeak = std::max(extras.titlePeak, window);
  }
  return !pieces.empty();
}

bool MeasurePaste(int master, Extras& extras) {
  Clock::time_point last = Clock::now();
  Drain(master, 300, last);  // whatever is still coming
  std::string paste;
  for (int i = 0; i < 10000; ++i) paste += static_cast<char>('a' + i % 26);
  const Clock::time_point start = Clock::now();
  std::size_t written = 0;
  std::size_t answer = 0;
  last = start;
  // Written while the answer is read, so that neither side blocks the other.
  while (written < paste.size()) {
    pollfd p[2] = {{master, POLLOUT, 0}, {master, POLLIN, 0}};
    if (poll(p, 2, 5000) <= 0) return false;
    if (p[1].revents & POLLIN) answer += Drain(master, 0, last);
    if (p[0].revents & POLLOUT) {
      const ssize_t n = write(master, paste.data() + written, paste.size() - written);
      if (n <= 0) return false;
      written += static_cast<std::size_t>(n);
    }
  }
  answer += Drain(master, 300, last);
  extras.pasteBytes = answer;
  extras.pasteSeconds = std::chrono::duration<double>(last - start).count();
  return answer > 0;
}

bool RunOnce(const char* program, const char* directory, Times& times, KeyBytes* keyBytes = nullptr,
             Extras* extras = nullptr) {
  winsize ws{};
  ws.ws_row = 25;
  ws.ws_col = 80;
  int master = -1;
  const Clock::time_point start = Clock::now();
  const pid_t child = forkpty(&master, nullptr, nullptr, &ws);
  if (child < 0) return false;
  if (child == 0) {
    if (chdir(directory) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    execl(program, program, static_cast<char*>(nullptr));
    _exit(127);
  }
  if (extras && extras->title) {
    const bool measured = MeasureTitle(child, master, *extras);
    kill(child, SIGTERM);
    Clock::time_point last;
    Drain(master, 1000, last);
    int status = 0;
    waitpid(child, &status, 0);
    close(master);
    return measured;
  }
  std::string seen;
  bool keyWritten = false, ok = false;
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 5000) <= 0) break;
    char buffer[8192];
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    const auto now = Clock::now();
    if (!keyWritten) {
      times.firstOutput = std::chrono::duration<double, std::milli>(now - start).count();
      const char keys[] = "\x15\x15";
      if (write(master, keys, 2) != 2) break;
      keyWritten = true;
    }
    seen.append(buffer, static_cast<std::size_t>(n));
    if (seen.find("\xc2\xa7") != std::string::npos) {
      times.firstKey = std::chrono::duration<double, std::milli>(now - start).count();
      ok = true;
      break;
    }
  }
  if (ok && keyBytes) {
    Answer(master, "", 0);  // whatever is still coming from the first keys
    for (int i = 0; i < 20; ++i) {
      keyBytes->typed += Answer(master, "x", 1);
      keyBytes->arrows += Answer(master, "\x1b[C", 3);
      ++keyBytes->keys;
    }
  }
  if (ok && extras) ok = MeasurePaste(master, *extras);
  kill(child, SIGTERM);
  // Drain what it writes on the way out, so that it never blocks on the pty.
  for (;;) {
    pollfd p{master, POLLIN, 0};
    if (poll(&p, 1, 1000) <= 0) break;
    char buffer[8192];
    if (read(master, buffer, sizeof buffer) <= 0) break;
  }
  int status = 0;
  waitpid(child, &status, 0);
  close(master);
  return ok;
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kelip_bench_startup PATH-TO-KELIP [RUNS]\n");
    return 2;
  }
  const int runs = argc > 2 ? std::atoi(argv[2]) : 30;
  // The program runs in a scratch directory: its path must not be relative.
  const std::string programPath = std::filesystem::absolute(argv[1]).string();
  const char* program = programPath.c_str();
  std::string scratch = (std::filesystem::temp_directory_path() / "kelip-bench-XXXXXX").string();
  if (!mkdtemp(scratch.data())) return 1;
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } removeScratch{scratch};
  std::vector<double> output, key;
  for (int i = 0; i < runs; ++i) {
    Times t{};
    if (!RunOnce(program, scratch.c_str(), t)) {
      std::fprintf(stderr, "kelip_bench_startup: run %d: the key never showed\n", i + 1);
      return 1;
    }
    output.push_back(t.firstOutput);
    key.push_back(t.firstKey);
  }
  KeyBytes bytes;
  Times ignored{};
  if (!RunOnce(program, scratch.c_str(), ignored, &bytes) || bytes.keys == 0) {
    std::fprintf(stderr, "kelip_bench_startup: no answer to the typed keys\n");
    return 1;
  }
  Extras paste, title;
  title.title = true;
  if (!RunOnce(program, scratch.c_str(), ignored, nullptr, &paste)) {
    std::fprintf(stderr, "kelip_bench_startup: no answer to the paste\n");
    return 1;
  }
  if (!RunOnce(program, scratch.c_str(), ignored, nullptr, &title)) {
    std::fprintf(stderr, "kelip_bench_startup: the title could not be measured\n");
    return 1;
  }
  std::printf("| Paste of 10,000 bytes at once, real program in a pty: terminal bytes (vim's beside it below) | %zu |%s\n",
              paste.pasteBytes, kEmpty);
  std::printf("| Paste of 10,000 bytes: to the last byte of the answer; at 9,600 / 56,000 baud | %.3f s; %.2f s / %.2f s |%s\n",
              paste.pasteSeconds, static_cast<double>(paste.pasteBytes) * 10 / 9600,
              static_cast<double>(paste.pasteBytes) * 10 / 56000, kEmpty);
  std::printf("| Title screen running, real program in a pty: share of a core (÷ 1%%) | %.2f%% (%.2f) |%s\n",
              title.titleCore * 100, title.titleCore * 100, kEmpty);
  std::printf("| Title screen running: wake-ups a second (÷ 100) | %.0f (%.2f) |%s\n", title.titleWakeups,
              title.titleWakeups / 100, kEmpty);
  std::printf("| Title screen running: the most bytes written within a second (÷ 960, what 9,600 baud carries) | %zu (%.2f) |%s\n",
              title.titlePeak, static_cast<double>(title.titlePeak) / 960, kEmpty);
  std::printf("| Terminal bytes per typed character, real program in a pty | %.1f |%s\n",
              static_cast<double>(bytes.typed) / bytes.keys, kEmpty);
  std::printf("| Terminal bytes per arrow key (Right), real program in a pty | %.1f |%s\n",
              static_cast<double>(bytes.arrows) / bytes.keys, kEmpty);
  std::printf("| Start-up: exec to first output, median of %d (min) | %.2f ms (%.2f) |%s\n", runs, Median(output),
              *std::min_element(output.begin(), output.end()), kEmpty);
  std::printf("| Start-up: exec to the first key shown, key waiting, median of %d (min) | %.2f ms (%.2f) |%s\n", runs,
              Median(key), *std::min_element(key.begin(), key.end()), kEmpty);
  return 0;
}
