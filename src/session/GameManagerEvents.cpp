// The lobby's events: what the lobby start does once the board builder has loaded, the one-time
// introductions that stand between a cleared level and the next level's mission window, and
// the player's test group.

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/CellMaker.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/ui/Graphic.h"
#include "progress/DailyRewards.h"
#include "progress/LobbyEvents.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "session/PPManager.h"

namespace game {

// --- the test group ---

void GameManager::ABTestInit() {
  engine::PrefsStore& prefs = engine().Prefs();
  const float draw = activateABTest ? engine().GameRandom().Range(0.f, abTestMax) : 0.f;
  abTestGroup = lobby::TestGroup(keys::Read(prefs, keys::kAbTestGroup), activateABTest, draw,
                                 abTestPercentA, abTestPercentB);
  keys::Write(prefs, keys::kAbTestGroup, abTestGroup);
  engine::log::Info("ABTestInit : {}", abTestGroup);
  if (versionLabel)
    versionLabel->SetText(lobby::VersionLabel(PLINKWHIRL_VERSION, activateABTest, abTestGroup));
}

// --- the lobby start ---

void GameManager::DelayStart() {
  StartCoroutine(Co_DelayStart(), "DelayStart");
}

engine::Routine GameManager::Co_DelayStart() {
  co_await engine::NextFrame{};
  while (context_.cellMaker && context_.cellMaker->isLoading) co_await engine::NextFrame{};
  engine::log::Info("<color=#EC46EB>Level Count : {}</color>", levelCount);
  if (lastBgIndex > 0)
    engine::log::Info("<color=#EC46EB>Background Count : {}</color>", lastBgIndex);
  if (activateABTest) engine::log::Info("<color=#EC46EB>Test Group : {}</color>", abTestGroup);
  engine::log::Info("<color=#EC46EB>Version : {}</color>", PLINKWHIRL_VERSION);
  if (context_.windowStack) context_.windowStack->TimePause(false);
  DailyReset();
  // A level already on its way (the first start, a level from the command line) keeps the
  // calendar for the next lobby start.
  if (context_.windowStack && !inGame && context_.windowStack->DailyBonusCountdown() <= 0 &&
      keys::Read(engine().Prefs(), keys::kClearLevel) >= daily::kDailyBonusFromLevel)
    context_.windowStack->OpenEventPopup(lobby::EventPopup::DailyBonus);
}

// --- the introductions after a clear ---

bool GameManager::IsEventLevel() const {
  const int clearLevel = keys::Read(engine().Prefs(), keys::kClearLevel);
  const lobby::Introduction* row = lobby::IntroductionAt(clearLevel);
  return row && lobby::IsEventLevel(clearLevel, keys::Read(engine().Prefs(), row->shownOnce));
}

bool GameManager::PassRewardWaiting() const {
  const PPManager* pass = context_.passManager;
  return pass && pass->isLevelUp && pass->isPP_NewReward();
}

void GameManager::Check_Event_Popup(bool isNext) {
  is_event_popup = false;
  engine::PrefsStore& prefs = engine().Prefs();
  lobby::EventState state;
  state.clearLevel = keys::Read(prefs, keys::kClearLevel);
  const lobby::Introduction* row = lobby::IntroductionAt(state.clearLevel);
  state.introductionShown = row && keys::Read(prefs, row->shownOnce);
  state.passRewardWaiting = PassRewardWaiting();
  state.piggyFullThisTime = isPiggyFullThisTime;
  state.isNext = isNext;
  state.mainLevel = !leftDailyMission_;
  const lobby::EventOutcome outcome = lobby::CheckEventPopup(state);
  if (outcome.markShown && row) keys::Write(prefs, row->shownOnce, true);
  if (outcome.clearPiggyFull) isPiggyFullThisTime = false;
  if (!context_.windowStack) return;
  if (outcome.open == lobby::EventPopup::NextMission) {
    context_.windowStack->MissionWindowOpen(level + 1);
  } else if (outcome.open != lobby::EventPopup::None) {
    context_.windowStack->OpenEventPopup(outcome.open);
    is_event_popup = outcome.isEventPopup;
  }
}

void GameManager::Open_Next_Level() {
  is_event_popup = false;
  if (context_.windowStack) context_.windowStack->MissionWindowOpen(level + 1);
}

engine::Routine GameManager::Co_EventPopupAfter(float seconds) {
  co_await engine::WaitSeconds{seconds};
  Check_Event_Popup(true);
}

}  // namespace game
