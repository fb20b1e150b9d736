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
  const bool paused = now_ == Phase::Paused;
  if (next == Phase::Paused) return Pause();
  if (!PhaseMayFollow(Beneath(), next)) return Refuse(Beneath(), next);
  if (paused && next != Phase::Idle && next != Phase::Starting)
    beneath_ = next;
  else
    now_ = next;
  return true;
}

bool SessionPhase::Pause() {
  const Phase from = Beneath();
  if (now_ == Phase::Paused) return true;
  if (from != Phase::Starting && from != Phase::Aiming && from != Phase::ResolvingTurn)
    return Refuse(from, Phase::Paused);
  beneath_ = from;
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
