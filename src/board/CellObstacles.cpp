// How the obstacle bubbles show their rules: peeling layers, ice, web spreading, mask hits and a
// curtain's state are decided on the board's data (BoardState.cpp); a web off screen does not
// grow. The blasts live in CellControl.cpp.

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

bool CellControl::PeelLayer() {
  BoardState& board = cellManager->CurrentBoard();
  iced_.clear();
  if (!game::PeelLayer(board, cellNumber, iced_)) return false;
  specialBubbleNumber[1] = board.cells[static_cast<size_t>(cellNumber)].kind[1];
  for (int i : iced_) {
    CellControl& cell = *poolManager->cellControlPool[static_cast<size_t>(i)];
    cell.specialBubbleNumber[1] = kind1::kIce;
    cell.CellSet();
  }
  return true;
}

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
  ++gameManager->popCount;
  gameManager->ComboCountUp();
  BoardState& board = cellManager->CurrentBoard();
  const int points = HitMask(board, masked.cellNumber);
  masked.specialCount = board.cells[static_cast<size_t>(masked.cellNumber)].specialCount;
  masked.ScoreText(points, kMaskScoreTint);
  masked.specialCellSpriteRenderer_1->sprite = masked.Layer1Picture();
  masked.PlayEffectBS3(kMaskHitEffect, false);
  audioManager->BS3_SoundPlay(kMaskSound);
  if (isLaser) return;
  PopScoreUp(0, Tint(colorNumber[0]));
  BubbleOn = false;
}

}  // namespace game
