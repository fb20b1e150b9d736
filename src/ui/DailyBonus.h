#pragma once
// The daily bonus: the seven-day calendar window ("daily_bonus"), the gift window of today's
// claim ("daily_bonus_reward") with its doubling video, and the countdown on the lobby's
// button. What the calendar shows and what a claim gives are progress/DailyRewards' rules;
// this shows them and grants the gift through the game manager.

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "progress/DailyRewards.h"

namespace engine {
class Button;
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

/// Asks the session's ads service for a rewarded video (loading one first when none is
/// ready); onEarned runs only when the video was watched to the end, then onClosed, which also
/// runs when no video could be shown.
void ShowRewardedVideo(engine::Engine& engine, std::string_view placement,
                       std::function<void()> onEarned, std::function<void()> onClosed);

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

/// One day of the calendar.
struct DailyBonusCell {
  engine::Text* label = nullptr;      // "Day n", or "Today"
  engine::Node* collected = nullptr;  // the mark of a claimed day
  engine::Node* today = nullptr;      // the frame of the day to come
  std::vector<GiftSlot> gift;         // the day's gift
};

class DailyBonus : public engine::Component {
 public:
  explicit DailyBonus(const SceneContext& context) : context_(context) {}

  // --- the lobby ---
  /// The lobby's button, shown once "CLEAR_LEVEL" is above 8.
  engine::Node* lobbyButton = nullptr;
  /// "FREE!" or the time left (the lobby button's and the calendar's).
  std::vector<engine::Text*> countdownLabels;

  // --- the calendar window ---
  engine::Node* window = nullptr;
  std::array<DailyBonusCell, daily::kCalendarDays> cells;
  /// "DAILY BONUS IN " and the time left, on the mask.
  std::vector<engine::Text*> waitLabels;
  std::vector<engine::Button*> collectButtons;
  /// Covers the collect button while today's gift is claimed.
  engine::Node* mask = nullptr;

  // --- the gift window ---
  engine::Node* rewardWindow = nullptr;
  std::vector<GiftSlot> rewardSlots;
  engine::Node* doubleButton = nullptr;
  GiftBalance balance;

  /// 1, or 2 once the doubling video was watched; back to 1 after each claim.
  int dailyBonusMultiplier = 1;

  /// The lobby button: the calendar refreshed and popped in, window "daily_bonus".
  void OpenCalendar();
  /// Shows the countdowns, the day cells and whether today's gift can be collected.
  void TimeCheck_DailyBonus();
  /// The collect button: while the gift is claimable, today's gift window opens.
  void OnButton_Collect();
  /// Shows today's gift at the multiplier; the doubling offer only at 1. Grants nothing.
  void OpenDailyRewardWindow(int multiplier);
  /// The doubling button: a rewarded video, whose reward shows the gift doubled.
  void OnButton_Double();
  /// The gift window's collect: the claim, the balance counted up, back to the lobby.
  void OnButton_Get();
  /// Grants today's gift times num, moves the calendar on a day, starts the countdown to
  /// midnight and reschedules the daily-reward reminder.
  void DailyBonusGet(int num);
  /// Shows or hides the lobby button by the player's progress.
  void RefreshLobbyButton();

 protected:
  /// The lobby shows again (back from a level): its button and labels refresh.
  void OnEnable() override;
  /// The day cells take their gifts from the calendar's table; the labels show.
  void Start() override;

 private:
  engine::Routine Co_CountUpAndClose(int from);
  void ShowCountdown(int timeCount);
  void RescheduleReminder(int timeCount);

  const SceneContext& context_;
  bool started_ = false;  // the scene's text table is read from the first Start on
};

}  // namespace game
