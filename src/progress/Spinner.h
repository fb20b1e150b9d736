#pragma once
// The rules of the two prize wheels on plain data: the draw and the slot it lands on, the
// slot labels, the bonus spin's price, the lucky countdown a spin starts, what follows a
// collected prize, and the stop that brings the drawn slot under the pointer.

#include <string>
#include <string_view>
#include <vector>

#include "common/Reward.h"
#include "common/SpinnerPrizes.h"

namespace engine {
class Random;
}

namespace game::spinner {

enum class Wheel { Lucky, Bonus };

/// Draws are whole numbers 0..kDraws-1.
inline constexpr int kDraws = 100;
/// Coins a bonus spin costs when it is not free.
inline constexpr int kBonusSpinPrice = 60;
inline constexpr float kSlotDegrees = 360.f / kSpinnerSlots;

const Reward& Prize(Wheel wheel, int slot);
/// The slot a draw 0..99 lands on; a draw outside is taken within the range.
int SlotForDraw(Wheel wheel, int draw);
/// Draws a slot with the wheel's odds from the game's generator (seeded by the caller).
int DrawSlot(Wheel wheel, engine::Random& random);

/// One entry's amount times the multiplier: coins as "{0}", items as "x{0}".
std::string EntryLabel(const RewardEntry& entry, int multiplier);
/// Every entry's label of a slot, in table order.
std::vector<std::string> SlotLabels(const Reward& prize, int multiplier);

/// Whether the balance pays a bonus spin.
constexpr bool CanPayBonusSpin(int coins) {
  return coins >= kBonusSpinPrice;
}
/// The lucky countdown after a lucky prize: a free spin starts it until midnight; a spin taken
/// while it runs (a season pass gift) leaves it as it is. Below 0 is time away the next tick
/// has not yet taken in: the spin was free all the same.
constexpr int LuckyCountdownAfterSpin(int counter, int secondsUntilTomorrow) {
  return counter <= 0 ? secondsUntilTomorrow : counter;
}

/// The spin control's text: a string-table key and, for the keys with "{0}", its number.
struct SpinLabel {
  std::string_view key;
  int number = 0;
  friend bool operator==(const SpinLabel&, const SpinLabel&) = default;
};
SpinLabel SpinButtonLabel(Wheel wheel, bool isFreeReward, int freeCount);

/// What a collected prize leads to.
enum class AfterCollect {
  PrepareAgain,      // the same wheel draws again (free spins left, or a paid bonus wheel)
  ReturnToPrevious,  // the last free spin: back to the window that gave them
  OpenBonusWheel,    // a lucky spin hands over to the bonus wheel
};
/// freeLeft: the free spins left after this one.
AfterCollect AfterCollecting(Wheel wheel, bool isFreeReward, int freeLeft);

// --- the wheel's turn (degrees, counter-clockwise as the layout's rotation) ---

/// Where slot n sits on the rotor: the slots run clockwise from the top.
constexpr float SlotPlace(int slot) {
  return -kSlotDegrees * slot;
}
/// The rotor's turn that brings the drawn slot to the top once the wheel stands at kStopAngle.
constexpr float RotorTurn(int slot) {
  return kSlotDegrees * slot;
}
/// Where every stop ends (modulo whole turns): the pointer stands at the top.
inline constexpr float kStopAngle = 0;

/// The stop of a wheel turning clockwise at speed degrees a second from angle `from`: at least
/// minTurns more turns, slowing to a stop (ease-out that starts at the idle speed, so there is
/// no jolt), a little past the stop angle, then settling back onto it.
struct WheelStop {
  static constexpr float kMinTurns = 3;
  static constexpr float kOvershoot = 6;
  static constexpr float kSettleSeconds = 0.35f;

  float from = 0;
  float to = 0;  // ≡ kStopAngle modulo 360, below `from`
  float slowSeconds = 0;

  static WheelStop Plan(float from, float speed);
  float Seconds() const { return slowSeconds + kSettleSeconds; }
  /// The wheel's angle t seconds into the stop; `to` from Seconds() on.
  float AngleAt(float t) const;
};

}  // namespace game::spinner
