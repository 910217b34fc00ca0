#pragma once
// Directory search: FindFirst begins it, FindNext continues it, and the Found
// readers give the fields of the entry found last.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kelip {

struct FoundEntry {
  std::string hostName;   // the real name, which the operations work on
  std::string shownName;  // at most 12 characters, unique in the directory (code page 437)
  int attribute = 0;
  std::int64_t mtime = 0;
  std::uint32_t size = 0;
};

struct SearchRecord {
  std::string directory;  // the host directory searched
  int allowed = 0;        // the hidden, system and directory bits of the mask
  std::vector<FoundEntry> entries;  // matching names; the rest is read when found
  std::size_t next = 0;
  FoundEntry found;
};

// Attribute mask: normal files always match; 02h, 04h and 10h add hidden,
// system and directory entries. Code 0 with the first entry found, 2 for an
// empty pattern (the record is left as it was), 18 when nothing
// matches, or the code of the failure (3 for a directory or drive that does
// not exist). With a limit the directory is read only until that many of its
// names match the pattern, so a caller that keeps no more (the browser keeps
// 1500) costs no more in a huge directory than in one of that size; the shown
// forms are then unique among the names read.
int FindFirst(SearchRecord& search, std::string_view pattern, int attributeMask,
              std::size_t limit = static_cast<std::size_t>(-1));
// Code 0 with the next entry found, 18 once the search is exhausted.
int FindNext(SearchRecord& search);
// The attribute byte of the entry found, widened with its sign.
int FoundAttribute(const SearchRecord& search);
// Copies the found name over the first characters of the destination, which
// keeps its length; -1 (and nothing written) when it is shorter than 12.
int FoundName(const SearchRecord& search, std::string& destination);
void FoundSize(const SearchRecord& search, std::uint32_t& size);

}  // namespace kelip
