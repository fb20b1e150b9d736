#pragma once
// What the daily bonus and the free-coin windows share: the reward clock's countdowns as they
// read and lengthen them, a gift's entries
// shown with their icons and amounts, and the balance row a gift window counts up.

#include <functional>
#include <span>
#include <string_view>

#include "common/Reward.h"

namespace engine {
class Engine;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

struct SceneContext;
class UIManager;

/// The lobby's countdowns (the window stack's reward clock) as the daily windows read and
/// lengthen them, and the calendar day.
class DailyCountdowns {
 public:
  explicit DailyCountdowns(UIManager& ui) : ui_(ui) {}
  int DailyBonusTimeCount() const;
  /// Sets and stores the countdown, so a claim outlives a close before the next tick.
  void SetDailyBonusTimeCount(int seconds);
  int FreeCoinTimeCount() const;
  void SetFreeCoinTimeCount(int seconds);
  /// From the clock itself: the tick's copy may be a second old, and a claim just before
  /// midnight must wait to midnight exactly.
  int SecondsUntilTomorrow() const;
  /// Today's day of the month (local time).
  int Today() const;

 private:
  UIManager& ui_;
};

/// An entry of a gift as a window shows it: its icon and its amount.
struct GiftSlot {
  engine::Node* root = nullptr;
  engine::Image* icon = nullptr;
  engine::Text* amount = nullptr;
  /// Shows the entry ("{0}" coins, "x {0}" items) at the multiplier, or hides the slot.
  void Show(const RewardEntry* entry, int multiplier) const;
};

/// Shows the gift's entries in the slots, one each; the slots left over hide.
void ShowGift(std::span<const GiftSlot> slots, std::span<const RewardEntry> gift, int multiplier);

/// The balance row a closing gift window counts up: the coins, or the first item's stock
/// when the gift holds no coins.
struct GiftBalance {
  engine::Image* icon = nullptr;
  engine::Text* label = nullptr;
  /// kCoinReward or the item followed.
  int item = kCoinReward;
  /// Follows the gift's balance and shows what is held now.
  void Follow(std::span<const RewardEntry> gift, const SceneContext& context);
  /// The amount held of what it follows.
  int Held(const SceneContext& context) const;
};

}  // namespace game
