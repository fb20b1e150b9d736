/*
 * Decides what a wheel spin wins and how the wheel comes to rest. A draw becomes a slot through
 * the wheel's range table, and the slot selects the prize and its labels. The motion is separate:
 * WheelStop::Plan fixes the angles and the duration once, and AngleAt then reads them for a given
 * time.
 */
#include "progress/Spinner.h"

#include <algorithm>
#include <cmath>

#include "engine/Random.h"

namespace game::spinner {

namespace {

const std::array<DrawRange, kSpinnerSlots>& Draws(Wheel wheel) {
  return wheel == Wheel::Lucky ? rulletBonus1Draws : rulletBonus2Draws;
}

}  // namespace

const Reward& Prize(Wheel wheel, int slot) {
  const auto& table = wheel == Wheel::Lucky ? presentListRulletBonus1 : presentListRulletBonus2;
  return table[static_cast<size_t>(std::clamp(slot, 0, kSpinnerSlots - 1))];
}

int SlotForDraw(Wheel wheel, int draw) {
  draw = std::clamp(draw, 0, kDraws - 1);
  const auto& draws = Draws(wheel);
  // Both ends of a range belong to its slot.
  for (int slot = 0; slot < kSpinnerSlots; ++slot)
    if (draw >= draws[slot].first && draw <= draws[slot].last) return slot;
  return 0;  // the ranges cover 0..99; a test holds them to it
}

int DrawSlot(Wheel wheel, engine::Random& random) {
  return SlotForDraw(wheel, random.Range(0, kDraws));
}

std::string EntryLabel(const RewardEntry& entry, int multiplier) {
  const std::string amount = std::to_string(entry.count * multiplier);
  return entry.code == kCoinReward ? amount : "x" + amount;
}

std::vector<std::string> SlotLabels(const Reward& prize, int multiplier) {
  std::vector<std::string> labels;
  for (const RewardEntry& entry : prize) labels.push_back(EntryLabel(entry, multiplier));
  return labels;
}

SpinLabel SpinButtonLabel(Wheel wheel, bool isFreeReward, int freeCount) {
  if (isFreeReward) return {"Free x{0}", freeCount};
  if (wheel == Wheel::Lucky) return {"Spin"};
  return {"Gold {0}", kBonusSpinPrice};
}

AfterCollect AfterCollecting(Wheel wheel, bool isFreeReward, int freeLeft) {
  // Free spins are settled first, so a free lucky spin does not lead on to the bonus wheel.
  if (isFreeReward)
    return freeLeft > 0 ? AfterCollect::PrepareAgain : AfterCollect::ReturnToPrevious;
  return wheel == Wheel::Lucky ? AfterCollect::OpenBonusWheel : AfterCollect::PrepareAgain;
}

WheelStop WheelStop::Plan(float from, float speed) {
  // Clockwise is downward in angle: the first stop angle at least kMinTurns below `from`,
  // plus the overshoot the settle takes back.
  const float earliest = from - kMinTurns * 360 - kOvershoot;
  // From angle 0 the earliest stop is -1086, and floor picks -4 turns, so `to` is -1440.
  const float to = kStopAngle + 360 * std::floor((earliest - kStopAngle) / 360);
  // A cubic ease-out starts at three times its mean speed: match it to the idle speed.
  const float travel = from - (to - kOvershoot);
  // The wheel travels 1446 degrees in that case, so 360 degrees a second gives 12.05 seconds. The
  // floor of 1 keeps a standing wheel from dividing by zero.
  return {from, to, 3 * travel / std::max(speed, 1.f)};
}

float WheelStop::AngleAt(float t) const {
  if (t <= 0) return from;
  const float past = to - kOvershoot;
  if (t < slowSeconds) {
    const float left = 1 - t / slowSeconds;
    // Halfway through the time, 0.875 of the way is done. The speed reaches zero at `past`, where
    // the cosine settle also starts from rest, so the two parts join smoothly.
    return from + (past - from) * (1 - left * left * left);
  }
  if (t < Seconds()) {
    const float u = (t - slowSeconds) / kSettleSeconds;
    return past + (to - past) * (0.5f - 0.5f * std::cos(3.14159265f * u));
  }
  return to;
}

}  // namespace game::spinner
