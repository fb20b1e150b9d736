#include "shooter/TutorialGuide.h"

#include <algorithm>

#include "board/BoardLayers.h"
#include "engine/Collider.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "shooter/GuideLine.h"

namespace game {

namespace {
// Dots per unit on the second segment of a hint.
constexpr float kSecondSegmentDotsPerUnit = 1.66f;

void ShowFirst(std::vector<engine::Node*>& dots, int count) {
  int shown = std::min(count, int(dots.size()));
  for (int k = 0; k < shown; ++k) dots[k]->SetActive(true);
}
}  // namespace

void TutorialGuide::OnEnable() {
  Build();
}

void TutorialGuide::Build() {
  if (built_ || guideLineTransform.size() < 2) return;
  built_ = true;
  lineReflectWallLayer = layer::Bit(layer::kLineReflectWall);
  cellLayer = layer::Bit(layer::kCellOn) | lineReflectWallLayer;
  dotDistance = GuideDotDistance(currentRatio, defaultCameraSize);
  CollectDots(0, circleDot_0);
  CollectDots(1, circleDot_1);
}

void TutorialGuide::CollectDots(int segment, std::vector<engine::Node*>& dots) {
  dots.clear();
  engine::Node& anchor = *guideLineTransform[segment];
  for (int k = 0; k < guideDotLength && k < anchor.ChildCount(); ++k) {
    engine::Node* dot = anchor.Child(k);
    dot->SetLocalPosition({0, dotDistance * (k + 1)});
    dot->SetActive(false);
    dots.push_back(dot);
  }
}

void TutorialGuide::Update() {
  Build();
  if (!built_) return;
  engine::Node& first = *guideLineTransform[0];
  engine::Node& second = *guideLineTransform[1];
  engine::PhysicsWorld& physics = scene().Physics();

  shootAngle = NormalizeKeepTiny(UpAxis(first));
  SetUpAxis(first, shootAngle);
  SetUpAxis(second, {-shootAngle.x, shootAngle.y});
  if (auto wall = GuideRay(physics, first.WorldPosition(), shootAngle, lineReflectWallLayer))
    second.SetWorldPosition(wall->point);

  for (engine::Node* dot : circleDot_0) dot->SetActive(false);
  for (engine::Node* dot : circleDot_1) dot->SetActive(false);
  if (auto hit = GuideRay(physics, first.WorldPosition(), shootAngle, cellLayer)) {
    float length = engine::Vec2::Distance(first.WorldPosition(), hit->point);
    ShowFirst(circleDot_0, GuideDotCount(length, defaultCameraSize, 1));
    // The second segment shows only when the first ends at a wall rather than at a bubble.
    second.SetActive(hit->collider->Layer() != layer::kCellOn);
  }
  if (auto hit = GuideRay(physics, second.WorldPosition(), UpAxis(second), cellLayer)) {
    float length = engine::Vec2::Distance(second.WorldPosition(), hit->point);
    ShowFirst(circleDot_1, int(length * kSecondSegmentDotsPerUnit));
  }
}

}  // namespace game
