#include "data/CSVReader.h"

#include <fstream>
#include <sstream>
#include <utility>

#include "common/LogPrefix.h"
#include "engine/Log.h"

namespace game {

CSVReader::CSVReader(std::filesystem::path dataDir) : dataDir(std::move(dataDir)) {}

Table CSVReader::Read(std::string_view file, bool hideLog) {
  isFinished = false;
  const std::filesystem::path path = PathOf(file);
  fullPath = path.string();
  Table table;
  if (const auto text = ReadText(path)) {
    if (!hideLog) engine::log::Info("{}{}", LogPrefix(), Shown(path));
    table = Parse(*text);
  } else {
    engine::log::Error("{}{}: file is missing", LogPrefix(), Shown(path));
  }
  isFinished = true;
  return table;
}

std::optional<Table> CSVReader::ReadIfFound(std::string_view file, bool hideLog) {
  const std::filesystem::path path = PathOf(file);
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) {
    fullPath = path.string();
    engine::log::Error("{}{}: file is missing", LogPrefix(), Shown(path));
    return std::nullopt;
  }
  return Read(file, hideLog);
}

Table CSVReader::ReadDailyMission(std::string_view file, bool hideLog) {
  const std::filesystem::path path = DailyMissionPathOf(file);
  fullPath = path.string();
  const auto text = ReadText(path);
  if (!text) {
    engine::log::Error("{}{}: file is missing", LogPrefix(), Shown(path));
    return {};
  }
  if (!hideLog) engine::log::Info("{}{}", LogPrefix(), Shown(path));
  return Parse(*text, false);
}

std::filesystem::path CSVReader::PathOf(std::string_view file) const {
  if (file.find("Level") == std::string_view::npos) return ResourcePath(file);
  if (isLevelEditor) return editorDataDir / "LevelData" / (std::string(file) + ".csv");
  return ResourcePath(levelFolder + "/" + std::string(file));
}

std::filesystem::path CSVReader::DailyMissionPathOf(std::string_view file) const {
  const int type = dailyMissionType ? dailyMissionType() : 0;
  return ResourcePath(std::string(DailyMissionPrefix(type)) + std::string(file));
}

std::filesystem::path CSVReader::ResourcePath(std::string_view resource) const {
  return dataDir / (std::string(resource) + ".csv");
}

std::string CSVReader::Shown(const std::filesystem::path& path) const {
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

std::optional<std::string> CSVReader::ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  std::string content = std::move(text).str();
  if (content.starts_with("\xEF\xBB\xBF")) content.erase(0, 3);
  return content;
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
    if (fields.empty() || fields[0].empty()) continue;  // blank lines, the final line break
    Record record;
    for (size_t j = 0; j < header.size() && j < fields.size(); ++j)
      record[header[j]] = csv::ChooseForm(csv::CleanField(fields[j]));
    table.push_back(std::move(record));
  }
  return table;
}

}  // namespace game
