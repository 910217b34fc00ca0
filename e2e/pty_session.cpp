/*
 * Runs a program on a new pseudo-terminal and plays its user from the master end. Send writes
 * keystrokes, ReadUntilQuiet collects what the program prints and adds it to output_, and Wait
 * reaps the child for its status. pid_ stays positive until then, which tells the destructor
 * whether a process is left to kill.
 */
#include "pty_session.h"

#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace kelip::e2e {

PtySession::PtySession(const std::string& program, const std::string& directory, int columns, int rows) {
  winsize size{};
  size.ws_col = static_cast<unsigned short>(columns);
  size.ws_row = static_cast<unsigned short>(rows);
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) {
    if (chdir(directory.c_str()) != 0) _exit(126);
    setenv("TERM", "xterm-256color", 1);
    unsetenv("COLORTERM");
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
}

PtySession::~PtySession() {
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
}

void PtySession::Send(const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(master_, bytes.data() + done, bytes.size() - done);
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}

// The quiet time restarts with each chunk; the limit is checked only between polls, so a call can
// outlast it by one quiet time.
std::string PtySession::ReadUntilQuiet(std::chrono::milliseconds quiet, std::chrono::milliseconds limit) {
  std::string got;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd p{master_, POLLIN, 0};
    if (poll(&p, 1, static_cast<int>(quiet.count())) <= 0) break;
    char buffer[65536];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) break;
    got.append(buffer, static_cast<std::size_t>(n));
  }
  output_ += got;
  return got;
}

int PtySession::Wait(std::chrono::milliseconds limit, bool readOutput) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < deadline) {
    // Draining keeps a program that is still printing from blocking on a full terminal and never
    // exiting.
    if (readOutput) ReadUntilQuiet(std::chrono::milliseconds(20), std::chrono::milliseconds(50));
    else std::this_thread::sleep_for(std::chrono::milliseconds(20));
    int status = 0;
    const pid_t done = waitpid(pid_, &status, WNOHANG);
    if (done == pid_) {
      // A reaped pid can be reused, so the destructor must not signal it.
      pid_ = -1;
      if (WIFEXITED(status)) return WEXITSTATUS(status);
      // As a shell reports it: SIGTERM (15) gives 143.
      if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
      return -1;
    }
  }
  return -1;
}

}  // namespace kelip::e2e
