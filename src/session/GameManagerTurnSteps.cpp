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
  // Cells are numbered so that those from topCellIndex on count as visible. Without a cell manager
  // every cell does.
  return !context_.cellManager || cell.cellNumber >= context_.cellManager->topCellIndex;
}

void GameManager::Turn_WebGroups() {
  if (context_.cellManager) webCount = context_.cellManager->FindWebGroups();
}

void GameManager::Turn_WebSpread() {
  if (!context_.pools) return;
  // The marks of all groups are cleared before any group is walked, so a mark left from an earlier
  // turn cannot hold a group back.
  for (int g = 0; g < webCount; ++g) webTranslated[g] = false;
  for (int g = 0; g < webCount; ++g) {
    // From the group's end; spreading appends to the group, so walk by index.
    const auto& group = context_.pools->webCellControlPool[g];
    // The test comes before the decrement takes effect, so a group of 3 visits 2, 1 and 0 and an
    // empty one visits nothing, with no unsigned wrap inside the body. The walk ends as soon as
    // the group is marked as translated.
    for (size_t k = group.size(); k-- > 0 && !webTranslated[g];)
      if (Visible(*group[k])) group[k]->WebTranslate(g);
  }
}

void GameManager::Turn_Counters() {
  if (!context_.pools || !context_.shooter) return;
  int item = context_.shooter->specialBubbleNumber;
  // A bomb or laser shot does not count the counters down. This relies on the shooter still
  // holding the item just fired, which Turn_ShootReady clears only at the end of the turn.
  if (item == item::kBomb || item == item::kLaser) return;
  if (context_.cellManager) context_.cellManager->CountDownCounters();
}

void GameManager::Turn_Clouds() {
  if (context_.cellManager) context_.cellManager->DropLonelyClouds();
}

void GameManager::ForVisibleOfKind(const std::vector<CellControl*>& list, int kind,
                                   SpecialStep step, bool (*also)(const CellControl&)) {
  // The list is left as it is, so these cells are looked at again next turn, unlike the lists that
  // ApplyAndEmpty uses up.
  for (CellControl* cell : list)
    if (cell->BubbleOn && Visible(*cell) && cell->specialBubbleNumber[1] == kind &&
        (!also || also(*cell)))
      SpecialTurnStep(step, *cell);
}

void GameManager::Turn_Curtains() {
  if (context_.cellManager) context_.cellManager->FlipCurtains();
}

void GameManager::Turn_Masks() {
  if (context_.cellManager) context_.cellManager->RemoveBrokenMasks();
}

void GameManager::Turn_Morphs() {
  if (context_.pools)
    ForVisibleOfKind(context_.pools->morphCellControlPool, kind1::kMorph, SpecialStep::Morph);
}

void GameManager::ApplyAndEmpty(std::vector<CellControl*>& list, SpecialStep step) {
  // The list is walked directly, so a step must not add to or remove from that same list. Clearing
  // it afterwards means each entry acts once.
  for (CellControl* cell : list) SpecialTurnStep(step, *cell);
  list.clear();
}

void GameManager::Turn_MorphBombs() {
  if (context_.pools)
    ApplyAndEmpty(context_.pools->morphBombCellControlPool, SpecialStep::MorphBomb);
}

void GameManager::Turn_GlueBombs() {
  if (context_.pools) ApplyAndEmpty(context_.pools->glueBombCellControlPool, SpecialStep::GlueBomb);
}

void GameManager::Turn_ColorBombs() {
  if (context_.pools)
    ApplyAndEmpty(context_.pools->colorBombCellControlPool, SpecialStep::ColorBomb);
}

bool GameManager::Turn_Ufos() {
  // The result tells the turn routine whether to repeat the drop check and the positioning. It is
  // false when no ufo was waiting.
  if (!context_.pools || context_.pools->ufoCellControlPool.empty()) return false;
  ApplyAndEmpty(context_.pools->ufoCellControlPool, SpecialStep::Ufo);
  return true;
}

void GameManager::Turn_DropCheck() {
  if (context_.cellManager) context_.cellManager->UnconnectedCellCheck();
}

void GameManager::Turn_BoardPosition() {
  if (context_.cellManager) context_.cellManager->CellBoxPositionSet(false);
}

void GameManager::Turn_BoardGrowth() {
  if (!context_.cellManager || !context_.cellMaker || !context_.pools ||
      context_.pools->cellControlPool.empty())
    return;
  const CellControl* lowest = context_.cellManager->bottomBubbleTransform;
  const CellControl* last = context_.pools->cellControlPool.back();
  // Cells are added only when the lowest bubble has reached the row of the last cell: with that
  // row at 20, a lowest bubble in row 20 grows the board and one in row 19 does not. The last
  // cell's local y is handed on for the new cells.
  if (lowest && lowest->gridY == last->gridY)
    context_.cellMaker->AddCells(last->node().LocalPosition().y);
}

bool GameManager::Turn_BoardMoving() const {
  // The turn routine polls this while it waits. Without a cell manager it is false, so the wait
  // ends at once.
  return context_.cellManager && context_.cellManager->cellMove;
}

void GameManager::Turn_ShootReady() {
  if (!context_.shooter) return;
  // The item is cleared before the shooter is readied, so the next shot does not start with the
  // last one's item. It must not happen earlier, as Turn_Counters still reads it.
  context_.shooter->specialBubbleNumber = item::kNone;
  context_.shooter->ShootReady();
}

// Each step maps to one call on the cell, which holds the rule itself. A new step needs its own
// case here, or its cells would be passed over without effect.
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
