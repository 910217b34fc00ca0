#pragma once
// DOS file names on the host's file system. There is one drive, C, whose root
// is the root of the file system; a backslash or a slash separates the parts
// of a name; and names match without regard to case, as on DOS: an exact
// match wins, else a match that differs only in case. A name that matches
// nothing keeps its own spelling, so a new file gets the name as given.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace kelip {

// The host path a DOS name stands for; nothing for a name on a drive other
// than C. An entry of the current directory named exactly so (as a listed
// name is) is taken as it stands, backslashes and colons included.
std::optional<std::string> HostPath(std::string_view dosName);

// A name as a service takes it: up to its first NUL and at most the limit.
std::string_view ServiceName(std::string_view name, std::size_t limit);

// A host directory and a name in it, joined with one slash.
std::string JoinHostPath(const std::string& directory, const std::string& name);

// Whether a name matches a DOS wildcard mask: * and ? within the name and
// the extension (the part after the last dot), without regard to case.
// "*.*" matches every name, also one without a dot.
bool MatchesDosMask(std::string_view mask, std::string_view name);

// The name a search shows for a host name: the name itself when it has at
// most 12 characters, else its first 11 characters and "~".
std::string ShownName(std::string_view hostName);

}  // namespace kelip
