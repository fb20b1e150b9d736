/*
 * Works out what the daily calendar and the free-coin ladder show and what a claim leaves behind.
 * The calculations return new states and save nothing; RefreshFreeCoin and StoreFreeCoin are the
 * ones that touch the prefs. Refresh before using a free-coin count, or one left from another day
 * picks the gift.
 */
#include "progress/DailyRewards.h"

#include <algorithm>

#include "common/DailyRewardTables.h"
#include "engine/Math.h"
#include "progress/PlayerPrefsKeys.h"

namespace game::daily {

namespace {

template <size_t N>
std::span<const RewardEntry> GiftOf(const std::array<Reward, N>& table, int index) {
  if (index < 0 || index >= static_cast<int>(N)) return {};
  return table[index];
}

}  // namespace

Calendar CalendarFor(int dailyCount, int timeCount) {
  Calendar calendar;
  calendar.claimable = timeCount <= 0;
  for (int day = 0; day < kCalendarDays; ++day) {
    DayCell& cell = calendar.cells[day];
    cell.collected = day < dailyCount;
    cell.todayMark = day == dailyCount;
  }
  // With dailyCount 3 and no time left, cell 3 gets both the mark and the label; with time left
  // the label moves to cell 2, the day just claimed. dailyCount 0 with time left gives -1, so no
  // cell is labelled.
  const int today = calendar.claimable ? dailyCount : dailyCount - 1;
  if (today >= 0 && today < kCalendarDays) calendar.cells[today].labelledToday = true;
  return calendar;
}

std::span<const RewardEntry> DailyBonusGift(int dailyCount) {
  return GiftOf(presentListDailyBonus, dailyCount);
}

DailyBonusState AfterDailyClaim(DailyBonusState state, int secondsUntilTomorrow) {
  const int next = state.dailyCount + 1;
  return {next < kCalendarDays ? next : 0,
          engine::SaturatingAdd(state.timeCount, secondsUntilTomorrow)};
}

std::string AmountText(RewardEntry entry, int multiplier) {
  const std::string amount = std::to_string(engine::SaturatingMultiply(entry.count, multiplier));
  return entry.code == kCoinReward ? amount : "x " + amount;
}

FreeCoinState FreeCoinToday(FreeCoinState stored, int today) {
  if (stored.day != today) return {0, today};
  return stored;
}

bool FreeCoinVideoAllowed(int count) {
  return count < kFreeCoinClaims;
}

std::span<const RewardEntry> FreeCoinGift(int count) {
  return GiftOf(presentListFreeCoin, count);
}

float FreeCoinFill(int count) {
  return std::clamp(static_cast<float>(count) / kFreeCoinClaims, 0.f, 1.f);
}

FreeCoinClaim AfterFreeCoinClaim(FreeCoinState today, int timeCount, int secondsUntilTomorrow) {
  const int count = today.count + 1;
  // Claim index 4 makes the count 5 and starts the countdown; index 3 makes it 4 and leaves
  // timeCount alone.
  const bool lastOfTheDay = count >= kFreeCoinClaims;
  return {{count, today.day},
          lastOfTheDay ? engine::SaturatingAdd(timeCount, secondsUntilTomorrow) : timeCount};
}

FreeCoinState RefreshFreeCoin(engine::PrefsStore& prefs, int today) {
  const FreeCoinState stored{keys::Read(prefs, keys::kFreeCoin),
                             keys::Read(prefs, keys::kFreeCoinDay)};
  const FreeCoinState now = FreeCoinToday(stored, today);
  // The reads already pull values into range, so a stored count of 9 compares as 5 and is not
  // written back on the same day.
  if (now != stored) StoreFreeCoin(prefs, now);
  return now;
}

void StoreFreeCoin(engine::PrefsStore& prefs, FreeCoinState state) {
  keys::Write(prefs, keys::kFreeCoin, state.count);
  keys::Write(prefs, keys::kFreeCoinDay, state.day);
}

}  // namespace game::daily
