// The piggy bank's part of the clear: the coin box animation before the clear window, with
// its skip.

#include <string>

#include "common/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Tween.h"
#include "engine/ui/Ui.h"
#include "progress/PiggyBank.h"
#include "session/GameManager.h"
#include "session/PiggyAnimator.h"

namespace game {

// a_nChanges is the fill after the clear, not the amount added, because the labels show it
// unchanged at the end. The old fill is read from the prefs, so this must run before the new one
// is stored there.
void GameManager::StartCoinBoxFX(int a_nChanges, int a_nStarCount) {
  const int before = PiggyBank::ReadFill(engine().Prefs());
  OpenWindow(Window::PiggyFx);
  for (engine::Node* star : coinBoxStars)
    if (star) star->SetActive(false);
  ShowCoinBoxFill(before);
  // Decided once from the old fill and kept for the whole animation. ShownPiggy picks by it, so it
  // must be set before the piggy is first used, and the piggy that was started is also the one
  // cancelled.
  coinBoxFxFull_ = PiggyBank::IsFull(before);
  if (coinBoxPiggyNormal) coinBoxPiggyNormal->node().SetActive(!coinBoxFxFull_);
  if (coinBoxPiggyFull) coinBoxPiggyFull->node().SetActive(coinBoxFxFull_);
  isPiggyFullThisTime = PiggyBank::FilledUp(before, a_nChanges);
  engine::log::Info("isPiggyFullThisTime : {}", isPiggyFullThisTime);
  nCoinBoxChanges = a_nChanges;
  if (PiggyAnimator* piggy = ShownPiggy()) {
    piggy->Cancel();
    piggy->SetStarCount(a_nStarCount);
  }
  if (coinBoxFxWindow) {
    if (context_.windowStack)
      context_.windowStack->Open_Popup_Aim(*coinBoxFxWindow, false);
    else
      coinBoxFxWindow->SetActive(true);
  }
  // StopCoinBoxFX does nothing unless this flag is up, so it is raised before the routine that
  // ends by calling it.
  coinBoxFxShowing_ = true;
  coinBoxFxRoutine_ = StartCoroutine(Co_CoinBoxFX(a_nStarCount), "CoinBoxFX");
}

engine::Routine GameManager::Co_CoinBoxFX(int a_nStarCount) {
  for (int k = 0; k < a_nStarCount && k < static_cast<int>(coinBoxStars.size()); ++k) {
    co_await engine::WaitRealSeconds{coinBoxStarDelay};
    if (engine::Node* star = coinBoxStars[static_cast<size_t>(k)]) {
      star->SetLocalScale(2);
      star->SetActive(true);
      engine().Tweens().Scale(*star, {1, 1}, 0.2f).SetEase(engine::Ease::OutBack).SetRealTime();
    }
    if (context_.audio) context_.audio->RewardclaimSoundPlay();
    if (PiggyAnimator* piggy = ShownPiggy()) piggy->Feed();
  }
  // The labels keep the old fill while the stars come in and jump to the new one only after the
  // last star.
  ShowCoinBoxFill(nCoinBoxChanges);
  co_await engine::WaitRealSeconds{coinBoxEndDelay};
  // The natural end takes the same path as the skip button, so both close the animation and open
  // the clear window alike.
  OnTouchCoinBoxFXSkipBtn();
}

void GameManager::OnTouchCoinBoxFXSkipBtn() {
  // A second tap, or a tap after the animation has ended, finds the flag down and stops here, so
  // the clear window is opened once.
  if (!StopCoinBoxFX()) return;
  // Nothing takes input until the clear window is up.
  OpenWindow(Window::Opening);
  ShowGameClearWindow(false);
}

bool GameManager::StopCoinBoxFX() {
  if (!coinBoxFxShowing_) return false;
  coinBoxFxShowing_ = false;
  StopCoroutine(coinBoxFxRoutine_);
  if (PiggyAnimator* piggy = ShownPiggy()) {
    piggy->Cancel();
    piggy->SetStarCount(-1);
  }
  if (coinBoxFxWindow) coinBoxFxWindow->SetActive(false);
  return true;
}

PiggyAnimator* GameManager::ShownPiggy() const {
  return coinBoxFxFull_ ? coinBoxPiggyFull : coinBoxPiggyNormal;
}

void GameManager::ShowCoinBoxFill(int fill) {
  for (engine::Text* label : coinBoxLabels)
    if (label) label->SetText(std::to_string(fill));
}

}  // namespace game
