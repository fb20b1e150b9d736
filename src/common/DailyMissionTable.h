#pragma once
// What a daily mission clear pays, by mission type (1 normal, 2 hard, 3 very hard, 4 super
// hard). The level's own reward columns do not count in a daily mission.

#include <array>

#include "common/Reward.h"

namespace game::mission {

/// Mission types run 1..kTypes; 0 is no daily mission.
inline constexpr int kTypes = 4;
/// Levels per type unless the scene overrides it.
inline constexpr int kDefaultLevels = 10;

/// By type; index 0 pays nothing.
inline constexpr std::array<RewardEntry, kTypes + 1> kClearRewards{{
    {kCoinReward, 0},
    {0, 1},  // a bomb
    {3, 1},  // a laser
    {kCoinReward, 5},
    {kCoinReward, 7},
}};

}  // namespace game::mission
