/*
 * Checks the premium pass: its half-month seasons, the EXP that raises its level, the rewards open
 * at that level, and its texts for the time left. The rules are tested on plain values first. The
 * storage tests then save a season, damage or age it, and load it for a given moment. EXP and
 * taken flags have to survive a repair of the dates, so several tests check them together. The
 * captured log tells a repair, which warns, from a normal load, which stays quiet.
 */
#include "progress/PremiumPass.h"

#include <gtest/gtest.h>

#include "common/ScopedTimeZone.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "progress/PlayerPrefsKeys.h"

namespace pass = game::pass;
namespace keys = game::keys;
using engine::DateTime;
using engine::PrefsStore;
using engine::log::Capture;
using engine::log::Level;

TEST(PremiumPass, SeasonsRunFromThe1stOrThe16thToTheNext) {
  struct Case {
    DateTime today, start, end;
    int days;
  };
  // The end is the first day of the next season and no longer belongs to this one, so days is end
  // minus start. The last second of March 15 still falls in the first half. February's second half
  // has 14 days in a leap year and 13 otherwise, and December's ends in the next year.
  const Case cases[] = {
      {{2024, 3, 16}, {2024, 3, 16}, {2024, 4, 1}, 16},
      {{2024, 3, 15, 23, 59, 59}, {2024, 3, 1}, {2024, 3, 16}, 15},
      {{2024, 3, 31, 12}, {2024, 3, 16}, {2024, 4, 1}, 16},
      {{2024, 1, 1}, {2024, 1, 1}, {2024, 1, 16}, 15},
      {{2024, 2, 29}, {2024, 2, 16}, {2024, 3, 1}, 14},
      {{2023, 2, 28}, {2023, 2, 16}, {2023, 3, 1}, 13},
      {{2024, 12, 20}, {2024, 12, 16}, {2025, 1, 1}, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today.ToString("yyyy-MM-dd HH:mm"));
    EXPECT_EQ(pass::SeasonDates(c.today), (pass::Season{c.start, c.end, c.days}));
  }
}

TEST(PremiumPass, ExpGivesTheLevelAndTheRemainder) {
  // The second number is the EXP gathered since the level was reached. Level 1 costs 1 and level 2
  // costs 6 more, so 6 EXP is level 1 with 5 over and 7 is level 2 exactly.
  const std::pair<int, pass::PassLevel> cases[] = {
      {0, {0, 0}},  {1, {1, 0}},    {6, {1, 5}},     {7, {2, 0}},
      {13, {3, 0}}, {145, {10, 0}}, {609, {19, 59}}, {610, {20, 0}},
  };
  for (const auto& [exp, level] : cases) {
    SCOPED_TRACE(exp);
    EXPECT_EQ(pass::LevelFor(exp), level);
  }
  // This is the cost of a single step, not a total: level 20 takes 60 EXP beyond level 19, so 609
  // leaves 59 and 610 completes it.
  EXPECT_EQ(pass::ExpToReach(2), 6);
  EXPECT_EQ(pass::ExpToReach(20), 60);
  EXPECT_EQ(pass::ExpToReach(0), 0);
}

TEST(PremiumPass, OnlyNewStarsFromLevel32OnEarnExp) {
  struct Case {
    const char* what;
    int level, difficulty, stars, best, exp;
  };
  // The gain is the stars above the best so far, doubled at difficulty 1: (3 - 1) * 2 = 4. A worse
  // result gives 0, never a loss.
  const Case cases[] = {
      {"hard level, 3 stars after 1", 40, 1, 3, 1, 4},
      {"level 31", 31, 0, 3, 0, 0},
      {"level 32, first clear", 32, 0, 3, 0, 3},
      {"no better than the best", 50, 1, 2, 3, 0},
      {"one more star", 33, 0, 2, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(pass::ExpGain(c.level, c.difficulty, c.stars, c.best), c.exp);
  }
}

TEST(PremiumPass, WhatCanBeTaken) {
  pass::SeasonState season = pass::NewSeason(DateTime(2024, 3, 16));
  // Level 0 is open from the start of a season, on both tracks.
  EXPECT_TRUE(pass::HasNewReward(season, 0));
  EXPECT_TRUE(pass::CanTake(season.getReward_Golden, 0, 0));
  // The arguments are the track's flags, the reward's level and the level reached; level 1 is
  // still closed at level 0.
  EXPECT_FALSE(pass::CanTake(season.getReward_Golden, 1, 0));
  season.getReward_Free[0] = season.getReward_Golden[0] = true;
  EXPECT_FALSE(pass::HasNewReward(season, 0));
  EXPECT_FALSE(pass::CanTake(season.getReward_Golden, 0, 0));
  // Golden rewards are claimable like the free ones.
  season.totalExp = 7;
  const int level = pass::LevelFor(season.totalExp).level;
  EXPECT_TRUE(pass::HasNewReward(season, level));
  EXPECT_TRUE(pass::CanTake(season.getReward_Golden, 2, level));
  // With both tracks taken, the bonus is the one thing that can still count as new. Level 2 does
  // not open it, which is why the next check is false and the one at the maximum is true.
  season.getReward_Free.fill(true);
  season.getReward_Golden.fill(true);
  EXPECT_FALSE(pass::HasNewReward(season, level));
  // At the maximum the bonus bank waits, once.
  season.totalExp = pass::maxExp;
  EXPECT_TRUE(pass::IsAllClear(season));
  EXPECT_TRUE(pass::HasNewReward(season, pass::kMaxLevel));
  season.getReward_Bonus = true;
  EXPECT_FALSE(pass::CanTakeBonus(season));
  EXPECT_FALSE(pass::HasNewReward(season, pass::kMaxLevel));
}

TEST(PremiumPass, TheTablesHoldEveryLevel) {
  // Looking at the far end of the tables also catches a row lost earlier, as it would shift these
  // entries.
  EXPECT_EQ(pass::PP_ItemList_Golden[19], (game::Reward{{pass::BONUS_SPIN, 2}}));
  EXPECT_EQ(pass::PP_ItemList_Free[19], (game::Reward{{pass::FREE_SPIN, 1}}));
  EXPECT_EQ(pass::PP_ItemList_Golden[20].size(), 3u);
  EXPECT_EQ(pass::PP_ItemList_BonusBank.front(), (game::RewardEntry{pass::COIN, 200}));
}

TEST(PremiumPass, ASeasonIsStoredAndReadBack) {
  ScopedTimeZone zone("KST-9");
  auto prefs = PrefsStore::InMemory();
  const DateTime now(2024, 3, 20, 8);
  pass::SeasonState season = pass::NewSeason(now);
  season.totalExp = 37;
  season.getReward_Free[3] = season.getReward_Golden[20] = true;
  pass::SaveSeason(*prefs, season);
  // The day moments are stored at midnight of the season's first day and of its end, not at the 8
  // o'clock of now.
  EXPECT_EQ(keys::Read(*prefs, keys::kPPStartDay), "20240316-00:00:00");
  EXPECT_EQ(keys::Read(*prefs, keys::kPPEndDay), "20240401-00:00:00");

  Capture log;
  const pass::SeasonState read = pass::LoadSeason(*prefs, now);
  EXPECT_EQ(read.totalExp, 37);
  EXPECT_EQ(read.getReward_Free, season.getReward_Free);
  EXPECT_EQ(read.getReward_Golden, season.getReward_Golden);
  EXPECT_EQ(read.ppEndDay, DateTime(2024, 4, 1));
  EXPECT_EQ(log.Count(Level::Warning), 0);
}

TEST(PremiumPass, SavedNonsenseReadsAsTheNearestSoundSeason) {
  ScopedTimeZone zone("KST-9");
  const DateTime now(2024, 3, 20, 8);
  const pass::Season today{DateTime(2024, 3, 16), DateTime(2024, 4, 1), 16};
  struct Case {
    const char* what;
    void (*damage)(PrefsStore&);
    int exp;
    DateTime start;
  };
  // Bad EXP moves to the nearer end of 0 to 610 and leaves the dates alone. Bad dates are replaced
  // by the season of now, and the 12 EXP stay. The 9999 season is a proper half month and fails by
  // its distance alone; the 2025 end fails by the length it gives.
  const Case cases[] = {
      {"EXP above the maximum", [](PrefsStore& p) { keys::Write(p, keys::kPPTotalExp, 900); }, 610,
       today.start},
      {"negative EXP", [](PrefsStore& p) { keys::Write(p, keys::kPPTotalExp, -5); }, 0,
       today.start},
      {"a season in the year 9999",
       [](PrefsStore& p) {
         keys::Write(p, keys::kPPStartDay, "99990301-00:00:00");
         keys::Write(p, keys::kPPEndDay, "99990316-00:00:00");
       },
       12, today.start},
      {"an end that is no season's",
       [](PrefsStore& p) { keys::Write(p, keys::kPPEndDay, "20250101-00:00:00"); }, 12,
       today.start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto prefs = PrefsStore::InMemory();
    pass::SeasonState season = pass::NewSeason(now);
    season.totalExp = 12;
    season.getReward_Golden[0] = true;
    pass::SaveSeason(*prefs, season);
    c.damage(*prefs);
    Capture log;
    const pass::SeasonState read = pass::LoadSeason(*prefs, now);
    EXPECT_EQ(read.totalExp, c.exp);
    EXPECT_EQ(read.ppStartDay, c.start);
    EXPECT_EQ(read.ppEndDay, today.end);
    EXPECT_TRUE(read.getReward_Golden[0]);  // taken stays taken
    // One damage gives one warning, even where both dates are replaced.
    EXPECT_EQ(log.Count(Level::Warning), 1);
  }
}

TEST(PremiumPass, AClockMovedBackKeepsItsSeasonAndAnEndedOneIsKeptToEnd) {
  auto prefs = PrefsStore::InMemory();
  pass::SaveSeason(*prefs, pass::NewSeason(DateTime(2024, 4, 2)));  // 04-01 .. 04-16
  Capture log;
  // Loading does not match the season to the clock. One that starts after now is returned as
  // stored, and so is one that ended weeks ago; neither counts as damage.
  EXPECT_EQ(pass::LoadSeason(*prefs, DateTime(2024, 3, 25)).ppStartDay, DateTime(2024, 4, 1));
  EXPECT_EQ(pass::LoadSeason(*prefs, DateTime(2024, 5, 20)).ppEndDay, DateTime(2024, 4, 16));
  EXPECT_EQ(log.Count(Level::Warning), 0);
}

TEST(PremiumPass, AFreshProfileReadsAnEndedSeasonQuietly) {
  auto prefs = PrefsStore::InMemory();
  Capture log;
  const pass::SeasonState read = pass::LoadSeason(*prefs, DateTime(2024, 3, 20));
  // Without stored dates the load does not hand out the current season, unlike the repair of
  // damaged dates: the season it gives is already over.
  EXPECT_LE(read.ppEndDay, DateTime(2024, 3, 20));
  EXPECT_EQ(read.getReward_Free, pass::Flags{});
  EXPECT_EQ(log.Count(Level::Warning), 0);
}

TEST(PremiumPass, DamagedFlagsCountAsTaken) {
  Capture log;
  // The third word is unreadable and the flags from 3 on are missing; both kinds count as taken.
  // The key name passed in is there for the warning.
  const pass::Flags flags = pass::ReadFlags("True,False,maybe", "PP_Get_Reward_Free");
  EXPECT_TRUE(flags[0]);
  EXPECT_FALSE(flags[1]);
  EXPECT_TRUE(flags[2]);
  EXPECT_TRUE(flags[20]);
  EXPECT_TRUE(log.Contains(Level::Warning, "PP_Get_Reward_Free"));
  pass::Flags some{};
  some[4] = some[20] = true;
  EXPECT_EQ(pass::ReadFlags(pass::FlagsText(some), "k"), some);
}

TEST(PremiumPass, TimeLeftTexts) {
  struct Case {
    double seconds;
    const char* window;
    const char* icon;
  };
  // The window shows the two largest units and the icon just the largest, with the rest dropped,
  // not rounded: 3 days, 5 hours and 7 seconds give "3d 5h" and "3 days". A zero second unit is
  // still shown, as in "1d 0h". Time below zero counts as 0, which takes the singular like 1.
  const Case cases[] = {
      {3 * 86400 + 5 * 3600 + 7, "3d 5h", "3 days"},
      {86400 + 59, "1d 0h", "1 day"},
      {2 * 3600 + 61, "2h 1m", "2 hours"},
      {3600, "1h 0m", "1 hour"},
      {125, "2m 5s", "2 minutes"},
      {60.5, "1m 0s", "1 minute"},
      {42, "42s", "42 seconds"},
      {1, "1s", "1 second"},
      {-3, "0s", "0 second"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.seconds);
    const pass::TimeLeft left = pass::SplitTimeLeft(c.seconds);
    const pass::LabelText window = pass::WindowTimeLabel(left);
    const pass::LabelText icon = pass::IconTimeLabel(left);
    // The label's key is itself the English text with places for the numbers, so it can be filled
    // without a translation.
    EXPECT_EQ(pass::FillNumbers(std::string(window.key), window), c.window);
    EXPECT_EQ(pass::FillNumbers(std::string(icon.key), icon), c.icon);
  }
}
