#pragma once
// The user's own directory for what the program keeps between runs and
// outside the directories it edits in: $XDG_STATE_HOME/kelip, else
// ~/.local/state/kelip.

#include <optional>
#include <string>

namespace kelip {

// Where it is; nothing when neither variable names an absolute directory.
std::optional<std::string> UserStatePath();
// The directory itself, made first where `make` asks and it is missing
// (each level on the way, only the last private); nothing when it is not
// there, or is not a directory of this user's own, closed to others (no
// symbolic link).
std::optional<std::string> UserStateDirectory(bool make);

}  // namespace kelip
