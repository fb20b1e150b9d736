#pragma once
// The count-up a collected reward ends with: the balance (or the item's stock) label runs from
// the old to the new value, then the claim sound plays.
#include <string>

#include "engine/Routine.h"

namespace engine {
class Text;
}

namespace game {

class AudioManager;

/// Seconds the count takes, whatever the amount.
inline constexpr float kCountUpSeconds = 0.2f;

/// Counts the label from `from` to `to` in real time (a paused game still sees it), each value
/// written through `format`'s "{0}"; start it on a component of the label's window, so the
/// label outlives it. One value a frame, so a large amount jumps in even steps. Then the
/// reward-claim sound, when there is audio.
engine::Routine Co_CountUp(engine::Text& label, int from, int to, std::string format = "{0}",
                           AudioManager* audio = nullptr);

/// `format` with its "{0}" replaced by the number ("x {0}" → "x 2").
std::string WithNumber(const std::string& format, int number);

}  // namespace game
