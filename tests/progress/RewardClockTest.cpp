/*
 * Checks the arithmetic of three reward countdowns. CatchUp takes the time away off every counter
 * and may leave it below zero; the Tick that follows takes off one more second and stops at 0.
 * Elapsed time is cut to whole seconds, and the counters are kept in the prefs under one key each.
 */
#include "progress/RewardClock.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "support/CaseNames.h"

namespace {

using engine::DateTime;
using game::CatchUp;
using game::RewardCounters;
using game::Tick;
using test_support::PrintTo;

constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// The game closed with `left` seconds on every countdown and opened `away` seconds later: what
// the catch-up leaves, and what the first tick (which follows at once) shows.
struct AwayCase {
  const char* name;
  int left;
  int64_t away;
  int afterCatchUp;
  int afterTick;
};

class RewardClockAway : public testing::TestWithParam<AwayCase> {};

TEST_P(RewardClockAway, CatchUpThenTick) {
  const AwayCase& c = GetParam();
  const RewardCounters caughtUp = CatchUp({c.left, c.left, c.left}, c.away);
  EXPECT_EQ(caughtUp, (RewardCounters{c.afterCatchUp, c.afterCatchUp, c.afterCatchUp}));
  EXPECT_EQ(Tick(caughtUp), (RewardCounters{c.afterTick, c.afterTick, c.afterTick}));
}

// In "away300s", 100 - 300 leaves -200, which the tick brings to 0. A clock set back lengthens the
// wait: 100 - (-50) = 150. The shift of 2^40 seconds does not fit an int, so the result must stop
// at kMin or kMax instead of wrapping.
INSTANTIATE_TEST_SUITE_P(
    Cases, RewardClockAway,
    testing::Values(AwayCase{"away40s", 100, 40, 60, 59}, AwayCase{"away300s", 100, 300, -200, 0},
                    AwayCase{"notAway", 100, 0, 100, 99},
                    AwayCase{"clockSetBack50s", 100, -50, 150, 149},
                    AwayCase{"readyStaysReady", 0, 10, -10, 0},
                    // The first start: no tick stored, the long-past moment ten years back.
                    AwayCase{"firstStart", 0, 315'360'000, -315'360'000, 0},
                    AwayCase{"centuriesStopAtTheEnd", -5, int64_t{1} << 40, kMin, 0},
                    AwayCase{"centuriesBackStopAtTheEnd", 5, -(int64_t{1} << 40), kMax, kMax - 1}),
    test_support::CaseName<AwayCase>);

TEST(RewardClock, EachCounterTicksOnItsOwn) {
  EXPECT_EQ(Tick({3, 0, 1}), (RewardCounters{2, 0, 0}));
  // kMin - 1 does not fit an int, so a tick has to settle on 0 without that subtraction.
  EXPECT_EQ(Tick({kMin, -1, kMax}), (RewardCounters{0, 0, kMax - 1}));
}

// Rounding down would turn -40.9 into -41; the fraction is dropped instead.
TEST(RewardClock, ElapsedIsWholeSecondsTowardZero) {
  const DateTime tick(2026, 3, 16, 10, 0, 0, 0, engine::DateTimeKind::Utc);
  EXPECT_EQ(game::ElapsedSeconds(tick, tick.AddSeconds(40.9)), 40);
  EXPECT_EQ(game::ElapsedSeconds(tick, tick.AddSeconds(0.9)), 0);
  EXPECT_EQ(game::ElapsedSeconds(tick, tick.AddSeconds(-0.9)), 0);
  EXPECT_EQ(game::ElapsedSeconds(tick, tick.AddSeconds(-40.9)), -40);
}

TEST(RewardClock, CountersRoundTripThroughTheirKeys) {
  auto prefs = engine::PrefsStore::InMemory();
  EXPECT_EQ(game::ReadCounters(*prefs), RewardCounters{});  // a first start: all ready
  game::WriteCounters(*prefs, {-200, 86'400, 7});
  // The default 1 differs from all three written values, so a missing key cannot pass.
  EXPECT_EQ(prefs->GetInt("DAILY_BONUS_TIME_COUNT", 1), -200);
  EXPECT_EQ(prefs->GetInt("FORTUNE_WHEEL_TIME_COUNT", 1), 86'400);
  EXPECT_EQ(prefs->GetInt("FREE_COIN_TIME_COUNT", 1), 7);
  EXPECT_EQ(game::ReadCounters(*prefs), (RewardCounters{-200, 86'400, 7}));
}

}  // namespace
