/*
 * Moves the session through its phases and, on each accepted change, derives inGame from the phase
 * beneath. BeginTurn and EndTurn bracket a turn: they always switch nextTurning, but change the
 * phase only from the phases they expect.
 */
#include "session/GameManager.h"

namespace game {

Phase GameManager::CurrentPhase() const {
  return phase_.Now();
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

void GameManager::ShotFired() {
  if (phase_.Beneath() == Phase::Aiming) EnterPhase(Phase::Flying);
}

void GameManager::BeginTurn() {
  nextTurning = true;
  const Phase now = phase_.Beneath();
  if (now == Phase::Aiming || now == Phase::Flying) EnterPhase(Phase::ResolvingTurn);
}

void GameManager::EndTurn() {
  nextTurning = false;
  if (phase_.Beneath() == Phase::ResolvingTurn) EnterPhase(Phase::Aiming);
}

}  // namespace game
