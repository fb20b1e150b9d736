/*
 * Checks the piggy bank's arithmetic on plain numbers and its stored fill on an in-memory store. A
 * clear adds a bonus by stars to the fill, and the fill then picks the looks and the gauge.
 * Reading the fill and starting a season both bring it down to the cap of 500.
 */
#include "progress/PiggyBank.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/Prefs.h"

using game::PiggyBank;
using Look = PiggyBank::Look;

namespace {

TEST(PiggyBank, StarredClearsFromLevel22FillTheBankUpToItsCap) {
  // Three stars at level 22 add 10, or 15 on a hard level. Near the cap the sum is cut, so 495 +
  // 15 gives 500, but a fill already above it is left alone: 600 stays 600.
  const struct {
    int fill, level, stars;
    bool hard;
    int after;
  } cases[] = {
      {0, 21, 3, false, 0},     {0, 21, 3, true, 0},      {0, 22, 3, false, 10},
      {0, 22, 1, false, 3},     {0, 22, 2, false, 6},     {0, 22, 1, true, 5},
      {0, 22, 2, true, 8},      {0, 22, 3, true, 15},     {7, 30, 0, true, 7},
      {495, 22, 3, true, 500},  {495, 22, 3, false, 500}, {500, 31, 3, true, 500},
      {490, 22, 3, false, 500}, {600, 22, 3, true, 600},
  };
  for (const auto& c : cases) {
    const auto& bonus = c.hard ? PiggyBank::kHardBonusCoins : PiggyBank::kNomalBonusCoins;
    EXPECT_EQ(PiggyBank::FillAfter(c.fill, c.level, c.stars, bonus), c.after)
        << c.fill << " level " << c.level << " stars " << c.stars << " hard " << c.hard;
  }
}

TEST(PiggyBank, OnlyTheClearThatReachesTheCapFillsItUp) {
  // The arguments are the fill before and after a clear.
  EXPECT_TRUE(PiggyBank::FilledUp(495, 500));
  EXPECT_FALSE(PiggyBank::FilledUp(500, 500));
  EXPECT_FALSE(PiggyBank::FilledUp(480, 490));
}

// The gauge is fill / 500, so 199 gives 0.398. The window changes its look at 200, which is the
// 0.4 of HalfWayShare, while the button stays at Base until 500.
TEST(PiggyBank, LooksAndGaugesFollowTheFill) {
  const struct {
    int fill;
    Look button, window;
    float percent;
  } cases[] = {
      {0, Look::Base, Look::Base, 0},        {199, Look::Base, Look::Base, 0.398f},
      {200, Look::Base, Look::Normal, 0.4f}, {499, Look::Base, Look::Normal, 0.998f},
      {500, Look::Full, Look::Full, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PiggyBank::ButtonLook(c.fill), c.button) << c.fill;
    EXPECT_EQ(PiggyBank::WindowLook(c.fill), c.window) << c.fill;
    EXPECT_FLOAT_EQ(PiggyBank::Percent(c.fill), c.percent) << c.fill;
  }
  EXPECT_FLOAT_EQ(PiggyBank::HalfWayShare(), 0.4f);
}

TEST(PiggyBank, AStoredFillReadsWithinTheBankANegativeOneWithAWarning) {
  auto prefs = engine::PrefsStore::InMemory();
  EXPECT_EQ(PiggyBank::ReadFill(*prefs), 0);  // absent
  const struct {
    int stored, read;
    bool warned;  // a debug-panel fill above the cap is no damage: full, quietly
  } cases[] = {{250, 250, false}, {-40, 0, true}, {2147483647, 500, false}, {500, 500, false}};
  for (const auto& c : cases) {
    prefs->SetInt("COIN_BOX_CHANGES", c.stored);
    engine::log::Capture log;
    EXPECT_EQ(PiggyBank::ReadFill(*prefs), c.read) << c.stored;
    EXPECT_EQ(log.Contains(engine::log::Level::Warning, "COIN_BOX_CHANGES"), c.warned) << c.stored;
  }
}

TEST(PiggyBank, ANewSeasonCutsAFillAboveTheCapBackToIt) {
  auto prefs = engine::PrefsStore::InMemory();
  for (auto [stored, after] : {std::pair{620, 500}, std::pair{500, 500}, std::pair{130, 130}}) {
    prefs->SetInt("COIN_BOX_CHANGES", stored);
    PiggyBank::CutToCap(*prefs);
    // Read from the store directly, since ReadFill cuts to 500 itself and would hide a 620 left in
    // place.
    EXPECT_EQ(prefs->GetInt("COIN_BOX_CHANGES", -1), after) << stored;
  }
}

}  // namespace
