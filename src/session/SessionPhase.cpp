/*
 * Decides which moves between level phases are allowed and carries them out. Enter tests a change
 * against the phase beneath any pause, using PhaseMayFollow, while Pause and Resume move now_ to
 * Paused and back through beneath_. A refused change leaves both fields as they were and is
 * logged.
 */
#include "session/SessionPhase.h"

#include <ostream>

#include "engine/Log.h"

namespace game {

std::ostream& operator<<(std::ostream& out, Phase phase) {
  return out << PhaseText(phase);
}

bool PhaseMayFollow(Phase from, Phase to) {
  using enum Phase;
  if (from == to || to == Idle || to == Starting) return true;  // a level may end or restart
  switch (from) {
    case Idle:
      return false;
    case Starting:
      return to == Aiming || to == ClearShow;
    case Aiming:
    case Flying:
    case ResolvingTurn:
      return to == Aiming || to == Flying || to == ResolvingTurn || to == ClearShow ||
             to == OutOfShots || to == Failed;
    case OutOfShots:
      return to == Aiming || to == Failed;
    case ClearShow:
    case Failed:
    case Paused:
      return false;
  }
  return false;
}

bool InPlay(Phase phase) {
  using enum Phase;
  return phase == Starting || phase == Aiming || phase == Flying || phase == ResolvingTurn ||
         phase == OutOfShots;
}

bool SessionPhase::Enter(Phase next) {
  if (next == Phase::Paused) return Pause();
  const Phase from = Beneath();
  if (!PhaseMayFollow(from, next)) return Refuse(from, next);
  // Starting again or leaving the level ends a pause; any other change waits beneath it.
  const bool endsPause = next == Phase::Idle || next == Phase::Starting;
  // Example: paused over Flying, Enter(ResolvingTurn) changes only beneath_; Now still says
  // Paused, and Resume then lands in ResolvingTurn.
  if (now_ == Phase::Paused && !endsPause)
    beneath_ = next;
  else
    now_ = next;
  return true;
}

bool SessionPhase::Pause() {
  if (now_ == Phase::Paused) return true;
  // OutOfShots counts as in play, so it needs its own test to be refused here.
  if (!InPlay(now_) || now_ == Phase::OutOfShots) return Refuse(now_, Phase::Paused);
  beneath_ = now_;
  now_ = Phase::Paused;
  return true;
}

bool SessionPhase::Resume() {
  if (now_ != Phase::Paused) return false;
  now_ = beneath_;
  return true;
}

bool SessionPhase::Refuse(Phase from, Phase to) const {
  engine::log::Error("[SessionPhase] refused: from {} to {}", PhaseText(from), PhaseText(to));
  return false;
}

}  // namespace game
