#pragma once
// The lobby rewards' countdowns on plain data: the tick once per real-time second, and the
// catch-up with the time that passed while the game was closed or in the background.
//
//   RewardCounters c = CatchUp(ReadCounters(prefs), ElapsedSeconds(lastTick, now));
//   c = Tick(c);  // at once, then every second

#include <cstdint>

#include "engine/DateTime.h"

namespace engine {
class PrefsStore;
}

namespace game {

/// Seconds until each reward is ready again; 0 (or less, until the next tick) = ready.
struct RewardCounters {
  int dailyBonus = 0;
  int fortuneWheel = 0;
  int freeCoin = 0;

  friend bool operator==(const RewardCounters&, const RewardCounters&) = default;
};

/// One second less on each counter; none goes below 0.
RewardCounters Tick(RewardCounters counters);
/// The time away taken off each counter, with no floor: a counter may go far below 0 (the next
/// tick makes it 0), and a clock moved backwards (negative elapsed) lengthens the counters.
/// Results beyond the int range stop at its ends.
RewardCounters CatchUp(RewardCounters counters, int64_t elapsedSeconds);
/// Whole seconds from the last tick to now, truncated toward zero; negative when the clock
/// was moved back.
int64_t ElapsedSeconds(engine::DateTime lastTick, engine::DateTime now);

/// The counters from "DAILY_BONUS_TIME_COUNT", "FORTUNE_WHEEL_TIME_COUNT" and
/// "FREE_COIN_TIME_COUNT" (absent: 0; values beyond a countdown's length are cut back).
RewardCounters ReadCounters(engine::PrefsStore& prefs);
void WriteCounters(engine::PrefsStore& prefs, const RewardCounters& counters);

}  // namespace game
