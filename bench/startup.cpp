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
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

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

bool RunOnce(const char* program, const char* directory, Times& times, KeyBytes* keyBytes = nullptr) {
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
  std::string scratch = (std::filesystem::temp_directory_path() / "kelip-bench-XXXXXX").string();
  if (!mkdtemp(scratch.data())) return 1;
  struct Remove {
    std::string path;
    ~Remove() { std::filesystem::remove_all(path); }
  } removeScratch{scratch};
  std::vector<double> output, key;
  for (int i = 0; i < runs; ++i) {
    Times t{};
    if (!RunOnce(argv[1], scratch.c_str(), t)) {
      std::fprintf(stderr, "kelip_bench_startup: run %d: the key never showed\n", i + 1);
      return 1;
    }
    output.push_back(t.firstOutput);
    key.push_back(t.firstKey);
  }
  KeyBytes bytes;
  Times ignored{};
  if (!RunOnce(argv[1], scratch.c_str(), ignored, &bytes) || bytes.keys == 0) {
    std::fprintf(stderr, "kelip_bench_startup: no answer to the typed keys\n");
    return 1;
  }
  std::printf("| Terminal bytes per typed character, real program in a pty | %.1f | | | |\n",
              static_cast<double>(bytes.typed) / bytes.keys);
  std::printf("| Terminal bytes per arrow key (Right), real program in a pty | %.1f | | | |\n",
              static_cast<double>(bytes.arrows) / bytes.keys);
  std::printf("| Start-up: exec to first output, median of %d (min) | %.2f ms (%.2f) | | | |\n", runs, Median(output),
              *std::min_element(output.begin(), output.end()));
  std::printf("| Start-up: exec to the first key shown, key waiting, median of %d (min) | %.2f ms (%.2f) | | | |\n", runs,
              Median(key), *std::min_element(key.begin(), key.end()));
  return 0;
}
