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
#include <vector>

namespace kelip {

// The host path a DOS name stands for; nothing for a name on a drive other
// than C. An entry of the current directory named exactly so in plain ASCII
// (as a listed name is) is taken as it stands, backslashes and colons
// included. Each part of the name finds its entry in this order: the entry
// whose shown form it is (an accented glyph, a numbered tail, a stand-in
// glyph); its host spelling; an entry whose DOS spelling is the part but for
// case; an entry whose shown form it is but for case. Its bytes are never
// taken as another host name: a typed e-acute is the byte 0x82, which is no
// name of the file shown as it. A part that finds nothing becomes its host
// spelling, so a new file gets the name as typed, in UTF-8.
std::optional<std::string> HostPath(std::string_view dosName);

// A name as a service takes it: up to its first NUL and at most the limit.
std::string_view ServiceName(std::string_view name, std::size_t limit);

// A host directory and a name in it, joined with one slash.
std::string JoinHostPath(const std::string& directory, const std::string& name);

// Whether a name matches a DOS wildcard mask: * and ? within the name and
// the extension (the part after the last dot), without regard to case.
// "*.*" matches every name, also one without a dot.
bool MatchesDosMask(std::string_view mask, std::string_view name);

// Host names are UTF-8; the page and the typed names are code page 437. A
// host name's DOS spelling has the code page 437 byte of each of its
// characters; a byte that is not valid UTF-8, or a character the code page
// lacks, is spelt with the stand-in glyph (the small square). A DOS name's
// host spelling has the UTF-8 of each of its glyphs.
inline constexpr char kStandInGlyph = '\xFE';
std::string DosSpelling(std::string_view hostName, bool* exact = nullptr);
std::string HostSpelling(std::string_view dosName);
// Two DOS names that differ at most in the case of their letters (the accented
// letters of the code page included: a-umlaut and A-umlaut are one letter).
bool SameDosName(std::string_view a, std::string_view b);

// The shown forms of the names of one directory, in the same order: a name
// whose DOS spelling has at most 12 characters and is its own (no stand-in
// glyph that another name's spelling shares, no backslash, colon, slash or
// wildcard) shows as that spelling; every other name gets a numbered tail as
// DOS gave long names: up to six characters of its stem, "~", a number, and
// the first three characters of its extension (AVERYV~1.ANS). The numbers go
// by the order of the host names, and no tail is another entry's spelling
// or tail without regard to case, so each form leads back to its own entry
// (two names that differ only in case show as themselves, exactly).
std::vector<std::string> ShownNames(const std::vector<std::string>& hostNames);
// The name by which the services reach a listed entry: its host name when
// that is plain ASCII, else its shown form (which leads back to it, where its
// host bytes could be taken for a typed name that another entry shows as).
std::string ServiceNameOf(const std::string& hostName, const std::string& shownName);
// Every name in a host directory but "." and "..", in the directory's order.
std::vector<std::string> DirectoryNames(const std::string& directory);

// The name as one line shows it out of its directory (the status line): its
// DOS spelling, or, when longer than 12 characters, its first 11 and "~".
std::string ShownName(std::string_view hostName);
// The same for a DOS name, which is code page 437 already.
std::string ShownDosName(std::string_view dosName);

// Whether the last part of a DOS name is a DOS device (CON, PRN, AUX, NUL,
// COM1 to COM9, LPT1 to LPT9, CLOCK$), with or without an extension.
bool IsDosDevice(std::string_view dosName);
// Whether it is the null device NUL.
bool IsNullDevice(std::string_view dosName);

}  // namespace kelip
