#include "host/dos_names.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "page/cp437.h"
#include "page/text.h"
#include "page/utf8.h"
#include "host/dos_codes.h"

namespace kelip {
namespace {

bool Exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The upper case of a code page 437 byte: ASCII letters and the accented
// letters that have a capital in the code page.
char DosUpper(char c) {
  switch (static_cast<unsigned char>(c)) {
    case 0x81: return '\x9A';  // u umlaut
    case 0x82: return '\x90';  // e acute
    case 0x84: return '\x8E';  // a umlaut
    case 0x86: return '\x8F';  // a ring
    case 0x87: return '\x80';  // c cedilla
    case 0x91: return '\x92';  // ae
    case 0x94: return '\x99';  // o umlaut
    case 0xA4: return '\xA5';  // n tilde
    default: return AsciiUpper(c);
  }
}

std::string DosUpper(std::string_view text) {
  std::string upper(text);
  for (char& c : upper) c = DosUpper(c);
  return upper;
}

bool HasShownFormMarks(std::string_view name) {
  return name.find('~') != std::string_view::npos || name.find(kStandInGlyph) != std::string_view::npos;
}

// Characters a shown form spelt as its name may not hold: they would read as
// a directory, a drive or a pattern when typed.
bool NotInShownForm(char c) {
  return c == '\\' || c == '/' || c == ':' || c == '*' || c == '?';
}

// Characters a numbered tail's stem and extension replace with "_", as DOS
// did in the short names it made.
bool ReplacedInTail(char c) {
  return NotInShownForm(c) || std::string_view("\"<>|+,;=[]").find(c) != std::string_view::npos;
}

bool IsAscii(std::string_view name) {
  return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

// Whether a name typed in code page 437 may be the shown form of an entry
// whose host name is another: an accented glyph, a stand-in glyph or a
// numbered tail. A plain ASCII name shows as itself.
bool MayBeAShownForm(std::string_view name) { return !IsAscii(name) || name.find('~') != std::string_view::npos; }

std::vector<std::string> NamesOf(const std::string& directory) {
  return DirectoryNames(directory.empty() ? "." : directory);
}

// The entry whose shown form the name is, byte for byte.
std::optional<std::string> EntryShownAs(const std::vector<std::string>& names, std::string_view name) {
  const std::vector<std::string> shown = ShownNames(names);
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (shown[i] == name) return names[i];
  }
  return std::nullopt;
}

// The entry of the directory that a part of a DOS name stands for; the part's
// host spelling when nothing matches. A typed name is code page 437, so its
// bytes are never taken as a host name but where they are plain ASCII:
// another entry's raw bytes may equal them (the byte 0x82 of a typed e-acute).
std::string MatchInDirectory(const std::string& directory, const std::string& name) {
  const std::string prefix = directory.empty() ? "" : (directory == "/" ? "/" : directory + "/");
  if (name == "." || name == "..") return name;
  std::optional<std::vector<std::string>> listed;
  auto names = [&]() -> const std::vector<std::string>& {
    if (!listed) listed = NamesOf(directory);
    return *listed;
  };
  if (MayBeAShownForm(name)) {
    if (const std::optional<std::string> entry = EntryShownAs(names(), name)) return *entry;
  }
  const std::string spelt = HostSpelling(name);
  if (Exists(prefix + spelt)) return spelt;
  for (const std::string& entry : names()) {
    bool exact = false;
    const std::string spelling = DosSpelling(entry, &exact);
    if (exact && SameDosName(spelling, name)) return entry;
  }
  // Raw entry bytes against typed bytes only where both are plain ASCII,
  // which is their shown form too: a typed 0x82 is e-acute, never the entry
  // whose raw name holds that byte.
  if (IsAscii(name)) {
    for (const std::string& entry : names()) {
      if (SameIgnoringCase(entry, name)) return entry;
    }
  }
  if (HasShownFormMarks(name)) {
    const std::vector<std::string> shown = ShownNames(names());
    for (std::size_t i = 0; i < names().size(); ++i) {
      if (SameDosName(shown[i], name)) return names()[i];
    }
  }
  return spelt;
}

}  // namespace

std::string ServiceNameOf(const std::string& hostName, const std::string& shownName) {
  return IsAscii(hostName) ? hostName : shownName;
}

namespace {

// The next character of UTF-8 text, or -1 (and one byte taken) where the
// bytes are not valid UTF-8.
long NextCharacter(std::string_view text, std::size_t& i) {
  const Utf8Character next = FirstUtf8Character(text.substr(i));
  if (next.length == 0) {
    ++i;
    return -1;
  }
  i += next.length;
  return static_cast<long>(next.value);
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string DosSpelling(std::string_view hostName, bool* exact) {
  std::string spelling;
  spelling.reserve(hostName.size());
  bool own = true;
  for (std::size_t i = 0; i < hostName.size();) {
    const long c = NextCharacter(hostName, i);
    const int byte = c < 0 ? -1 : (c < 0x80 ? static_cast<int>(c) : UnicodeToCp437(static_cast<char32_t>(c)));
    if (byte <= 0) {
      own = false;
      spelling.push_back(kStandInGlyph);
    } else {
      spelling.push_back(static_cast<char>(byte));
    }
  }
  if (exact) *exact = own;
  return spelling;
}

std::string HostSpelling(std::string_view dosName) {
  std::string spelt;
  spelt.reserve(dosName.size());
  for (char c : dosName) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      spelt.push_back(c);
    } else {
      // 255 is the no-break space, which the table shows as a blank.
      AppendUtf8(spelt, byte == 0xFF ? U'\u00A0' : Cp437ToUnicode(byte));
    }
  }
  return spelt;
}

bool SameDosName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (DosUpper(a[i]) != DosUpper(b[i])) return false;
  }
  return true;
}

std::vector<std::string> DirectoryNames(const std::string& directory) {
  std::vector<std::string> names;
  DIR* dir = opendir(directory.c_str());
  if (!dir) return names;
  while (dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  closedir(dir);
  return names;
}

std::vector<std::string> ShownNames(const std::vector<std::string>& hostNames) {
  const std::size_t n = hostNames.size();
  std::vector<std::string> spelt(n), shown(n);
  std::vector<bool> exact(n);
  std::unordered_map<std::string, int> spellings;  // upper-cased spelling: how many have it
  std::unordered_set<std::string> taken;           // upper-cased forms no tail may take
  for (std::size_t i = 0; i < n; ++i) {
    bool own = false;
    spelt[i] = DosSpelling(hostNames[i], &own);
    exact[i] = own;
    const std::string upper = DosUpper(spelt[i]);
    ++spellings[upper];
    taken.insert(upper);
    taken.insert(DosUpper(hostNames[i]));
  }
  std::vector<std::size_t> tailed;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& s = spelt[i];
    const bool dots = hostNames[i] == "." || hostNames[i] == "..";
    const bool fits = s.size() <= dos::kFoundNameLength && std::none_of(s.begin(), s.end(), NotInShownForm) &&
                      (exact[i] || spellings[DosUpper(s)] == 1) && !s.empty();
    if (dots || fits) {
      shown[i] = s;
    } else {
      tailed.push_back(i);
    }
  }
  std::sort(tailed.begin(), tailed.end(), [&](std::size_t a, std::size_t b) { return hostNames[a] < hostNames[b]; });
  std::unordered_map<std::string, int> nextNumber;  // by stem and extension
  for (const std::size_t i : tailed) {
    const std::string& s = spelt[i];
    const std::size_t dot = s.rfind('.');
    const bool hasExtension = dot != std::string::npos && dot > 0;
    auto cleaned = [](std::string_view part, std::size_t limit) {
      std::string out;
      for (char c : part) {
        if (out.size() == limit) break;
        if (c == ' ' || c == '.') continue;
        out.push_back(ReplacedInTail(c) ? '_' : DosUpper(c));
      }
      return out;
    };
    std::string stem = cleaned(hasExtension ? std::string_view(s).substr(0, dot) : std::string_view(s), 6);
    if (stem.empty()) stem = "_";
    const std::string extension = hasExtension ? cleaned(std::string_view(s).substr(dot + 1), 3) : std::string();
    const std::string key = stem + "." + extension;
    int& number = nextNumber.try_emplace(key, 1).first->second;
    for (;; ++number) {
      const std::string tail = "~" + std::to_string(number);
      std::string candidate = stem.substr(0, std::min(stem.size(), 8 - std::min<std::size_t>(tail.size(), 7))) + tail;
      if (!extension.empty()) candidate += "." + extension;
      if (taken.insert(candidate).second) {
        shown[i] = candidate;
        ++number;
        break;
      }
    }
  }
  return shown;
}


std::string_view ServiceName(std::string_view name, std::size_t limit) {
  const std::size_t nul = name.find('\0');
  if (nul != std::string_view::npos) name = name.substr(0, nul);
  return name.substr(0, std::min(name.size(), limit));
}

std::optional<std::string> HostPath(std::string_view dosName) {
  // An entry of the current directory named exactly so in ASCII is that
  // entry, even when its host name holds a backslash or a colon that would
  // otherwise read as a directory or a drive (a listed name is used as it
  // stands; a listed name with other bytes goes by its shown form).
  if (!dosName.empty() && IsAscii(dosName) && dosName.find('/') == std::string_view::npos &&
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

std::string ShownName(std::string_view hostName) { return ShownDosName(DosSpelling(hostName)); }

std::string ShownDosName(std::string_view dosName) {
  std::string spelling(dosName);
  if (spelling.size() <= dos::kFoundNameLength) return spelling;
  spelling.resize(dos::kFoundNameLength - 1);
  return spelling + "~";
}

namespace {

// The last part of a name, up to its first dot.
std::string_view DeviceStem(std::string_view dosName) {
  const std::size_t separator = dosName.find_last_of("\\/:");
  if (separator != std::string_view::npos) dosName.remove_prefix(separator + 1);
  const std::size_t dot = dosName.find('.');
  if (dot != std::string_view::npos) dosName = dosName.substr(0, dot);
  while (!dosName.empty() && dosName.back() == ' ') dosName.remove_suffix(1);
  return dosName;
}

}  // namespace

bool IsDosDevice(std::string_view dosName) {
  const std::string stem = DosUpper(DeviceStem(dosName));
  for (std::string_view device : {"CON", "PRN", "AUX", "NUL", "CLOCK$"}) {
    if (stem == device) return true;
  }
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && stem[3] >= '1' &&
         stem[3] <= '9';
}

bool IsNullDevice(std::string_view dosName) { return DosUpper(DeviceStem(dosName)) == "NUL"; }

}  // namespace kelip
