// The lobby's introductions and test group on plain data: which window the event check opens
// for each count of cleared levels, key, pass reward and full piggy bank, and where the draw's
// thresholds fall.

#include <string>

#include <gtest/gtest.h>

#include "progress/LobbyEvents.h"
#include "support/CaseNames.h"

namespace {

using test_support::PrintTo;

using namespace game::lobby;

TEST(LobbyIntroductions, EachCountHasItsWindowAndShownOnceKey) {
  const struct {
    int clearLevel;
    EventPopup window;
    const char* key;
  } rows[] = {
      {9, EventPopup::DailyBonus, "POPUP_DAILY_REWARD"},
      {20, EventPopup::Rate, "RATE_US"},
      {22, EventPopup::PiggyBank, "POPUP_PIGGY"},
      {26, EventPopup::LuckySpinner, "POPUP_DAILY_SPIN"},
      {31, EventPopup::PremiumPass, "POPUP_PREMIUM_PASS"},
  };
  for (const auto& row : rows) {
    const Introduction* at = IntroductionAt(row.clearLevel);
    ASSERT_NE(at, nullptr) << row.clearLevel;
    EXPECT_EQ(at->window, row.window) << row.clearLevel;
    EXPECT_EQ(at->shownOnce.name, row.key) << row.clearLevel;
    EXPECT_FALSE(at->shownOnce.absent) << row.clearLevel;
    EXPECT_TRUE(IsEventLevel(row.clearLevel, false)) << row.clearLevel;
    EXPECT_FALSE(IsEventLevel(row.clearLevel, true)) << row.clearLevel;
  }
  for (int other : {0, 8, 10, 19, 21, 23, 25, 27, 30, 32, 200}) {
    EXPECT_EQ(IntroductionAt(other), nullptr) << other;
    EXPECT_FALSE(IsEventLevel(other, false)) << other;
  }
}

struct EventCase {
  const char* name;
  EventState state;
  EventOutcome expected;
};

class EventCheck : public testing::TestWithParam<EventCase> {};

TEST_P(EventCheck, OpensTheDueWindow) {
  const EventCase& c = GetParam();
  const EventOutcome got = CheckEventPopup(c.state);
  EXPECT_EQ(got.open, c.expected.open);
  EXPECT_EQ(got.isEventPopup, c.expected.isEventPopup);
  EXPECT_EQ(got.markShown, c.expected.markShown);
  EXPECT_EQ(got.clearPiggyFull, c.expected.clearPiggyFull);
}

constexpr EventState At(int clearLevel, bool shown, bool pass, bool piggy, bool isNext,
                        bool mainLevel = true) {
  return {clearLevel, shown, pass, piggy, isNext, mainLevel};
}

using E = EventPopup;

INSTANTIATE_TEST_SUITE_P(
    LobbyEvents, EventCheck,
    testing::Values(
        // An introduction not shown yet: its window, before a waiting pass reward or a full
        // piggy; after next it leads on to the next level, after close it does not.
        EventCase{"DailyBonusAfterNext",
                  At(9, false, true, true, true),
                  {E::DailyBonus, true, true, false}},
        EventCase{"DailyBonusAfterClose",
                  At(9, false, false, false, false),
                  {E::DailyBonus, false, true, false}},
        EventCase{"PiggyIntroduction",
                  At(22, false, false, true, true),
                  {E::PiggyBank, true, true, false}},
        EventCase{
            "LuckySpinner", At(26, false, false, true, true), {E::LuckySpinner, true, true, false}},
        EventCase{
            "PremiumPass", At(31, false, false, false, true), {E::PremiumPass, true, true, false}},
        // The rate window's key is set by an answer, never by showing it.
        EventCase{
            "RateKeepsItsKey", At(20, false, false, false, true), {E::Rate, true, false, false}},
        // Shown once: the next level's mission window, whatever else waits.
        EventCase{"DailyBonusShown",
                  At(9, true, true, true, false),
                  {E::NextMission, false, false, false}},
        EventCase{"RateAnswered",
                  At(20, true, false, false, true),
                  {E::NextMission, false, false, false}},
        EventCase{
            "PassShown", At(31, true, false, true, true), {E::NextMission, false, false, false}},
        // Any other count: the pass reward first, then the full piggy, then the next level.
        EventCase{"PassBeforePiggy",
                  At(40, false, true, true, true),
                  {E::PremiumPass, true, false, false}},
        EventCase{"PassAfterClose",
                  At(40, false, true, false, false),
                  {E::PremiumPass, false, false, false}},
        EventCase{"FullPiggy", At(23, false, false, true, true), {E::PiggyBank, true, false, true}},
        EventCase{"FullPiggyAfterClose",
                  At(23, false, false, true, false),
                  {E::PiggyBank, false, false, true}},
        EventCase{
            "NextLevel", At(10, false, false, false, true), {E::NextMission, false, false, false}},
        EventCase{"NothingAfterClose",
                  At(10, false, false, false, false),
                  {E::None, false, false, false}},
        // A daily mission's number is no main level: its introductions come, no next level.
        EventCase{"DailyMissionIntroduces",
                  At(9, false, false, false, false, false),
                  {E::DailyBonus, false, true, false}},
        EventCase{"DailyMissionHasNoNextLevel",
                  At(9, true, false, false, false, false),
                  {E::None, false, false, false}}),
    test_support::CaseName<EventCase>);

TEST(TestGroup, TheDrawsThresholdsAndAStoredGroup) {
  const struct {
    const char* stored;
    bool active;
    float draw;
    const char* group;
  } cases[] = {
      {"", false, 50, "A"},     // inactive: everyone plays the first set
      {"", true, 0, "A"},       // [0, 33) is A
      {"", true, 32.99f, "A"},  //
      {"", true, 33, "B"},      // [33, 66) is B
      {"", true, 65.99f, "B"},  //
      {"", true, 66, "C"},      // [66, 99] is C
      {"", true, 99, "C"},      //
      {"C", true, 0, "C"},      // a stored group is kept, active or not
      {"B", false, 0, "B"},     //
      {"../x", true, 50, "B"},  // a damaged store names no folder: drawn anew
      {"Z", false, 50, "A"},    //
  };
  for (const auto& c : cases)
    EXPECT_EQ(TestGroup(c.stored, c.active, c.draw, 33, 33), c.group)
        << "'" << c.stored << "' " << c.active << " " << c.draw;
  // Other shares move the thresholds: A below 10, B for the next 50.
  EXPECT_EQ(TestGroup("", true, 9.9f, 10, 50), "A");
  EXPECT_EQ(TestGroup("", true, 59.9f, 10, 50), "B");
  EXPECT_EQ(TestGroup("", true, 60, 10, 50), "C");
}

TEST(TestGroup, NamesTheLevelFolderAndTheVersionWhileActive) {
  EXPECT_EQ(LevelFolder(false, "B"), "LevelData");
  EXPECT_EQ(LevelFolder(true, "B"), "LevelData/B");
  EXPECT_EQ(VersionLabel("1.2.0", false, "B"), "ver.1.2.0");
  EXPECT_EQ(VersionLabel("1.2.0", true, "B"), "ver.1.2.0-B");
}

}  // namespace
