/*
 * Runs a prize wheel as one endless coroutine, started on enable: idle turning, wind-up, a planned
 * slowdown, then a rest. The UI manager's spinnerStop flag ends the idle phase, and the local stop
 * flag, cleared from outside, ends the rest. Every turn goes through SetAngle, which compares old
 * and new angle to flick the pointer.
 */
#include "ui/SpinnerControl.h"

#include <algorithm>
#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "progress/Spinner.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

void SpinnerControl::StopStart() {
  if (context_.ui) stop = context_.ui->spinnerStop;
}

void SpinnerControl::StopEnd() {
  if (!context_.ui) return;
  context_.ui->spinnerStop = false;
  context_.ui->OpenSpinnerRewardWindow();
}

void SpinnerControl::ResetStop() {
  stop = false;
}

float SpinnerControl::Angle() const {
  return node().LocalRotation();
}

void SpinnerControl::OnEnable() {
  stop = false;
  StartCoroutine(Co_Turn(), "SpinnerTurn");
}

void SpinnerControl::TurnBy(float degrees) {
  // Kept within one turn so the angle never loses precision over a long idle.
  const float from = Angle();
  SetAngle(from + degrees);
  // Wrapped by writing the rotation directly: going through SetAngle would count the jump as slot
  // edges passed. A turn from -359 to -361 is judged on those two angles, then stored as -1.
  node().SetLocalRotation(std::fmod(Angle(), 360.f));
}

void SpinnerControl::SetAngle(float degrees) {
  FlickPointer(Angle(), degrees);
  node().SetLocalRotation(degrees);
}

void SpinnerControl::FlickPointer(float from, float to) {
  // The edges sit half a slot either side of each slot's middle.
  auto edge = [](float angle) {
    // Gives a slot index that changes halfway between middles: from minus half a slot up to just
    // below plus half a slot it is 0, and at plus half a slot it is 1.
    return std::floor((angle + spinner::kSlotDegrees / 2) / spinner::kSlotDegrees);
  };
  // Crossing an edge restarts the flick at 14 degrees; later calls without a crossing shrink it to
  // 12.32, then about 10.84, and so on.
  flick_ = edge(from) != edge(to) ? kFlickDegrees : flick_ * kFlickKeep;
  if (pointer) pointer->SetLocalRotation(flick_);
}

engine::Routine SpinnerControl::Co_Turn() {
  const float dt = engine().GetTime().UnscaledDeltaTime();
  for (;;) {
    while (!stop) {
      TurnBy(-kIdleSpeed * dt);
      StopStart();
      co_await engine::NextFrame{};
    }
    // The speed climbs in a straight line: at t = 0.2 it is halfway from 30 to 720, which is 375
    // degrees a second. The minus sign makes it clockwise.
    for (float t = dt; t <= kWindUpSeconds; t += dt) {
      TurnBy(-std::lerp(kIdleSpeed, kSpinSpeed, t / kWindUpSeconds) * dt);
      co_await engine::NextFrame{};
    }
    // Planned from the angle reached and from full spin speed, so the slowdown takes over where
    // the wind-up ends.
    const spinner::WheelStop plan = spinner::WheelStop::Plan(Angle(), kSpinSpeed);
    for (float t = dt; t < plan.Seconds(); t += dt) {
      SetAngle(plan.AngleAt(t));
      co_await engine::NextFrame{};
    }
    // The loop stops short of the plan's end, so the exact stop angle is set here, before the
    // prize opens.
    SetAngle(plan.to);
    node().SetLocalRotation(std::fmod(plan.to, 360.f));
    StopEnd();
    // StopEnd clears the manager's request but not this flag; the wheel rests until ResetStop or a
    // new enable clears it.
    while (stop) {
      FlickPointer(Angle(), Angle());  // the pointer comes to rest
      co_await engine::NextFrame{};
    }
  }
}

}  // namespace game
