#pragma once
// Runs the program on a pseudo-terminal of our own and keeps every byte it
// writes, to count them and to check which control sequences it sends.

#include <sys/types.h>

#include <chrono>
#include <string>

namespace kelip::e2e {

class PtySession {
 public:
  PtySession(const std::string& program, const std::string& directory, int columns = 80, int rows = 25);
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  void Send(const std::string& bytes);
  // Reads what the program writes until it has been quiet for the given time
  // (or the overall limit passes); returns the bytes read by this call.
  std::string ReadUntilQuiet(std::chrono::milliseconds quiet = std::chrono::milliseconds(150),
                             std::chrono::milliseconds limit = std::chrono::seconds(10));
  // Everything the program has written so far.
  const std::string& Output() const { return output_; }
  // Waits for the program to end; its exit status, or 128 + the signal, or
  // -1 when it did not end in time. Without readOutput nothing is read
  // meanwhile, as from a terminal that is not being read.
  int Wait(std::chrono::milliseconds limit = std::chrono::seconds(10), bool readOutput = true);
  pid_t Pid() const { return pid_; }

 private:
  int master_ = -1;
  pid_t pid_ = -1;
  std::string output_;
};

}  // namespace kelip::e2e
