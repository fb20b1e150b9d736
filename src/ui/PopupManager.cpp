#include "ui/PopupManager.h"
#include "ui/SceneContext.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "board/CellMaker.h"
#include "common/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Selectable.h"
#include "session/GameManager.h"
#include "ui/LevelMap.h"
#include "ui/UIManager.h"

namespace game {

namespace {

/// Windows that show over another lobby popup: the generic close leaves them alone.
constexpr std::array kOverOtherPopups{Window::FreeCoinReward, Window::DailyBonusReward,
                                      Window::SpinnerReward,  Window::SpinnerReward2,
                                      Window::PremiumPass,    Window::Rate,
                                      Window::Opinion,        Window::Language};

bool Differs(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d{a.x - b.x, a.y - b.y};
  return d.x * d.x + d.y * d.y >= 1e-10f;
}

}  // namespace

void PopupManager::FindReference() {
  if (!gameManager) gameManager = context_.gameManager;
  if (!ui_) ui_ = context_.ui;
  if (!parentObject) parentObject = node().Parent();
  if (useScaler && ui_ && Differs(node().LocalScale(), ui_->currentScaleVector)) SetPopupScale();
}

void PopupManager::SetPopupScale() {
  if (!ui_) return;
  appliedScale_ = ui_->currentScaleVector;
  node().SetLocalScale(appliedScale_);
  for (engine::Node* other : scalerOthers)
    if (other) other->SetLocalScale(ui_->currentScaleVector);
}

void PopupManager::Parent_Close() {
  if (parentObject) parentObject->SetActive(false);
}

void PopupManager::OnEnable() {
  backKeyListener_ = engine().Events().AddBackKeyListener([this] {
    if (!backButton || !backButton->node().ActiveInHierarchy()) return;
    if (gameManager && gameManager->csvReader.isLevelEditor) return;
    if (ui_ && ui_->currentWindow != Window::Opening) backButton->Invoke();
  });
}

void PopupManager::OnDisable() {
  engine().Events().RemoveBackKeyListener(backKeyListener_);
}

void PopupManager::Update() {
  if (!backButton || !backButton->node().ActiveInHierarchy()) return;
  if (gameManager && gameManager->csvReader.isLevelEditor) return;
  // Only a new device scale is applied here: the pop-in tweens the body's own scale.
  if (useScaler && ui_ && Differs(appliedScale_, ui_->currentScaleVector)) SetPopupScale();
}

void PopupManager::ScrollSound() {
  if (gameManager && gameManager->Context().audio) gameManager->Context().audio->ScrollSoundPlay();
}

void PopupManager::CloseQuietly() {
  if (ui_) ui_->currentWindow = Window::Opening;
  Parent_Close();
  ScrollSound();
}

// --- lobby popups ---

void PopupManager::OnButton_Main_Close(Window window) {
  FindReference();
  // A tap while a window opens is dropped, so a close never undoes the opening under it.
  if (!ui_ || ui_->IsWindowOpening()) return;
  const WindowName& now = ui_->currentWindow;
  if (now &&
      std::find(kOverOtherPopups.begin(), kOverOtherPopups.end(), *now) != kOverOtherPopups.end())
    return;
  CloseQuietly();
  ui_->OpenWindow(window);
  // The lobby event popups (is_event_popup, Open_Next_Level) are a later feature.
}

void PopupManager::OnButton_Main_Play() {
  FindReference();
  if (ui_) ui_->currentWindow = Window::Opening;
  Parent_Close();
  if (gameManager) gameManager->GameStart();
  ScrollSound();
  if (ui_) ui_->TimePause(false);
}

void PopupManager::OnButton_Main_Language_Close() {
  FindReference();
  CloseQuietly();
  if (ui_) ui_->OpenWindow(Window::Setting);
}

void PopupManager::OnButton_Main_RateUs() {
  FindReference();
  if (!ui_) return;
  ui_->currentWindow = Window::Opening;
  ui_->Rated();
  ui_->ReviewURLOpen();
  ui_->OpenWindow(Window::RateThanks);
}

void PopupManager::OnButton_Main_Opinion() {
  FindReference();
  if (!ui_) return;
  ui_->currentWindow = Window::Opening;
  Parent_Close();
  ui_->Rated();
  ui_->SendMail();
  ui_->OpenWindow(Window::Mission);
}

void PopupManager::OnButton_Main_RateUs_Close() {
  OnButton_Main_Opinion_Close();
  // As an introduction it leads on to the next level's window (lobby events, a later feature).
}

void PopupManager::OnButton_Main_Opinion_Close() {
  FindReference();
  CloseQuietly();
  if (ui_) ui_->OpenWindow(Window::Mission);
}

// --- the pause popup ---

void PopupManager::OnButton_Game_Close() {
  FindReference();
  CloseQuietly();
  if (gameManager) gameManager->Resume();
  if (!ui_) return;
  ui_->OpenWindow(Window::InGame);
  ui_->TimePause(false);
}

void PopupManager::OnButton_Game_Retry() {
  FindReference();
  if (ui_) ui_->currentWindow = Window::Opening;
  Parent_Close();
  if (gameManager) gameManager->isPixelLevel = false;
  ScrollSound();
  if (ui_) ui_->TimePause(false);
  if (gameManager) gameManager->DelayReset();
  if (ui_) {
    ui_->BlackOnOff();
    ui_->OpenWindow(Window::GameReady);
  }
  // Advertising fills the interstitial ask here.
}

void PopupManager::OnButton_Game_Quit() {
  FindReference();
  if (ui_) ui_->currentWindow = Window::Opening;
  Parent_Close();
  if (gameManager) gameManager->QuitLevel();
}

// --- the item window ---

bool PopupManager::OnButton_Game_ItemPlus(int num) {
  FindReference();
  if (!ui_ || !gameManager) return false;
  const WindowName held = ui_->currentWindow;
  ui_->currentWindow = Window::Opening;
  if (!gameManager->BuySpecialBubble(num)) {
    ui_->currentWindow = held;
    return false;
  }
  Parent_Close();
  ui_->OpenWindow(Window::InGame);
  return true;
}

// --- the clear window ---

bool PopupManager::ClearWindowReady() const {
  return gameManager && ui_ && !gameManager->isClearAim && ui_->currentWindow != Window::Opening;
}

void PopupManager::LeaveClearToLobby() {
  ui_->currentWindow = Window::Opening;
  Parent_Close();
  if (gameManager->startPopUp) ui_->CloseWindow(*gameManager->startPopUp);
  ScrollSound();
  ui_->OpenWindow(Window::Main);
  gameManager->CloseClearWindow(true, false);
  if (gameManager->Context().levelMapView) gameManager->Context().levelMapView->LevelScrollPosSet();
  // Analytics ("close"), the lobby event popups and the interstitial ask come later.
}

void PopupManager::OnButton_Game_Clear_Close() {
  FindReference();
  if (!ClearWindowReady()) return;
  const WindowName& now = ui_->currentWindow;
  if (now == Window::ClearReward || now == Window::PremiumPass || now == Window::PremiumPassBuy)
    return;
  LeaveClearToLobby();
}

void PopupManager::OnButton_Game_Clear_Retry() {
  FindReference();
  if (!ClearWindowReady()) return;
  ui_->currentWindow = Window::Opening;
  Parent_Close();
  ScrollSound();
  ui_->OpenWindow(Window::GameReady);
  gameManager->Retry();
}

void PopupManager::OnButton_Game_Clear_Next() {
  FindReference();
  if (!ClearWindowReady()) return;
  if (gameManager->level >= gameManager->levelCount) return LeaveClearToLobby();
  ui_->currentWindow = Window::Opening;
  Parent_Close();
  // Event levels, a full coin box and a season pass reward lead to the lobby here later.
  ScrollSound();
  ui_->OpenWindow(Window::GameReady);
  gameManager->NextLevel();
}

void PopupManager::OnButton_Game_Reward_Close() {
  FindReference();
  if (!gameManager || !ui_ || ui_->currentWindow != Window::ClearReward) return;
  ui_->currentWindow = Window::Opening;
  gameManager->Clear_Reward_Get_Aim();
}

}  // namespace game
