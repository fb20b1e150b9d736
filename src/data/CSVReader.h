#pragma once
// Reads the game's CSV tables (level files, the level summary, the string table) from the game
// data folder, or level files from the editor's folder in editor mode.
//
// The reader's state (last path, editor mode, level folder, daily mission type) belongs to the
// scene that reads, not to the process: the game scene and the editor each own one reader, so
// tests and a test play beside the editor never see each other's mode.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "data/Loaded.h"
#include "data/Table.h"

namespace game {

/// A table as read, or why there is none ("LevelData/LevelData_7.csv: file is missing").
using TableLoad = Loaded<Table>;

class CSVReader {
 public:
  /// Packaged text resources are files under dataDir: resource "a/b" is dataDir/a/b.csv.
  explicit CSVReader(std::filesystem::path dataDir);

  /// The table of the named text, chosen by the source rule (PathOf), or why there is none
  /// (the file named as Shown). A text of fewer than two lines gives an empty table, with the
  /// error line "lines : Empty !!". Logs which file it read unless hideLog; a failure is left
  /// to the caller to report.
  TableLoad Read(std::string_view file, bool hideLog = false);
  /// The table of the daily mission level: resource <prefix of the mission type> + file. Fewer
  /// than two lines give an empty table without the error line; isFinished is left alone.
  TableLoad ReadDailyMission(std::string_view file, bool hideLog = false);

  /// Where Read looks for a name: a name holding "Level" is levelFolder/name as a resource in
  /// play mode, editorDataDir/LevelData/name.csv in editor mode; any other name is a resource.
  std::filesystem::path PathOf(std::string_view file) const;
  /// The daily mission levels' folder, the same for every A/B test group.
  static constexpr std::string_view kDailyMissionFolder = "LevelData";
  /// Where ReadDailyMission looks for a name: the resource LevelData/<mission type prefix> +
  /// name, e.g. LevelData/Hard/LevelData_3.
  std::filesystem::path DailyMissionPathOf(std::string_view file) const;
  /// The file of a packaged resource: dataDir/resource.csv.
  std::filesystem::path ResourcePath(std::string_view resource) const;
  /// A path as messages show it: relative to the folder it was found under (editorDataDir in
  /// editor mode when it lies there, else dataDir), e.g. "LevelData/LevelData_7.csv".
  std::string Shown(const std::filesystem::path& path) const;
  /// The daily mission folder prefix of a mission type: 1 "Normal/", 2 "Hard/",
  /// 3 "VeryHard/", 4 "SuperHard/", anything else "".
  static std::string_view DailyMissionPrefix(int type);

  /// The whole text of a file, a leading UTF-8 byte order mark dropped, or why it cannot be
  /// had: "<shown>: file is missing", "<shown>: is not a file", "<shown>: cannot be read (…)".
  /// shown names the file in the reason; the path as given when empty.
  static Loaded<std::string> ReadText(const std::filesystem::path& path,
                                      std::string_view shown = {});
  /// The table of a text by the dialect's steps; fewer than two lines give an empty table,
  /// logged as "lines : Empty !!" when logEmpty.
  static Table Parse(std::string_view text, bool logEmpty = true);

  std::filesystem::path dataDir;          // the game data folder (packaged resources)
  std::filesystem::path editorDataDir;    // the editor's data directory (editor mode)
  std::string fullPath;                   // the path last read
  bool isFinished = true;                 // false while Read runs
  bool isLevelEditor = false;             // set by the level editor
  std::string levelFolder = "LevelData";  // "LevelData/<group>" under an A/B test
  /// The current daily mission type (0 none .. 4), asked by ReadDailyMission; set by the game
  /// manager when the scene starts. Unset counts as 0.
  std::function<int()> dailyMissionType;

 private:
  /// The table of the file at path, fullPath set; the file read is logged after logPrefix
  /// unless that is empty.
  TableLoad ReadFile(const std::filesystem::path& path, std::string_view logPrefix, bool logEmpty);
};

}  // namespace game
