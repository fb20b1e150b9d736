#pragma once
// The flying bubble: a pooled physics body launched along the aim. It speeds up as it climbs,
// bounces off the side walls with its solid circle, and touches cells with its trigger circle;
// only the target cell catches it (the board's CellControl decides). Guards end a shot that
// never lands.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"

namespace engine {
class CircleCollider;
class Node;
class Rigidbody;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BubbleShooter;

class BubbleControl : public engine::Component {
 public:
  /// Radius of the solid circle that bounces off the side walls. Kept small so the bubble's
  /// centre turns where the guide ray does (the ray is a line; a fat circle turns early).
  static constexpr float kSolidRadius = 0.01f;
  /// Radius of the trigger circle that touches cells: a bubble's own size, so the target cell
  /// is reached from anywhere on the guide line next to it.
  static constexpr float kTriggerRadius = 0.5f;

  /// The shooter that launched it (set at launch).
  BubbleShooter* bubbleShooter = nullptr;
  int bubbleNum = -1;
  float initPositionY = 0;
  float initSpeed = 0;
  float initAccel = 0;
  float initAccelMax = 0;
  engine::Vec2 initAngle;
  engine::Vec2 initVelocity;
  engine::Vec2 initVelocityReverse;
  int currentLine = 0;
  int currentDifference = 0;
  float currentAccel = 1;
  float currentSpeed = 0;
  engine::CircleCollider* circleCollider2D = nullptr;
  engine::Rigidbody* myRigidbody2D = nullptr;
  engine::Node* rendererTransform = nullptr;
  engine::SpriteRenderer* bubbleSpriteRenderer = nullptr;
  engine::Node* bubbleTrigger = nullptr;

  /// Builds a flying bubble into node and switches it off: dynamic body without gravity,
  /// continuous, the solid circle on "Bubble", the trigger child on "ShotTrigger", the picture
  /// child. The board's template list makes the pool's copies with it.
  static BubbleControl& Create(engine::Node& node);

  /// Launches: colour and picture from the shooter, velocity angle x speed, speed-up state reset.
  void Initialize(engine::Vec2 angle, float speed, float accel, float accelMax);
  /// The bubble picture of bubbleNum, or the readied item's; trigger off only for the laser.
  void BubbleSet();
  /// Ends the flight: the body goes back to the pool.
  void Deactivate();

 protected:
  void Update() override;

 private:
  /// False when a guard ended the shot.
  bool Guards();
  void SpeedUp();
  engine::Routine Co_Shrink();
};

}  // namespace game
