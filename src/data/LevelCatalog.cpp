/*
 * Finds the number of levels, reads their summary rows and loads single levels, with a CSVReader
 * supplying paths and tables. The level count comes first, since in play mode it is part of the
 * summary table's name. Levels pass through Checked, which parses the table, hands it to the
 * caller if asked and logs a refusal; NextLevelWithItem parses on its own instead, because it
 * passes over files it cannot use. Nothing is kept here between calls, but reads made through the
 * reader change its fullPath.
 */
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
Loaded<int> CountLevelFiles(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder, ec);
  if (ec)
    return Loaded<int>::Failed(
        fmt::format("{}: cannot be listed ({})", folder.generic_string(), ec.message()));
  // This counts files and does not look at their numbers: LevelData_1, LevelData_2 and LevelData_5
  // give 3. Subfolders are not searched.
  const auto isLevelFile = [](const std::filesystem::directory_entry& entry) {
    const std::string name = entry.path().filename().string();
    return entry.is_regular_file() && name.starts_with("LevelData_") && name.ends_with(".csv");
  };
  return {static_cast<int>(std::count_if(begin(it), end(it), isLevelFile)), {}};
}

// The whole text of the level count file as one integer.
Loaded<int> CountInFile(const CSVReader& reader) {
  const std::filesystem::path path = reader.dataDir / "LevelCount.txt";
  const Loaded<std::string> text = CSVReader::ReadText(path, reader.Shown(path));
  if (!text) return Loaded<int>::Failed(text.error);
  const std::optional<int> count = csv::ParseInt(*text);
  // Zero is accepted as a count; text that does not parse and negative numbers are refused.
  if (!count || *count < 0)
    return Loaded<int>::Failed(
        fmt::format("{}: '{}' is not a level count", reader.Shown(path), *text));
  return {*count, {}};
}

// The level of the table as read, or why there is none, logged once after prefix.
LevelLoad Checked(TableLoad table, std::string_view file, std::string_view prefix,
                  Table* levelData) {
  // Parsing must come before the next line, which moves the table out to the caller. A failed load
  // has no value, so the caller's table is then emptied rather than left with an earlier level's
  // rows.
  LevelLoad load = table ? ParseLevel(*table, file) : LevelLoad::Failed(table.error);
  if (levelData) *levelData = std::move(table.value).value_or(Table{});
  if (!load) engine::log::Error("{}{}", prefix, load.error);
  return load;
}

}  // namespace

Loaded<int> LevelCatalog::ReadLevelCount(const CSVReader& reader) {
  Loaded<int> count = reader.isLevelEditor ? CountLevelFiles(reader.editorDataDir / "LevelData")
                                           : CountInFile(reader);
  // The two helpers only return their reason, so this is the one place where it is logged.
  if (!count) engine::log::Error("{}{}", LogPrefix(), count.error);
  return count;
}

std::string LevelCatalog::SummaryName(const CSVReader& reader, int levelCount) {
  return reader.isLevelEditor ? "LevelSummary_Editor" : fmt::format("LevelSummary_{}", levelCount);
}

Loaded<std::vector<LevelSummary>> LevelCatalog::ReadLevelSummaries(CSVReader& reader,
                                                                   int levelCount) {
  const std::string name = SummaryName(reader, levelCount);
  const TableLoad table = reader.Read(name);
  if (!table) {
    const auto level =
        reader.isLevelEditor ? engine::log::Level::Warning : engine::log::Level::Error;
    engine::log::Write(
        level, fmt::format("{}{}; the summary is kept as it was", LogPrefix(), table.error));
    return Loaded<std::vector<LevelSummary>>::Failed(table.error);
  }
  const std::string file = reader.Shown(reader.PathOf(name));
  std::vector<LevelSummary> summaries;
  for (const Record& record : *table) {
    // The fields are all read before Failed is asked, so one check covers the whole row. A bad row
    // costs only itself: the loop goes on and the result still counts as loaded.
    RecordFields fields(record, file);
    LevelSummary row{fields.Int("LEVEL"), fields.Int("LEVEL_DIFFICULTY"), fields.Int("REWARD_COIN"),
                     fields.Text("REWARD_ITEM"), fields.Bool("IS_LARGE_LEVEL")};
    if (fields.Failed()) {
      engine::log::Error("{}{}; the row is left out", LogPrefix(), fields.Error());
      continue;
    }
    summaries.push_back(std::move(row));
  }
  return {std::move(summaries), {}};
}

LevelSummary LevelCatalog::SummaryOf(const std::vector<LevelSummary>& summaries, int level) {
  // If a level is listed twice, the first row in file order wins.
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
    // Up to 40 only the table counts; above it, multiples of 20 do. A levelCount of 65 gives 4,
    // 10, 20, 40, 60, and a count of zero or less gives an empty list.
    if (level <= 40 ? listed : level % 20 == 0) levels.push_back(level);
  }
  return levels;
}

LevelLoad LevelCatalog::LoadLevel(CSVReader& reader, int level, bool dailyMission,
                                  Table* levelData) {
  const std::string name = fmt::format("LevelData_{}", level);
  // This path serves only the messages; the read works out its own. Both must choose by
  // dailyMission alike, or an error would name the wrong file. In a daily mission the reader's
  // dailyMissionType is therefore asked twice.
  const std::filesystem::path path =
      dailyMission ? reader.DailyMissionPathOf(name) : reader.PathOf(name);
  return Checked(dailyMission ? reader.ReadDailyMission(name) : reader.Read(name),
                 reader.Shown(path), LogPrefix(), levelData);
}

int LevelCatalog::NextLevelWithItem(CSVReader& reader, int item, int after, int levelCount) {
  // The item indexes itemUseAble further down, so an index outside the array ends here with the
  // "none" answer.
  if (item < 0 || item >= static_cast<int>(LevelFile{}.itemUseAble.size())) return 0;
  // A negative `after` counts as 0, so the search starts at level 1; with `after` 7 it starts at
  // 8. Each step reads and parses a whole level file, so a search without a match costs one read
  // per remaining level.
  for (int level = std::max(after, 0) + 1; level <= levelCount; ++level) {
    const std::string name = fmt::format("LevelData_{}", level);
    const TableLoad table = reader.Read(name, true);
    if (!table) continue;
    const LevelLoad load = ParseLevel(*table, reader.Shown(reader.PathOf(name)));
    if (load && load->itemUseAble[static_cast<size_t>(item)]) return level;
  }
  return 0;
}

LevelLoad LevelCatalog::LoadLevelFile(const std::filesystem::path& path, Table* levelData) {
  const std::string prefix = LogPrefix();
  const std::string file = path.generic_string();
  Loaded<std::string> text = CSVReader::ReadText(path);
  // A failed read goes through Checked too, so it is logged and levelData emptied just as for a
  // level that does not parse.
  if (!text) return Checked(TableLoad::Failed(std::move(text.error)), file, prefix, levelData);
  engine::log::Info("{}{}", prefix, file);
  return Checked({CSVReader::Parse(*text), {}}, file, prefix, levelData);
}

}  // namespace game
