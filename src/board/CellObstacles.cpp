// How the obstacle bubbles show their rules: web spreading, mask hits and a curtain's state are
// decided on the board's data (BoardState.cpp); a web off screen does not grow. Peeling and the
// ice it spreads are part of the pop (PopBubble), which CellControl.cpp shows.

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

// Webs higher than this above the camera are off screen and do not grow.
constexpr float kWebSpreadHeight = 10;
constexpr int kMaskHitEffect = 1;
constexpr int kCurtainSound = 0, kMaskSound = 1;
constexpr engine::Color kMaskScoreTint{0.6f, 0.6f, 0.6f, 1};

float HeightOverCamera(const CellControl& cell) {
  const engine::Node* camera = cell.cellManager->cameraTransform;
  return cell.node().WorldPosition().y - (camera ? camera->WorldPosition().y : 0.f);
}

}  // namespace

void CellControl::WebTranslate(int num) {
  if (HeightOverCamera(*this) >= kWebSpreadHeight) return;
  BoardState& board = cellManager->CurrentBoard();
  const int webbed = SpreadWeb(board, cellNumber);
  if (webbed == BoardCell::kNoCell) return;
  CellControl& cell = *poolManager->cellControlPool[static_cast<size_t>(webbed)];
  cell.TakeState(board.cells[static_cast<size_t>(webbed)]);
  poolManager->webCellControlPool[num].push_back(&cell);
  cell.CellSet();
  gameManager->webTranslated[num] = true;
}

void CellControl::ShowLayer1() {
  specialCellSpriteRenderer_1->sprite = Layer1Picture();
}

void CellControl::ShowCurtain() {
  ShowLayer1();
  audioManager->BS3_SoundPlay(kCurtainSound);
}

void CellControl::UpdateMaskState(CellControl& masked, bool isLaser) {
  cellManager->HitMask(masked.cellNumber, isLaser ? BoardCell::kNoCell : cellNumber);
}

void CellControl::ShowMaskHit(int points, int by) {
  ScoreText(points, kMaskScoreTint);
  ShowLayer1();
  PlayEffectBS3(kMaskHitEffect, false);
  audioManager->BS3_SoundPlay(kMaskSound);
  if (by == BoardCell::kNoCell) return;
  CellControl& usedUp = *poolManager->cellControlPool[static_cast<size_t>(by)];
  usedUp.PopScoreUp(0, usedUp.Tint(usedUp.colorNumber[0]), usedUp.specialBubbleNumber[1]);
}

}  // namespace game
