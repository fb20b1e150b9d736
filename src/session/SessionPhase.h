#pragma once
// Where a level's session stands. One value replaces the flags that used to say it between
// them; every change goes through Enter, which refuses a change the game never makes.

#include <iosfwd>
#include <string_view>

#include "common/NameTable.h"

namespace game {

enum class Phase {
  Idle,           // no level in play (the lobby, a refused level)
  Starting,       // the level is set up and its start popup slides through
  Aiming,         // the player may aim and shoot
  Flying,         // a shot is in the air, from the shot to the start of its turn
  ResolvingTurn,  // the turn's steps run: aiming and shooting wait
  ClearShow,      // the level is cleared: its show, then the clear window
  OutOfShots,     // the offer of a continue stands
  Failed,         // the level failed: the fail window
  Paused,         // the pause popup, over the phase it paused
};

inline constexpr NameTable kPhaseNames{std::array{
    Named{Phase::Idle, "idle"},
    Named{Phase::Starting, "starting"},
    Named{Phase::Aiming, "aiming"},
    Named{Phase::Flying, "flying"},
    Named{Phase::ResolvingTurn, "resolving the turn"},
    Named{Phase::ClearShow, "clear show"},
    Named{Phase::OutOfShots, "out of shots"},
    Named{Phase::Failed, "failed"},
    Named{Phase::Paused, "paused"},
}};

constexpr std::string_view PhaseText(Phase phase) {
  return kPhaseNames.Text(phase);
}
std::ostream& operator<<(std::ostream& out, Phase phase);

/// Whether the session may go from one phase to the other (a phase may always stay). Pausing
/// and resuming are their own steps (SessionPhase::Pause, Resume).
bool PhaseMayFollow(Phase from, Phase to);
/// The level counts as in play: started and neither cleared nor failed.
bool InPlay(Phase phase);

class SessionPhase {
 public:
  Phase Now() const { return now_; }
  /// The phase the game is in, under a pause the one it paused.
  Phase Beneath() const { return now_ == Phase::Paused ? beneath_ : now_; }
  /// Goes to `next`; an illegal change is logged as an error and refused (false). While paused,
  /// a new level start or the way out of the level ends the pause; anything else (a turn that
  /// ends during the popup's opening) changes the phase the pause returns to.
  bool Enter(Phase next);
  /// The pause popup opened: only over a level in play that is not yet over.
  bool Pause();
  /// Back to the phase the pause was over; nothing when not paused (the item window closes
  /// through the same button).
  bool Resume();

 private:
  bool Refuse(Phase from, Phase to) const;
  Phase now_ = Phase::Idle;
  Phase beneath_ = Phase::Idle;
};

}  // namespace game
