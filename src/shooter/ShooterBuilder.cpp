#include "shooter/ShooterBuilder.h"

#include <string>

#include "engine/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {
constexpr int kRingSprites = 3;
constexpr const char* kItemMarkerSprites[] = {"Bubble_Item_0_bomb", "Bubble_Item_1_rainbow",
                                              "Bubble_Item_2_lightning", "Bubble_Item_3_laser"};
// Where the next bubble waits, beside the current one at the shooter's centre.
constexpr engine::Vec2 kNextSlot{-1.4f, -0.6f};
// Draw order inside the shooter: guide under the bubbles, ring over the board.
constexpr int kGuideOrder = 10, kRingOrder = 11, kBubbleOrder = 12;

engine::SpriteRenderer& AddSprite(engine::Node& node, const char* sprite, int order) {
  auto& renderer = node.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(sprite);
  renderer.orderInLayer = order;
  return renderer;
}
}  // namespace

BubbleShooter& BuildBubbleShooter(engine::Node& parent) {
  engine::Node& root = parent.AddChild("BubbleShooter");
  auto& shooter = root.AddComponent<BubbleShooter>();

  engine::Node& rotater = root.AddChild("Rotater");
  AddSprite(rotater, "Shooter_Base", kGuideOrder);
  shooter.shooterRotater = &rotater;

  engine::Node& guide = root.AddChild("GuideLine");
  shooter.guideLineEnableBox = &guide;
  for (int i = 0; i < kGuideSegmentCount; ++i) {
    engine::Node& anchor = guide.AddChild("Segment_" + std::to_string(i));
    shooter.guideLineTransform.push_back(&anchor);
    shooter.guideLinebox.push_back(&anchor.AddChild("Dots"));
  }
  shooter.CreateGuideLineDot();
  for (auto& dots : shooter.circleDotSpriteRenderer)
    for (engine::SpriteRenderer* dot : dots) dot->orderInLayer = kGuideOrder;

  engine::Node& outline = root.AddChild("TargetOutline");
  shooter.targetOutline = &outline;
  for (int i = 0; i < kRingSprites; ++i) {
    engine::Node& ring = outline.AddChild("Ring_" + std::to_string(i));
    shooter.outlineSpriteRenderer.push_back(&AddSprite(ring, "Guide_Ring", kRingOrder));
  }
  shooter.outlineSpriteRenderer[2]->SetEnabled(false);  // large boards only

  for (int k = 0; k < 4; ++k) {
    engine::Node& marker = root.AddChild("ItemGuide_" + std::to_string(k));
    AddSprite(marker, kItemMarkerSprites[k], kRingOrder);
    marker.SetActive(false);
    shooter.itemGuideRenderer[k] = &marker;
  }

  shooter.bubbleSlotPosition = {engine::Vec2{}, kNextSlot};
  for (int slot = 0; slot < 2; ++slot) {
    engine::Node& picture = root.AddChild("Bubble_" + std::to_string(slot));
    picture.SetLocalPosition(shooter.bubbleSlotPosition[slot]);
    shooter.bubbleSprite[slot] = &picture.AddComponent<engine::SpriteRenderer>();
    shooter.bubbleSprite[slot]->orderInLayer = kBubbleOrder;
    shooter.bubbleSpriteTransform[slot] = &picture;
    shooter.bubbleSpriteAnimator[slot] = &picture;
  }
  return shooter;
}

}  // namespace game
