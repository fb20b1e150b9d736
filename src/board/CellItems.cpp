// What the booster items do to the cells beyond a landing: the laser's beam. The landing items
// (bomb, rainbow, lightning) are SpecialBubblePop in CellControl.cpp.

#include "board/CellControl.h"
#include "board/CellManager.h"
#include "engine/Node.h"

namespace game {

namespace {

CellControl* CellOf(const engine::Collider* collider) {
  return collider ? collider->node().GetComponentInParent<CellControl>() : nullptr;
}

}  // namespace

void CellControl::LaserPop(const std::vector<engine::Collider*>& crossed) {
  // All are counted before the first pops, so every pop scores by the beam's whole count.
  for (engine::Collider* collider : crossed) {
    CellControl* cell = CellOf(collider);
    if (!cell) continue;
    cell->colorPopAdded = false;
    if (!cell->BubbleOn || cell->specialBubbleNumber[0] == kind0::kIron) continue;
    const int k1 = cell->specialBubbleNumber[1];
    if (k1 == kind1::kMask) {
      cell->UpdateMaskState(*cell, true);
      continue;
    }
    if (k1 == kind1::kCurtain && cell->specialCount != 1) continue;  // closed
    cell->colorPopAdded = true;
    ++cell->cellManager->cellPopCount;
  }
  for (engine::Collider* collider : crossed)
    if (CellControl* cell = CellOf(collider); cell && cell->colorPopAdded) cell->Pop();
}

}  // namespace game
