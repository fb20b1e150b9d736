// The obstacle bubbles' rules that still run on a cell: peeling layers, ice and web spreading,
// mask hits, and how a curtain shows its state. Web groups, counters, curtains and masks at the
// turn's end are decided on the board's data (BoardState.cpp); the blasts live in CellControl.cpp.

#include <algorithm>

#include "board/CellControl.h"
#include "board/CellManager.h"
#include "board/LevelHost.h"
#include "board/PoolManager.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "engine/Node.h"
#include "engine/render/SpriteRenderer.h"

namespace game {

namespace {

// What a pop leaves of a layered bubble, and whether the ice it loses spreads.
struct Peel {
  int before, after;
  bool spreadsIce;
};
constexpr Peel kPeels[] = {
    {kind1::kChain, kind1::kNone, false},
    {kind1::kChainLock, kind1::kChain, false},
    {kind1::kWeb, kind1::kNone, false},
    {kind1::kIce, kind1::kNone, true},
    {kind1::kChainOverGlue, kind1::kGlue, false},
    {kind1::kChainLockOverGlue, kind1::kChainOverGlue, false},
    {kind1::kIceOverGlue, kind1::kGlue, true},
    {kind1::kWebOverGlue, kind1::kGlue, false},
    {kind1::kWebOverChain, kind1::kChain, false},
    {kind1::kWebOverChainLock, kind1::kChainLock, false},
    {kind1::kIceOverChain, kind1::kChain, true},
    {kind1::kIceOverChainLock, kind1::kChainLock, true},
};

constexpr int kIceSpread = 2;
// Webs higher than this above the camera are off screen and do not grow.
constexpr float kWebSpreadHeight = 10;
constexpr int kMaskBroken = 9;
constexpr int kMaskHitEffect = 1;
constexpr int kCurtainSound = 0, kMaskSound = 1;
constexpr engine::Color kMaskScoreTint{0.6f, 0.6f, 0.6f, 1};

bool IsBare(const CellControl& cell) {
  return cell.BubbleOn && cell.specialBubbleNumber[1] == kind1::kNone;
}

// Plain, stone or iron; ice also takes duets.
bool WebTakes(const CellControl& cell) {
  return IsBare(cell) && cell.specialBubbleNumber[0] >= kind0::kNormal &&
         cell.specialBubbleNumber[0] <= kind0::kIron;
}
bool IceTakes(const CellControl& cell) {
  return IsBare(cell) && !cell.colorPopAdded && cell.specialBubbleNumber[0] >= kind0::kNormal &&
         cell.specialBubbleNumber[0] <= kind0::kDuet;
}

float HeightOverCamera(const CellControl& cell) {
  const engine::Node* camera = cell.cellManager->cameraTransform;
  return cell.node().WorldPosition().y - (camera ? camera->WorldPosition().y : 0.f);
}

}  // namespace

bool CellControl::PeelLayer() {
  int& k1 = specialBubbleNumber[1];
  for (const Peel& peel : kPeels) {
    if (peel.before != k1) continue;
    k1 = peel.after;
    if (peel.spreadsIce) Ice();
    return true;
  }
  return false;
}

void CellControl::Ice() {
  int iced = 0;
  for (CellControl* n : aroundCellControl) {
    if (iced == kIceSpread) return;
    if (!n || !IceTakes(*n)) continue;
    n->specialBubbleNumber[1] = kind1::kIce;
    n->CellSet();
    ++iced;
  }
}

void CellControl::WebTranslate(int num) {
  if (!BubbleOn || !kind1::IsWeb(specialBubbleNumber[1]) ||
      HeightOverCamera(*this) >= kWebSpreadHeight)
    return;
  for (CellControl* n : aroundCellControl) {
    if (!n || !WebTakes(*n)) continue;
    n->specialBubbleNumber[1] = kind1::kWeb;
    poolManager->webCellControlPool[num].push_back(n);
    n->CellSet();
    gameManager->webTranslated[num] = true;
    return;
  }
}

void CellControl::ShowLayer1() {
  specialCellSpriteRenderer_1->sprite = Layer1Picture();
}

void CellControl::ShowCurtain() {
  ShowLayer1();
  audioManager->BS3_SoundPlay(kCurtainSound);
}

void CellControl::UpdateMaskState(CellControl& masked, bool isLaser) {
  ++gameManager->popCount;
  gameManager->ComboCountUp();
  int& hits = masked.specialCount;
  masked.ScoreText(hits * 10 + 10, kMaskScoreTint);  // 100 once broken
  if (hits < 2)
    ++hits;
  else if (hits == 2)
    hits = kMaskBroken;
  masked.specialCellSpriteRenderer_1->sprite = masked.Layer1Picture();
  masked.PlayEffectBS3(kMaskHitEffect, false);
  audioManager->BS3_SoundPlay(kMaskSound);
  if (isLaser) return;
  PopScoreUp(0, Tint(colorNumber[0]));
  BubbleOn = false;
}

}  // namespace game
