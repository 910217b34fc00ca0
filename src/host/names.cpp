#include "host/names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "console/text.h"
#include "host/dos_codes.h"

namespace kelip {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The entry of the directory whose name is this one but for case; the name
// itself when it exists as spelled or nothing matches.
std::string MatchInDirectory(const std::string& directory, const std::string& name) {
  const std::string prefix = directory.empty() ? "" : (directory == "/" ? "/" : directory + "/");
  if (name == "." || name == ".." || Exists(prefix + name)) return name;
  DIR* dir = opendir(directory.empty() ? "." : directory.c_str());
  if (!dir) return name;
  std::string found = name;
  while (dirent* entry = readdir(dir)) {
    if (SameIgnoringCase(entry->d_name, name)) {
      found = entry->d_name;
      break;
    }
  }
  closedir(dir);
  return found;
}

}  // namespace

std::string_view ServiceName(std::string_view name, std::size_t limit) {
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  return name.substr(0, std::min(name.size(), limit));
}

std::optional<std::string> HostPath(std::string_view dosName) {
  // An entry of the current directory named exactly so is that entry, even
  // when its host name holds a backslash or a colon that would otherwise
  // read as a directory or a drive (a listed name is used as it stands).
  if (!dosName.empty() && dosName.find('/') == std::string_view::npos &&
      dosName.find('\0') == std::string_view::npos && Exists(std::string(dosName))) {
    return std::string(dosName);
  }
  std::string_view rest = dosName;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (AsciiUpper(rest[0]) != 'C') return std::nullopt;
    rest.remove_prefix(2);
  }
  const bool absolute = !rest.empty() && (rest[0] == '\\' || rest[0] == '/');
  std::vector<std::string> parts;
  std::string part;
  for (char c : rest) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty()) parts.push_back(part);

  std::string path = absolute ? "/" : "";
  for (const std::string& p : parts) {
    const std::string matched = MatchInDirectory(path, p);
    if (!path.empty() && path != "/") path += '/';
    path += matched;
  }
  if (path.empty()) path = absolute ? "/" : ".";
  return path;
}

std::string JoinHostPath(const std::string& directory, const std::string& name) {
  if (directory.empty() || directory == ".") return name;
  if (directory.back() == '/') return directory + name;
  return directory + "/" + name;
}

namespace {

// Name and extension are split at the last dot; a name without a dot has an
// empty extension. "." and ".." are names without an extension.
std::pair<std::string_view, std::string_view> SplitExtension(std::string_view name) {
  if (name == "." || name == "..") return {name, {}};
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return {name, {}};
  return {name.substr(0, dot), name.substr(dot + 1)};
}

// One part of a DOS mask against one part of a name: ? takes one character
// (or none at the end of the name), * takes all that is left.
bool MatchesPart(std::string_view mask, std::string_view part) {
  std::size_t j = 0;
  for (char m : mask) {
    if (m == '*') return true;
    if (m == '?') {
      if (j < part.size()) ++j;
      continue;
    }
    if (j >= part.size() || AsciiUpper(m) != AsciiUpper(part[j])) return false;
    ++j;
  }
  return j == part.size();
}

}  // namespace

bool MatchesDosMask(std::string_view mask, std::string_view name) {
  const auto [maskName, maskExtension] = SplitExtension(mask);
  const auto [baseName, extension] = SplitExtension(name);
  return MatchesPart(maskName, baseName) && MatchesPart(maskExtension, extension);
}

std::string ShownName(std::string_view hostName) {
  if (hostName.size() <= dos::kFoundNameLength) return std::string(hostName);
  return std::string(hostName.substr(0, dos::kFoundNameLength - 1)) + "~";
}

}  // namespace kelip
