#pragma once
// The tutorial hints' self-running guide line: two segments from anchor 0, whose direction the
// hint's own animation turns, bouncing once off a wall; redrawn every frame.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Physics.h"

namespace engine {
class Node;
}

namespace game {

class TutorialGuide : public engine::Component {
 public:
  float dotDistance = 0.6f;
  int guideDotLength = 31;
  engine::LayerMask lineReflectWallLayer = 0;
  engine::LayerMask cellLayer = 0;
  engine::Vec2 shootAngle;
  std::vector<engine::Node*> circleDot_0;
  std::vector<engine::Node*> circleDot_1;
  /// The two segment anchors; their dots are their direct children.
  std::vector<engine::Node*> guideLineTransform;
  /// Screen values of the screen adaptation.
  float currentRatio = 1.7778f;
  float defaultCameraSize = 10.4f;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  /// Masks, spacing and dots, once the anchors are set.
  void Build();
  void CollectDots(int segment, std::vector<engine::Node*>& dots);
  bool built_ = false;
};

}  // namespace game
