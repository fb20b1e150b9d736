#pragma once
// A first-play hint's moving hand: it drags from the shooter along an aim that sweeps to and fro
// between two angles, and the hint's guide line follows that aim.

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace game {

class BubbleShooter;
class TutorialGuide;

class TutorialHint : public engine::Component {
 public:
  BubbleShooter* shooter = nullptr;
  TutorialGuide* guide = nullptr;
  /// The hand, a UI node whose origin is the fingertip.
  engine::Node* hand = nullptr;
  /// The sweep, in degrees from straight up (negative to the left), and its one-way time.
  float fromDegrees = -10;
  float toDegrees = 10;
  float sweepSeconds = 1.5f;
  /// How far above the shooter along the aim the finger drags, in world units.
  float reach = 0;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float time_ = 0;
};

}  // namespace game
