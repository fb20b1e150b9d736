// The turn's steps as they reach the board and the shooter. Steps whose per-cell rule belongs
// to the obstacle and transforming bubbles walk their lists here and hand each cell to
// SpecialTurnStep, which those features fill.

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {

bool IsWebKind(int k) {
  return k == kind1::kWeb || k == kind1::kWebOverGlue || k == kind1::kWebOverChain ||
         k == kind1::kWebOverChainLock;
}

}  // namespace

bool GameManager::Visible(const CellControl& cell) const {
  return !cellManager || cell.cellNumber >= cellManager->topCellIndex;
}

void GameManager::Turn_WebGroups() {
  if (!poolManager) return;
  for (auto& group : poolManager->webCellControlPool) group.clear();
  for (CellControl* cell : poolManager->cellControlPool) cell->webGroupChecked = false;
  for (CellControl* cell : poolManager->cellControlPool) {
    if (!cell->BubbleOn || cell->webGroupChecked || !IsWebKind(cell->specialBubbleNumber[1]))
      continue;
    if (webCount >= PoolManager::kWebGroups) break;
    SpecialTurnStep(SpecialStep::WebGroup, *cell);
    ++webCount;
  }
}

void GameManager::Turn_WebSpread() {
  if (!poolManager) return;
  for (int g = 0; g < webCount; ++g) webTranslated[g] = false;
  for (int g = 0; g < webCount; ++g) {
    const auto& group = poolManager->webCellControlPool[g];
    for (auto it = group.rbegin(); it != group.rend() && !webTranslated[g]; ++it)
      if (Visible(**it)) SpecialTurnStep(SpecialStep::WebSpread, **it);
  }
}

void GameManager::Turn_Counters() {
  if (!poolManager || !bubbleShooter) return;
  int item = bubbleShooter->specialBubbleNumber;
  if (item == item::kBomb || item == item::kLaser) return;
  for (CellControl* cell : poolManager->counterCellControlPool) {
    if (!cell->BubbleOn || !Visible(*cell)) continue;
    int& k = cell->specialBubbleNumber[1];
    if (k > kind1::kCounterFirst && k <= kind1::kCounterLast) {
      k -= 1;
    } else if (k == kind1::kCounterFirst) {
      cell->specialBubbleNumber = {kind0::kIron, kind1::kNone};
    } else {
      continue;
    }
    cell->CellSet();
  }
}

void GameManager::Turn_Clouds() {
  if (!poolManager) return;
  for (CellControl* cell : poolManager->cloudCellControlPool) cell->CloudAloneCheck();
}

void GameManager::ForVisibleOfKind(const std::vector<CellControl*>& list, int kind,
                                   SpecialStep step, bool (*also)(const CellControl&)) {
  for (CellControl* cell : list)
    if (cell->BubbleOn && Visible(*cell) && cell->specialBubbleNumber[1] == kind &&
        (!also || also(*cell)))
      SpecialTurnStep(step, *cell);
}

void GameManager::Turn_Curtains() {
  if (poolManager)
    ForVisibleOfKind(poolManager->curtainCellControlPool, kind1::kCurtain, SpecialStep::Curtain);
}

void GameManager::Turn_Masks() {
  if (poolManager)
    ForVisibleOfKind(poolManager->maskCellControlPool, kind1::kMask, SpecialStep::Mask,
                     [](const CellControl& c) { return c.specialCount == 9; });
}

void GameManager::Turn_Morphs() {
  if (poolManager)
    ForVisibleOfKind(poolManager->morphCellControlPool, kind1::kMorph, SpecialStep::Morph);
}

void GameManager::ApplyAndEmpty(std::vector<CellControl*>& list, SpecialStep step) {
  for (CellControl* cell : list) SpecialTurnStep(step, *cell);
  list.clear();
}

void GameManager::Turn_MorphBombs() {
  if (poolManager) ApplyAndEmpty(poolManager->morphBombCellControlPool, SpecialStep::MorphBomb);
}

void GameManager::Turn_GlueBombs() {
  if (poolManager) ApplyAndEmpty(poolManager->glueBombCellControlPool, SpecialStep::GlueBomb);
}

void GameManager::Turn_ColorBombs() {
  if (poolManager) ApplyAndEmpty(poolManager->colorBombCellControlPool, SpecialStep::ColorBomb);
}

bool GameManager::Turn_Ufos() {
  if (!poolManager || poolManager->ufoCellControlPool.empty()) return false;
  ApplyAndEmpty(poolManager->ufoCellControlPool, SpecialStep::Ufo);
  return true;
}

void GameManager::Turn_DropCheck() {
  if (cellManager) cellManager->UnconnectedCellCheck();
}

void GameManager::Turn_BoardPosition() {
  if (cellManager) cellManager->CellBoxPositionSet(false);
}

void GameManager::Turn_BoardGrowth() {
  if (!cellManager || !cellMaker || !poolManager || poolManager->cellControlPool.empty()) return;
  const CellControl* lowest = cellManager->bottomBubbleTransform;
  const CellControl* last = poolManager->cellControlPool.back();
  if (lowest && lowest->gridY == last->gridY) cellMaker->AddCells(last->node().LocalPosition().y);
}

bool GameManager::Turn_BoardMoving() const {
  return cellManager && cellManager->cellMove;
}

void GameManager::Turn_ShootReady() {
  if (!bubbleShooter) return;
  bubbleShooter->specialBubbleNumber = item::kNone;
  bubbleShooter->ShootReady();
}

void GameManager::SpecialTurnStep(SpecialStep, CellControl&) {
  // The obstacle and transforming bubbles fill this: web groups and their spread, curtains,
  // masks, morphs, and the morph, glue and colour bombs and UFOs that popped this turn.
}

}  // namespace game
