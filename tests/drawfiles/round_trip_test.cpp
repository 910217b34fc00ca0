// A drawing saved and loaded again comes back Cell for Cell, in each format,
// for pages that keep clear of what the formats cannot carry: the bytes that
// mean something when read (3, 13, 26, 27, and the console's own control
// bytes in an Ansi file), colours a format has no code for, and trailing
// blanks in any colour but the reader's light grey.

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "colour/colour_tables.h"
#include "drawfiles/formats.h"
#include "drawfiles/reader.h"
#include "harness.h"
#include "temp_dir.h"

namespace kelip {
namespace {

struct Palette {
  DrawingFormat format;
  const char* name;
  std::vector<std::uint8_t> characters;
  std::vector<std::uint8_t> attributes;  // colours the format carries
};

Palette MakePalette(DrawingFormat format) {
  Palette p{format, format == DrawingFormat::Ascii ? "Ascii" : format == DrawingFormat::Ansi ? "Ansi" : "Heart", {}, {}};
  for (int c = 0; c < 256; ++c) {
    const bool meansSomething = c == 3 || c == 13 || c == 26 || c == 27;
    const bool consoleControl = format == DrawingFormat::Ansi && (c < 32 || c == 255);
    if (!meansSomething && !consoleControl) p.characters.push_back(static_cast<std::uint8_t>(c));
  }
  switch (format) {
    case DrawingFormat::Ascii: p.attributes = {7}; break;
    case DrawingFormat::Heart:
      for (int n = 1; n <= kHeartRows; ++n) p.attributes.push_back(HeartTableRow(n).attribute);
      break;
    case DrawingFormat::Ansi:
      // Blinking colours set no background of their own, so they are left out.
      for (int a = 1; a < 128; ++a) p.attributes.push_back(static_cast<std::uint8_t>(a));
      break;
  }
  return p;
}

// Rows of runs of random characters in random colours; the blanks at the end
// of each row are light grey on black, as the reader leaves them.
PageImage RandomDrawing(const Palette& p, std::mt19937& random) {
  PageImage page{};
  for (int row = 1; row <= 24; ++row) {
    const int length = static_cast<int>(random() % 81);
    std::uint8_t attribute = p.attributes[random() % p.attributes.size()];
    for (int column = 1; column <= 80; ++column) {
      const int o = CellOffset(row, column);
      if (column > length) {
        page[o] = 32;
        page[o + 1] = 7;
        continue;
      }
      if (random() % 6 == 0) attribute = p.attributes[random() % p.attributes.size()];
      std::uint8_t character = p.characters[random() % p.characters.size()];
      if (column == length && (character == 32 || character == 0 || character == 255)) character = 'x';
      page[o] = character;
      page[o + 1] = attribute;
    }
  }
  return page;
}

TEST(RoundTrip, SavedThenLoadedGivesTheSamePage) {
  test::TempDir dir;
  test::InDirectory here(dir.path());
  std::mt19937 random(2026);
  for (DrawingFormat format : {DrawingFormat::Ascii, DrawingFormat::Heart, DrawingFormat::Ansi}) {
    const Palette palette = MakePalette(format);
    for (int trial = 0; trial < 30; ++trial) {
      const PageImage drawing = RandomDrawing(palette, random);
      dir.Write("PIC", DrawingFileBytes(drawing, format, 24, 80));

      test::EditorHarness h;
      test::StartFresh(h);
      h.state.FileName = "PIC";
      h.state.Modified = 1;
      h.console.ArmErrorTrap();
      LoadDrawing(h.console, h.state);
      h.console.DisarmErrorTrap();

      EXPECT_EQ(h.state.FormatName, format == DrawingFormat::Ascii ? "Ascii" : palette.name);
      EXPECT_EQ(h.state.Modified, 0);
      for (int o = 0; o < 24 * 160; ++o) {
        ASSERT_EQ(h.console.Page()[o], drawing[o])
            << palette.name << " trial " << trial << " row " << o / 160 + 1 << " column " << (o % 160) / 2 + 1
            << (o % 2 ? " attribute" : " character");
      }
    }
  }
}

}  // namespace
}  // namespace kelip
