#pragma once
// Spins its object at a steady speed (loading marks, reward glows).

#include "engine/Component.h"

namespace game {

class ObjectRotate : public engine::Component {
 public:
  /// The axis share of the spin; only z turns a 2D object.
  float rotateVectorZ = 1;
  float degreesPerSecond = -30;
  /// Showing the object again starts it from its rotation at creation.
  bool initializeOnShow = true;

 protected:
  void Awake() override;
  void OnEnable() override;
  /// The angle grows by rotateVectorZ x degreesPerSecond x frame time, kept within -360..360.
  void Update() override;

 private:
  float startRotation_ = 0;
  float angle_ = 0;
};

}  // namespace game
