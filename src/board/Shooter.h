#pragma once
// What the board needs of the shooter: the shot it catches, the colour pool it refills, the
// bomb gauge its collected bubbles charge, and the hand-back at the end of a turn.
// BubbleShooter (shooter/) implements it; the board sits below the shooter and reaches it only
// through this.

#include <array>
#include <vector>

#include "engine/Math.h"

namespace game {

class CellControl;

class Shooter {
 public:
  virtual ~Shooter() = default;

  // --- the shot: plain fields, as the rules poll them ---
  /// The cell the aim points at; the shot lands there.
  CellControl* targetCellControl = nullptr;
  /// Direction of the guide's last segment (the landing cell bounces along it).
  engine::Vec2 lastGuideVector;
  int shootBubbleColor = -1;
  /// The readied booster item (-1 none).
  int specialBubbleNumber = -1;
  bool IsRainbowEffect = false;
  engine::Vec2 shotBubbleScale{1, 1};
  /// Gauges from 0 to 1: 0 the bomb's (collected bubbles), 1 the laser's (combos).
  std::array<float, 2> itemGaugeValue{};
  /// Colours of the visible occupied cells the queue draws from.
  std::vector<int> bubbleOnColorNumberPool;
  int leftBubbleCount = 0;

  // --- what the board hands on ---
  /// Adds a visible occupied cell's colours to bubbleOnColorNumberPool by the colour-pool rule
  /// (the board's matchability check calls it for each such cell, then ColorSet).
  virtual void AddBubbleOnColor(const std::array<int, 2>& colorNumber,
                                const std::array<int, 2>& specialBubbleNumber) = 0;
  /// Re-checks both colours against the pool, refreshes pictures and guide tint.
  virtual void ColorSet() = 0;
  /// Raises gauge num (0 or 1) by value.
  virtual void ItemGaugeUp(int num, float value) = 0;
  /// Allows shooting unless the board scrolls or it is already allowed; clears IsRainbowEffect.
  virtual void ShootAbleTrue() = 0;
  virtual void ShootAbleFalse() = 0;
  virtual void ShootingTrue() = 0;
  virtual void ShootingFalse() = 0;
  /// Loads the next shot after a turn: swap, new next colour, pictures.
  virtual void ShootReady() = 0;
  /// The swap animation is short of its end (the board waits for it).
  virtual bool SwapAnimationPlaying() const = 0;
};

}  // namespace game
