/*
 * Moves the three reward countdowns by value: counters are read from the preferences, shortened by
 * CatchUp or Tick, and written back by the caller through WriteCounters.
 */
#include "progress/RewardClock.h"

#include <algorithm>
#include <limits>

#include "progress/PlayerPrefsKeys.h"

namespace game {

namespace {

int Saturated(int64_t value) {
  return static_cast<int>(
      std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

RewardCounters Tick(RewardCounters c) {
  auto down = [](int counter) { return counter > 0 ? counter - 1 : 0; };
  // Filled by position, as in CatchUp and ReadCounters: all three fields are ints, so a changed
  // order would swap rewards without an error.
  return {down(c.dailyBonus), down(c.fortuneWheel), down(c.freeCoin)};
}

RewardCounters CatchUp(RewardCounters c, int64_t elapsedSeconds) {
  // The subtraction runs in 64 bits, so a long absence is cut to the int range afterwards instead
  // of overflowing. A counter of 100 after 250 seconds becomes -150.
  auto less = [elapsedSeconds](int counter) { return Saturated(counter - elapsedSeconds); };
  return {less(c.dailyBonus), less(c.fortuneWheel), less(c.freeCoin)};
}

int64_t ElapsedSeconds(engine::DateTime lastTick, engine::DateTime now) {
  // In UTC: a change of summer time is no time away.
  return (now.ToUtc().Ticks() - lastTick.ToUtc().Ticks()) / engine::DateTime::kTicksPerSecond;
}

RewardCounters ReadCounters(engine::PrefsStore& prefs) {
  return {keys::Read(prefs, keys::kDailyBonusTimeCount),
          keys::Read(prefs, keys::kFortuneWheelTimeCount),
          keys::Read(prefs, keys::kFreeCoinTimeCount)};
}

void WriteCounters(engine::PrefsStore& prefs, const RewardCounters& c) {
  keys::Write(prefs, keys::kDailyBonusTimeCount, c.dailyBonus);
  keys::Write(prefs, keys::kFortuneWheelTimeCount, c.fortuneWheel);
  keys::Write(prefs, keys::kFreeCoinTimeCount, c.freeCoin);
}

}  // namespace game
