/*
 * Runs the daily gift from calendar to claim. The stored day count and the countdown held by the
 * UIManager decide what is shown and whether collecting is possible; TimeCheck_DailyBonus redraws
 * from both. Collecting only opens the gift window, an optional video raises the multiplier to 2,
 * and OnButton_Get makes the grant, then counts the balance up and returns to the lobby. Each
 * button checks currentWindow first, so a press that arrives in another window does nothing.
 */
#include "ui/DailyBonus.h"

#include <algorithm>

#include "common/AudioManager.h"
#include "common/GlobalDefine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/services/Notifications.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "session/RewardedVideo.h"
#include "ui/RewardCountUp.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

namespace {

constexpr const char* kReminderId = "daily_reward";
constexpr int64_t kSecondsPerDay = 86'400;

// Without a text catalogue the key itself is the text, with its placeholder left unfilled: "Day
// {0}" shows as written.
std::string Localized(const SceneContext& context, std::string_view key, int number = 0) {
  return context.textCatalog ? context.textCatalog->Format(key, number) : std::string(key);
}

void SetText(engine::Text* label, const std::string& text) {
  if (label) label->SetText(text);
}

void Show(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

// --- the calendar ---

void DailyBonus::Start() {
  // The gifts are filled in once, at single amount; later refreshes change only the labels, marks
  // and buttons of the cells.
  for (int day = 0; day < daily::kCalendarDays; ++day)
    ShowGift(cells[day].gift, daily::DailyBonusGift(day), 1);
  // Must be set before the call below, which returns at once while it is false.
  started_ = true;
  OnEnable();
}

void DailyBonus::OnEnable() {
  if (!started_) return;
  RefreshLobbyButton();
  TimeCheck_DailyBonus();
}

void DailyBonus::RefreshLobbyButton() {
  Show(lobbyButton, keys::Read(engine().Prefs(), keys::kClearLevel) >= daily::kDailyBonusFromLevel);
}

void DailyBonus::OpenCalendar() {
  if (context_.ui && context_.ui->IsWindowOpening()) return;
  ShowCalendar();
}

void DailyBonus::ShowCalendar() {
  RefreshLobbyButton();
  TimeCheck_DailyBonus();
  if (context_.audio) context_.audio->ScrollSoundPlay();
  if (!context_.ui) return;
  if (window) context_.ui->Open_Popup_Aim(*window, false);
  context_.ui->OpenWindow(Window::DailyBonus);
}

void DailyBonus::ShowCountdown(int timeCount) {
  const std::string left =
      timeCount <= 0 ? Localized(context_, "FREE!") : GlobalDefine::GetTimeString(timeCount);
  for (engine::Text* label : countdownLabels) SetText(label, left);
  for (engine::Text* label : waitLabels)
    SetText(label, Localized(context_, "DAILY BONUS IN") + " " + left);
}

void DailyBonus::TimeCheck_DailyBonus() {
  if (!context_.ui) return;
  // A countdown below zero counts as run out, so the labels and the calendar rules both see 0.
  const int timeCount = std::max(DailyCountdowns(*context_.ui).DailyBonusTimeCount(), 0);
  ShowCountdown(timeCount);
  const daily::Calendar calendar =
      daily::CalendarFor(keys::Read(engine().Prefs(), keys::kDailyCount), timeCount);
  for (int day = 0; day < daily::kCalendarDays; ++day) {
    const daily::DayCell& look = calendar.cells[day];
    const DailyBonusCell& cell = cells[day];
    SetText(cell.label, look.labelledToday ? Localized(context_, "Today")
                                           : Localized(context_, "Day {0}", day + 1));
    Show(cell.collected, look.collected);
    Show(cell.today, look.todayMark);
  }
  for (engine::Button* button : collectButtons)
    if (button) button->interactable = calendar.claimable;
  Show(mask, !calendar.claimable);
}

// --- the claim ---

void DailyBonus::OnButton_Collect() {
  UIManager* ui = context_.ui;
  // The countdown is read afresh here rather than trusting the button's interactable state, which
  // dates from the last TimeCheck_DailyBonus.
  if (!ui || ui->currentWindow != Window::DailyBonus ||
      DailyCountdowns(*ui).DailyBonusTimeCount() > 0)
    return;
  OpenDailyRewardWindow(1);
  if (context_.audio) context_.audio->RewardopenSoundPlay();
  if (rewardWindow) ui->Open_Popup_Aim(*rewardWindow, false);
  ui->OpenWindow(Window::DailyBonusReward);
}

void DailyBonus::OpenDailyRewardWindow(int multiplier) {
  dailyBonusMultiplier = multiplier;
  Show(doubleButton, multiplier == 1);
  // The gift is looked up by the stored day count, which DailyBonusGet moves on; this must
  // therefore run before the claim, or it would show the next gift.
  const std::span<const RewardEntry> gift =
      daily::DailyBonusGift(keys::Read(engine().Prefs(), keys::kDailyCount));
  ShowGift(rewardSlots, gift, multiplier);
  for (const RewardEntry& entry : gift)
    engine::log::Info("Item : {0} / Count : {1}", entry.code, entry.count * multiplier);
  // The balance row starts at what the claim counts up from.
  balance.Follow(gift, context_);
}

void DailyBonus::OnButton_Double() {
  if (!context_.ui || context_.ui->currentWindow != Window::DailyBonusReward ||
      dailyBonusMultiplier != 1)
    return;
  // Gone while the video plays, so a second press cannot cut the first video short.
  Show(doubleButton, false);
  // The first callback reopens the gift at 2, which keeps the offer hidden; the second brings the
  // offer back only if the multiplier is still 1.
  ShowRewardedVideo(
      engine(), "daily_bonus_double",
      [this] {
        if (context_.audio) context_.audio->GetSoundPlay();
        OpenDailyRewardWindow(2);
      },
      [this] { Show(doubleButton, dailyBonusMultiplier == 1); });
}

void DailyBonus::OnButton_Get() {
  UIManager* ui = context_.ui;
  if (!ui || ui->currentWindow != Window::DailyBonusReward) return;
  // Read before the grant below changes the balance, so the count-up has its starting number. With
  // 100 coins held and a gift of 50, the label runs from 100 to 150.
  const int before = balance.Held(context_);
  ui->currentWindow = Window::Opening;  // no second claim while it counts
  // The grant and the new countdown are stored before the animation starts, so the claim does not
  // depend on the coroutine reaching its end.
  DailyBonusGet(dailyBonusMultiplier);
  StartCoroutine(Co_CountUpAndClose(before), "Co_DailyBonusCountUp");
}

void DailyBonus::DailyBonusGet(int num) {
  if (!context_.ui) return;
  engine::PrefsStore& prefs = engine().Prefs();
  DailyCountdowns countdowns(*context_.ui);
  // Both values are taken before anything changes: the old day count picks the gift to grant, and
  // the pair is what AfterDailyClaim works out the next state from.
  const daily::DailyBonusState before{keys::Read(prefs, keys::kDailyCount),
                                      countdowns.DailyBonusTimeCount()};
  if (context_.gameManager)
    context_.gameManager->PresentReward(daily::DailyBonusGift(before.dailyCount), num);
  const daily::DailyBonusState after =
      daily::AfterDailyClaim(before, countdowns.SecondsUntilTomorrow());
  keys::Write(prefs, keys::kDailyCount, after.dailyCount);
  countdowns.SetDailyBonusTimeCount(after.timeCount);
  // Reset for the next claim; num was passed by value, so this one has already been granted at its
  // own multiplier.
  dailyBonusMultiplier = 1;
  RescheduleReminder(after.timeCount);
  // Comes last so that the calendar and labels are drawn from the day count and countdown just
  // stored.
  TimeCheck_DailyBonus();
}

void DailyBonus::RescheduleReminder(int timeCount) {
  engine::Notifications* notifications = engine().Services().notifications.get();
  // With notifications switched off in the UIManager, nothing is scheduled.
  if (!notifications || (context_.ui && !context_.ui->notificationOn)) return;
  // The reminder's texts and hour come with the notification schedule; until then it fires
  // when the next gift opens, once a day.
  engine::RepeatingNotification reminder;
  reminder.id = kReminderId;
  // The seconds are widened to 64 bits before multiplying: one hour is already 3,600,000,000
  // microseconds, more than a 32-bit int holds.
  reminder.firstFireUtcMicros =
      engine().Clock().NowUtcMicros() + int64_t{std::max(timeCount, 0)} * 1'000'000;
  reminder.repeatSeconds = kSecondsPerDay;
  notifications->ScheduleRepeating(reminder);
}

engine::Routine DailyBonus::Co_CountUpAndClose(int from) {
  // The target is read here, after DailyBonusGet has run, so it includes the gift. Without a label
  // there is nothing to wait for and the windows close straight away.
  if (balance.label)
    co_await Co_CountUp(*balance.label, from, balance.Held(context_), "{0}", context_.audio);
  UIManager* ui = context_.ui;
  if (!ui) co_return;
  for (engine::Node* popup : {rewardWindow, window})
    if (popup) ui->Close_Popup_Aim(*popup);
  // OnButton_Get left currentWindow at Opening, which blocks the window's buttons; opening the
  // main window ends that state.
  ui->OpenWindow(Window::Main);
  ui->TimePause(false);
  // When the calendar came up as an event popup, the step to the next level was held back until it
  // closed.
  if (GameManager* gm = context_.gameManager; gm && gm->is_event_popup) gm->Open_Next_Level();
}

}  // namespace game
