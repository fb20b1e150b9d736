#pragma once
// The two prize wheels: what each of the eight slots gives, and which draws 0..99 land on it.
// Slot n sits at 45 x n degrees.

#include <array>

#include "common/Reward.h"

namespace game {

inline constexpr int kSpinnerSlots = 8;

/// The draws (inclusive) that land on a slot.
struct DrawRange {
  int first = 0;
  int last = 0;
};

/// The lucky wheel: one free spin a day.
inline const std::array<Reward, kSpinnerSlots> presentListRulletBonus1{{
    {{kCoinReward, 30}},
    {{0, 1}},
    {{kCoinReward, 70}},
    {{2, 1}},
    {{kCoinReward, 20}},
    {{3, 1}},
    {{kCoinReward, 10}},
    {{1, 1}},
}};
inline constexpr std::array<DrawRange, kSpinnerSlots> rulletBonus1Draws{{
    {75, 84},
    {30, 49},
    {95, 99},
    {20, 29},
    {85, 94},
    {0, 19},
    {70, 74},
    {50, 69},
}};

/// The bonus wheel: paid spins, and the season pass's free ones.
inline const std::array<Reward, kSpinnerSlots> presentListRulletBonus2{{
    {{kCoinReward, 20}},
    {{0, 1}},
    {{kCoinReward, 50}},
    {{2, 1}},
    {{kCoinReward, 100}},
    {{3, 1}},
    {{kCoinReward, 100}, {0, 1}, {3, 1}},
    {{1, 1}},
}};
inline constexpr std::array<DrawRange, kSpinnerSlots> rulletBonus2Draws{{
    {70, 74},
    {30, 49},
    {75, 84},
    {20, 29},
    {85, 94},
    {0, 19},
    {95, 99},
    {50, 69},
}};

}  // namespace game
