/*
 * Finds the state directory from the environment, creates it on request, and returns it only if
 * PrivateDirectoryFault reports nothing.
 */
#include "host/state_directory.h"

#include "host/own_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

namespace kelip {

std::optional<std::string> UserStatePath() {
  const char* state = std::getenv("XDG_STATE_HOME");
  const char* home = std::getenv("HOME");
  if (state && *state == '/') return std::string(state) + "/kelip";
  if (home && *home == '/') return std::string(home) + "/.local/state/kelip";
  return std::nullopt;
}

std::optional<std::string> UserStateDirectory(bool make) {
  const std::optional<std::string> directory = UserStatePath();
  if (!directory) return std::nullopt;
  if (make) {
    const std::string base = directory->substr(0, directory->rfind('/'));
    // For "/home/u/.local/state" this tries "/home", "/home/u" and so on. Results are ignored,
    // since existing levels fail harmlessly and the check below decides.
    for (std::size_t at = 1; at <= base.size(); ++at) {
      if (at == base.size() || base[at] == '/') mkdir(base.substr(0, at).c_str(), 0755);
    }
    mkdir(directory->c_str(), 0700);
  }
  if (!PrivateDirectoryFault(*directory).empty()) return std::nullopt;
  return directory;
}

}  // namespace kelip
