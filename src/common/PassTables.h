#pragma once
// The season pass's tables: the EXP each pass level needs, the free and golden reward of every
// level, the bonus bank, the pictures of each reward kind and where taken icons fly out from.

#include <array>
#include <numeric>
#include <string_view>

#include "common/Reward.h"
#include "engine/Math.h"

namespace game::pass {

/// Reward codes of the pass: the lobby's coins and items, then the pass's own kinds.
enum EItemKinds : int {
  COIN = kCoinReward,
  BOMB = 0,
  RAINBOW = 1,
  LIGHTNING = 2,
  ROCKET = 3,  // the laser
  FREE_SPIN = 4,
  BONUS_SPIN = 5,
  FREE_BOX = 6,  // the picture of a free reward of several entries
  GOLD_BOX = 7,  // the same for a golden one
};

/// Pass levels run 0..kMaxLevel; level 0 is open from the start of a season.
inline constexpr int kMaxLevel = 20;
inline constexpr int kLevelCount = kMaxLevel + 1;

/// EXP from pass level L - 1 to L, for L = 1..20.
inline constexpr std::array<int, kMaxLevel> PP_EXPList{1,  6,  6,  9,  9,  12, 21, 24, 27, 30,
                                                       33, 36, 39, 42, 45, 48, 51, 54, 57, 60};
/// The season's EXP maximum: every level's EXP.
inline constexpr int maxExp = std::accumulate(PP_EXPList.begin(), PP_EXPList.end(), 0);
static_assert(maxExp == 610);

/// The reward of each pass level on the free track.
inline const std::array<Reward, kLevelCount> PP_ItemList_Free{{
    {{COIN, 7}},
    {{BOMB, 1}},
    {{ROCKET, 1}},
    {{COIN, 10}},
    {{RAINBOW, 1}},
    {{COIN, 10}, {BOMB, 1}},
    {{LIGHTNING, 1}},
    {{ROCKET, 1}},
    {{BOMB, 1}},
    {{RAINBOW, 1}},
    {{COIN, 10}, {ROCKET, 1}},
    {{BOMB, 1}},
    {{RAINBOW, 1}},
    {{LIGHTNING, 1}},
    {{ROCKET, 1}},
    {{COIN, 15}, {RAINBOW, 1}},
    {{BOMB, 1}},
    {{ROCKET, 1}},
    {{LIGHTNING, 1}},
    {{FREE_SPIN, 1}},
    {{COIN, 20}, {ROCKET, 1}},
}};

/// The reward of each pass level on the golden track.
inline const std::array<Reward, kLevelCount> PP_ItemList_Golden{{
    {{COIN, 70}},
    {{RAINBOW, 1}},
    {{BOMB, 2}},
    {{COIN, 70}},
    {{LIGHTNING, 2}},
    {{COIN, 70}, {LIGHTNING, 2}},
    {{RAINBOW, 2}},
    {{BOMB, 2}},
    {{ROCKET, 2}},
    {{LIGHTNING, 2}},
    {{COIN, 100}, {RAINBOW, 2}},
    {{ROCKET, 2}},
    {{LIGHTNING, 2}},
    {{RAINBOW, 2}},
    {{BOMB, 2}},
    {{COIN, 100}, {RAINBOW, 1}},
    {{LIGHTNING, 1}},
    {{BOMB, 2}},
    {{RAINBOW, 2}},
    {{BONUS_SPIN, 2}},
    {{COIN, 150}, {LIGHTNING, 1}, {RAINBOW, 1}},
}};

/// Taken once per season, at the EXP maximum.
inline const Reward PP_ItemList_BonusBank{
    {COIN, 200}, {BOMB, 2}, {RAINBOW, 2}, {LIGHTNING, 2}, {ROCKET, 2}};

/// The large picture of each kind (-1..7), by kind + 1.
inline constexpr std::array<std::string_view, 9> PP_ResList_Item{
    "Bubble_Item_Gold_02",     "Bubble_Item_0_bomb",     "Bubble_Item_1_rainbow",
    "Bubble_Item_2_lightning", "Bubble_Item_3_laser",    "UI_Robby_Icon_BubbleSpin",
    "UI_Robby_Icon_BonusSpin", "Bubble_Item_Box_Normal", "Bubble_Item_Box_Premium"};
/// The small picture of the description bubble, kinds -1..3, by kind + 1.
inline constexpr std::array<std::string_view, 5> PP_ResList_Item_Small{
    "Bubble_Item_Gold_01", "Bubble_Item_0_bomb", "Bubble_Item_1_rainbow", "Bubble_Item_2_lightning",
    "Bubble_Item_3_laser"};

/// Where the icons of a taken reward start, by its number of entries (1..5), anchored.
inline constexpr std::array<std::array<engine::Vec2, 5>, 5> PP_GetItem_Position{{
    {{{0, 0}}},
    {{{-50, 0}, {50, 0}}},
    {{{0, 35}, {-50, -35}, {50, -35}}},
    {{{0, 35}, {-70, -35}, {0, -35}, {70, -35}}},
    {{{0, 35}, {-105, -35}, {-35, -35}, {35, -35}, {105, -35}}},
}};

}  // namespace game::pass
