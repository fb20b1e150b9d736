#pragma once
// The daily bonus calendar and the free-coin ladder on plain values: what the calendar shows,
// what a claim gives and leaves behind, and how the day's free-coin count rolls over. The
// windows show these; the countdowns themselves tick elsewhere.
//
//   const Calendar calendar = CalendarFor(dailyCount, dailyBonusTimeCount);
//   const DailyBonusState next = AfterDailyClaim({dailyCount, timeCount}, secondsUntilTomorrow);

#include <array>
#include <span>
#include <string>

#include "common/DailyRewardTables.h"
#include "common/Reward.h"

namespace engine {
class PrefsStore;
}

namespace game::daily {

// --- the daily bonus ---

/// Players with this many cleared levels have the daily bonus: its lobby button, and its
/// calendar opening by itself at the lobby's start while the gift is ready.
inline constexpr int kDailyBonusFromLevel = 9;

/// One day cell of the calendar.
struct DayCell {
  bool collected = false;      // claimed in this round of seven: the mark and the gift show
  bool todayMark = false;      // the day the next claim gives
  bool labelledToday = false;  // "Today" in place of "Day n"
};

struct Calendar {
  std::array<DayCell, kCalendarDays> cells;
  /// The collect buttons take taps and the blocking mask is hidden.
  bool claimable = false;
};

/// The calendar at day index dailyCount (0..6) with the countdown: claimable at 0, when the day
/// to come is labelled "Today"; otherwise the day just claimed is (none after day 7, which
/// starts the round again at 0).
Calendar CalendarFor(int dailyCount, int timeCount);

struct DailyBonusState {
  int dailyCount = 0;
  int timeCount = 0;
  friend bool operator==(const DailyBonusState&, const DailyBonusState&) = default;
};

/// The gift of day index dailyCount; none outside the calendar.
std::span<const RewardEntry> DailyBonusGift(int dailyCount);
/// After a claim: the next day (day 1 again after day 7), and the countdown lengthened by the
/// seconds left until midnight, so the next claim opens with the next calendar day.
DailyBonusState AfterDailyClaim(DailyBonusState state, int secondsUntilTomorrow);

/// An entry's amount at the multiplier as a gift shows it: "{0}" for coins, "x {0}" for items.
std::string AmountText(RewardEntry entry, int multiplier);

// --- free coins ---

struct FreeCoinState {
  int count = 0;  // claims made on `day`
  int day = 0;    // day of the month the count belongs to
  friend bool operator==(const FreeCoinState&, const FreeCoinState&) = default;
};

/// The state on day of the month `today`: a count of another day starts again at 0.
FreeCoinState FreeCoinToday(FreeCoinState stored, int today);
/// Another video may be watched today: fewer than five claims so far.
bool FreeCoinVideoAllowed(int count);
/// The gift of claim number count (0..4) of the day; none beyond the ladder.
std::span<const RewardEntry> FreeCoinGift(int count);
/// The gauge's share for the claims made: count / 5, full from the fifth on.
float FreeCoinFill(int count);

struct FreeCoinClaim {
  FreeCoinState state;
  int timeCount = 0;  // the countdown shown once the day's claims are used up
  friend bool operator==(const FreeCoinClaim&, const FreeCoinClaim&) = default;
};

/// After claim number today.count on day of the month `today`: one more claim; the fifth
/// starts the countdown to midnight.
FreeCoinClaim AfterFreeCoinClaim(FreeCoinState today, int timeCount, int secondsUntilTomorrow);

// --- saved state ---

/// "FREE_COIN" and "FREE_COIN_DAY" rolled over to day of the month `today` (and stored when
/// they roll over).
FreeCoinState RefreshFreeCoin(engine::PrefsStore& prefs, int today);
void StoreFreeCoin(engine::PrefsStore& prefs, FreeCoinState state);

}  // namespace game::daily
