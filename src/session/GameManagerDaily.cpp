// The daily mission: today's level per difficulty, drawn anew each day.

#include <fmt/format.h>

#include "common/AudioManager.h"
#include "engine/DateTime.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "session/GameManager.h"

namespace game {

// Draws the day's missions, starts one on request and sets its difficulty, items and reward. The
// flags on the window stack decide what InDailyMission and DailyMissionType report, so they must
// be set before GameStart. A launch straight into a mission calls DailyReset first, because
// DailyMissionStart refuses to start without a stored mission level.
void GameManager::DailyReset() {
  todayMission =
      mission::DailyReset(engine().Prefs(), engine().GameRandom(),
                          engine::DateTime::Now(engine().Clock()), dailyMissionCount, todayMission);
  engine::log::Info("Daily Mission : {}", todayMission);
}

bool GameManager::InDailyMission() const {
  const WindowStack* ui = context_.windowStack;
  return ui && (ui->isDailyMission || ui->isPlayingDailyMission);
}

// Gives 0 outside a mission or for an invalid type, so callers can use the result as an index.
int GameManager::DailyMissionType() const {
  const int type = InDailyMission() ? context_.windowStack->dailyMissionType : 0;
  return mission::IsType(type) ? type : 0;
}

bool GameManager::DailyMissionStart(int type) {
  WindowStack* ui = context_.windowStack;
  engine::PrefsStore& prefs = engine().Prefs();
  // The type is checked before it indexes oKeyList; a flag already set there means this mission
  // was cleared today.
  const bool open = ui && mission::IsType(type) && dailyMissionCount > 0 &&
                    mission::MissionLevel(prefs, dailyMissionCount) > 0 &&
                    !keys::Read(prefs, oKeyList[static_cast<size_t>(type)]);
  if (!open) {
    engine::log::Info("Daily mission {} refused", type);
    if (context_.audio) context_.audio->ErrorSoundPlay();
    VibrationLight();
    return false;
  }
  // Raised only while the mission window opens; isPlayingDailyMission then takes over for the play
  // itself.
  ui->isDailyMission = true;
  ui->MissionWindowOpen(type);
  ui->isDailyMission = false;
  ui->isPlayingDailyMission = true;
  GameStart();
  return true;
}

void GameManager::StartDailyMissionOnLaunch() {
  DailyReset();
  if (!DailyMissionStart(dailyMissionOnStart))
    RefuseLevel(
        fmt::format("today's daily mission {} cannot be played (cleared today, or daily "
                    "missions are off)",
                    dailyMissionOnStart));
}

void GameManager::ApplyDailyMission() {
  const int type = DailyMissionType();
  itemUseAble.fill(true);
  levelDifficulty = mission::DifficultyOf(type);
  const RewardEntry reward = mission::RewardOf(type);
  // An entry carries one reward, coins or an item: item code 2 with count 1 sets rewardItem[2] to
  // 1.
  rewardCoin = reward.code == kCoinReward ? reward.count : 0;
  rewardItem.fill(0);
  if (reward.code >= 0 && reward.code < kItemKinds)
    rewardItem[static_cast<size_t>(reward.code)] = reward.count;
}

}  // namespace game
