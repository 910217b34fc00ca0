// Every command of the dispatch table is documented where users look: on the
// help screen, in the README's key table and in the manual's KEYS table, each
// with the key's name and its description as the table's row gives them.

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "harness.h"
#include "screens/key_pages.h"

namespace kelip {
namespace {

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string Trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// The keys a table cell names: "PgUp/PgDn", "CTRL-PgUp, CTRL-PgDn" and
// "SHIFT-F1 to F10" name two each.
std::vector<std::string> KeysOfCell(std::string_view cell) {
  std::string text(cell);
  for (std::string_view separator : {", ", "/", " to "}) {
    for (std::size_t at = text.find(separator); at != std::string::npos; at = text.find(separator)) {
      text.replace(at, separator.size(), "\n");
    }
  }
  std::vector<std::string> keys;
  for (const std::string& key : Lines(text)) keys.push_back(Trimmed(key));
  return keys;
}

bool Names(std::string_view cell, std::string_view key) {
  for (const std::string& named : KeysOfCell(cell)) {
    if (named == key) return true;
  }
  return false;
}

// The lines from the first that is `first` up to the next that starts with
// one of `ends`.
std::vector<std::string> Section(std::string_view text, std::string_view first,
                                 std::initializer_list<std::string_view> ends) {
  std::vector<std::string> section;
  bool inside = false;
  for (const std::string& line : Lines(text)) {
    if (line == first) {
      inside = true;
      continue;
    }
    if (!inside) continue;
    for (std::string_view end : ends) {
      if (line.starts_with(end)) return section;
    }
    section.push_back(line);
  }
  return section;
}

// Where each place documents the keys.
struct Documentation {
  std::string helpScreen;                // the screens ALT-H shows
  std::vector<std::string> readmeKeys;   // the README's "## Keys" up to its next heading
  std::vector<std::string> manualKeys;   // the manual's ".SS Editor" table
};

// The help screen: the label, a run of dots (after a blank or not), then the
// description.
bool OnHelpScreen(std::string_view screen, const KeyHelp& help) {
  for (std::size_t at = screen.find(help.helpLabel); at != std::string_view::npos;
       at = screen.find(help.helpLabel, at + 1)) {
    if (at > 0 && screen[at - 1] != ' ' && screen[at - 1] != '\n') continue;
    std::size_t next = at + help.helpLabel.size();
    if (next < screen.size() && screen[next] == ' ') ++next;
    const std::size_t dots = screen.find_first_not_of('.', next);
    if (dots == std::string_view::npos || dots - next < 2) continue;
    std::size_t words = dots;
    if (screen[words] == ' ') ++words;
    if (screen.substr(words).starts_with(help.description)) return true;
  }
  return false;
}

// The README: a cell naming the key, and the cell beside it starting with the
// description ("| ALT-D | Shell to DOS (here: ...) |").
bool InReadme(const std::vector<std::string>& lines, const KeyHelp& help) {
  for (const std::string& line : lines) {
    if (!line.starts_with("|") || line.starts_with("|---")) continue;
    std::vector<std::string> cells;
    std::istringstream in(line.substr(1));
    for (std::string cell; std::getline(in, cell, '|');) cells.push_back(Trimmed(cell));
    for (std::size_t i = 0; i + 1 < cells.size(); i += 2) {
      if (Names(cells[i], help.key) && cells[i + 1].starts_with(help.description)) return true;
    }
  }
  return false;
}

// The manual: a table line "KEYS@what it does", the keys naming this one and
// the text after the @ not empty (words, or a T{ block).
bool InManual(const std::vector<std::string>& lines, const KeyHelp& help) {
  for (const std::string& line : lines) {
    const std::size_t at = line.find('@');
    if (at == std::string::npos || line.starts_with(".") || line.starts_with("tab(")) continue;
    if (Names(line.substr(0, at), help.key) && !Trimmed(line.substr(at + 1)).empty()) return true;
  }
  return false;
}

// What is missing, one line for each row and place.
std::vector<std::string> Undocumented(std::span<const DispatchRow> table, const Documentation& docs) {
  std::vector<std::string> missing;
  for (const DispatchRow& row : table) {
    const KeyHelp& help = row.help;
    const std::string name = help.key.empty() ? "a row without a key name" : std::string(help.key);
    if (help.key.empty() || help.description.empty()) missing.push_back(name + ": no key name or description");
    if (!help.helpLabel.empty() && !OnHelpScreen(docs.helpScreen, help)) missing.push_back(name + ": not on the help screen");
    if (!InReadme(docs.readmeKeys, help)) missing.push_back(name + ": not in the README's key table");
    if (!InManual(docs.manualKeys, help)) missing.push_back(name + ": not in the manual's KEYS");
  }
  return missing;
}

Documentation TheDocumentation() {
  // The help screen and every page of ALT-K: the keys run out while a page
  // waits for its key.
  std::string pages;
  std::vector<std::vector<KeyCode>> screens = {{keys::Alt('H')}};
  for (std::size_t page = 0; page < kKeyPages.size(); ++page) {
    screens.push_back({keys::Alt('K')});
    for (std::size_t i = 0; i < page; ++i) screens.back().push_back(keys::PgDn);
  }
  for (const std::vector<KeyCode>& turns : screens) {
    test::EditorHarness h;
    test::StartFresh(h);
    for (KeyCode key : turns) h.Key(key);
    h.Continue();
    pages += h.Screen();
  }
  const std::string source = KELIP_SOURCE_DIR;
  return {pages, Section(FileText(source + "/README.md"), "## Keys", {"## ", "### "}),
          Section(FileText(source + "/doc/kelip.1"), ".SS Editor", {".SS ", ".SH "})};
}

// The keys of the modes (a marked block, line mode) are entries of the help
// page of blocks; the block keys that act on the block are named on row 25
// (themselves, or the key they share an entry with) and in the README's
// paragraph on blocks. The arrows, which only extend the block, are on the
// help page alone.
struct ModeDocumentation {
  std::string helpPage;                // the help page of blocks, row after row
  std::vector<std::string> statusKeys; // the words of row 25's block text, H/V as H and V
  std::string readmeBlocks;            // the README's paragraph from "While a block is marked:"
};

ModeDocumentation TheModeDocumentation() {
  ModeDocumentation docs;
  for (std::string_view row : kBlockHelpPage) docs.helpPage += std::string(row) + "\n";
  std::string words(kBlockStatusKeys);
  for (char& c : words) c = c == '/' ? ' ' : c;
  std::istringstream in(words);
  for (std::string word; in >> word;) docs.statusKeys.push_back(word);
  const std::string readme = FileText(std::string(KELIP_SOURCE_DIR) + "/README.md");
  const std::size_t from = readme.find("While a block is marked:");
  if (from != std::string::npos) docs.readmeBlocks = readme.substr(from, readme.find("\n\n", from) - from);
  return docs;
}

bool IsWordIn(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const auto boundary = [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != '-'; };
    const std::size_t end = at + word.size();
    if ((at == 0 || boundary(text[at - 1])) && (end == text.size() || boundary(text[end]))) return true;
  }
  return false;
}

std::vector<std::string> UndocumentedModeKeys(std::span<const DispatchRow> rows, const ModeDocumentation& docs,
                                              bool blockKeys) {
  std::vector<std::string> missing;
  for (const DispatchRow& row : rows) {
    const KeyHelp& help = row.help;
    const std::string name(help.key);
    if (!OnHelpScreen(docs.helpPage, help)) missing.push_back(name + ": not on the help page of blocks");
    if (!blockKeys || help.helpLabel.ends_with("Arrows")) continue;
    bool onRow25 = false;
    std::string label(help.helpLabel);
    for (std::size_t at = label.find(" or "); at != std::string::npos; at = label.find(" or ")) label.replace(at, 4, "\n");
    for (const std::string& key : Lines(label)) {
      for (const std::string& word : docs.statusKeys) onRow25 = onRow25 || word == key;
    }
    if (!onRow25) missing.push_back(name + ": not on row 25");
    if (!IsWordIn(docs.readmeBlocks, help.key)) missing.push_back(name + ": not in the README's paragraph on blocks");
  }
  return missing;
}

TEST(DocumentedModeKeys, EveryBlockKeyAndLineModeKeyIsDocumented) {
  const ModeDocumentation docs = TheModeDocumentation();
  ASSERT_FALSE(docs.readmeBlocks.empty());
  EXPECT_EQ(UndocumentedModeKeys(kBlockKeys, docs, true), std::vector<std::string>{});
  EXPECT_EQ(UndocumentedModeKeys(kLineKeys, docs, false), std::vector<std::string>{});
}

TEST(DocumentedModeKeys, APlantedBlockKeyWithoutDocumentationFailsInEachPlace) {
  const ModeDocumentation docs = TheModeDocumentation();
  std::vector<DispatchRow> rows(std::begin(kBlockKeys), std::end(kBlockKeys));
  rows.push_back({dispatch::Key(KeyCode::Char('Q')), BlockEnd, kNothing, {"Q", "Q", "Quench"}});
  EXPECT_EQ(UndocumentedModeKeys(rows, docs, true),
            (std::vector<std::string>{"Q: not on the help page of blocks", "Q: not on row 25",
                                      "Q: not in the README's paragraph on blocks"}));
  // A key on row 25 and in the README but with another entry on the help page.
  rows.back() = {dispatch::Key(KeyCode::Char('C')), BlockCopy, kNothing, {"C", "C", "Clone"}};
  EXPECT_EQ(UndocumentedModeKeys(rows, docs, true), (std::vector<std::string>{"C: not on the help page of blocks"}));
}

struct DocumentedKeys : ::testing::Test {
  static void SetUpTestSuite() { docs = new Documentation(TheDocumentation()); }
  static void TearDownTestSuite() { delete docs; }
  static Documentation* docs;
};
Documentation* DocumentedKeys::docs = nullptr;

TEST_F(DocumentedKeys, ThePlacesAreRead) {
  EXPECT_NE(docs->helpScreen.find("Press any Key to Exit Help"), std::string::npos) << docs->helpScreen;
  EXPECT_GT(docs->readmeKeys.size(), 10u);
  EXPECT_GT(docs->manualKeys.size(), 10u);
}

TEST_F(DocumentedKeys, EveryRowOfTheDispatchTableIsDocumentedInAllThreePlaces) {
  EXPECT_EQ(Undocumented(kDispatchTable, *docs), std::vector<std::string>{});
}

TEST_F(DocumentedKeys, EveryKeyOfHalfBlockPaintingIsDocumentedInAllThreePlaces) {
  EXPECT_EQ(Undocumented(HalfBlockKeyTable(), *docs), std::vector<std::string>{});
}

// Only the cursor arrows and Enter have no entry on the help screen, whose
// text is fixed; every other command needs one.
TEST_F(DocumentedKeys, OnlyTheArrowsAndEnterAreLeftOffTheHelpScreen) {
  std::vector<std::string> offTheHelpScreen;
  for (const DispatchRow& row : kDispatchTable) {
    if (row.help.helpLabel.empty()) offTheHelpScreen.emplace_back(row.help.key);
  }
  EXPECT_EQ(offTheHelpScreen, (std::vector<std::string>{"Left", "Right", "Down", "Up", "Enter"}));
}

TEST_F(DocumentedKeys, APlantedRowWithoutDocumentationFailsInEachPlace) {
  std::vector<DispatchRow> table(std::begin(kDispatchTable), std::end(kDispatchTable));
  const DispatchRow placing = table.back();
  table.back() = {dispatch::Key(keys::Alt('V')), placing.command, kNothing, {"ALT-V", "ALT-V", "Brush"}};
  table.push_back(placing);
  EXPECT_EQ(Undocumented(table, *docs),
            (std::vector<std::string>{"ALT-V: not on the help screen", "ALT-V: not in the README's key table",
                                      "ALT-V: not in the manual's KEYS"}));

  table.back() = {dispatch::Key(keys::Alt('V')), placing.command, kNothing, {}};
  EXPECT_EQ(Undocumented(std::span(table).last(1), *docs),
            (std::vector<std::string>{"a row without a key name: no key name or description",
                                      "a row without a key name: not in the README's key table",
                                      "a row without a key name: not in the manual's KEYS"}));
}

// A description that the places word otherwise is caught too.
TEST_F(DocumentedKeys, AChangedDescriptionIsCaught) {
  DispatchRow row = kDispatchTable[5];  // ALT-T
  ASSERT_EQ(row.help.key, "ALT-T");
  row.help.description = "Set the Tab Space";
  EXPECT_EQ(Undocumented(std::span(&row, 1), *docs),
            (std::vector<std::string>{"ALT-T: not on the help screen", "ALT-T: not in the README's key table"}));
}

}  // namespace
}  // namespace kelip
