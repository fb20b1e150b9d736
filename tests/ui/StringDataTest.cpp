// The shipped string table: every label the layouts name has a row, and every row reads whole
// in all 18 languages, its placeholders kept.

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/CsvDialect.h"
#include "data/CSVReader.h"
#include "ui/LanguageManager.h"

namespace {

using game::LanguageManager;

const std::filesystem::path kDataDir = PLINKWHIRL_SOURCE_DATA_DIR;

const game::Table& Shipped() {
  static const game::Table table =
      game::CSVReader(kDataDir).Read("StringData", true).value.value_or(game::Table{});
  return table;
}

std::string Key(const game::Record& row) {
  return game::FieldText(row, "KEY").value_or("");
}

// The "{n}" placeholders of a text.
std::set<std::string> Placeholders(const std::string& text) {
  static const std::regex placeholder(R"(\{\d+\})");
  return {std::sregex_token_iterator(text.begin(), text.end(), placeholder),
          std::sregex_token_iterator()};
}

// Every "localize" key of a layout tree.
void CollectKeys(const nlohmann::json& node, std::set<std::string>& keys) {
  if (node.is_object() && node.contains("localize") && node["localize"].is_string())
    keys.insert(node["localize"].get<std::string>());
  if (node.is_structured())
    for (const nlohmann::json& child : node) CollectKeys(child, keys);
}

TEST(StringTable, EveryLineSplitsIntoTheKeyAndTheEighteenLanguages) {
  // An unquoted comma inside a text shifts the later columns and drops the last one silently.
  const auto text = game::CSVReader::ReadText(kDataDir / "StringData.csv");
  ASSERT_TRUE(text);
  const std::vector<std::string_view> lines = game::csv::SplitLines(*text);
  std::vector<std::string> expected{"KEY"};
  expected.insert(expected.end(), LanguageManager::oLanguages.begin(),
                  LanguageManager::oLanguages.end());
  const std::vector<std::string_view> header = game::csv::SplitFields(lines[0]);
  EXPECT_EQ(std::vector<std::string>(header.begin(), header.end()), expected);
  for (std::string_view line : lines) {
    if (line.empty()) continue;  // the final line break
    EXPECT_EQ(game::csv::SplitFields(line).size(), expected.size()) << line;
  }
}

TEST(StringTable, RowsHaveDistinctKeysAndTextInEveryLanguageWithTheEnglishPlaceholders) {
  const game::Table& table = Shipped();
  ASSERT_GT(table.size(), 1u);
  EXPECT_EQ(Key(table[0]), "LanguageName");  // the row no label takes
  std::set<std::string> seen;
  for (const game::Record& row : table) {
    const std::string key = Key(row);
    EXPECT_TRUE(seen.insert(key).second) << "key twice: " << key;
    const auto wanted = Placeholders(
        game::FieldText(row, LanguageManager::oLanguages[LanguageManager::kEnglish]).value_or(""));
    for (std::string_view column : LanguageManager::oLanguages) {
      const std::string text = game::FieldText(row, column).value_or("");
      EXPECT_NE(text, "") << key << " / " << column;
      for (const std::string& placeholder : wanted)
        EXPECT_NE(text.find(placeholder), std::string::npos) << key << " / " << column;
    }
  }
}

TEST(StringTable, EveryLocalizedLayoutLabelHasARow) {
  std::set<std::string> keys;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kDataDir / "ui")) {
    // The samples document the layout format; they name no real labels.
    if (entry.path().extension() != ".json" || entry.path().parent_path().filename() == "samples")
      continue;
    std::ifstream in(entry.path());
    CollectKeys(nlohmann::json::parse(in, nullptr, false), keys);
  }
  std::set<std::string> rows;
  for (const game::Record& row : Shipped()) rows.insert(Key(row));
  for (const std::string& key : keys) EXPECT_TRUE(rows.contains(key)) << "no row for " << key;
}

}  // namespace
