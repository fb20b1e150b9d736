// The daily mission on plain values: the reset by day of the month (first start, a month
// apart, days away, a clock set back, a damaged moment), the draw, missions off, and what each
// type pays.

#include "progress/DailyMission.h"

#include <memory>
#include <optional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "common/LogLines.h"
#include "support/CaseNames.h"

namespace {

using test_support::PrintTo;

namespace keys = game::keys;
namespace mission = game::mission;
using engine::DateTime;
using engine::DateTimeKind;

// Reward ids as the mission table uses them; coins have their own id, kCoinReward.
constexpr int kBomb = 0, kLaser = 3;

DateTime Local(int year, int month, int day, int hour = 10) {
  return DateTime(year, month, day, hour, 0, 0, 0, DateTimeKind::Local);
}

// Gives each test an empty in-memory store and a generator with a fixed seed, so draws repeat from
// run to run.
class DailyMissionTest : public testing::Test {
 protected:
  // Today's level after a reset at now, the last reset stored at last (none when absent).
  int ResetAt(DateTime now, std::optional<DateTime> last = std::nullopt, int count = 10) {
    // Without a last moment the key stays unwritten, which is what a first start looks like. The
    // final 0 passed to DailyReset means that no level is held in memory.
    if (last) keys::Write(*prefs, keys::kDailyMissionTicks, last->Ticks());
    return mission::DailyReset(*prefs, random, now, count, 0);
  }
  void ClearAll() {
    // Types count from 1 and index kClearFlags directly, so the loop includes kTypes and leaves
    // out entry 0.
    for (int type = 1; type <= mission::kTypes; ++type)
      keys::Write(*prefs, mission::kClearFlags[type], true);
  }
  bool AnyCleared() {
    for (int type = 1; type <= mission::kTypes; ++type)
      if (keys::Read(*prefs, mission::kClearFlags[type])) return true;
    return false;
  }

  std::unique_ptr<engine::PrefsStore> prefs = engine::PrefsStore::InMemory();
  engine::Random random{7};
};

TEST_F(DailyMissionTest, AFirstStartDrawsTodaysLevelAndStoresTheMoment) {
  const DateTime now = Local(2026, 3, 16);
  std::set<int> drawn;
  // A new store in each round makes it a first start again; otherwise the moment stored by the
  // round before would stop the draw. The seeds are fixed, so whether sixty draws reach all ten
  // levels does not vary between runs.
  for (uint32_t seed = 1; seed <= 60; ++seed) {
    prefs = engine::PrefsStore::InMemory();
    random.InitState(seed);
    const int level = ResetAt(now);
    EXPECT_GE(level, 1);
    EXPECT_LE(level, 10);
    EXPECT_EQ(keys::Read(*prefs, keys::kMissionLevel), level);
    EXPECT_EQ(keys::Read(*prefs, keys::kDailyMissionTicks), now.Ticks());
    drawn.insert(level);
  }
  EXPECT_EQ(drawn.size(), 10u) << "every level of 1..10 can be drawn";
}

struct DayCase {
  const char* name;
  DateTime last;
  DateTime now;
  bool resets;
};

class DailyMissionDayTest : public DailyMissionTest, public testing::WithParamInterface<DayCase> {};

// Starts with a stored level and every flag set, so both outcomes can be seen: a reset clears all
// flags and stores now, while no reset leaves flags, level and moment as they were.
TEST_P(DailyMissionDayTest, OnlyTheDayOfTheMonthDecides) {
  const DayCase& c = GetParam();
  keys::Write(*prefs, keys::kMissionLevel, 4);
  ClearAll();
  const int level = ResetAt(c.now, c.last);
  EXPECT_EQ(AnyCleared(), !c.resets);
  EXPECT_EQ(keys::Read(*prefs, keys::kDailyMissionTicks), (c.resets ? c.now : c.last).Ticks());
  if (!c.resets) {
    EXPECT_EQ(keys::Read(*prefs, keys::kMissionLevel), 4);
    // The result follows the level in memory, not the stored 4: with 0 passed in, it falls back to
    // 1.
    EXPECT_EQ(level, 1) << "no level in memory yet: the first";
  }
}

// Only the day numbers are compared. 5 March to 5 April is 31 days, yet 5 equals 5 and nothing
// resets; one day back, from 5 to 4, does reset.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyMissionDayTest,
    testing::Values(
        DayCase{"SameDayLater", Local(2026, 3, 5, 0), Local(2026, 3, 5, 23), false},
        DayCase{"PastMidnight", Local(2026, 3, 5, 23), Local(2026, 3, 6, 0), true},
        DayCase{"ThirtyFirstOfJanuaryToFirstOfMarch", Local(2026, 1, 31), Local(2026, 3, 1), true},
        DayCase{"FifthOfMarchToFifthOfApril", Local(2026, 3, 5), Local(2026, 4, 5), false},
        DayCase{"SeveralDaysAway", Local(2026, 3, 5), Local(2026, 3, 12), true},
        DayCase{"ClockMovedBackADay", Local(2026, 3, 5), Local(2026, 3, 4), true},
        DayCase{"ClockMovedBackWithinTheDay", Local(2026, 3, 5, 20), Local(2026, 3, 5, 8), false}),
    test_support::CaseName<DayCase>);

TEST_F(DailyMissionTest, ADamagedMomentReadsAsAbsentAndResets) {
  const DateTime now = Local(2026, 3, 16);
  // Year 9999 falls on the 16th like now, so comparing days alone would skip the reset. Both
  // values are replaced by the day before now, whose day number always differs, and so the reset
  // runs.
  for (int64_t ticks : {Local(9999, 3, 16).Ticks(), int64_t{-5}}) {
    prefs = engine::PrefsStore::InMemory();
    keys::Write(*prefs, keys::kDailyMissionTicks, ticks);
    ClearAll();
    // Created before the read, whose warning it has to catch, and anew for each value, so a line
    // from the first cannot satisfy the second.
    LogLines log;
    EXPECT_EQ(mission::LastReset(*prefs, now), now.AddDays(-1)) << ticks;
    EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "\"DAILY_MISSION_TICKS\" holds"));
    mission::DailyReset(*prefs, random, now, 10, 0);
    EXPECT_FALSE(AnyCleared()) << ticks;
    EXPECT_EQ(keys::Read(*prefs, keys::kDailyMissionTicks), now.Ticks());
  }
}

TEST_F(DailyMissionTest, WithMissionsOffNoLevelIsDrawn) {
  // A negative setting turns missions off, 0 means the default of 10, and a positive one is the
  // count itself.
  EXPECT_EQ(mission::MissionCount(-1), 0);
  EXPECT_EQ(mission::MissionCount(0), 10);
  EXPECT_EQ(mission::MissionCount(3), 3);
  EXPECT_EQ(ResetAt(Local(2026, 3, 16), std::nullopt, 0), 0);
  EXPECT_EQ(keys::Read(*prefs, keys::kMissionLevel), 0);
  // A later start the same day keeps none too.
  EXPECT_EQ(mission::DailyReset(*prefs, random, Local(2026, 3, 16, 20), 0, 5), 0);
}

// The range runs from 0 to the count, not from 1, since 0 stands for no level: 42 becomes 10 and
// -3 becomes 0.
TEST_F(DailyMissionTest, AStoredLevelOutsideTheCountReadsAsTheNearerEnd) {
  keys::Write(*prefs, keys::kMissionLevel, 42);
  LogLines log;
  EXPECT_EQ(mission::MissionLevel(*prefs, 10), 10);
  EXPECT_TRUE(log.Contains(engine::log::Level::Warning, "\"MISSION_LEVEL\" holds 42"));
  keys::Write(*prefs, keys::kMissionLevel, -3);
  EXPECT_EQ(mission::MissionLevel(*prefs, 10), 0);
  EXPECT_EQ(keys::Read(*prefs, keys::kMissionLevel), 0);
}

struct TypeCase {
  const char* name;
  int type;
  const char* flag;
  game::RewardEntry reward;
  int difficulty;
};

class DailyMissionTypeTest : public testing::TestWithParam<TypeCase> {};

// Needs no store, as flag, reward and difficulty depend on the type alone. The flag names are
// spelled out, so renaming a key fails here; difficulty is the type less one.
TEST_P(DailyMissionTypeTest, EachTypeHasItsFlagRewardAndDifficulty) {
  const TypeCase& c = GetParam();
  EXPECT_EQ(mission::kClearFlags[c.type].name, c.flag);
  EXPECT_EQ(mission::RewardOf(c.type), c.reward);
  EXPECT_EQ(mission::DifficultyOf(c.type), c.difficulty);
}

INSTANTIATE_TEST_SUITE_P(
    Types, DailyMissionTypeTest,
    testing::Values(
        TypeCase{"Normal", 1, "IS_CLEAR_NORMAL_MISSION", {kBomb, 1}, 0},
        TypeCase{"Hard", 2, "IS_CLEAR_HARD_MISSION", {kLaser, 1}, 1},
        TypeCase{"VeryHard", 3, "IS_CLEAR_VERY_HARD_MISSION", {game::kCoinReward, 5}, 2},
        TypeCase{"SuperHard", 4, "IS_CLEAR_SUPER_HARD_MISSION", {game::kCoinReward, 7}, 3}),
    test_support::CaseName<TypeCase>);

TEST(DailyMission, ATypeOutsideTheFourPaysNothing) {
  // The values just outside 1..4 and a negative one. RewardOf must accept them and answer with a
  // count of 0.
  for (int type : {0, 5, -1}) {
    EXPECT_FALSE(mission::IsType(type));
    EXPECT_EQ(mission::RewardOf(type).count, 0);
  }
}

}  // namespace
