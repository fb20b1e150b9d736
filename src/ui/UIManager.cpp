#include "ui/UIManager.h"

#include <cmath>

#include "board/CellMaker.h"
#include "common/AudioManager.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/Tween.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "session/GameManager.h"

namespace game {

namespace {

constexpr int kFadeSteps = 10;  // 11 alphas each way: 0, 0.1, … 1

bool Showing(const engine::Node* node) {
  return node && node->ActiveInHierarchy();
}

bool AnyChildShowing(const engine::Node* parent, int leaveOutLast) {
  if (!parent) return false;
  for (int i = 0; i < parent->ChildCount() - leaveOutLast; ++i)
    if (Showing(parent->Child(i))) return true;
  return false;
}

float SrgbToLinear(float c) {
  return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

}  // namespace

// --- set-up ---

void UIManager::Awake() {
  FindReference();
}

void UIManager::FindReference() {
  if (!gameManager) gameManager = scene().FindObjectOfType<GameManager>(true);
  if (!audioManager)
    audioManager = gameManager && gameManager->audioManager
                       ? gameManager->audioManager
                       : scene().FindObjectOfType<AudioManager>(true);
}

void UIManager::OnEnable() {
  backKeyListener_ = engine().Events().AddBackKeyListener([this] { OnBackKey(); });
}

void UIManager::OnDisable() {
  engine().Events().RemoveBackKeyListener(backKeyListener_);
}

void UIManager::Update() {
  if (levelMapScrollClamp) levelMapScrollClamp();
}

// --- window names ---

void UIManager::OpenWindow(const WindowName& screen, const WindowName& prevScreen) {
  prevWindow = currentWindow == "pause" ? std::nullopt : currentWindow;
  StopCoroutine(ieOpenWindow_);
  ieOpenWindow_ = StartCoroutine(Co_OpenWindowRoutine(screen, prevScreen), "OpenWindowRoutine");
  if (sendAnalyticsScene) sendAnalyticsScene(currentWindowReport);
}

engine::Routine UIManager::Co_OpenWindowRoutine(WindowName screen, WindowName prevScreen) {
  if (screen) {
    currentWindow = "";
    currentWindowReport = *screen;
    co_await engine::WaitRealSeconds{openWindowDelay};
    currentWindow = screen;
  } else {
    currentWindow = prevWindow;
  }
  if (prevScreen) prevWindow = prevScreen;
}

// --- black fade ---

void UIManager::BlackOnOff() {
  StopCoroutine(blackRoutine_);
  blackRoutine_ = StartCoroutine(Co_BlackOnOffRoutine(), "BlackOnOffRoutine");
}

float UIManager::CorrectedAlpha(float a, bool linearColorSpace) {
  a = engine::Clamp01(a);
  return linearColorSpace ? 1 - SrgbToLinear(1 - a) : a;
}

void UIManager::SetBlackAlpha(float a) {
  if (blackImage) blackImage->SetAlpha(a);
}

void UIManager::HideBlack() {
  if (blackImage) blackImage->node().SetActive(false);
}

engine::Routine UIManager::Co_Fade(bool in) {
  for (int i = 0; i <= kFadeSteps; ++i) {
    int step = in ? i : kFadeSteps - i;
    SetBlackAlpha(CorrectedAlpha(static_cast<float>(step) / kFadeSteps, linearColorSpace));
    co_await engine::NextFrame{};
  }
}

engine::Routine UIManager::Co_BlackOnOffRoutine() {
  if (blackImage) blackImage->node().SetActive(true);
  if (skipBlackFirstHalf) {
    skipBlackFirstHalf = false;
    engine::log::Info("skipBlackFirstHalf");
  } else {
    co_await Co_Fade(true);
  }
  while (GridLoading()) co_await engine::WaitSeconds{gridLoadingDelay};
  SetBlackAlpha(1);
  co_await engine::NextFrame{};

  for (engine::Node* window : openWindowPool) window->SetActive(true);
  for (engine::Node* window : closeWindowPool) window->SetActive(false);
  openWindowPool.clear();
  closeWindowPool.clear();

  if (engine().Prefs().GetBool("FIRST_START", true)) {
    HideBlack();
    co_return;
  }
  if (gameManager && gameManager->goToNextLevel && !GoToNextLevel()) co_return;  // stays black
  co_await Co_Fade(false);
  HideBlack();
}

bool UIManager::GridLoading() const {
  return gameManager && gameManager->cellMaker && gameManager->cellMaker->isGridLoading;
}

bool UIManager::GoToNextLevel() {
  GameManager& gm = *gameManager;
  gm.goToNextLevel = false;
  if (engine().Prefs().GetInt("CLEAR_LEVEL", 0) + 1 < gm.level) {
    // Not unlocked: the screen stays black.
    if (audioManager) audioManager->ErrorSoundPlay();
    gm.VibrationLight();
    return false;
  }
  if (gm.level > gm.levelCount) {
    engine::log::Info("HERE ==========");
    return true;
  }
  // The level start fades again from full black once its board has loaded.
  skipBlackFirstHalf = true;
  gm.GameStart();
  return false;
}

// --- popups ---

void UIManager::Open_Popup_Aim(engine::Node& window, bool doNotScale) {
  engine::log::Info("{}{}", LogPrefix(), window.name);
  engine::Node* body = window.Child(0);
  if (body) {
    engine().Tweens().Kill(*body);
    body->SetLocalScale(0);
  }
  window.SetActive(true);
  if (!body) return;
  engine::Vec2 to = doNotScale ? engine::Vec2{1, 1} : currentScaleVector;
  engine().Tweens().Scale(*body, to, kPopupAimSeconds).SetEase(engine::Ease::OutBack).SetRealTime();
}

void UIManager::Close_Popup_Aim(engine::Node& window) {
  window.SetActive(false);
}

void UIManager::RateWindowOpen() {
  OpenWindow("rate");
  if (rateWindow) Open_Popup_Aim(*rateWindow, false);
  if (thanksWindow) thanksWindow->SetActive(false);
}

// --- time and the back key ---

void UIManager::TimePause(bool pause) {
  engine::Time& time = engine().GetTime();
  float scale = pause ? 0.f : 1.f;
  if (time.TimeScale() == scale) return;
  engine::log::Info(
      pause ? "================================= PAUSE ================================="
            : "================================= PLAY =================================");
  time.SetTimeScale(scale);
}

bool UIManager::IsEnableShowPause() const {
  return !AnyChildShowing(gameManager ? gameManager->gamePopupCanvas : nullptr, 0);
}

void UIManager::OnBackKey() {
  if (scene().Name() != kLevelEditorScene) {
    BackButton();
  } else if (editorTestPlaying && editorTestPlaying() && unloadGameSceneEditor) {
    unloadGameSceneEditor();
  }
}

UIManager::BackAction UIManager::BackActionFor(const WindowName& window) {
  if (window == "in_game") return BackAction::PressPause;
  if (window == "main") return BackAction::OpenQuit;
  if (window == "setting") return BackAction::BackToLevelMap;
  return BackAction::Nothing;
}

void UIManager::BackButton() {
  switch (BackActionFor(currentWindow)) {
    case BackAction::Nothing:
      return;
    case BackAction::PressPause:
      if (Showing(mainCanvas)) return;  // the lobby is still leaving
      currentWindow = "";
      if (pauseButton) pauseButton->Invoke();
      return;
    case BackAction::OpenQuit:
      // The lobby popup layer's last child is not a popup of its own (it stays up).
      if (AnyChildShowing(gameManager ? gameManager->mainPopupCanvas : nullptr, 1)) return;
      currentWindow = "";
      ScrollSound();
      OpenWindow("quit");
      if (quitWindow) Open_Popup_Aim(*quitWindow, false);
      return;
    case BackAction::BackToLevelMap:
      if (mainPageSwap) mainPageSwap(1);
      OpenWindow("main");
      return;
  }
}

void UIManager::ScrollSound() {
  if (audioManager) audioManager->ScrollSoundPlay();
}

}  // namespace game
