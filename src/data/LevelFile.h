#pragma once
// A level file, checked and typed: every column of its data line, with the cell codes decoded.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/Loaded.h"
#include "data/Table.h"

namespace game {

/// One cell code "O-1-13x": occupancy, the two special kinds, the two colours.
struct CellCode {
  bool bubbleOn = false;                           // 'O' a bubble, 'X' empty
  std::array<int, 2> specialBubbleNumber{-1, -1};  // layer 0, layer 1; -1 none
  std::array<int, 2> colorNumber{0, -1};           // colour, second colour (-1 for 'x')

  /// The code of a cell that holds nothing: "X-1-10x".
  static constexpr std::string_view kEmpty = "X-1-10x";

  /// The decoded code, or none with why set ("kind '7a' is not -1..99" and the like): exactly
  /// seven characters, 'O' or 'X', two kinds of two characters each -1..99, a colour digit,
  /// a second colour digit or 'x'.
  static std::optional<CellCode> Decode(std::string_view code, std::string* why = nullptr);
  /// The seven-character code of the cell, as the editor writes it.
  std::string Encode() const;

  bool operator==(const CellCode&) const = default;
};

/// The columns of a level file, in the editor's order.
inline constexpr std::array<std::string_view, 16> kLevelColumns = {
    "LEVEL",        "CELL",         "BUBBLE_COUNT", "BUBBLE_COLOR", "LEVEL_DIFFICULTY",
    "STAR_SCORE_0", "STAR_SCORE_1", "STAR_SCORE_2", "STAR_MAX",     "REWARD_COIN",
    "REWARD_ITEM",  "ITEM",         "GROUP_COLOR",  "MATCH_RATE",   "GRID_X",
    "GRID_Y"};

/// A level as its file gives it. Field names are those of the game state each one sets.
struct LevelFile {
  int level = 0;                         // LEVEL (not used by play)
  std::vector<std::string> cellData;     // CELL split at ';'
  std::vector<CellCode> cells;           // cellData decoded, same order
  int bubbleCount = 0;                   // BUBBLE_COUNT: shots left and shot maximum
  std::vector<int> levelBubbleColorNum;  // BUBBLE_COLOR after its 'x': opening shot colours
  int levelDifficulty = 0;               // LEVEL_DIFFICULTY: 0 normal, 1 hard
  std::array<int, 3> starScore{};        // STAR_SCORE_0.._2
  int maxScore = 0;                      // STAR_MAX
  int rewardCoin = 0;                    // REWARD_COIN
  std::array<int, 4> rewardItem{};       // REWARD_ITEM digits after its 'x'
  std::array<bool, 5> itemUseAble{};     // ITEM: 'O' usable
  int groupColor = 0;                    // GROUP_COLOR (editor value)
  float matchRate = 0;                   // MATCH_RATE (editor value)
  int gridSizeX = 11;                    // GRID_X, 11 when absent
  int gridSizeY = 64;                    // GRID_Y, 64 when GRID_X is absent
  bool isPixelLevel = false;             // a board wider than 11
};

/// A level, or the one line that says why it was refused:
/// "<file>: column <COLUMN>: <what is wrong>", "<file>: no data line", "<file>: file is missing".
using LevelLoad = Loaded<LevelFile>;

/// The level of the table's first record, every column checked; file names the file in the
/// error ("LevelData/LevelData_7.csv"). An empty table is refused as having no data line.
LevelLoad ParseLevel(const Table& table, std::string_view file);

}  // namespace game
