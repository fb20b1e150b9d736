#pragma once
// The piggy bank: a coin store that fills a little with every starred clear from level 22 on,
// up to its cap. It only fills and shows; its coins never reach the balance.
//
//   PiggyBank::FillAfter(495, 22, 3, PiggyBank::kHardBonusCoins)   // 500: the cap
//   PiggyBank::WindowLook(200)                                     // Look::Normal

#include <array>

namespace engine {
class PrefsStore;
}

namespace game {

class PiggyBank {
 public:
  PiggyBank() = delete;

  /// Coins a clear adds for 1, 2 and 3 stars.
  using BonusCoins = std::array<int, 3>;
  static constexpr BonusCoins kNomalBonusCoins{3, 6, 10};
  /// The same on a hard level (difficulty 1).
  static constexpr BonusCoins kHardBonusCoins{5, 8, 15};
  /// Clears of this level and below leave the bank alone.
  static constexpr int kLastLevelWithoutFill = 21;
  /// The lobby window's half-way mark.
  static constexpr int kHalfWay = 200;

  /// The fill after a clear of level with stars (0 to 3; a daily mission counts none): the
  /// bonus for the stars added above level 21, at most the cap. A fill already at or over the
  /// cap stays as it is.
  static int FillAfter(int fill, int level, int stars, const BonusCoins& bonus);
  /// At the cap.
  static bool IsFull(int fill);
  /// Whether this clear filled the bank: below the cap before, at it after.
  static bool FilledUp(int before, int after);

  /// What the piggy shows: empty-ish, half-way on, and full.
  enum class Look { Base, Normal, Full };
  /// The lobby button: its base look below the cap, full at it.
  static Look ButtonLook(int fill);
  /// The window: base below the half-way mark, normal from it, full at the cap.
  static Look WindowLook(int fill);
  /// The gauges' share, fill / cap within 0..1.
  static float Percent(int fill);
  /// Where the half-way mark sits along a gauge, as a share of its width.
  static float HalfWayShare();

  /// The stored fill ("COIN_BOX_CHANGES", never below 0); one above the cap, which the debug
  /// panel may store, counts as a full bank.
  static int ReadFill(engine::PrefsStore& prefs);
  /// A new season: a stored fill above the cap goes back to it.
  static void CutToCap(engine::PrefsStore& prefs);
};

}  // namespace game
