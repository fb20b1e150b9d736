#pragma once
// A reward the lobby pays out: one entry or a list given together. The daily bonus, the free
// coins, the spinners and the season pass all speak of their gifts this way.
#include <vector>

namespace game {

/// A code and an amount: kCoinReward means coins, 0..3 the items (bomb, rainbow, lightning,
/// laser). The season pass adds codes of its own for free spins.
struct RewardEntry {
  int code = 0;
  int count = 0;
  friend bool operator==(const RewardEntry&, const RewardEntry&) = default;
};

using Reward = std::vector<RewardEntry>;

inline constexpr int kCoinReward = -1;
/// Item codes run 0..kItemKinds-1.
inline constexpr int kItemKinds = 4;

}  // namespace game
