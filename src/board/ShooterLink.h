#pragma once
// What the board reads from and tells the shooter, in one place. Until the shooter's component
// is wired in, the shooter's fields the board reads live here with the shooter's names, and the
// calls are recorded (so board tests can drive and observe them).

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class CellControl;

class ShooterLink : public engine::Component {
 public:
  // --- read by the board ---
  CellControl* targetCellControl = nullptr;
  /// The item readied for the flying shot; -1 for a plain bubble.
  int specialBubbleNumber = -1;
  engine::Vec2 lastGuideVector{0, 1};
  bool IsRainbowEffect = false;
  /// Colour of the flying (or last) shot.
  int shootBubbleColor = 0;
  /// Distinct colours present on the visible board, in order of first appearance.
  std::vector<int> bubbleOnColorNumberPool;
  engine::Vec2 electricBoxSize{30, 0.5f};
  float shotBubbleScale = 1;
  /// Screen adaptation's factor on falling speeds.
  float shooterScale = 1;
  /// Shots left in the level.
  int leftBubbleCount = 0;
  /// Normalised time of the colour-swap animation; below 1 while it plays.
  float changeAnimatorTime = 1;
  bool shootAble = false;
  bool isShooting = false;

  // --- told by the board ---
  /// Rechecks the current and next colours against the pool.
  void ColorSet() { ++colorSetCount; }
  void ShootAbleTrue() { shootAble = true; }
  void ShootAbleFalse() { shootAble = false; }
  void ShootingTrue() { isShooting = true; }
  void ShootingFalse() { isShooting = false; }
  /// Loads the next shot.
  void ShootReady() { ++shootReadyCount; }
  /// Charges item gauge num by value (the collector charges the bomb gauge).
  void ItemGaugeUp(int num, float value) {
    if (num == 0) bombGauge += value;
  }
  /// Empties the bomb gauge and its picture (a collect bubble arriving after the clear).
  void ResetBombGauge() { bombGauge = 0; }

  int colorSetCount = 0;
  int shootReadyCount = 0;
  float bombGauge = 0;
};

}  // namespace game
