#include "shooter/ShooterBuilder.h"

#include <string>

#include "common/GlobalDefine.h"
#include "engine/Node.h"
#include "engine/render/SpriteRenderer.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {
constexpr int kRingSprites = 3;
// Where the next bubble waits, beside the current one at the shooter's centre.
constexpr engine::Vec2 kNextSlot{-1.4f, -0.6f};
// Draw order inside the shooter: guide under the bubbles, ring over the board.
constexpr int kGuideOrder = 10, kRingOrder = 11, kBubbleOrder = 12;
// Item looks glow just under the bubbles; the beam crosses the board above them.
constexpr int kGlowOrder = 11, kBeamOrder = 13;
constexpr float kGlowScale = 1.6f;
constexpr float kMarkerScale = 0.55f;
// "White" is 0.08 units square: the beam is a bar a fifth of a cell wide and 40 units long.
constexpr float kWhiteSize = 0.08f, kBeamLength = 40;
constexpr engine::Vec2 kBeamBarScale{0.2f / kWhiteSize, kBeamLength / kWhiteSize};

engine::SpriteRenderer& AddSprite(engine::Node& node, const char* sprite, int order) {
  auto& renderer = node.AddComponent<engine::SpriteRenderer>();
  renderer.SetSprite(sprite);
  renderer.orderInLayer = order;
  return renderer;
}
// A readied item's look: a coloured glow behind the current bubble.
engine::Node& AddGlow(engine::Node& parent, const char* name, engine::Color tint, float scale) {
  engine::Node& glow = parent.AddChild(name);
  AddSprite(glow, "Particle_Glow", kGlowOrder).color = tint;
  glow.SetLocalScale(scale);
  glow.SetActive(false);
  return glow;
}

void BuildItemLooks(engine::Node& root, BubbleShooter& shooter) {
  shooter.bombBg = &AddGlow(root, "BombBg", {1, 0.45f, 0.1f, 0.9f}, kGlowScale);
  shooter.rainbowBg = &AddGlow(root, "RainbowBg", {1, 0.5f, 1, 0.9f}, kGlowScale);
  shooter.lightBg = &AddGlow(root, "LightBg", {1, 0.95f, 0.3f, 0.9f}, kGlowScale);
  shooter.laserBg = &AddGlow(root, "LaserBg", {0.3f, 0.9f, 1, 0.9f}, kGlowScale);
  shooter.bombEffect = &AddGlow(root, "BombEffect", {1, 0.2f, 0.1f, 0.6f}, kGlowScale * 1.4f);
  shooter.laserEffect = &AddGlow(root, "LaserEffect", {0.5f, 1, 1, 0.6f}, kGlowScale * 1.4f);

  // The beam: a thin bar standing up from the shooter, turned along the shot; its bright head
  // slides up it.
  engine::Node& laser = root.AddChild("Laser");
  engine::Node& bar = laser.AddChild("Beam");
  AddSprite(bar, "White", kBeamOrder).color = {0.5f, 1, 1, 0.8f};
  bar.SetLocalScale(kBeamBarScale);
  bar.SetLocalPosition({0, kBeamLength / 2});
  engine::Node& head = laser.AddChild("LaserObj");
  AddSprite(head, "Particle_Glow", kBeamOrder).color = {0.8f, 1, 1, 1};
  head.SetLocalScale(kGlowScale);
  laser.SetActive(false);
  shooter.laser = &laser;
  shooter.laserObj = &head;
}

}  // namespace

BubbleShooter& BuildBubbleShooter(engine::Node& parent, const BoardContext& context) {
  engine::Node& root = parent.AddChild("BubbleShooter");
  auto& shooter = root.AddComponent<BubbleShooter>(context);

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

  // The readied item's marker sits in the target ring, small, so the aim shows what lands.
  for (int k = 0; k < 4; ++k) {
    engine::Node& marker = outline.AddChild("ItemGuide_" + std::to_string(k));
    marker.SetLocalScale(kMarkerScale);
    AddSprite(marker, GlobalDefine::itemSprites[k], kRingOrder);
    marker.SetActive(false);
    shooter.itemGuideRenderer[k] = &marker;
  }

  BuildItemLooks(root, shooter);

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
