#include "shooter/BubbleControl.h"

#include <algorithm>

#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/LevelHost.h"
#include "board/ResourceManager.h"
#include "common/GlobalDefine.h"
#include "common/LogPrefix.h"
#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {
// 1 / 0.866: rows climbed per unit of height.
constexpr float kRowsPerUnit = 1.1547344f;
// A shot with no target is given up this far above the top visible cell.
constexpr float kNoTargetMargin = 2;

}  // namespace

BubbleControl& BubbleControl::Create(engine::Node& node) {
  auto& body = node.AddComponent<engine::Rigidbody>(engine::BodyType::Dynamic);
  body.SetGravityScale(0);
  // Swept triggers: at 60 units per second the shot moves a cell per frame and must still
  // touch its target cell on the way.
  body.SetContinuous(true);

  auto& solid = node.AddComponent<engine::CircleCollider>(kSolidRadius);
  solid.SetLayer(layer::kBubble);
  solid.SetMaterial({.friction = 0, .bounciness = 1});  // walls reflect it without loss

  engine::Node& trigger = node.AddChild("BubbleTrigger");
  auto& touch = trigger.AddComponent<engine::CircleCollider>(kTriggerRadius);
  touch.SetLayer(layer::kShotTrigger);
  touch.SetTrigger(true);

  engine::Node& picture = node.AddChild("Renderer");
  auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
  sprite.sortingLayer = 1;

  auto& bubble = node.AddComponent<BubbleControl>();
  bubble.myRigidbody2D = &body;
  bubble.circleCollider2D = &solid;
  bubble.bubbleTrigger = &trigger;
  bubble.rendererTransform = &picture;
  bubble.bubbleSpriteRenderer = &sprite;
  node.SetActive(false);
  return bubble;
}

void BubbleControl::Initialize(engine::Vec2 angle, float speed, float accel, float accelMax) {
  circleCollider2D->SetEnabled(true);
  bubbleNum = bubbleShooter ? bubbleShooter->bubbleColorNum[0] : -1;
  BubbleSet();

  StopAllCoroutines();
  if (rendererTransform && rendererTransform->LocalScale().x > 1)
    StartCoroutine(Co_Shrink(), "Shrink");

  currentLine = currentDifference = 0;
  currentAccel = 1;
  currentSpeed = speed;
  initPositionY = node().WorldPosition().y;
  initSpeed = speed;
  initAccel = accel;
  initAccelMax = accelMax;
  initAngle = angle;
  initVelocity = angle * speed;
  initVelocityReverse = {-angle.x * speed, angle.y * speed};
  myRigidbody2D->SetVelocity(initVelocity);
}

engine::Routine BubbleControl::Co_Shrink() {
  engine::Vec2 step = bubbleShooter ? bubbleShooter->sizeDelta : engine::Vec2{0.3f, 0.3f};
  while (rendererTransform->LocalScale().x > 1) {
    rendererTransform->SetLocalScale(rendererTransform->LocalScale() - step);
    co_await engine::NextFrame{};
  }
  rendererTransform->SetLocalScale(1);
}

void BubbleControl::BubbleSet() {
  int special = bubbleShooter ? bubbleShooter->specialBubbleNumber : item::kNone;
  if (bubbleSpriteRenderer) {
    if (special >= 0 && special < 4) {
      bubbleSpriteRenderer->SetSprite(GlobalDefine::itemSprites[special]);
    } else {
      const ResourceManager* resources = bubbleShooter ? bubbleShooter->resourceManager : nullptr;
      bubbleSpriteRenderer->sprite = resources ? resources->Bubble(bubbleNum) : nullptr;
    }
  }
  bubbleTrigger->SetActive(special != item::kLaser);
}

void BubbleControl::Deactivate() {
  node().SetActive(false);
}

void BubbleControl::Update() {
  if (!bubbleShooter || !Guards()) return;
  SpeedUp();
}

bool BubbleControl::Guards() {
  LevelHost* host = bubbleShooter->gameManager;
  const CellControl* target = bubbleShooter->targetCellControl;
  const CellManager* cells = bubbleShooter->cellManager;
  float y = node().WorldPosition().y;
  auto endShot = [&] {
    Deactivate();
    if (host) host->NextTurn(false);
    return false;
  };
  if (!target && cells && cells->topCell &&
      y > cells->topCell->node().WorldPosition().y + kNoTargetMargin) {
    engine::log::Warning("{}Unexpected : targetCellControl : null", LogPrefix());
    return endShot();
  }
  if (target && target->BubbleOn)
    engine::log::Warning("{}Unexpected : targetCellControl : BubbleOn ({})", LogPrefix(),
                         target->cellNumber);
  if (host && host->roof && y > host->roof->WorldPosition().y) {
    engine::log::Warning("{}Unexpected : Bubble.y ({}) > Roof.y ({})", LogPrefix(), y,
                         host->roof->WorldPosition().y);
    return endShot();
  }
  return true;
}

// One step of speed per row climbed; after a wall bounce the raised speed goes along the
// mirrored launch direction.
void BubbleControl::SpeedUp() {
  currentDifference = static_cast<int>((node().WorldPosition().y - initPositionY) * kRowsPerUnit);
  if (currentDifference <= currentLine) return;
  currentLine = currentDifference;
  currentAccel = std::min(initAccelMax, initAccel * currentDifference + 1);
  currentSpeed = initSpeed * currentAccel;
  bool bounced = (myRigidbody2D->Velocity().x >= 0) != (initVelocity.x >= 0);
  myRigidbody2D->SetVelocity((bounced ? initVelocityReverse : initVelocity) * currentAccel);
}

}  // namespace game
