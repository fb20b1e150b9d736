/*
 * Turns its node a little each frame, adding an accumulated angle to the rotation stored in Awake,
 * so the starting pose is kept as the base.
 */
#include "ui/ObjectRotate.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Time.h"

namespace game {

void ObjectRotate::Awake() {
  startRotation_ = node().LocalRotation();
}

void ObjectRotate::OnEnable() {
  if (!initializeOnShow) return;
  angle_ = 0;
  node().SetLocalRotation(startRotation_);
}

void ObjectRotate::Update() {
  angle_ += rotateVectorZ * degreesPerSecond * engine().GetTime().DeltaTime();
  // Wrapping by a full turn leaves the pose unchanged: -365 becomes -5.
  if (angle_ > 360) angle_ -= 360;
  if (angle_ < -360) angle_ += 360;
  node().SetLocalRotation(startRotation_ + angle_);
}

}  // namespace game
