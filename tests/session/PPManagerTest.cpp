// The season pass in a bare scene on a virtual clock: the season rolling over while the game
// runs, EXP from clears and the level-up waiting for the window, the rewards of both tracks and
// the wheels of the free spins.

#include "session/PPManager.h"

#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "common/ScopedTimeZone.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"

namespace {

namespace keys = game::keys;
namespace pass = game::pass;
using engine::DateTime;

int64_t UtcMicros(DateTime local) {
  return (local.WithKind(engine::DateTimeKind::Local).ToUtc().Ticks() - DateTime::kUnixEpochTicks) /
         10;
}

class PPManagerTest : public testing::Test {
 protected:
  // The clock stands at `now` (local); the store holds what `store` puts there.
  void Start(DateTime now, void (*store)(engine::PrefsStore&) = nullptr, bool load = true) {
    engine.Clock().SetVirtual(UtcMicros(now));
    if (store) store(engine.Prefs());
    engine.Scenes().Register("Game", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Game");
    gm = &scene->Root().AddChild("GameManager").AddComponent<game::GameManager>(context);
    pp = &scene->Root().AddChild("PPManager").AddComponent<game::PPManager>(*gm);
    pp->playBadges = [this](int badges, bool doubled) {
      badgesPlayed.push_back({badges, doubled});
    };
    pp->openFreeSpins = [this](int code, int count) { wheels.push_back({code, count}); };
    engine.Step();
    if (load) pp->Initialize();
  }
  // Seconds of play, each ending with the reward tick the pass steps with.
  void RunSeconds(int seconds) {
    for (int second = 0; second < seconds; ++second) {
      engine.RunFrames(60);
      pp->ClockStep();
    }
  }

  ScopedTimeZone zone{"KST-9"};
  game::SessionContext context;
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  game::GameManager* gm = nullptr;
  game::PPManager* pp = nullptr;
  std::vector<std::pair<int, bool>> badgesPlayed;
  std::vector<std::pair<int, int>> wheels;
};

// Mid-season on 15 March: EXP for level 5, rewards taken, a full piggy bank above its cap.
void MidSeason(engine::PrefsStore& prefs) {
  pass::SeasonState season = pass::NewSeason(DateTime(2024, 3, 10));
  season.totalExp = 40;
  season.getReward_Free.fill(true);
  season.getReward_Golden[3] = true;
  pass::SaveSeason(prefs, season);
  keys::Write(prefs, keys::kCoinBoxChanges, 510);
}

TEST_F(PPManagerTest, ASeasonEndingWhileTheGameRunsStartsTheNextAtOnce) {
  Start(DateTime(2024, 3, 15, 23, 59, 50), MidSeason);
  EXPECT_EQ(pp->currentLevel, 5);
  EXPECT_NEAR(pp->ppLeftTime, 10, 0.1);
  RunSeconds(8);
  EXPECT_EQ(pp->season.totalExp, 40);

  RunSeconds(4);
  EXPECT_EQ(pp->currentLevel, 0);
  EXPECT_EQ(pp->prevLevel, 0);
  EXPECT_EQ(pp->season.totalExp, 0);
  EXPECT_EQ(pp->season.getReward_Free, pass::Flags{});
  EXPECT_EQ(pp->season.getReward_Golden, pass::Flags{});
  EXPECT_EQ(pp->season.ppEndDay, DateTime(2024, 4, 1));
  EXPECT_EQ(pp->totalDays, 16);
  engine::PrefsStore& prefs = engine.Prefs();
  EXPECT_EQ(keys::Read(prefs, keys::kPPGetRewardFree), keys::kPPGetRewardFree.absent);
  EXPECT_EQ(keys::Read(prefs, keys::kPPTotalExp), 0);
  EXPECT_EQ(keys::Read(prefs, keys::kPPStartDay), "20240316-00:00:00");
  EXPECT_EQ(keys::Read(prefs, keys::kCoinBoxChanges), 500);
}

TEST_F(PPManagerTest, ATickBeforeTheSeasonIsLoadedLeavesTheStoredSeasonAlone) {
  Start(DateTime(2024, 3, 15, 12), MidSeason, false);
  pp->ClockStep();
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::kPPTotalExp), 40);
  pp->Initialize();
  EXPECT_EQ(pp->season.totalExp, 40);
}

TEST_F(PPManagerTest, AFreshProfileStartsTodaysSeason) {
  Start(DateTime(2024, 3, 31, 9));
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::kPPStartDay), "20240316-00:00:00");
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::kPPEndDay), "20240401-00:00:00");
  EXPECT_TRUE(pp->isPP_NewReward());  // level 0 waits on both tracks
}

TEST_F(PPManagerTest, NewStarsFromLevel32OnEarnExpAndALevelUpWaitsForTheWindow) {
  Start(DateTime(2024, 3, 20, 12));
  pp->ClearExp(31, 0, 3, 0);
  EXPECT_EQ(pp->season.totalExp, 0);
  pp->ClearExp(40, 1, 3, 1);  // hard: twice the two new stars
  EXPECT_EQ(pp->season.totalExp, 4);
  EXPECT_EQ(badgesPlayed, (std::vector<std::pair<int, bool>>{{2, true}}));
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::kPPTotalExp), 4);
  EXPECT_EQ(pp->currentLevel, 1);
  EXPECT_EQ(pp->prevLevel, 0);
  EXPECT_TRUE(pp->isLevelUp);

  // A second clear before the window opens: the window still starts from what it showed.
  pp->ClearExp(33, 0, 3, 0);
  EXPECT_EQ(pp->season.totalExp, 7);
  EXPECT_EQ(std::pair(pp->currentLevel, pp->currentExp), std::pair(2, 0));
  EXPECT_EQ(std::pair(pp->prevLevel, pp->prevEXP), std::pair(0, 0));
  pp->ApplyLevelUp();
  EXPECT_FALSE(pp->isLevelUp);
  EXPECT_EQ(pp->prevLevel, 2);

  // Stars above the maximum are dropped; a full pass earns nothing more.
  pp->GetEXP(1000);
  EXPECT_EQ(pp->season.totalExp, pass::maxExp);
  EXPECT_TRUE(pp->isPP_AllClear());
  badgesPlayed.clear();
  pp->ClearExp(50, 0, 3, 0);
  EXPECT_TRUE(badgesPlayed.empty());
}

TEST_F(PPManagerTest, BothTracksAreTakenOnceEachUpToTheLevelShown) {
  Start(DateTime(2024, 3, 20, 12));
  const int coins = gm->coin;
  EXPECT_TRUE(pp->TakeReward(true, 0));  // 70 coins
  EXPECT_EQ(gm->coin, coins + 70);
  EXPECT_FALSE(pp->TakeReward(true, 0));
  EXPECT_FALSE(pp->TakeReward(false, 1));  // not reached
  EXPECT_EQ(gm->coin, coins + 70);
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::kPPGetRewardGolden).substr(0, 11), "True,False,");
  EXPECT_EQ(keys::Read(engine.Prefs(), keys::kCoin), coins + 70);

  // Reached but not yet shown: the window's level-up comes first.
  pp->GetEXP(1);
  EXPECT_FALSE(pp->TakeReward(false, 1));
  pp->ApplyLevelUp();
  EXPECT_TRUE(pp->TakeReward(false, 1));
}

TEST_F(PPManagerTest, Golden19OpensTheBonusWheelWithTwoFreeSpins) {
  Start(DateTime(2024, 3, 20, 12), [](engine::PrefsStore& prefs) {
    pass::SeasonState season = pass::NewSeason(DateTime(2024, 3, 20));
    season.totalExp = pass::maxExp;
    pass::SaveSeason(prefs, season);
  });
  EXPECT_TRUE(pp->TakeReward(true, 19));
  EXPECT_TRUE(pp->TakeReward(false, 19));
  EXPECT_EQ(wheels,
            (std::vector<std::pair<int, int>>{{pass::BONUS_SPIN, 2}, {pass::FREE_SPIN, 1}}));

  const int coins = gm->coin;
  EXPECT_TRUE(pp->TakeBonus());
  EXPECT_FALSE(pp->TakeBonus());
  EXPECT_EQ(gm->coin, coins + 200);
  EXPECT_TRUE(keys::Read(engine.Prefs(), keys::kPPGetRewardBonus));
}

TEST_F(PPManagerTest, AStoredExpAboveTheMaximumReadsAsTheMaximum) {
  Start(DateTime(2024, 3, 20, 12), [](engine::PrefsStore& prefs) {
    pass::SeasonState season = pass::NewSeason(DateTime(2024, 3, 20));
    pass::SaveSeason(prefs, season);
    keys::Write(prefs, keys::kPPTotalExp, 5000);
  });
  EXPECT_EQ(pp->season.totalExp, pass::maxExp);
  EXPECT_EQ(pp->currentLevel, pass::kMaxLevel);
  EXPECT_EQ(pp->prevLevel, pass::kMaxLevel);
  EXPECT_FALSE(pp->isLevelUp);
}

}  // namespace
