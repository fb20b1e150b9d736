// The turn's steps as they reach the board and the shooter. Counters, curtains, masks, clouds
// and drops are decided on the board's data (CellManager); the webs' and the transforming
// bubbles' rules still live on their cells, and SpecialTurnStep hands a cell to its kind's rule.

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

bool GameManager::Visible(const CellControl& cell) const {
  return !cellManager || cell.cellNumber >= cellManager->topCellIndex;
}

void GameManager::Turn_WebGroups() {
  if (cellManager) webCount = cellManager->FindWebGroups();
}

void GameManager::Turn_WebSpread() {
  if (!poolManager) return;
  for (int g = 0; g < webCount; ++g) webTranslated[g] = false;
  for (int g = 0; g < webCount; ++g) {
    // From the group's end; spreading appends to the group, so walk by index.
    const auto& group = poolManager->webCellControlPool[g];
    for (size_t k = group.size(); k-- > 0 && !webTranslated[g];)
      if (Visible(*group[k])) group[k]->WebTranslate(g);
  }
}

void GameManager::Turn_Counters() {
  if (!poolManager || !bubbleShooter) return;
  int item = bubbleShooter->specialBubbleNumber;
  if (item == item::kBomb || item == item::kLaser) return;
  if (cellManager) cellManager->CountDownCounters();
}

void GameManager::Turn_Clouds() {
  if (cellManager) cellManager->DropLonelyClouds();
}

void GameManager::ForVisibleOfKind(const std::vector<CellControl*>& list, int kind,
                                   SpecialStep step, bool (*also)(const CellControl&)) {
  for (CellControl* cell : list)
    if (cell->BubbleOn && Visible(*cell) && cell->specialBubbleNumber[1] == kind &&
        (!also || also(*cell)))
      SpecialTurnStep(step, *cell);
}

void GameManager::Turn_Curtains() {
  if (cellManager) cellManager->FlipCurtains();
}

void GameManager::Turn_Masks() {
  if (cellManager) cellManager->RemoveBrokenMasks();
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

void GameManager::SpecialTurnStep(SpecialStep step, CellControl& cell) {
  switch (step) {
    case SpecialStep::Morph:
      return cell.ChangeColor(true, cell.colorNumber[1] >= 0, 0, -1);
    case SpecialStep::MorphBomb:
      return cell.ChangeAroundColorsRandom();
    case SpecialStep::GlueBomb:
      return cell.ThrowGlue();
    case SpecialStep::ColorBomb:
      return cell.ThrowColor();
    case SpecialStep::Ufo:
      return cell.LaunchUfo();
  }
}

}  // namespace game
