#pragma once
// The daily bonus: the seven-day calendar window ("daily_bonus"), the gift window of today's
// claim ("daily_bonus_reward") with its doubling video, and the countdown on the lobby's
// button. What the calendar shows and what a claim gives are progress/DailyRewards' rules;
// this shows them and grants the gift through the game manager.

#include <array>
#include <vector>

#include "engine/Component.h"
#include "progress/DailyRewards.h"
#include "ui/DailyBonusGifts.h"

namespace engine {
class Button;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

struct SceneContext;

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

  /// The lobby button: the calendar refreshed and popped in, window "daily_bonus"; a tap while
  /// a window opens is dropped.
  void OpenCalendar();
  /// The same whatever window is opening: the lobby opens it by itself (its start, an
  /// introduction).
  void ShowCalendar();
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
