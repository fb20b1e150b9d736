#pragma once
// The level set of the game: how many levels there are, which carry a mark or a reward, which
// pay the clear reward, and loading one level. Pure functions over a reader; the game manager
// keeps what they return.

#include <optional>
#include <string>
#include <vector>

#include "data/CSVReader.h"
#include "data/LevelFile.h"

namespace game {

/// One row of the level summary table; a level without a row has these defaults.
struct LevelSummary {
  int level = 0;                     // LEVEL
  int difficulty = 0;                // LEVEL_DIFFICULTY
  int rewardCoin = 0;                // REWARD_COIN
  std::string rewardItem = "x0000";  // REWARD_ITEM
  bool isPixelLevel = false;         // IS_LARGE_LEVEL

  bool operator==(const LevelSummary&) const = default;
};

class LevelCatalog {
 public:
  LevelCatalog() = delete;

  /// Levels below or at 40 that pay the clear reward.
  static constexpr int kClearRewardTable[] = {4, 10, 20, 40};

  /// Play mode: the whole text of dataDir/LevelCount.txt as one integer. Editor mode: the
  /// number of LevelData_*.csv files in editorDataDir/LevelData. When the count cannot be
  /// had, why ("LevelCount.txt: file is missing"), logged as an error.
  static Loaded<int> ReadLevelCount(const CSVReader& reader);

  /// The name of the summary table: "LevelSummary_<count>", or "LevelSummary_Editor" in
  /// editor mode.
  static std::string SummaryName(const CSVReader& reader, int levelCount);

  /// The rows of the summary table in file order. When the table cannot be read, why (logged
  /// as a warning in editor mode, an error otherwise): the caller keeps what it had. A
  /// row whose LEVEL, LEVEL_DIFFICULTY, REWARD_COIN or IS_LARGE_LEVEL does not parse is logged
  /// with the file and column and left out.
  static Loaded<std::vector<LevelSummary>> ReadLevelSummaries(CSVReader& reader, int levelCount);

  /// The row of the level, or the defaults (difficulty 0, no coins, "x0000", not large).
  static LevelSummary SummaryOf(const std::vector<LevelSummary>& summaries, int level);

  /// The levels 1..levelCount that pay the clear reward, increasing: those of the table, then
  /// every multiple of 20 above 40.
  static std::vector<int> ClearRewardLevels(int levelCount);

  /// Level n read as "LevelData_<n>" (through ReadDailyMission in a daily mission) and
  /// checked. A refused level has its error logged once and returned; never half a level.
  /// levelData, when given, receives the table as read (empty when there was no file).
  static LevelLoad LoadLevel(CSVReader& reader, int level, bool dailyMission = false,
                             Table* levelData = nullptr);
  /// The first level after `after`, up to levelCount, whose file lets item k (0..4) be used;
  /// 0 when none does. Missing or refused files are passed over without a log line: playing
  /// them reports them.
  static int NextLevelWithItem(CSVReader& reader, int item, int after, int levelCount);
  /// A level file at any path (a level given on the command line), checked the same way;
  /// messages name the path as given.
  static LevelLoad LoadLevelFile(const std::filesystem::path& path, Table* levelData = nullptr);
};

}  // namespace game
