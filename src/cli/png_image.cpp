#include "cli/png_image.h"

#include <ansilove.h>

#include "picture/xbin_format.h"

namespace kelip {

std::string WritePng(const Picture& picture, int rows, const std::string& hostPath) {
  // An XBin file in memory carries all of it: the Cells, the font and
  // whether the blink bit is an intense background.
  // A still image cannot blink: without iCE colours the blink bit is left
  // out, as ansilove leaves it out of an Ansi file's image.
  Picture drawn = picture;
  if (!IceColours(picture)) {
    for (std::size_t i = 1; i < drawn.cells.size(); i += 2) drawn.cells[i] &= 0x7f;
  }
  std::string xbin = XBinFileBytes(drawn, rows, kColumns);
  ansilove_ctx context{};
  ansilove_options options{};
  if (ansilove_init(&context, &options) != 0) return "the PNG renderer did not start";
  context.buffer = reinterpret_cast<std::uint8_t*>(xbin.data());
  context.length = xbin.size();
  context.maplen = 0;
  std::string problem;
  if (ansilove_xbin(&context, &options) != 0 || ansilove_savefile(&context, hostPath.c_str()) != 0) {
    const char* reason = ansilove_error(&context);
    problem = reason ? reason : "the PNG image could not be written";
  }
  // The Cells are ours, not a mapping of a file for the renderer to undo.
  context.buffer = nullptr;
  context.length = 0;
  ansilove_clean(&context);
  return problem;
}

}  // namespace kelip
