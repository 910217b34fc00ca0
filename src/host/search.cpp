#include "host/search.h"

#include <dirent.h>
#include <sys/stat.h>

#include "console/text.h"
#include "host/attributes.h"
#include "host/dos_codes.h"
#include "host/names.h"

namespace kelip {
namespace {

FoundEntry MakeEntry(const std::string& directory, const std::string& name) {
  FoundEntry entry;
  entry.hostName = name;
  entry.shownName = ShownName(name);
  const std::string path = JoinHostPath(directory, name);
  struct stat st {};
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) {
    entry.attribute = dos::kArchive;
    return entry;
  }
  int attribute = S_ISDIR(st.st_mode) ? dos::kDirectory : dos::kArchive;
  if (!(st.st_mode & S_IWUSR)) attribute |= dos::kReadOnly;
  if (name.size() > 1 && name[0] == '.' && name != "..") attribute |= dos::kHidden;
  attribute |= StoredMarks(path);
  entry.attribute = attribute;
  entry.mtime = static_cast<std::int64_t>(st.st_mtime);
  entry.size = static_cast<std::uint32_t>(st.st_size);
  return entry;
}

bool IsRootDirectory(const std::string& path) {
  struct stat here {}, root {};
  return stat(path.c_str(), &here) == 0 && stat("/", &root) == 0 && here.st_dev == root.st_dev &&
         here.st_ino == root.st_ino;
}

}  // namespace

int FindFirst(SearchRecord& search, std::string_view pattern, int attributeMask) {
  pattern = ServiceName(pattern, dos::kNameLimit);
  if (pattern.empty()) return dos::kFileNotFound;
  std::string_view rest = pattern;
  std::string drive;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (AsciiUpper(rest[0]) != 'C') return dos::kPathNotFound;
    drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  const std::size_t separator = rest.find_last_of("\\/");
  const std::string_view directoryPart =
      separator == std::string_view::npos ? std::string_view{} : rest.substr(0, separator + 1);
  const std::string_view mask = separator == std::string_view::npos ? rest : rest.substr(separator + 1);

  const std::optional<std::string> directory =
      directoryPart.empty() ? std::optional<std::string>(".") : HostPath(drive + std::string(directoryPart));
  if (!directory) return dos::kPathNotFound;
  DIR* dir = opendir(directory->c_str());
  if (!dir) {
    const int error = errno;
    return error == ENOENT ? dos::kPathNotFound : DosErrorCode(error);
  }
  const int allowed = attributeMask & (dos::kHidden | dos::kSystem | dos::kDirectory);
  auto admitted = [&](const FoundEntry& entry) {
    return (entry.attribute & (dos::kHidden | dos::kSystem | dos::kDirectory) & ~allowed) == 0;
  };
  std::vector<FoundEntry> entries;
  if (!IsRootDirectory(*directory)) {
    for (const char* dots : {".", ".."}) {
      if (!MatchesDosMask(mask, dots)) continue;
      FoundEntry entry = MakeEntry(*directory, dots);
      if (admitted(entry)) entries.push_back(entry);
    }
  }
  while (dirent* d = readdir(dir)) {
    const std::string name = d->d_name;
    if (name == "." || name == ".." || !MatchesDosMask(mask, name)) continue;
    FoundEntry entry = MakeEntry(*directory, name);
    if (admitted(entry)) entries.push_back(std::move(entry));
  }
  closedir(dir);
  search.entries = std::move(entries);
  search.next = 0;
  search.found = FoundEntry{};
  return FindNext(search);
}

int FindNext(SearchRecord& search) {
  if (search.next >= search.entries.size()) return dos::kNoMoreFiles;
  search.found = search.entries[search.next++];
  return dos::kOk;
}

int FoundAttribute(const SearchRecord& search) { return static_cast<std::int8_t>(search.found.attribute & 0xFF); }

int FoundName(const SearchRecord& search, std::string& destination) {
  if (destination.size() < dos::kFoundNameLength) return -1;
  const std::string& name = search.found.shownName;
  destination.replace(0, name.size(), name);
  return static_cast<int>(name.size());
}

void FoundSize(const SearchRecord& search, std::uint32_t& size) { size = search.found.size; }

}  // namespace kelip
