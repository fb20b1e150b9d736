#include "data/LevelCatalog.h"

#include <algorithm>
#include <system_error>

#include <fmt/format.h>

#include "common/CsvDialect.h"
#include "common/LogPrefix.h"
#include "data/RecordFields.h"
#include "engine/Log.h"

namespace game {
namespace {

// Level files of the editor's folder, by the pattern "LevelData_*.csv".
int CountLevelFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec) {
    engine::log::Error("{}{}: cannot be listed ({})", LogPrefix(), folder.generic_string(),
                       ec.message());
    return 0;
  }
  return static_cast<int>(std::count_if(begin(it), end(it), [](const auto& entry) {
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file() && name.starts_with("LevelData_") && name.ends_with(".csv");
  }));
}

// The level of the file read by read(), or why it is refused, logged once after prefix.
template <class ReadTable>
LevelLoad Checked(const std::filesystem::path& path, const std::string& file,
                  std::string_view prefix, Table* levelData, ReadTable read) {
  LevelLoad load;
  Table table;
  if (!std::filesystem::is_regular_file(path)) {
    load.error = fmt::format("{}: file is missing", file);
  } else {
    table = read();
    load = ParseLevel(table, file);
  }
  if (levelData) *levelData = std::move(table);
  if (!load) engine::log::Error("{}{}", prefix, load.error);
  return load;
}

}  // namespace

int LevelCatalog::ReadLevelCount(const CSVReader& reader) {
  if (reader.isLevelEditor) return CountLevelFiles(reader.editorDataDir / "LevelData");
  const std::filesystem::path path = reader.dataDir / "LevelCount.txt";
  const std::optional<std::string> text = CSVReader::ReadText(path);
  if (!text) {
    engine::log::Error("{}{}: file is missing", LogPrefix(), reader.Shown(path));
    return 0;
  }
  const std::optional<int> count = csv::ParseInt(*text);
  if (!count || *count < 0) {
    engine::log::Error("{}{}: '{}' is not a level count", LogPrefix(), reader.Shown(path), *text);
    return 0;
  }
  return *count;
}

std::string LevelCatalog::SummaryName(const CSVReader& reader, int levelCount) {
  return reader.isLevelEditor ? "LevelSummary_Editor" : fmt::format("LevelSummary_{}", levelCount);
}

std::optional<std::vector<LevelSummary>> LevelCatalog::ReadLevelSummaries(CSVReader& reader,
                                                                          int levelCount) {
  const std::string name = SummaryName(reader, levelCount);
  const std::string file = reader.Shown(reader.PathOf(name));
  if (!std::filesystem::is_regular_file(reader.PathOf(name))) {
    const auto level =
        reader.isLevelEditor ? engine::log::Level::Warning : engine::log::Level::Error;
    engine::log::Write(level, fmt::format("{}{}: file is missing; the summary is kept as it was",
                                          LogPrefix(), file));
    return std::nullopt;
  }
  std::vector<LevelSummary> summaries;
  for (const Record& record : reader.Read(name)) {
    RecordFields fields(record, file);
    LevelSummary row{fields.Int("LEVEL"), fields.Int("LEVEL_DIFFICULTY"), fields.Int("REWARD_COIN"),
                     fields.Text("REWARD_ITEM"), fields.Bool("IS_LARGE_LEVEL")};
    if (fields.Failed()) {
      engine::log::Error("{}{}; the row is left out", LogPrefix(), fields.Error());
      continue;
    }
    summaries.push_back(std::move(row));
  }
  return summaries;
}

LevelSummary LevelCatalog::SummaryOf(const std::vector<LevelSummary>& summaries, int level) {
  const auto it = std::ranges::find(summaries, level, &LevelSummary::level);
  if (it != summaries.end()) return *it;
  LevelSummary plain;
  plain.level = level;
  return plain;
}

std::vector<int> LevelCatalog::ClearRewardLevels(int levelCount) {
  std::vector<int> levels;
  for (int level = 1; level <= levelCount; ++level) {
    const bool listed = std::ranges::find(kClearRewardTable, level) != std::end(kClearRewardTable);
    if (level <= 40 ? listed : level % 20 == 0) levels.push_back(level);
  }
  return levels;
}

LevelLoad LevelCatalog::LoadLevel(CSVReader& reader, int level, bool dailyMission,
                                  Table* levelData) {
  const std::string name = fmt::format("LevelData_{}", level);
  const std::filesystem::path path =
      dailyMission ? reader.DailyMissionPathOf(name) : reader.PathOf(name);
  return Checked(path, reader.Shown(path), LogPrefix(), levelData,
                 [&] { return dailyMission ? reader.ReadDailyMission(name) : reader.Read(name); });
}

int LevelCatalog::NextLevelWithItem(CSVReader& reader, int item, int after, int levelCount) {
  if (item < 0 || item >= static_cast<int>(LevelFile{}.itemUseAble.size())) return 0;
  for (int level = std::max(after, 0) + 1; level <= levelCount; ++level) {
    const std::string name = fmt::format("LevelData_{}", level);
    const std::filesystem::path path = reader.PathOf(name);
    if (!std::filesystem::is_regular_file(path)) continue;
    const LevelLoad load = ParseLevel(reader.Read(name, true), reader.Shown(path));
    if (load && load.level->itemUseAble[static_cast<size_t>(item)]) return level;
  }
  return 0;
}

LevelLoad LevelCatalog::LoadLevelFile(const std::filesystem::path& path, Table* levelData) {
  const std::string prefix = LogPrefix();
  return Checked(path, path.generic_string(), prefix, levelData, [&] {
    engine::log::Info("{}{}", prefix, path.generic_string());
    return CSVReader::Parse(CSVReader::ReadText(path).value_or(""));
  });
}

}  // namespace game
