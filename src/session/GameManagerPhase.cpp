#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

Phase GameManager::CurrentPhase() const {
  const Phase now = phase_.Now();
  if (now == Phase::Aiming && context_.shooter && context_.shooter->isShooting)
    return Phase::Flying;
  return now;
}

void GameManager::EnterPhase(Phase next) {
  if (phase_.Enter(next)) inGame = InPlay(phase_.Beneath());
}

void GameManager::Pause() {
  phase_.Pause();
}

void GameManager::Resume() {
  phase_.Resume();
}

void GameManager::BeginTurn() {
  nextTurning = true;
  if (phase_.Beneath() == Phase::Aiming) EnterPhase(Phase::ResolvingTurn);
}

void GameManager::EndTurn() {
  nextTurning = false;
  if (phase_.Beneath() == Phase::ResolvingTurn) EnterPhase(Phase::Aiming);
}

}  // namespace game
