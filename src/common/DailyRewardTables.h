#pragma once
// The gifts of the daily bonus calendar and of the free-coin ladder.

#include <array>

#include "common/Reward.h"

namespace game {

namespace daily {
inline constexpr int kCalendarDays = 7;
inline constexpr int kFreeCoinClaims = 5;
}  // namespace daily

/// The seven days of the daily bonus calendar, by "DAILY_COUNT".
inline const std::array<Reward, daily::kCalendarDays> presentListDailyBonus{{
    {{kCoinReward, 10}},
    {{0, 1}},  // a bomb
    {{kCoinReward, 20}},
    {{1, 1}},  // a rainbow
    {{kCoinReward, 30}},
    {{3, 1}},  // a laser
    {{kCoinReward, 30}, {0, 1}, {3, 1}},
}};

/// The five free-coin claims of a day, by the claims already made that day.
inline const std::array<Reward, daily::kFreeCoinClaims> presentListFreeCoin{{
    {{kCoinReward, 10}},
    {{1, 1}},  // a rainbow
    {{kCoinReward, 20}},
    {{2, 1}},  // a lightning
    {{kCoinReward, 30}, {0, 1}, {3, 1}},
}};

}  // namespace game
