// The floor of a batch conversion on this file system: the plainest safe
// loop over the same files, with no conversion at all. Each input opened,
// read and closed; the output's name looked at once (nothing is replaced);
// the bytes written to a new file beside it, synced, closed and renamed into
// place; the directory synced once at the end. What KELIP's batch does per
// file, less the reading of the picture and the writing of another format.
//   kelip_bench_batch_floor OUTPUT-DIRECTORY INPUT...

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: kelip_bench_batch_floor OUTPUT-DIRECTORY INPUT...\n");
    return 2;
  }
  const std::string directory = argv[1];
  char buffer[64 * 1024];
  for (int i = 2; i < argc; ++i) {
    const std::string input = argv[i];
    const std::size_t slash = input.rfind('/');
    const std::string output = directory + "/" + input.substr(slash == std::string::npos ? 0 : slash + 1) + ".OUT";
    const int in = open(input.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return 1;
    const ssize_t n = read(in, buffer, sizeof buffer);
    close(in);
    if (n < 0) return 1;
    struct stat there {};
    if (lstat(output.c_str(), &there) == 0 || errno != ENOENT) return 1;
    const std::string temporary = directory + "/.floor.tmp";
    const int out = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (out < 0) return 1;
    const bool written = write(out, buffer, static_cast<std::size_t>(n)) == n && fsync(out) == 0;
    if (close(out) != 0 || !written || rename(temporary.c_str(), output.c_str()) != 0) return 1;
  }
  const int dir = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0 || fsync(dir) != 0) return 1;
  close(dir);
  return 0;
}
