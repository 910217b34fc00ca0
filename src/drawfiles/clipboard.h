#pragma once
// The clipboard file: the block last copied or cut, kept as an Ansi file with
// a SAUCE record (its width and height) in the user's state directory, so
// that another run of the program, now or later, pastes it with its colours.

#include <optional>
#include <string>
#include <string_view>

#include "picture/cell_block.h"

namespace kelip {

// $XDG_STATE_HOME/kelip/clipboard.ans, else ~/.local/state/kelip/clipboard.ans;
// empty when neither names an absolute directory.
std::string ClipboardFileFromEnvironment();

// The file's bytes: each row of the block as Ansi text (every colour set in
// full, trailing blanks kept), a line end after each, then the SAUCE record.
std::string ClipboardBytes(const CellBlock& block);
// A block read back from such bytes (or from any Ansi text: without a SAUCE
// record it is as many rows as the text has lines, 80 columns wide).
std::optional<CellBlock> BlockFromClipboardBytes(std::string_view bytes);

// Writes the file whole or not at all (a new file renamed over the old, so
// a link at its name is replaced, not followed), into a directory of the
// user's own, closed to others, made so where it is missing; `failure`, when
// given, says why not.
bool WriteClipboardFile(const std::string& path, const CellBlock& block, std::string* failure = nullptr);
// The block in the file; nothing when there is no such file or it holds no
// block. A file that is no plain file, a link, over 1 MiB, or in a directory
// not the user's own is refused, and `refused`, when given, says why.
std::optional<CellBlock> ReadClipboardFile(const std::string& path, std::string* refused = nullptr);

// The block's text as UTF-8 lines (trailing blanks left off), for the
// system clipboard.
std::string BlockText(const CellBlock& block);

}  // namespace kelip
