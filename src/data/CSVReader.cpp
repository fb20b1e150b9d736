/*
 * Turns a table name into a path, reads that file whole and splits it into records keyed by the
 * header row. Read and ReadDailyMission differ in how they find the path and both end in ReadFile,
 * which chains ReadText and Parse. A file that cannot be read comes back as a failed result with
 * its reason, while a text too short to hold a row is a successful, empty table.
 */
#include "data/CSVReader.h"

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "common/LogPrefix.h"
#include "engine/Log.h"

namespace game {

CSVReader::CSVReader(std::filesystem::path dataDir) : dataDir(std::move(dataDir)) {}

TableLoad CSVReader::Read(std::string_view file, bool hideLog) {
  isFinished = false;
  TableLoad table = ReadFile(PathOf(file), hideLog ? "" : LogPrefix(), true);
  isFinished = true;
  return table;
}

TableLoad CSVReader::ReadDailyMission(std::string_view file, bool hideLog) {
  return ReadFile(DailyMissionPathOf(file), hideLog ? "" : LogPrefix(), false);
}

TableLoad CSVReader::ReadFile(const std::filesystem::path& path, std::string_view logPrefix,
                              bool logEmpty) {
  // Set before the read, so it names the file tried even when reading fails.
  fullPath = path.string();
  const std::string shown = Shown(path);
  Loaded<std::string> text = ReadText(path, shown);
  if (!text) return TableLoad::Failed(std::move(text.error));
  if (!logPrefix.empty()) engine::log::Info("{}{}", logPrefix, shown);
  return {Parse(*text, logEmpty), {}};
}

std::filesystem::path CSVReader::PathOf(std::string_view file) const {
  // The match is on any part of the name, so "LevelSummary_50" follows the level folder and the
  // editor mode just as "LevelData_7" does.
  if (file.find("Level") == std::string_view::npos) return ResourcePath(file);
  if (isLevelEditor) return editorDataDir / "LevelData" / (std::string(file) + ".csv");
  return ResourcePath(levelFolder + "/" + std::string(file));
}

std::filesystem::path CSVReader::DailyMissionPathOf(std::string_view file) const {
  // Calling an empty std::function throws, hence the test before the call.
  const int type = dailyMissionType ? dailyMissionType() : 0;
  return ResourcePath(std::string(kDailyMissionFolder) + "/" +
                      std::string(DailyMissionPrefix(type)) + std::string(file));
}

std::filesystem::path CSVReader::ResourcePath(std::string_view resource) const {
  return dataDir / (std::string(resource) + ".csv");
}

std::string CSVReader::Shown(const std::filesystem::path& path) const {
  // In play mode both entries are dataDir and the second pass changes nothing. A root that does
  // not contain the path gives a relative path that is empty or starts with "..", and the next
  // root is tried; with no match the full path is shown.
  for (const std::filesystem::path* root : {isLevelEditor ? &editorDataDir : &dataDir, &dataDir}) {
    const std::filesystem::path relative = path.lexically_relative(*root);
    if (!root->empty() && !relative.empty() && *relative.begin() != "..")
      return relative.generic_string();
  }
  return path.generic_string();
}

std::string_view CSVReader::DailyMissionPrefix(int type) {
  switch (type) {
    case 1:
      return "Normal/";
    case 2:
      return "Hard/";
    case 3:
      return "VeryHard/";
    case 4:
      return "SuperHard/";
    default:
      return "";
  }
}

Loaded<std::string> CSVReader::ReadText(const std::filesystem::path& path, std::string_view shown) {
  const std::string file = shown.empty() ? path.generic_string() : std::string(shown);
  std::error_code error;
  // The overload with an error code reports trouble through the returned status instead of
  // throwing.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!std::filesystem::exists(status))
    return Loaded<std::string>::Failed(fmt::format("{}: file is missing", file));
  if (!std::filesystem::is_regular_file(status))
    return Loaded<std::string>::Failed(fmt::format("{}: is not a file", file));
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return Loaded<std::string>::Failed(
        fmt::format("{}: cannot be read ({})", file, std::generic_category().message(errno)));
  std::ostringstream text;
  text << in.rdbuf();
  std::string content = std::move(text).str();
  // Left in place, the mark would become part of the first column's name, and looking that column
  // up by its plain name would fail.
  if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
  return {std::move(content), {}};
}

Table CSVReader::Parse(std::string_view text, bool logEmpty) {
  const std::vector<std::string_view> lines = csv::SplitLines(text);
  if (lines.size() < 2) {
    if (logEmpty) engine::log::Error("{}lines : Empty !!", LogPrefix());
    return {};
  }
  std::vector<std::string> header;
  for (std::string_view name : csv::SplitFields(lines[0])) header.emplace_back(name);

  Table table;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::vector<std::string_view> fields = csv::SplitFields(lines[i]);
    // The raw first field decides: a row whose first cell is empty is dropped even if later cells
    // hold values.
    if (fields.empty() || fields[0].empty()) continue;  // blank lines, the final line break
    Record record;
    // A row shorter than the header leaves its last columns out of the record, and fields beyond
    // the header are ignored.
    for (size_t j = 0; j < header.size() && j < fields.size(); ++j)
      record[header[j]] = csv::ChooseForm(csv::CleanField(fields[j]));
    table.push_back(std::move(record));
  }
  return table;
}

}  // namespace game
