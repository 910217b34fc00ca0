#include "cli/png_image.h"

#include <ansilove.h>
#include <dlfcn.h>

#include "picture/xbin_format.h"

namespace kelip {
namespace {

// libansilove is opened only when an image is asked for: linked into the
// program it brings some fifty libraries of its own (GD's image formats and
// fonts), whose loading cost every start of the editor a hundred times the
// instructions of a start without them.
struct Ansilove {
  void* library = nullptr;
  decltype(&ansilove_init) init = nullptr;
  decltype(&ansilove_xbin) xbin = nullptr;
  decltype(&ansilove_savefile) savefile = nullptr;
  decltype(&ansilove_error) error = nullptr;
  decltype(&ansilove_clean) clean = nullptr;

  Ansilove() {
    library = dlopen("libansilove.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    Take(init, "ansilove_init");
    Take(xbin, "ansilove_xbin");
    Take(savefile, "ansilove_savefile");
    Take(error, "ansilove_error");
    Take(clean, "ansilove_clean");
  }
  ~Ansilove() {
    if (library) dlclose(library);
  }
  Ansilove(const Ansilove&) = delete;
  Ansilove& operator=(const Ansilove&) = delete;

  bool Ready() const { return init && xbin && savefile && error && clean; }

 private:
  template <typename Function>
  void Take(Function& function, const char* name) {
    function = reinterpret_cast<Function>(dlsym(library, name));
  }
};

}  // namespace

std::string WritePng(const Picture& picture, int rows, const std::string& hostPath) {
  const Ansilove ansilove;
  if (!ansilove.Ready()) return "no PNG renderer: libansilove is not installed (Debian: libansilove1)";
  // A still image cannot blink: without iCE colours the blink bit is left
  // out, as ansilove leaves it out of an Ansi file's image.
  Picture drawn = picture;
  if (!IceColours(picture)) {
    for (std::size_t i = 1; i < drawn.cells.size(); i += 2) drawn.cells[i] &= 0x7f;
  }
  // An XBin file in memory carries all of it: the Cells, the font and
  // whether the blink bit is an intense background.
  std::string xbin = XBinFileBytes(drawn, rows, kColumns);
  ansilove_ctx context{};
  ansilove_options options{};
  if (ansilove.init(&context, &options) != 0) return "the PNG renderer did not start";
  context.buffer = reinterpret_cast<std::uint8_t*>(xbin.data());
  context.length = xbin.size();
  context.maplen = 0;
  std::string problem;
  if (ansilove.xbin(&context, &options) != 0 || ansilove.savefile(&context, hostPath.c_str()) != 0) {
    const char* reason = ansilove.error(&context);
    problem = reason ? reason : "the PNG image could not be written";
  }
  // The Cells are ours, not a mapping of a file for the renderer to undo.
  context.buffer = nullptr;
  context.length = 0;
  ansilove.clean(&context);
  return problem;
}

}  // namespace kelip
