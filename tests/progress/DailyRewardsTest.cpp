// The daily bonus calendar and the free-coin ladder on plain values: the gifts, the doubling,
// the wrap after day 7, a claim just before midnight, the "Today" label, the day's last video
// and the ladder after the day changes.

#include "progress/DailyRewards.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/DailyRewardTables.h"
#include "common/GlobalDefine.h"
#include "engine/DateTime.h"
#include "engine/Prefs.h"
#include "progress/PlayerPrefsKeys.h"
#include "support/CaseNames.h"

namespace {

using test_support::PrintTo;

namespace daily = game::daily;
namespace keys = game::keys;
using game::kCoinReward;
using game::Reward;

// Booster ids as they appear in gift entries, next to kCoinReward for coins.
constexpr int kBomb = 0, kRainbow = 1, kLightning = 2, kLaser = 3;

// Copies the gift into a container, because std::span has no equality operator for EXPECT_EQ to
// use.
Reward Of(std::span<const game::RewardEntry> gift) {
  return {gift.begin(), gift.end()};
}

// Keeps the order of the entries, so the texts line up with the gift one to one.
std::vector<std::string> Amounts(std::span<const game::RewardEntry> gift, int multiplier) {
  std::vector<std::string> texts;
  for (const game::RewardEntry& entry : gift) texts.push_back(daily::AmountText(entry, multiplier));
  return texts;
}

// dailyCount is the zero-based index of the next gift, so the gift is read before AfterDailyClaim
// moves the state on. The seventh claim takes it from 6 back to 0; 7 is therefore not reached by
// claiming, and asking for it gives an empty gift.
TEST(DailyRewards, TheCalendarGivesItsSevenDaysAndStartsAgainAfterTheLast) {
  const std::vector<Reward> days{{{kCoinReward, 10}},
                                 {{kBomb, 1}},
                                 {{kCoinReward, 20}},
                                 {{kRainbow, 1}},
                                 {{kCoinReward, 30}},
                                 {{kLaser, 1}},
                                 {{kCoinReward, 30}, {kBomb, 1}, {kLaser, 1}}};
  daily::DailyBonusState state;
  for (const Reward& expected : days) {
    EXPECT_EQ(Of(daily::DailyBonusGift(state.dailyCount)), expected) << "day " << state.dailyCount;
    state = daily::AfterDailyClaim(state, 0);
  }
  EXPECT_EQ(state.dailyCount, 0);
  EXPECT_TRUE(daily::DailyBonusGift(7).empty());
  EXPECT_TRUE(daily::DailyBonusGift(-1).empty());
}

// The index is the number of claims already made that day. After the fifth the ladder ends with an
// empty gift; it starts again only when the stored day changes.
TEST(DailyRewards, TheLadderGivesItsFiveClaims) {
  const std::vector<Reward> claims{{{kCoinReward, 10}},
                                   {{kRainbow, 1}},
                                   {{kCoinReward, 20}},
                                   {{kLightning, 1}},
                                   {{kCoinReward, 30}, {kBomb, 1}, {kLaser, 1}}};
  for (int n = 0; n < 5; ++n) EXPECT_EQ(Of(daily::FreeCoinGift(n)), claims[n]) << "claim " << n;
  EXPECT_TRUE(daily::FreeCoinGift(5).empty());
}

// Coins show the bare amount and boosters an x before it, both already multiplied: the last day
// doubled reads 30 * 2 = 60 and 1 * 2 = 2.
TEST(DailyRewards, AGiftShowsItsAmountsTimesTheMultiplier) {
  EXPECT_EQ(Amounts(daily::DailyBonusGift(1), 2), std::vector<std::string>{"x 2"});
  EXPECT_EQ(Amounts(daily::DailyBonusGift(6), 1), (std::vector<std::string>{"30", "x 1", "x 1"}));
  EXPECT_EQ(Amounts(daily::DailyBonusGift(6), 2), (std::vector<std::string>{"60", "x 2", "x 2"}));
}

TEST(DailyRewards, AClaimAtTenSecondsToMidnightOpensTheNextClaimAtMidnight) {
  const engine::DateTime late(2026, 3, 16, 23, 59, 50);
  // From 23:59:50 to midnight is 10 seconds, which becomes the countdown of the new state, while
  // the count goes from 2 to 3.
  const int untilTomorrow = game::GlobalDefine::GetSeconds_UntilTommorow(late);
  const daily::DailyBonusState after = daily::AfterDailyClaim({2, 0}, untilTomorrow);
  EXPECT_EQ(after, (daily::DailyBonusState{3, 10}));
  // Asks with the countdown run down to 0, as it is at midnight; the count of 3 is kept, so the
  // fourth day is on offer.
  EXPECT_TRUE(daily::CalendarFor(after.dailyCount, 0).claimable);
}

// One calendar state and what it must show. dailyCount counts the days claimed in this round, and
// timeCount is the countdown in seconds until the next claim.
struct CalendarCase {
  const char* name;
  int dailyCount;
  int timeCount;
  bool claimable;
  int labelledToday;  // -1: none
};

class Calendar : public testing::TestWithParam<CalendarCase> {};

// Cells before the day to come are collected and the day to come carries the mark; "Today"
// names the day to claim, or the day just claimed while the countdown runs.
TEST_P(Calendar, ShowsTheCollectedDaysAndToday) {
  const CalendarCase& c = GetParam();
  const daily::Calendar calendar = daily::CalendarFor(c.dailyCount, c.timeCount);
  EXPECT_EQ(calendar.claimable, c.claimable);
  // Every cell is checked, so a label or mark on a second day fails as well; a labelledToday of -1
  // matches no cell.
  for (int day = 0; day < daily::kCalendarDays; ++day) {
    const daily::DayCell& cell = calendar.cells[day];
    EXPECT_EQ(cell.collected, day < c.dailyCount) << "day " << day;
    EXPECT_EQ(cell.todayMark, day == c.dailyCount) << "day " << day;
    EXPECT_EQ(cell.labelledToday, day == c.labelledToday) << "day " << day;
  }
}

// While the countdown runs the label sits on dailyCount - 1, so a count of 3 labels cell 2. After
// the seventh claim the count is 0 and 0 - 1 names no cell. A countdown below zero counts as
// finished, so -200 is claimable.
INSTANTIATE_TEST_SUITE_P(
    DailyRewards, Calendar,
    testing::Values(CalendarCase{"FirstDayClaimable", 0, 0, true, 0},
                    CalendarCase{"FourthDayClaimable", 3, 0, true, 3},
                    CalendarCase{"ThirdDayClaimed", 3, 3600, false, 2},
                    CalendarCase{"SeventhDayClaimedRoundStartsAgain", 0, 3600, false, -1},
                    CalendarCase{"CountdownBehindReadsClaimable", 5, -200, true, 5}),
    test_support::CaseName<CalendarCase>);

TEST(DailyRewards, TheSixthVideoOfADayIsRefusedAndTheFifthStartsTheCountdown) {
  // No claims yet, on day 16 of the month.
  daily::FreeCoinState today{0, 16};
  int timeCount = 0;
  for (int claim = 0; claim < 5; ++claim) {
    ASSERT_TRUE(daily::FreeCoinVideoAllowed(today.count)) << "claim " << claim;
    // Checked before each claim: the first four leave the countdown at 0, so the next video can
    // follow at once. Only the fifth takes over the 3600 passed in.
    EXPECT_EQ(timeCount, 0) << "claim " << claim;
    const daily::FreeCoinClaim after = daily::AfterFreeCoinClaim(today, timeCount, 3600);
    today = after.state;
    timeCount = after.timeCount;
  }
  EXPECT_EQ(today, (daily::FreeCoinState{5, 16}));
  EXPECT_EQ(timeCount, 3600);
  EXPECT_FALSE(daily::FreeCoinVideoAllowed(today.count));
  EXPECT_FLOAT_EQ(daily::FreeCoinFill(today.count), 1.f);
  // The fill is the share of the five claims made: 2 / 5 = 0.4.
  EXPECT_FLOAT_EQ(daily::FreeCoinFill(2), 0.4f);
}

// Refreshing on the stored day changes nothing. On another day the count drops to 0, and both
// count and day are written back, so the next refresh on the 17th keeps the new ladder.
TEST(DailyRewards, TheLadderStartsAgainWhenTheDayOfTheMonthChanges) {
  auto prefs = engine::PrefsStore::InMemory();
  daily::StoreFreeCoin(*prefs, {5, 16});
  EXPECT_EQ(daily::RefreshFreeCoin(*prefs, 16), (daily::FreeCoinState{5, 16}));
  const daily::FreeCoinState next = daily::RefreshFreeCoin(*prefs, 17);
  EXPECT_EQ(next, (daily::FreeCoinState{0, 17}));
  EXPECT_EQ(keys::Read(*prefs, keys::kFreeCoin), 0);
  EXPECT_EQ(keys::Read(*prefs, keys::kFreeCoinDay), 17);
  EXPECT_TRUE(daily::FreeCoinVideoAllowed(next.count));
  EXPECT_EQ(Of(daily::FreeCoinGift(next.count)), (Reward{{kCoinReward, 10}}));
}

}  // namespace
