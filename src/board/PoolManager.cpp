/*
 * Empties and fills the board's cell lists and switches off pooled objects. Cells are filed by
 * their two special numbers, and filing appends without looking for duplicates, so the kind lists
 * must be cleared before a board is filed again. The lists hold plain pointers, so clearing them
 * leaves the cells alone.
 */
#include "board/PoolManager.h"

#include "board/BoardEffects.h"
#include "board/CellControl.h"
#include "board/DropBubbleControl.h"

namespace game {

void PoolManager::ClearKindLists() {
  for (auto* list : {&cloudCellControlPool, &counterCellControlPool, &curtainCellControlPool,
                     &maskCellControlPool, &morphCellControlPool, &morphBombCellControlPool,
                     &glueBombCellControlPool, &colorBombCellControlPool, &ufoCellControlPool})
    list->clear();
  for (auto& group : webCellControlPool) group.clear();
}

void PoolManager::AddToKindList(CellControl& cell) {
  int k0 = cell.specialBubbleNumber[0], k1 = cell.specialBubbleNumber[1];
  // The order decides for cells that fit twice: a cloud whose second number is a counter goes into
  // the counter list only.
  if (kind1::IsCounter(k1))
    counterCellControlPool.push_back(&cell);
  else if (k0 == kind0::kCloud)
    cloudCellControlPool.push_back(&cell);
  else if (k1 == kind1::kCurtain)
    curtainCellControlPool.push_back(&cell);
  else if (k1 == kind1::kMask)
    maskCellControlPool.push_back(&cell);
  else if (k1 == kind1::kMorph)
    morphCellControlPool.push_back(&cell);
}

void PoolManager::ClearColorPopLists() {
  for (auto& step : colorPopCellPool) step.clear();
}

void PoolManager::SwitchOffLeftovers() {
  const auto switchOff = [](const auto& pool) {
    // Inactive is also what FirstFree looks for, so this makes the object available again.
    for (auto* pooled : pool) pooled->node().SetActive(false);
  };
  switchOff(dropBubblePool);
  switchOff(collectBubbleControlPool);
  switchOff(plusScoreTextPool);
  for (const auto* effects :
       {&bubblePopEffectPool, &BS3_popEffectPool, &BS3_expandEffectPool, &rainboPopEffectPool})
    switchOff(*effects);
}

}  // namespace game
