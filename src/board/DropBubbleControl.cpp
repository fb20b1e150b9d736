/*
 * Moves and draws bubbles that have left the board: falling ones, leftover shots, those drawn into
 * a black hole, and the copies that fly to the collector. The objects are pooled: Create builds
 * them switched off, Link hands over the managers, and Launch stores look and position before
 * switching the node on. OnEnable then draws the bubble and sets its motion from those fields, and
 * Update runs until the node switches itself off for reuse. A falling bubble, once its delay is
 * over, shows its points and launches a collect bubble with the same look. Link must come before
 * the first Launch, because OnEnable already uses the managers.
 */
#include "board/DropBubbleControl.h"

#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "board/Shooter.h"
#include "common/AudioManager.h"
#include "common/GlobalDefine.h"
#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

constexpr float kGravityScale = 5;
constexpr int kSwallowFrames = 20;
constexpr float kSwallowStep = 0.05f;
constexpr int kFadeFrames = 10;
constexpr float kCollectorReach = 1;
constexpr float kCollectFloor = -10;

engine::SpriteRenderer& AddPicture(engine::Node& parent, const char* name, int order) {
  auto& renderer = parent.AddChild(name).AddComponent<engine::SpriteRenderer>();
  renderer.orderInLayer = order;
  return renderer;
}

// Game seconds reached, allowing for the float sum of frame steps.
bool Reached(float elapsed, float delay) {
  // With a delay of 1, an elapsed time of 0.99995 already counts as reached.
  return elapsed + 1e-4f >= delay;
}

// Alpha is subtracted like the colours, and nothing is clamped at zero.
engine::Color Minus(engine::Color a, engine::Color b) {
  return {a.r - b.r, a.g - b.g, a.b - b.b, a.a - b.a};
}

}  // namespace

void BubblePictures::Build(engine::Node& node) {
  // The orders 0 to 4 stack the pictures, with the counter on top. The black hole node starts
  // empty and off; Show fills it when it is first needed.
  engine::Node& holder = node.AddChild("Pictures");
  cellSpriteRenderer_0 = &AddPicture(holder, "Bubble_0", 0);
  cellSpriteRenderer_1 = &AddPicture(holder, "Bubble_1", 1);
  SpecialCellSpriteRenderer_0 = &AddPicture(holder, "Special_0", 2);
  SpecialCellSpriteRenderer_1 = &AddPicture(holder, "Special_1", 3);
  counterSprite = &AddPicture(holder, "Counter", 4);
  blackHole = &node.AddChild("BlackHole");
  blackHole->SetActive(false);
}

void BubblePictures::Show(const BubbleLook& look, const ResourceManager& res) {
  const int k0 = look.specialBubbleNumber[0], k1 = look.specialBubbleNumber[1];
  // A pooled object still holds its last bubble's pictures, so each slot is emptied before the new
  // look fills the ones it uses.
  cellSpriteRenderer_0->sprite = nullptr;
  cellSpriteRenderer_1->sprite = nullptr;
  SpecialCellSpriteRenderer_0->sprite = nullptr;
  counterSprite->sprite = nullptr;
  if (k0 == kind0::kNormal || k0 == kind0::kDuet) {
    cellSpriteRenderer_0->sprite = res.Bubble(look.colorNum_0);
    if (k0 == kind0::kDuet) cellSpriteRenderer_1->sprite = res.Duet(look.colorNum_1);
  } else if (k0 != kind0::kBlackHole) {
    SpecialCellSpriteRenderer_0->sprite = res.Special0(k0);
  }
  // Built at most once per pooled object and then only switched on and off, so bubbles that never
  // show a black hole don't pay for one.
  if (look.blackHoleShown && !blackHoleBuilt && res.blackHoleTemplate) {
    res.blackHoleTemplate(*blackHole);
    blackHoleBuilt = true;
  }
  blackHole->SetActive(look.blackHoleShown);
  // Off the board a counter shows one less, a curtain its state and a mask its hits.
  const engine::Sprite* special = nullptr;
  // Curtain and mask draw from the same picture set: the curtain at its count, the mask two
  // entries further on. A mask with count 1 takes entry 3, and one with count 9 shows nothing.
  if (kind1::IsCounter(k1))
    counterSprite->sprite = res.Counter(k1 - 5);
  else if (k1 == kind1::kCurtain)
    special = res.Special2(look.specialCount);
  else if (k1 == kind1::kMask)
    special = look.specialCount == 9 ? nullptr : res.Special2(look.specialCount + 2);
  else
    special = res.Special1(k1);
  SpecialCellSpriteRenderer_1->sprite = special;
  // Undoes the fade that an earlier fall left on these two pictures.
  cellSpriteRenderer_0->color = engine::Color::White();
  cellSpriteRenderer_1->color = engine::Color::White();
}

// --- falling bubbles ---

DropBubbleControl& DropBubbleControl::Create(engine::Node& node) {
  BubblePictures pictures;
  pictures.Build(node);
  auto& body = node.AddComponent<engine::Rigidbody>(engine::BodyType::Dynamic);
  auto& circle = node.AddComponent<engine::CircleCollider>(0.5f);
  circle.SetLayer(layer::kDropBubble);
  circle.SetMaterial({0, 0.5f});
  // Switched off before the component is added, so OnEnable does not run while the manager links
  // are still null.
  node.SetActive(false);
  auto& drop = node.AddComponent<DropBubbleControl>();
  drop.pictures = pictures;
  drop.rigidbody2D = &body;
  drop.circleCollider2D = &circle;
  return drop;
}

void DropBubbleControl::Link(const BoardContext& links) {
  gameManager = links.levelHost;
  poolManager = links.pools;
  resourceManager = links.resources;
  cellManager = links.cellManager;
  audioManager = links.audio;
  bubbleShooter = links.boardShooter;
}

BubbleLook DropBubbleControl::Look() const {
  return {specialBubbleNumber, specialCount, colorNum_0, colorNum_1,
          pictures.blackHole->ActiveSelf()};
}

void DropBubbleControl::Launch(engine::Vec2 worldPosition, const BubbleLook& look, int type) {
  specialBubbleNumber = look.specialBubbleNumber;
  specialCount = look.specialCount;
  colorNum_0 = look.colorNum_0;
  colorNum_1 = look.colorNum_1;
  // The black hole's active state is the only record of this flag; Look reads it back from the
  // node.
  pictures.blackHole->SetActive(look.blackHoleShown);
  dropType = type;
  node().SetWorldPosition(worldPosition);
  // Must come last: OnEnable draws from the fields above and, for a black hole, aims from the
  // position. The node has to be off beforehand, or switching it on triggers nothing.
  node().SetActive(true);
}

void DropBubbleControl::OnEnable() {
  // Clears what the previous use left behind: timers, fade, velocity and scale.
  elapsed_ = 0;
  frame_ = 0;
  fading_ = false;
  rigidbody2D->SetGravityScale(kGravityScale);
  rigidbody2D->SetVelocity({});
  node().SetLocalScale(1);
  pictures.Show(Look(), *resourceManager);
  engine::Random& random = engine().GameRandom();
  // The screen adaptation's shooter scale: 1 on every portrait screen.
  constexpr float scale = 1;
  switch (dropType) {
    case kDropped: {
      // Normalising keeps the speed at bounceSpeed whatever r is; only the direction varies, up to
      // 45 degrees either side of straight up.
      const float r = random.Range(-1.f, 1.f);
      rigidbody2D->SetVelocity((engine::Vec2::Up() + engine::Vec2::Right() * r).Normalized() *
                               bounceSpeed);
      rigidbody2D->SetGravityScale(kGravityScale * scale);
      // A solid collider lets the falling bubble bounce; the other two types are triggers and pass
      // through.
      circleCollider2D->SetTrigger(false);
      break;
    }
    case kRemainShot: {
      node().SetLocalScale(bubbleShooter->shotBubbleScale);
      // The fivefold upward part keeps the shot steep: r = 1 gives about (0.196, 0.981), some 11
      // degrees off vertical.
      const float r = random.Range(-1.f, 1.f);
      const int s = random.Range(28, 34);
      rigidbody2D->SetVelocity((engine::Vec2::Up() * 5 + engine::Vec2::Right() * r).Normalized() *
                               (static_cast<float>(s) * scale));
      rigidbody2D->SetGravityScale(kGravityScale * scale);
      circleCollider2D->SetTrigger(true);
      audioManager->PopSoundPlay();
      break;
    }
    case kBlackHole: {
      // No gravity, since BlackHoleInsertRoutine sets the position itself.
      rigidbody2D->SetGravityScale(0);
      circleCollider2D->SetTrigger(true);
      const engine::Node* hole = cellManager->blackHoleTransform;
      // The direction is fixed at launch. Without a hole it is zero, and the bubble shrinks on the
      // spot.
      moveDir_ =
          hole ? (hole->WorldPosition() - node().WorldPosition()).Normalized() : engine::Vec2{};
      // Hook: the item shots' pictures (booster rules) show in the layer-0 slot here.
      break;
    }
    default:
      break;
  }
}

void DropBubbleControl::Update() {
  elapsed_ += engine().GetTime().DeltaTime();
  switch (dropType) {
    case kDropped:
      DropRemoveRoutine();
      break;
    case kRemainShot:
      EndRemoveRoutine();
      break;
    case kBlackHole:
      BlackHoleInsertRoutine();
      break;
    default:
      Finish();
      break;
  }
}

engine::Color DropBubbleControl::TextColor() const {
  if (colorNum_0 < 0) return engine::Color::White();
  const engine::Color tint = resourceManager->ColorOf(colorNum_0);
  // Averaging with 1.6 lightens the tint: a channel of 0 becomes 0.8 and one of 0.4 becomes 1.
  return {(tint.r + 1.6f) / 2, (tint.g + 1.6f) / 2, (tint.b + 1.6f) / 2, 1};
}

void DropBubbleControl::DropRemoveRoutine() {
  // The delay runs in game seconds, the fade after it in frames. fading_ ensures the points are
  // shown and the collect bubble launched only once per fall.
  if (!fading_) {
    if (!Reached(elapsed_, removeDelay)) return;
    const int points = GlobalDefine::GetScore_Drop(gameManager->dropCount);
    const engine::Vec2 at = node().WorldPosition();
    cellManager->ShowPlusScore(at, points, TextColor());
    gameManager->DisplayScoreUp(points);
    // When no collect bubble is free, the fall simply goes on without one.
    if (auto* collect = PoolManager::FirstFree(poolManager->collectBubbleControlPool))
      collect->Launch(at, Look());
    fading_ = true;
  }
  // The first fade step falls in the same update as the points; after ten steps, the eleventh
  // update switches the bubble off. Only the bubble and duet pictures fade.
  if (frame_ == kFadeFrames) return Finish();
  for (auto* picture : {pictures.cellSpriteRenderer_0, pictures.cellSpriteRenderer_1})
    picture->color = Minus(picture->color, removeColorValue);
  ++frame_;
}

void DropBubbleControl::EndRemoveRoutine() {
  // There is no fade here: points, effect and switch-off share one update, so the points cannot be
  // counted twice.
  if (!Reached(elapsed_, endRemoveDelay)) return;
  const int points = GlobalDefine::GetScore_RemainMove();
  const engine::Vec2 at = node().WorldPosition();
  const engine::Color tint = resourceManager->ColorOf(colorNum_0);
  cellManager->ShowPlusScore(at, points, tint);
  gameManager->DisplayScoreUp(points);
  cellManager->PlayEffect(poolManager->bubblePopEffectPool, at, bubbleShooter->shotBubbleScale.x,
                          tint);
  Finish();
}

void DropBubbleControl::BlackHoleInsertRoutine() {
  // Twenty frames of 0.05 carry the bubble one unit towards the hole, while its scale goes from 1
  // in the first frame to 0.05 in the last.
  if (frame_ == kSwallowFrames) return Finish();
  node().SetWorldPosition(node().WorldPosition() + moveDir_ * kSwallowStep);
  node().SetLocalScale(1 - kSwallowStep * static_cast<float>(frame_));
  ++frame_;
}

void DropBubbleControl::Finish() {
  // The next Launch switches the node on again, and OnEnable resets it.
  node().SetActive(false);
}

// --- collect bubbles ---

CollectBubbleControl& CollectBubbleControl::Create(engine::Node& node) {
  BubblePictures pictures;
  pictures.Build(node);
  // Off before the component is added, for the same reason as in DropBubbleControl::Create.
  node.SetActive(false);
  auto& collect = node.AddComponent<CollectBubbleControl>();
  collect.pictures = pictures;
  return collect;
}

void CollectBubbleControl::Link(const BoardContext& links) {
  gameManager = links.levelHost;
  resourceManager = links.resources;
  bubbleShooter = links.boardShooter;
}

void CollectBubbleControl::Launch(engine::Vec2 worldPosition, const BubbleLook& look) {
  specialBubbleNumber = look.specialBubbleNumber;
  specialCount = look.specialCount;
  colorNum_0 = look.colorNum_0;
  colorNum_1 = look.colorNum_1;
  pictures.blackHole->SetActive(look.blackHoleShown);
  node().SetWorldPosition(worldPosition);
  node().SetActive(true);
}

void CollectBubbleControl::OnEnable() {
  pictures.Show(
      {specialBubbleNumber, specialCount, colorNum_0, colorNum_1, pictures.blackHole->ActiveSelf()},
      *resourceManager);
  const engine::Vec2 to =
      bubbleCollecterTransfrom ? bubbleCollecterTransfrom->WorldPosition() : engine::Vec2{};
  // Aimed once, at launch; Update does not turn the bubble. Without a collector it heads for the
  // world origin.
  moveDir = (to - node().WorldPosition()).Normalized();
}

void CollectBubbleControl::Update() {
  const engine::Vec2 here = node().WorldPosition();
  const engine::Vec2 to =
      bubbleCollecterTransfrom ? bubbleCollecterTransfrom->WorldPosition() : engine::Vec2{};
  // The flight goes on only while both axes are more than 1 away, so coming close on either one
  // ends it.
  const bool far =
      std::abs(to.x - here.x) > kCollectorReach && std::abs(to.y - here.y) > kCollectorReach;
  // The floor stops a bubble that passes the collector. Each update moves it by moveSpeed,
  // whatever the frame time.
  if (far && here.y > kCollectFloor) {
    node().SetWorldPosition(here + moveDir * moveSpeed);
    return;
  }
  // The gauge was charged as the bubble left the board; once the level is cleared, an
  // arriving bubble still empties its picture.
  if (gameManager->clear) CollectDroppedBubble(*gameManager, *bubbleShooter);
  node().SetActive(false);
}

// Update calls this only once the level is cleared, so an arriving bubble does not charge the
// gauge a second time.
void CollectDroppedBubble(const LevelHost& host, Shooter& shooter) {
  if (host.clear)
    shooter.itemGaugeValue[0] = 0;  // the booster items empty its picture
  else
    shooter.ItemGaugeUp(0, GlobalDefine::IncreaseGage_Bomb());
}

}  // namespace game
