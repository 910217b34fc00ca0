/*
 * Runs a DOS-style directory search over a host directory. FindFirst splits the pattern into
 * drive, directory and mask, takes the matching names into the SearchRecord in one pass, then
 * hands over to FindNext for the first result. FindNext walks that list, looks each entry up on
 * disk and drops those whose attributes the caller did not ask for. The Found readers only read
 * search.found, so they need a successful find before them.
 */
#include "host/search.h"

#include <dirent.h>
#include <sys/stat.h>

#include "page/text.h"
#include "host/attributes.h"
#include "host/dos_codes.h"
#include "host/dos_names.h"

namespace kelip {
namespace {

// Fills in the fields that need the disk: attribute, time and size.
void StatEntry(const std::string& directory, FoundEntry& entry) {
  const std::string& name = entry.hostName;
  const std::string path = JoinHostPath(directory, name);
  struct stat st {};
  // A link whose target is gone fails stat, so lstat describes the link itself. When both fail,
  // the entry is still listed, as a plain file of size 0.
  if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) {
    entry.attribute = dos::kArchive;
    return;
  }
  int attribute = S_ISDIR(st.st_mode) ? dos::kDirectory : dos::kArchive;
  if (!(st.st_mode & S_IWUSR)) attribute |= dos::kReadOnly;
  if (name.size() > 1 && name[0] == '.' && name != "..") attribute |= dos::kHidden;
  attribute |= StoredMarks(path);
  entry.attribute = attribute;
  entry.mtime = static_cast<std::int64_t>(st.st_mtime);
  entry.size = static_cast<std::uint32_t>(st.st_size);
}

// Compares device and inode, so another spelling of the root, such as "/usr/..", counts too.
bool IsRootDirectory(const std::string& path) {
  struct stat here {}, root {};
  return stat(path.c_str(), &here) == 0 && stat("/", &root) == 0 && here.st_dev == root.st_dev &&
         here.st_ino == root.st_ino;
}

}  // namespace

int FindFirst(SearchRecord& search, std::string_view pattern, int attributeMask, std::size_t limit) {
  pattern = ServiceName(pattern, dos::kNameLimit);
  if (pattern.empty()) return dos::kFileNotFound;
  std::string_view rest = pattern;
  std::string drive;
  if (rest.size() >= 2 && rest[1] == ':') {
    if (AsciiUpper(rest[0]) != 'C') return dos::kPathNotFound;
    drive = std::string(rest.substr(0, 2));
    rest.remove_prefix(2);
  }
  // "C:\PICS\*.ANS" gives directory "\PICS\" and mask "*.ANS". The separator stays with the
  // directory, so "\*.ANS" searches the root, not the current directory.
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
  // Only the names are read here, and no more of them than the limit asks;
  // each entry's attribute, time and size are looked up when FindNext reaches
  // it, so a caller that stops early never touches the rest.
  std::vector<std::string> names;
  std::size_t matching = 0;
  while (matching < limit) {
    const dirent* entry = readdir(dir);
    if (!entry) break;
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    // Shown names can't be made until reading ends, so only the DOS spelling counts towards the
    // limit. Names that don't match are kept as well, because ShownNames works on the whole list.
    if (MatchesDosMask(mask, DosSpelling(name))) ++matching;
    names.emplace_back(name);
  }
  closedir(dir);
  const std::vector<std::string> shown = ShownNames(names);
  std::vector<FoundEntry> entries;
  if (!IsRootDirectory(*directory)) {
    for (const char* dots : {".", ".."}) {
      if (MatchesDosMask(mask, dots)) entries.push_back(FoundEntry{dots, dots});
    }
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (MatchesDosMask(mask, DosSpelling(names[i])) || MatchesDosMask(mask, shown[i])) {
      entries.push_back(FoundEntry{names[i], shown[i]});
    }
  }
  // The record changes only from here on, so the failures above leave an earlier search intact.
  search.directory = *directory;
  search.allowed = attributeMask & (dos::kHidden | dos::kSystem | dos::kDirectory);
  search.entries = std::move(entries);
  search.next = 0;
  search.found = FoundEntry{};
  return FindNext(search);
}

int FindNext(SearchRecord& search) {
  while (search.next < search.entries.size()) {
    FoundEntry entry = search.entries[search.next++];
    StatEntry(search.directory, entry);
    // A hidden directory (12h) with only 10h allowed leaves 02h and is skipped; read-only and
    // archive bits never exclude an entry.
    if ((entry.attribute & (dos::kHidden | dos::kSystem | dos::kDirectory) & ~search.allowed) != 0) continue;
    search.found = std::move(entry);
    return dos::kOk;
  }
  return dos::kNoMoreFiles;
}

int FoundAttribute(const SearchRecord& search) { return static_cast<std::int8_t>(search.found.attribute & 0xFF); }

int FoundName(const SearchRecord& search, std::string& destination) {
  if (destination.size() < dos::kFoundNameLength) return -1;
  const std::string& name = search.found.shownName;
  // Characters after the name keep their old content; the returned length tells where it ends.
  destination.replace(0, name.size(), name);
  return static_cast<int>(name.size());
}

void FoundSize(const SearchRecord& search, std::uint32_t& size) { size = search.found.size; }

}  // namespace kelip
