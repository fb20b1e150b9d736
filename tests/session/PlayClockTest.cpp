// The play clock and the reward countdowns it ticks: the catch-up at the scene start and on the
// way back from the background, a tick every real-time second, and the debug panel's resets.

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "common/ScopedTimeZone.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace {

namespace keys = game::keys;
using engine::DateTime;

// Where a virtual clock starts so that the first frame, which moves it on by a frame, comes at
// the local moment.
int64_t ClockStartFor(DateTime local) {
  return (local.ToUtc().Ticks() - DateTime::kUnixEpochTicks) / 10 -
         std::llround(engine::Time::kFrameSeconds * 1e6);
}

// The game scene's two managers on a virtual clock, the scene started at a local moment with the
// store as `before` leaves it.
class PlayClock : public testing::Test {
 protected:
  void Start(DateTime now, const std::function<void(engine::PrefsStore&)>& before = {}) {
    engine = std::make_unique<engine::Engine>(
        engine::EngineConfig{.screen = {}, .virtualClockStartUtcMicros = ClockStartFor(now)});
    if (before) before(engine->Prefs());
    engine->Scenes().Register("02.GameScene", [](engine::Scene&) {});
    engine::Scene* scene = engine->Scenes().LoadScene("02.GameScene");
    ui = &scene->Root().AddChild("UIManager").AddComponent<game::UIManager>(context);
    context.Add(*ui);
    gm = &scene->Root().AddChild("GameManager").AddComponent<game::GameManager>(context);
    context.Add(*gm);
    ui->AddTickListener([this] { ticksHeard.push_back(ui->dailyBonusTimeCount); });
    engine->Step();  // the scene start
  }
  engine::PrefsStore& Prefs() { return engine->Prefs(); }
  int Stored(const keys::Key<int>& key) { return Prefs().GetInt(key.name, -12345); }

  ScopedTimeZone zone{ScopedTimeZone::kSeoul};
  const DateTime noon{2026, 3, 16, 12, 0, 0, 0, engine::DateTimeKind::Local};
  game::SceneContext context;
  std::unique_ptr<engine::Engine> engine;
  game::UIManager* ui = nullptr;
  game::GameManager* gm = nullptr;
  std::vector<int> ticksHeard;  // the daily countdown each tick listener call saw
};

// Closed with 100 s left, reopened 40 s later: the catch-up leaves 60, the first tick 59.
TEST_F(PlayClock, TheSceneStartCatchesUpThenTicksAtOnce) {
  Start(noon, [this](engine::PrefsStore& prefs) {
    keys::Write(prefs, keys::kDailyBonusTimeCount, 100);
    keys::Write(prefs, keys::kFortuneWheelTimeCount, 300);
    keys::Write(prefs, keys::kPlayTime, 7);
    keys::WriteTimerTick(prefs, noon.AddSeconds(-40));
  });
  EXPECT_EQ(ticksHeard, std::vector<int>{59});
  EXPECT_EQ(ui->dailyBonusTimeCount, 59);
  EXPECT_EQ(ui->fortuneWheelTimeCount, 259);
  EXPECT_EQ(ui->freeCoinTimeCount, 0);
  EXPECT_EQ(Stored(keys::kDailyBonusTimeCount), 59);
  EXPECT_EQ(Stored(keys::kPlayTime), 8);
  EXPECT_EQ(keys::ReadTimerTick(Prefs()), noon);
  EXPECT_EQ(ui->currentDate, noon);
}

TEST_F(PlayClock, AFirstStartFindsEveryRewardReady) {
  Start(noon);
  EXPECT_EQ(ticksHeard, std::vector<int>{0});
  EXPECT_EQ(Stored(keys::kDailyBonusTimeCount), 0);
  EXPECT_EQ(Stored(keys::kFreeCoinTimeCount), 0);
  EXPECT_EQ(Stored(keys::kPlayTime), 1);
}

// The clock counts real seconds: a paused game (time scale 0) goes on ticking.
TEST_F(PlayClock, TicksEveryRealSecondWhateverTheGameSpeed) {
  Start(noon, [](engine::PrefsStore& prefs) {
    keys::Write(prefs, keys::kFreeCoinTimeCount, 10);
    keys::WriteTimerTick(prefs, DateTime(2026, 3, 16, 12, 0, 0, 0, engine::DateTimeKind::Local));
  });
  engine->GetTime().SetTimeScale(0);
  engine->RunSeconds(3);
  EXPECT_EQ(ui->freeCoinTimeCount, 6);  // the start's tick and three more
  EXPECT_EQ(Stored(keys::kFreeCoinTimeCount), 6);
  EXPECT_EQ(Stored(keys::kPlayTime), 4);
  EXPECT_EQ(ticksHeard.size(), 4u);
}

// Back from 300 s in the background: the catch-up at once, the tick with the next frame, then
// one a second again.
TEST_F(PlayClock, BackFromTheBackgroundTheCountdownsCatchUpAndTickNext) {
  Start(noon, [this](engine::PrefsStore& prefs) {
    keys::Write(prefs, keys::kDailyBonusTimeCount, 101);
    keys::WriteTimerTick(prefs, noon);
  });
  engine->RunFrames(30);
  engine->SetApplicationPaused(true);
  engine->Clock().Advance(300);
  engine->SetApplicationPaused(false);
  EXPECT_EQ(ui->dailyBonusTimeCount, 100 - 300);
  EXPECT_EQ(Stored(keys::kDailyBonusTimeCount), -200);
  EXPECT_EQ(Stored(keys::kPlayTime), 1);
  engine->Step();
  EXPECT_EQ(ui->dailyBonusTimeCount, 0);
  EXPECT_EQ(Stored(keys::kPlayTime), 2);
  engine->RunSeconds(1);
  EXPECT_EQ(Stored(keys::kPlayTime), 3);
}

// A clock set back 50 s lengthens the countdowns by as much.
TEST_F(PlayClock, AClockSetBackLengthensTheCountdowns) {
  Start(noon, [this](engine::PrefsStore& prefs) {
    keys::Write(prefs, keys::kDailyBonusTimeCount, 101);
    keys::WriteTimerTick(prefs, noon);
  });
  engine->SetApplicationPaused(true);
  engine->Clock().Advance(-50);
  engine->SetApplicationPaused(false);
  engine->Step();
  EXPECT_EQ(Stored(keys::kDailyBonusTimeCount), 100 + 50 - 1);
}

// A claim at 23:59:50 counts down to midnight: ten seconds.
TEST_F(PlayClock, TenSecondsBeforeMidnightTomorrowIsTenSecondsAway) {
  Start(DateTime(2026, 3, 16, 23, 59, 50, 0, engine::DateTimeKind::Local));
  EXPECT_EQ(ui->secondsUntilTommorow, 10);
  engine->RunSeconds(1);
  EXPECT_EQ(ui->secondsUntilTommorow, 9);
}

TEST_F(PlayClock, TheDebugPanelsTimeResetMakesEveryRewardReady) {
  Start(noon, [this](engine::PrefsStore& prefs) {
    keys::Write(prefs, keys::kDailyBonusTimeCount, 500);
    keys::Write(prefs, keys::kFortuneWheelTimeCount, 600);
    keys::Write(prefs, keys::kFreeCoinTimeCount, 700);
    keys::Write(prefs, keys::kFreeCoin, 5);
    keys::Write(prefs, keys::kFreeCoinDay, 16);
    keys::WriteTimerTick(prefs, noon);
  });
  gm->OnTouchResetTime();
  EXPECT_EQ(ui->dailyBonusTimeCount + ui->fortuneWheelTimeCount + ui->freeCoinTimeCount, 0);
  for (const auto& key : {keys::kDailyBonusTimeCount, keys::kFortuneWheelTimeCount,
                          keys::kFreeCoinTimeCount, keys::kFreeCoin, keys::kFreeCoinDay})
    EXPECT_EQ(Stored(key), 0) << key.name;
}

// The data reset in the very frame a tick is due: the tick must not store its values again.
TEST_F(PlayClock, TheDebugPanelsDataResetLeavesNoTickBehind) {
  Start(noon);
  engine->RunFrames(59);  // the next tick comes with the next frame
  gm->OnTouchResetData();
  engine->Step();
  EXPECT_FALSE(Prefs().HasKey(keys::kPlayTime.name));
  EXPECT_FALSE(Prefs().HasKey(keys::kSysString.name));
}

}  // namespace
