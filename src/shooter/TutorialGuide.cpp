/*
 * Draws a hint's aiming line as two rows of dots along the up axes of two anchors.
 * BuildTutorialGuide creates anchors and dots, Build spaces and collects them once, and Update
 * then traces the shooter's path every frame and switches on as many dots as each segment's length
 * allows. The first anchor's rotation is the input: whatever turns it steers the line, and the
 * second anchor follows from it.
 */
#include "shooter/TutorialGuide.h"

#include <algorithm>
#include <string>

#include "engine/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "shooter/BubbleShooter.h"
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

// Called from OnEnable and again from each Update, because BuildTutorialGuide adds the component
// before the anchors exist; until there are two, built_ stays false and the next frame tries
// again.
void TutorialGuide::Build() {
  if (built_ || guideLineTransform.size() < 2) return;
  built_ = true;
  dotDistance = GuideDotDistance(currentRatio, defaultCameraSize);
  CollectDots(0, circleDot_0);
  CollectDots(1, circleDot_1);
}

void TutorialGuide::CollectDots(int segment, std::vector<engine::Node*>& dots) {
  dots.clear();
  engine::Node& anchor = *guideLineTransform[segment];
  for (int k = 0; k < guideDotLength && k < anchor.ChildCount(); ++k) {
    engine::Node* dot = anchor.Child(k);
    // Dot 0 sits one spacing out, not on the anchor: at a spacing of 0.6 the dots lie at 0.6, 1.2,
    // 1.8 and so on.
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
  const bool shown = shooter && (!shownWith || shownWith->ActiveInHierarchy());
  first.SetActive(shown);
  if (!shown) second.SetActive(false);
  if (!shown) return;

  shootAngle = NormalizeKeepTiny(UpAxis(first));
  SetUpAxis(first, shootAngle);
  // A side wall reverses only x: a heading of (0.6, 0.8) leaves it as (-0.6, 0.8).
  SetUpAxis(second, {-shootAngle.x, shootAngle.y});
  shooter->TraceGuide(first.WorldPosition(), shootAngle, 2, path_);

  for (engine::Node* dot : circleDot_0) dot->SetActive(false);
  for (engine::Node* dot : circleDot_1) dot->SetActive(false);
  const ShotSegment& aim = path_.segments.front();
  if (aim.length) ShowFirst(circleDot_0, GuideDotCount(*aim.length, defaultCameraSize, 1));
  // The second segment shows only when the first ends at a wall rather than at a bubble.
  const bool bounces = path_.segments.size() > 1;
  second.SetActive(bounces);
  if (!bounces) return;
  const ShotSegment& bounce = path_.segments[1];
  MoveTo(second, bounce.start);
  // The product is truncated: a length of 5 gives 8.3, so 8 dots, and ShowFirst caps that at the
  // dots collected.
  if (bounce.length) ShowFirst(circleDot_1, int(*bounce.length * kSecondSegmentDotsPerUnit));
}

TutorialGuide& BuildTutorialGuide(BubbleShooter& shooter, const engine::Node& shownWith) {
  engine::Node& root = shooter.node().AddChild("TutorialGuide");
  auto& guide = root.AddComponent<TutorialGuide>();
  guide.shooter = &shooter;
  guide.shownWith = &shownWith;
  const engine::SpriteRenderer* look =
      shooter.circleDotSpriteRenderer.empty() || shooter.circleDotSpriteRenderer[0].empty()
          ? nullptr
          : shooter.circleDotSpriteRenderer[0][0];
  for (int i = 0; i < 2; ++i) {
    engine::Node& anchor = root.AddChild("Segment_" + std::to_string(i));
    for (int k = 0; k < guide.guideDotLength; ++k) {
      auto& dot =
          anchor.AddChild("Dot_" + std::to_string(k)).AddComponent<engine::SpriteRenderer>();
      dot.SetSprite("Guide_Dot");
      if (look) dot.orderInLayer = look->orderInLayer;
    }
    // Pushed after its dots are added, since Build collects the children just once, when it finds
    // two anchors.
    guide.guideLineTransform.push_back(&anchor);
  }
  return guide;
}

}  // namespace game
