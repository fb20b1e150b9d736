// The play clock: one second of play at a time, driving the reward countdowns' tick.

#include "engine/Engine.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"

namespace game {

namespace {

constexpr float kPlayClockSeconds = 1;

}  // namespace

void GameManager::PlayTimeUpdate() {
  playTime = keys::Read(engine().Prefs(), keys::kPlayTime);
  RestartPlayClock(false);
}

void GameManager::RestartPlayClock(bool fromNextFrame) {
  StopCoroutine(playClock_);
  playClock_ = StartCoroutine(Co_PlayClock(fromNextFrame), "PlayTimeUpdate");
}

engine::Routine GameManager::Co_PlayClock(bool fromNextFrame) {
  if (fromNextFrame) co_await engine::NextFrame{};
  while (true) {
    playTime += 1;
    keys::Write(engine().Prefs(), keys::kPlayTime, playTime);
    if (context_.windowStack) context_.windowStack->TimeCount();
    co_await engine::WaitRealSeconds{kPlayClockSeconds};
  }
}

void GameManager::OnApplicationPause(bool paused) {
  if (paused) return;
  if (context_.windowStack) context_.windowStack->CheckCountTime();
  // Real time stood still in the background, so the second in progress would end late: the
  // next tick comes with the first frame back.
  if (playClock_.IsRunning()) RestartPlayClock(true);
}

}  // namespace game
