#pragma once
// What the browser tests share: a test directory, and a fresh editor whose
// script begins with ALT-L there. Each run goes to the end of its script; a
// later state is checked with a longer script.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "harness.h"
#include "temp_dir.h"

namespace kelip::test {

inline constexpr std::uint8_t kHighlight = 0x74;  // red on white

inline std::string Padded(std::string name) {
  name.resize(12, ' ');
  return name;
}

struct BrowserFixture : ::testing::Test {
  TempDir dir;
  InDirectory here{dir.path()};
  std::unique_ptr<EditorHarness> run;

  EditorHarness& h() const { return *run; }
  EditorHarness& Fresh() {
    std::filesystem::current_path(dir.path());
    run = std::make_unique<EditorHarness>();
    StartFresh(*run);
    run->Key(keys::Alt('L'));
    return *run;
  }
};

}  // namespace kelip::test
