#pragma once
// Transitional: the board read the shot through this link before it talked to BubbleShooter
// itself. Nothing in the board reads it now; it stays only until the shooter's test scene drops
// its mirror of these fields, and then goes.

#include "engine/Component.h"
#include "engine/Math.h"

namespace game {

class CellControl;

class ShooterLink : public engine::Component {
 public:
  CellControl* targetCellControl = nullptr;
  int specialBubbleNumber = -1;
  engine::Vec2 lastGuideVector{0, 1};
  int shootBubbleColor = 0;
};

}  // namespace game
