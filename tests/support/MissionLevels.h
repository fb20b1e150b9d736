#pragma once
// Ten daily mission levels per type under a level folder, for tests of the daily puzzle: one
// shot straight up (two reds over the shooter's red) clears each; each names a reward of its
// own and allows no item, which a daily mission overrides; its 10 + type shots tell the
// folder it came from.

#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "data/CSVReader.h"

namespace test_support {

inline void WriteMissionLevels(const std::filesystem::path& levelFolder) {
  for (int type = 1; type <= 4; ++type) {
    const std::filesystem::path folder =
        levelFolder / std::string(game::CSVReader::DailyMissionPrefix(type));
    std::filesystem::create_directories(folder);
    for (int n = 1; n <= 10; ++n)
      std::ofstream(folder / fmt::format("LevelData_{}.csv", n))
          << "LEVEL,CELL,BUBBLE_COUNT,BUBBLE_COLOR,LEVEL_DIFFICULTY,STAR_SCORE_0,STAR_SCORE_1,"
             "STAR_SCORE_2,STAR_MAX,REWARD_COIN,REWARD_ITEM,ITEM,GROUP_COLOR,MATCH_RATE\n"
          << n << ",X-1-10x;X-1-10x;X-1-10x;X-1-10x;O-1-10x;O-1-10x," << 10 + type
          << ",x00,0,10,20,30,40,30,x1111,XXXXX,0,0.5\n";
  }
}

}  // namespace test_support
