// Any typed text: the name rule and the file pattern routines keep
// their promises. An accepted name has at most 12 characters and no lower
// case letter; PARSEFSP never changes a buffer's length, copies each part
// from the buffer's first character, and its part lengths add up to the
// pattern's length (with the ":" after a drive and the "\" before a
// name).

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "drawfiles/file_names.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte chooses the format and the buffer lengths; the rest is the text.
  const std::uint8_t control = data[0];
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

  const kelip::DrawingFormat format = kelip::kDrawingFormats[control % std::size(kelip::kDrawingFormats)].format;
  if (const std::optional<std::string> name = kelip::NameRule(text, format)) {
    Check(name->size() <= 12);
    Check(std::none_of(name->begin(), name->end(), [](char c) { return c >= 'a' && c <= 'z'; }));
    // The typed text comes first, upper case; only an extension is ever added.
    Check(name->size() >= text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
      const char t = text[i];
      Check((*name)[i] == ((t >= 'a' && t <= 'z') ? static_cast<char>(t - 32) : t));
    }
    Check(name->size() == text.size() || name->substr(text.size()) == kelip::FormatExtension(format));
  }

  const std::size_t driveSize = control & 3;
  const std::size_t directorySize = (control >> 2) & 63;
  const std::size_t nameSize = ((control >> 4) & 15) * 2;
  std::string drive(driveSize, '#');
  std::string directory(directorySize, '#');
  std::string name(nameSize, '#');
  int driveLength = -1;
  int directoryLength = -1;
  int nameLength = -1;
  kelip::PARSEFSP(text, drive, driveLength, directory, directoryLength, name, nameLength);
  Check(drive.size() == driveSize && directory.size() == directorySize && name.size() == nameSize);
  Check(driveLength == 0 || driveLength == 1);
  Check(directoryLength >= 0 && nameLength >= 0);
  // The "\" before the name is counted in no part, except when it is the
  // root directory itself.
  const std::string_view afterDrive = text.substr(static_cast<std::size_t>(driveLength) * 2);
  const std::size_t lastBackslash = afterDrive.rfind('\\');
  const std::size_t separator = lastBackslash == std::string_view::npos || lastBackslash == 0 ? 0 : 1;
  const std::size_t total = static_cast<std::size_t>(driveLength) * 2 + static_cast<std::size_t>(directoryLength) +
                            separator + static_cast<std::size_t>(nameLength);
  Check(total == text.size());

  // Each part stands at the front of its buffer, as far as the buffer reaches.
  if (driveLength == 1 && driveSize > 0) Check(drive[0] == text[0]);
  const auto copied = [](const std::string& buffer, std::string_view part) {
    const std::size_t n = std::min(buffer.size(), part.size());
    return std::string_view(buffer).substr(0, n) == part.substr(0, n);
  };
  if (directoryLength > 0) Check(copied(directory, afterDrive.substr(0, static_cast<std::size_t>(directoryLength))));
  if (nameLength > 0) Check(copied(name, text.substr(text.size() - static_cast<std::size_t>(nameLength))));
  if (nameLength == 0) Check(name == std::string(nameSize, '#'));
  if (directoryLength == 0) Check(directory == std::string(directorySize, '#'));
  if (driveLength == 0) Check(drive == std::string(driveSize, '#'));
  return 0;
}
