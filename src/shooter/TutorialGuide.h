#pragma once
// The tutorial hints' self-running guide line: two segments from anchor 0, whose direction the
// hint's own animation turns, bouncing once off a wall; redrawn every frame along the shooter's
// own path over the board, so it bounces and stops where the player's guide line would.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "shooter/ShotPath.h"

namespace engine {
class Node;
}

namespace game {

class BubbleShooter;

class TutorialGuide : public engine::Component {
 public:
  /// The shooter whose board the line is traced over; without one nothing is drawn.
  BubbleShooter* shooter = nullptr;
  /// The hint the line belongs to: drawn only while it shows (always without one).
  const engine::Node* shownWith = nullptr;
  float dotDistance = 0.6f;
  int guideDotLength = 31;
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
  /// Spacing and dots, once the anchors are set.
  void Build();
  void CollectDots(int segment, std::vector<engine::Node*>& dots);
  bool built_ = false;
  ShotPath path_;
};

/// A "TutorialGuide" node on the shooter with its two anchors and their dots, drawn as the
/// shooter's own guide line is, while shownWith shows.
TutorialGuide& BuildTutorialGuide(BubbleShooter& shooter, const engine::Node& shownWith);

}  // namespace game
