#pragma once
// The DOS attributes of a host file: read-only is the owner's write bit;
// hidden and system are kept as the text "0xNN" in the extended attribute
// user.DOSATTRIB (a dot name counts as hidden besides).

#include <string>
#include <string_view>

namespace kelip {

// The hidden and system marks kept on a file, 0 when it has none.
int StoredMarks(const std::string& path);

// 0 makes the file plain and writable, 1 read-only, 2 hidden, 4 system; each
// value replaces the whole attribute. Fails silently (on a directory, or
// where the file system keeps no extended attributes).
void SetFileAttributes(std::string_view name, int attribute);
// The same, saying why the attribute could not be given wholly: empty when it
// was, or when there is no name (an empty listing). A name that begins with
// a dot stays hidden whatever is asked; a directory keeps its attributes; a
// disk without extended attributes keeps no hidden or system mark.
std::string SetFileAttributesSaying(std::string_view name, int attribute);

}  // namespace kelip
