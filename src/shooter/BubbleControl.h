#pragma once
// The flying bubble: a pooled picture that moves along the shot's traced path, a frame's
// distance at a time. It speeds up as it climbs and settles in the target cell the frame its
// circle first touches that cell on the way. Guards end a shot that never lands.

#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "shooter/ShotPath.h"

namespace engine {
class Node;
class SpriteRenderer;
}  // namespace engine

namespace game {

class BubbleShooter;

class BubbleControl : public engine::Component {
 public:
  /// The flying bubble's centre turns this far before a side wall, where the game has always
  /// turned it: the frame a shot lands in, and so the clock the next turn's draws are seeded
  /// from, depends on it.
  static constexpr float kWallGap = 0.0099f;

  /// The shooter that launched it (set at launch).
  BubbleShooter* bubbleShooter = nullptr;
  int bubbleNum = -1;
  float initPositionY = 0;
  float initSpeed = 0;
  float initAccel = 0;
  float initAccelMax = 0;
  int currentLine = 0;
  int currentDifference = 0;
  float currentAccel = 1;
  float currentSpeed = 0;
  engine::Node* rendererTransform = nullptr;
  engine::SpriteRenderer* bubbleSpriteRenderer = nullptr;

  /// Builds a flying bubble into node and switches it off: the picture child only. The board's
  /// template list makes the pool's copies with it.
  static BubbleControl& Create(engine::Node& node);

  /// Launches from where the node stands along angle: colour and picture from the shooter, the
  /// path traced over the board as it is now, speed-up state reset. It first moves next frame.
  void Initialize(engine::Vec2 angle, float speed, float accel, float accelMax);
  /// The bubble picture of bubbleNum, or the readied item's.
  void BubbleSet();
  /// Ends the flight: the bubble goes back to the pool.
  void Deactivate();
  /// Direction of flight times the present speed.
  engine::Vec2 Velocity() const;
  /// One frame of flight (its launcher runs it first in the frame): moves a frame's distance
  /// along the path and settles in the target cell or ends at a guard, else speeds up.
  void Fly();

 private:
  /// True when the frame's move reached the target cell and the shot settled there.
  bool MoveAndLand();
  /// False when a guard ended the shot.
  bool Guards();
  void SpeedUp();
  engine::Routine Co_Shrink();

  ShotPath path_;
  float travelled_ = 0;
  /// The distance at which the shot touches its target cell; none when it never does.
  std::optional<float> touchAt_;
  int64_t launchFrame_ = -1;
};

}  // namespace game
