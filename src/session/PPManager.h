#pragma once
// The season pass in the scene: the season's state and its clock, EXP from clears, the rewards
// taken and granted. Its pictures (the lobby and clear-window icons, the clear window's badges,
// the wheels its free spins open) live in the UI above; they plug into the hooks below.

#include <functional>
#include <span>

#include "common/Reward.h"
#include "engine/Component.h"
#include "progress/PremiumPass.h"

namespace game {

class GameManager;

class PPManager : public engine::Component {
 public:
  /// Rewards are paid through the game manager, which outlives it.
  explicit PPManager(GameManager& gameManager) : gameManager_(gameManager) {}

  // --- the season (stored) ---
  pass::SeasonState season;
  // --- derived ---
  int currentLevel = 0;
  int currentExp = 0;
  /// What the player was last shown; behind the current values after a level-up until the
  /// pass window has shown it.
  int prevLevel = 0;
  int prevEXP = 0;
  bool isLevelUp = false;
  /// Seconds left in the season, and its parts.
  double ppLeftTime = 0;
  pass::TimeLeft left;
  int totalDays = 0;
  bool isPopupOpened = false;

  // --- the pictures above (unset: nothing shows) ---
  std::function<void()> refreshLobbyIcon;
  std::function<void()> refreshClearIcon;
  /// The clear window's badges: how many, with double pictures on hard levels.
  std::function<void(int badges, bool doubled)> playBadges;
  /// The badges hidden as a level starts.
  std::function<void()> resetBadges;
  /// A wheel with free spins that returns to the pass window: code FREE_SPIN or BONUS_SPIN.
  std::function<void(int code, int count)> openFreeSpins;

  /// Loads the season (a new one when it has ended) and shows it on the icons; from then on
  /// the clock steps with the reward tick, every real-time second.
  void Initialize();
  /// Adds EXP up to the maximum (a negative amount, or a full pass, changes nothing), levels up
  /// and saves.
  void GetEXP(int addExp);
  /// The EXP a clear of `level` earns over the best stars before it (called before the best is
  /// stored): the badges play and the EXP is added. Nothing below level 32 or on a full pass.
  void ClearExp(int level, int difficulty, int stars, int bestBefore);
  /// Grants the entries in order (items, coins, the wheels' free spins), then saves.
  void PresentItem(std::span<const RewardEntry> items);
  void SavePremiumPassData();
  /// The level and EXP in it from the season's EXP; for a gain above the level shown, a
  /// level-up waits for the pass window.
  void Calculate_Level(bool isGetExp);
  /// One second of the clock: a new season when this one has ended, then the time left.
  /// Nothing before Initialize has loaded the season.
  void ClockStep();
  /// EXP 0, nothing taken, today's season bounds, the piggy bank cut to its cap; saved.
  void StartNewSeason();
  /// Takes a row's reward when it can be taken (reached as shown and untaken): the flag set,
  /// the reward granted. Whether it was taken.
  bool TakeReward(bool golden, int level);
  /// The bonus bank, once, at the maximum.
  bool TakeBonus();
  /// The shown level-up has reached the current values.
  void ApplyLevelUp();

  void RefreshLobbyIcon();
  void RefreshClearIcon();
  /// More than 14 levels cleared: the lobby button shows.
  bool isPP_Showing() const;
  /// More than 30: the pass is open.
  bool isPP_Unlocked() const;
  bool isPP_NewReward() const { return pass::HasNewReward(season, currentLevel); }
  bool isPP_AllClear() const { return pass::IsAllClear(season); }

 private:
  engine::DateTime Now() const;
  void RefreshTimeLeft();

  GameManager& gameManager_;
  /// The stored season is read: before that, a step would take the empty one for ended.
  bool loaded_ = false;
};

}  // namespace game
