// The prize wheels' rules: every draw lands on its slot, the labels, the bonus spin's price,
// the lucky countdown, what follows a prize, and a stop that ends on the drawn slot.

#include <cmath>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Random.h"
#include "progress/Spinner.h"
#include "support/CaseNames.h"

namespace {

using test_support::PrintTo;

using namespace game::spinner;
using game::RewardEntry;

// Both ends belong to the range: {0, 19, 5} sends twenty draws to slot 5. The rows of a table join
// without a gap from 0 to 99.
struct SlotRange {
  int first, last, slot;
};

// The odds tables as players are promised them, written out range by range.
const SlotRange kLuckyRanges[] = {{0, 19, 5},  {20, 29, 3}, {30, 49, 1}, {50, 69, 7},
                                  {70, 74, 6}, {75, 84, 0}, {85, 94, 4}, {95, 99, 2}};
// Differs from the lucky table in three rows only: 70 to 74, 75 to 84 and 95 to 99 lead to slots
// 0, 2 and 6 instead of 6, 0 and 2.
const SlotRange kBonusRanges[] = {{0, 19, 5},  {20, 29, 3}, {30, 49, 1}, {50, 69, 7},
                                  {70, 74, 0}, {75, 84, 2}, {85, 94, 4}, {95, 99, 6}};

TEST(SpinnerDraw, EveryDrawLandsOnItsSlotOnBothWheels) {
  for (auto [wheel, ranges] : {std::pair{Wheel::Lucky, std::span<const SlotRange>(kLuckyRanges)},
                               std::pair{Wheel::Bonus, std::span<const SlotRange>(kBonusRanges)}})
    for (const SlotRange& range : ranges)
      for (int draw = range.first; draw <= range.last; ++draw)
        EXPECT_EQ(SlotForDraw(wheel, draw), range.slot)
            << (wheel == Wheel::Lucky ? "lucky" : "bonus") << " draw " << draw;
}

// Both draws sit on an edge: 74 is the last of its range and 95 the first, so a bound off by one
// would pay a neighbour's prize.
TEST(SpinnerDraw, SeventyFourAndNinetyFiveGiveTheirPrizes) {
  using game::kCoinReward;
  EXPECT_EQ(Prize(Wheel::Lucky, SlotForDraw(Wheel::Lucky, 74)), (game::Reward{{kCoinReward, 10}}));
  EXPECT_EQ(Prize(Wheel::Bonus, SlotForDraw(Wheel::Bonus, 74)), (game::Reward{{kCoinReward, 20}}));
  EXPECT_EQ(Prize(Wheel::Lucky, SlotForDraw(Wheel::Lucky, 95)), (game::Reward{{kCoinReward, 70}}));
  EXPECT_EQ(Prize(Wheel::Bonus, SlotForDraw(Wheel::Bonus, 95)),
            (game::Reward{{kCoinReward, 100}, {0, 1}, {3, 1}}));
}

TEST(SpinnerDraw, ASeedGivesTheSameSlotsAndEverySlotComesUp) {
  // Equal seeds keep the two generators in step only while each is drawn from equally often, hence
  // one draw from both per round.
  engine::Random a(7), b(7);
  std::set<int> seen;
  for (int i = 0; i < 400; ++i) {
    const int slot = DrawSlot(Wheel::Bonus, a);
    EXPECT_EQ(slot, DrawSlot(Wheel::Bonus, b));
    seen.insert(slot);
  }
  // The narrowest ranges hold 5 draws of 100, so 400 even draws would hit such a slot about 20
  // times.
  EXPECT_EQ(seen.size(), 8u);
}

TEST(SpinnerLabels, CoinsBareItemsWithAnXScaledByTheMultiplier) {
  EXPECT_EQ(SlotLabels(Prize(Wheel::Lucky, 0), 1), std::vector<std::string>{"30"});
  EXPECT_EQ(SlotLabels(Prize(Wheel::Lucky, 1), 2), std::vector<std::string>{"x2"});
  EXPECT_EQ(SlotLabels(Prize(Wheel::Bonus, 6), 1), (std::vector<std::string>{"100", "x1", "x1"}));
}

TEST(SpinnerRules, TheBonusSpinCostsSixtyCoins) {
  EXPECT_FALSE(CanPayBonusSpin(59));
  EXPECT_TRUE(CanPayBonusSpin(60));
}

// Zero or less means the spin was free and the full wait of 5000 starts; a count still running,
// such as 1234, is kept.
TEST(SpinnerRules, OnlyAFreeLuckySpinStartsTheCountdown) {
  EXPECT_EQ(LuckyCountdownAfterSpin(0, 5000), 5000);
  EXPECT_EQ(LuckyCountdownAfterSpin(-200, 5000), 5000) << "time away not yet ticked in";
  EXPECT_EQ(LuckyCountdownAfterSpin(1234, 5000), 1234);
}

// The number beside the text fills {0}: the price of 60 for a paid bonus spin, the count of 2 for
// free ones.
TEST(SpinnerRules, TheSpinControlSaysWhatASpinCosts) {
  EXPECT_EQ(SpinButtonLabel(Wheel::Lucky, false, 0), (SpinLabel{"Spin"}));
  EXPECT_EQ(SpinButtonLabel(Wheel::Bonus, false, 0), (SpinLabel{"Gold {0}", 60}));
  EXPECT_EQ(SpinButtonLabel(Wheel::Bonus, true, 2), (SpinLabel{"Free x{0}", 2}));
}

// With the flag set, the last argument decides for the bonus wheel: 1 prepares another spin, 0
// goes back.
TEST(SpinnerRules, WhatACollectedPrizeLeadsTo) {
  EXPECT_EQ(AfterCollecting(Wheel::Lucky, false, 0), AfterCollect::OpenBonusWheel);
  EXPECT_EQ(AfterCollecting(Wheel::Bonus, false, 0), AfterCollect::PrepareAgain);
  EXPECT_EQ(AfterCollecting(Wheel::Bonus, true, 1), AfterCollect::PrepareAgain);
  EXPECT_EQ(AfterCollecting(Wheel::Bonus, true, 0), AfterCollect::ReturnToPrevious);
  EXPECT_EQ(AfterCollecting(Wheel::Lucky, true, 0), AfterCollect::ReturnToPrevious);
}

// Where a slot stands on screen, 0 at the top, in 0..360.
float OnScreen(float degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 and needs the full turn added to become
  // 270.
  const float a = std::fmod(degrees, 360.f);
  return a < 0 ? a + 360 : a;
}

// The start angle is in degrees and may have either sign; the speed is in degrees per second,
// given as a positive number although turning lowers the angle.
struct StopCase {
  const char* name;
  float from, speed;
};

class WheelStopTest : public testing::TestWithParam<StopCase> {};

TEST_P(WheelStopTest, EndsWithTheDrawnSlotUnderThePointer) {
  const StopCase c = GetParam();
  // Plan is not told the slot, so one stop has to serve them all; the slot enters only through
  // RotorTurn.
  const WheelStop stop = WheelStop::Plan(c.from, c.speed);
  for (int slot = 0; slot < game::kSpinnerSlots; ++slot) {
    const float end = stop.AngleAt(stop.Seconds()) + RotorTurn(slot) + SlotPlace(slot);
    // Half a degree is added on both sides because an end at -0.0005 would wrap to 359.9995 and
    // look far off, while 0.4995 compares as close.
    EXPECT_NEAR(OnScreen(end + 0.5f), 0.5f, 1e-3) << "slot " << slot;
  }
}

TEST_P(WheelStopTest, TurnsOnClockwiseForSeveralTurnsAndSlowsWithoutAJolt) {
  const StopCase c = GetParam();
  const WheelStop stop = WheelStop::Plan(c.from, c.speed);
  // Clockwise means a falling angle, so at least kMinTurns full turns put the stop that far below
  // the start.
  EXPECT_LE(stop.to, c.from - WheelStop::kMinTurns * 360);
  // At 240 degrees per second a frame covers 4 degrees, and the check allows 0.2 either way.
  const float dt = 1 / 60.f;
  // The first frame moves as far as the idle wheel did.
  EXPECT_NEAR(c.from - stop.AngleAt(dt), c.speed * dt, c.speed * dt * 0.05f);
  // Always slowing while it turns on, never backwards until the settle.
  float last = c.from, lastStep = c.speed * dt * 1.05f;
  // The first step is measured against the idle step plus 5%, the same slack as above; after that
  // each step is measured against the one before it.
  for (float t = dt; t < stop.slowSeconds; t += dt) {
    const float step = last - stop.AngleAt(t);
    EXPECT_GE(step, 0) << "at " << t;
    EXPECT_LE(step, lastStep + 1e-3f) << "at " << t;
    last = stop.AngleAt(t), lastStep = step;
  }
  // The settle comes back a little onto the stop.
  EXPECT_LT(stop.AngleAt(stop.slowSeconds), stop.to);
  // The wheel runs kOvershoot past the stop by slowSeconds, and the time left until Seconds()
  // brings it back up to it.
  EXPECT_NEAR(stop.AngleAt(stop.slowSeconds), stop.to - WheelStop::kOvershoot, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Spinner, WheelStopTest,
                         testing::Values(StopCase{"AtRest", 0, 240},
                                         StopCase{"PartWay", -1234.5f, 240},
                                         StopCase{"JustPastAStop", -720.1f, 240},
                                         StopCase{"Fast", -37, 600},
                                         StopCase{"AboveZero", 95, 240}),
                         test_support::CaseName<StopCase>);

}  // namespace
