/*
 * Flies one pooled bubble from launch to landing. Initialize takes colour, path and touch distance
 * from the shooter; Fly then advances the bubble by distance along that path once a frame. A frame
 * ends in one of three ways: the bubble settles in the target cell, a guard ends the shot and asks
 * the host for the next turn, or the speed is brought up to date for the next frame.
 */
#include "shooter/BubbleControl.h"

#include <algorithm>

#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/LevelHost.h"
#include "board/ResourceManager.h"
#include "common/GlobalDefine.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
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
  engine::Node& picture = node.AddChild("Renderer");
  auto& sprite = picture.AddComponent<engine::SpriteRenderer>();
  sprite.sortingLayer = 1;

  auto& bubble = node.AddComponent<BubbleControl>();
  bubble.rendererTransform = &picture;
  bubble.bubbleSpriteRenderer = &sprite;
  node.SetActive(false);
  return bubble;
}

void BubbleControl::Initialize(engine::Vec2 angle, float speed, float accel, float accelMax) {
  // Must come before BubbleSet, which picks the picture from bubbleNum when no item is readied.
  bubbleNum = bubbleShooter ? bubbleShooter->bubbleColorNum[0] : -1;
  BubbleSet();

  // The node is reused, so a shrink left from its last flight must not go on scaling this one.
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

  path_.segments.clear();
  travelled_ = 0;
  launchFrame_ = engine().GetTime().FrameCount();
  touchAt_ = bubbleShooter ? bubbleShooter->TraceFlight(node().WorldPosition(), angle,
                                                        bubbleShooter->targetCellControl, path_)
                           : std::nullopt;
}

engine::Routine BubbleControl::Co_Shrink() {
  engine::Vec2 step = bubbleShooter ? bubbleShooter->sizeDelta : engine::Vec2{0.3f, 0.3f};
  while (rendererTransform->LocalScale().x > 1) {
    rendererTransform->SetLocalScale(rendererTransform->LocalScale() - step);
    co_await engine::NextFrame{};
  }
  // The last step can overshoot: 1.5 less 0.3 a frame gives 1.2, then 0.9, and this sets exactly
  // 1.
  rendererTransform->SetLocalScale(1);
}

void BubbleControl::BubbleSet() {
  if (!bubbleSpriteRenderer) return;
  int special = bubbleShooter ? bubbleShooter->specialBubbleNumber : item::kNone;
  if (special >= 0 && special < 4) {
    bubbleSpriteRenderer->SetSprite(GlobalDefine::itemSprites[special]);
  } else {
    const ResourceManager* resources = bubbleShooter ? bubbleShooter->resourceManager : nullptr;
    bubbleSpriteRenderer->sprite = resources ? resources->Bubble(bubbleNum) : nullptr;
  }
}

void BubbleControl::Deactivate() {
  node().SetActive(false);
}

engine::Vec2 BubbleControl::Velocity() const {
  return path_.At(travelled_).direction * currentSpeed;
}

// A launched shot first moves in the frame after its launch.
void BubbleControl::Fly() {
  if (!bubbleShooter) return;
  // A landing returns before Guards, so a shot that settled cannot also ask for the next turn
  // there.
  if (launchFrame_ != engine().GetTime().FrameCount() && MoveAndLand()) return;
  if (!Guards()) return;
  SpeedUp();
}

// The shot settles in the frame whose move reaches the touch with its target, wherever inside
// that move the touch lies. A target filled meanwhile no longer catches it.
bool BubbleControl::MoveAndLand() {
  // Example: at distance 4.9 with speed 12 and a frame of 1/60 s the bubble reaches 5.1, so a
  // touch at 5.0 lands it in this frame.
  travelled_ += currentSpeed * engine().GetTime().DeltaTime();
  node().SetWorldPosition(path_.At(travelled_).point);
  CellControl* target = bubbleShooter->targetCellControl;
  if (!touchAt_ || travelled_ < *touchAt_ || !target || target->BubbleOn) return false;
  target->BubblePlace();
  Deactivate();
  return true;
}

bool BubbleControl::Guards() {
  LevelHost* host = bubbleShooter->gameManager;
  const CellControl* target = bubbleShooter->targetCellControl;
  const CellManager* cells = bubbleShooter->cellManager;
  float y = node().WorldPosition().y;
  // Both fatal guards end here and return at once, so the host gets one NextTurn for the lost
  // shot.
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
  // A filled target is only reported; the bubble flies on until the roof guard ends it.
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

// One step of speed per row climbed; the path gives the direction, after a wall bounce the
// mirrored one.
void BubbleControl::SpeedUp() {
  currentDifference = static_cast<int>((node().WorldPosition().y - initPositionY) * kRowsPerUnit);
  if (currentDifference <= currentLine) return;
  currentLine = currentDifference;
  // Speed is worked out from the launch speed, not from the last one, so rows skipped in a long
  // frame lose nothing. Example: 3 units climbed are 3.46, cut to 3 rows; with initAccel 0.1 the
  // factor is 1.3, unless initAccelMax is lower.
  currentAccel = std::min(initAccelMax, initAccel * currentDifference + 1);
  currentSpeed = initSpeed * currentAccel;
}

}  // namespace game
