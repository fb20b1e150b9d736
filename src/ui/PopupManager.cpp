/*
 * Handles the buttons of the popups in the lobby, in a level and after one. Most handlers follow
 * one path: they set the current window to Opening, switch the popup's parent off, then have the
 * UI manager open the next window or the game manager carry on. Opening acts as a shared lock,
 * since the back key and the clear window's buttons do nothing while it is set. The popup also
 * follows the UI manager's device scale and listens for the back key only while enabled.
 */
#include "ui/PopupManager.h"
#include "ui/SceneContext.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "board/CellMaker.h"
#include "common/AudioManager.h"
#include "engine/Assert.h"
#include "engine/Engine.h"
#include "engine/Log.h"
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

// Compares the squared length and so needs no root: 1e-10 stands for a distance of 0.00001.
// Smaller differences count as rounding and cause no rescaling.
bool Differs(engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 d{a.x - b.x, a.y - b.y};
  return d.x * d.x + d.y * d.y >= 1e-10f;
}

}  // namespace

void PopupManager::Awake() {
  // A parent set beforehand wins; otherwise closing the popup switches off the node directly above
  // it.
  if (!parentObject) parentObject = node().Parent();
  const UIManager* ui = context_.ui;
  if (useScaler && ui && Differs(node().LocalScale(), ui->currentScaleVector)) SetPopupScale();
}

void PopupManager::SetPopupScale() {
  if (!context_.ui) return;
  // Remembered apart from the node's own scale, so that Update can tell a new device scale from a
  // running tween.
  appliedScale_ = context_.ui->currentScaleVector;
  node().SetLocalScale(appliedScale_);
  for (engine::Node* other : scalerOthers)
    if (other) other->SetLocalScale(context_.ui->currentScaleVector);
}

void PopupManager::Parent_Close() {
  if (parentObject) parentObject->SetActive(false);
}

void PopupManager::OnEnable() {
  // The conditions are tested at each key press, not when the listener is added, so a button
  // hidden later is respected. The listener holds this popup's pointer, which is why OnDisable has
  // to remove it.
  backKeyListener_ = engine().Events().AddBackKeyListener([this] {
    if (!backButton || !backButton->node().ActiveInHierarchy()) return;
    if (context_.gameManager && context_.gameManager->csvReader.isLevelEditor) return;
    if (context_.ui && context_.ui->currentWindow != Window::Opening) backButton->Invoke();
  });
}

void PopupManager::OnDisable() {
  engine().Events().RemoveBackKeyListener(backKeyListener_);
}

void PopupManager::Update() {
  if (!backButton || !backButton->node().ActiveInHierarchy()) return;
  if (context_.gameManager && context_.gameManager->csvReader.isLevelEditor) return;
  // Only a new device scale is applied here: the pop-in tweens the body's own scale.
  if (useScaler && context_.ui && Differs(appliedScale_, context_.ui->currentScaleVector))
    SetPopupScale();
}

void PopupManager::ScrollSound() {
  if (context_.audio) context_.audio->ScrollSoundPlay();
}

// Leaves the window name at Opening, so the caller must open a window next; until then the back
// key stays blocked.
void PopupManager::CloseQuietly() {
  Ui().currentWindow = Window::Opening;
  Parent_Close();
  ScrollSound();
}

// --- lobby popups ---

UIManager& PopupManager::Ui() const {
  PW_ASSERT(context_.ui, "a popup's scene has its UI manager");
  return *context_.ui;
}

GameManager& PopupManager::Game() const {
  PW_ASSERT(context_.gameManager, "a popup's scene has its game manager");
  return *context_.gameManager;
}

void PopupManager::OnButton_Main_Close(Window window) {
  // A tap while a window opens is dropped, so a close never undoes the opening under it.
  if (Ui().IsWindowOpening()) return;
  // The name may be empty, as after a window opened without one; the list is then not consulted
  // and the close goes ahead.
  const WindowName& now = Ui().currentWindow;
  if (now &&
      std::find(kOverOtherPopups.begin(), kOverOtherPopups.end(), *now) != kOverOtherPopups.end())
    return;
  CloseQuietly();
  Ui().OpenWindow(window);
  LeadOnAfterIntroduction();
}

// Does nothing unless the popup came up as an introduction. Callers open their own window first,
// so the next level's window comes on top of that step.
void PopupManager::LeadOnAfterIntroduction() {
  if (Game().is_event_popup) Game().Open_Next_Level();
}

void PopupManager::OnButton_Main_Play() {
  Ui().currentWindow = Window::Opening;
  Parent_Close();
  Game().GameStart();
  ScrollSound();
  Ui().TimePause(false);
}

void PopupManager::OnButton_Main_Language_Close() {
  CloseQuietly();
  Ui().OpenWindow(Window::Setting);
}

// The parent stays active here, unlike in the other handlers, and the thanks window is switched on
// before its name is set.
void PopupManager::OnButton_Main_RateUs() {
  UIManager& ui = Ui();
  ui.currentWindow = Window::Opening;
  ui.Rated();
  ui.ReviewURLOpen();
  if (ui.thanksWindow) ui.thanksWindow->SetActive(true);
  ui.OpenWindow(Window::RateThanks);
}

void PopupManager::OnButton_Main_Opinion() {
  UIManager& ui = Ui();
  ui.currentWindow = Window::Opening;
  Parent_Close();
  ui.Rated();
  ui.SendMail();
  ui.OpenWindow(Window::Mission);
  // As an introduction the mission window it returns to is the next level's.
  LeadOnAfterIntroduction();
}

// Closes just as the opinion window does, but then also leads on to the next level after an
// introduction.
void PopupManager::OnButton_Main_RateUs_Close() {
  OnButton_Main_Opinion_Close();
  LeadOnAfterIntroduction();
}

void PopupManager::OnButton_Main_Opinion_Close() {
  CloseQuietly();
  Ui().OpenWindow(Window::Mission);
}

// --- the pause popup ---

void PopupManager::OnButton_Game_Close() {
  CloseQuietly();
  Game().Resume();
  Ui().OpenWindow(Window::InGame);
  Ui().TimePause(false);
}

void PopupManager::OnButton_Game_Retry() {
  UIManager& ui = Ui();
  ui.currentWindow = Window::Opening;
  Parent_Close();
  // Cleared before DelayReset, so the reset already finds it false.
  Game().isPixelLevel = false;
  ScrollSound();
  ui.TimePause(false);
  Game().DelayReset();
  ui.BlackOnOff();
  ui.OpenWindow(Window::GameReady);
  // Advertising fills the interstitial ask here.
}

// Opens no window itself: the name stays at Opening when QuitLevel takes over.
void PopupManager::OnButton_Game_Quit() {
  Ui().currentWindow = Window::Opening;
  Parent_Close();
  Game().QuitLevel();
}

// --- the item window ---

bool PopupManager::OnButton_Game_ItemPlus(int num) {
  UIManager& ui = Ui();
  // The purchase runs under Opening, so the previous name is kept for a refusal. Without putting
  // it back, the popup would stay on screen with its back key dead.
  const WindowName held = ui.currentWindow;
  ui.currentWindow = Window::Opening;
  if (!Game().BuySpecialBubble(num)) {
    ui.currentWindow = held;
    return false;
  }
  Parent_Close();
  ui.OpenWindow(Window::InGame);
  return true;
}

// --- the clear window ---

bool PopupManager::ClearWindowReady() const {
  // The first accepted press sets Opening, so another press arriving before the next window is
  // named is dropped.
  return !Game().isClearAim && Ui().currentWindow != Window::Opening;
}

void PopupManager::LeaveClearToLobby() {
  UIManager& ui = Ui();
  GameManager& gm = Game();
  ui.currentWindow = Window::Opening;
  Parent_Close();
  // startPopUp may be null, in which case there is no such window to close.
  if (gm.startPopUp) ui.CloseWindow(*gm.startPopUp);
  ScrollSound();
  ui.OpenWindow(Window::Main);
  gm.CloseClearWindow(true, false);
  if (context_.levelMapView) context_.levelMapView->LevelScrollPosSet();
  // Analytics ("close") and the interstitial ask come later.
  gm.Check_Event_Popup(false);
}

void PopupManager::OnButton_Game_Clear_Close() {
  if (!ClearWindowReady()) return;
  // These windows can be current while the clear window is still up, and a close meant for them
  // must not leave the level.
  const WindowName& now = Ui().currentWindow;
  if (now == Window::ClearReward || now == Window::PremiumPass || now == Window::PremiumPassBuy)
    return;
  LeaveClearToLobby();
}

void PopupManager::OnButton_Game_Clear_Retry() {
  if (!ClearWindowReady()) return;
  Ui().currentWindow = Window::Opening;
  Parent_Close();
  ScrollSound();
  Ui().OpenWindow(Window::GameReady);
  Game().Retry();
}

void PopupManager::OnButton_Game_Clear_Next() {
  if (!ClearWindowReady()) return;
  GameManager& gm = Game();
  // There is no level after the last one: with 100 levels, level 100 goes to the lobby instead.
  if (gm.level >= gm.levelCount) return LeaveClearToLobby();
  UIManager& ui = Ui();
  ui.currentWindow = Window::Opening;
  Parent_Close();
  // Asked once, before the clear window is closed, so the choice to leave and the choice of window
  // name rest on the same answer.
  const bool passReward = gm.PassRewardWaiting();
  if (gm.IsEventLevel() || gm.isPiggyFullThisTime || passReward) {
    // Back to the lobby, where the due window opens a moment later.
    engine::log::Info("Event Level");
    if (gm.startPopUp) ui.CloseWindow(*gm.startPopUp);
    ScrollSound();
    // The pass window names itself once its level-up has played.
    if (passReward)
      ui.OpenWindow(std::nullopt, Window::Main);
    else
      ui.OpenWindow(Window::Main);
    gm.CloseClearWindow(true, true);
    if (context_.levelMapView) context_.levelMapView->LevelScrollPosSet();
    return;
  }
  ScrollSound();
  ui.OpenWindow(Window::GameReady);
  gm.NextLevel();
}

void PopupManager::OnButton_Game_Reward_Close() {
  // Setting Opening right after this test means a second press no longer passes it, so the reward
  // animation is not started twice.
  if (Ui().currentWindow != Window::ClearReward) return;
  Ui().currentWindow = Window::Opening;
  Game().Clear_Reward_Get_Aim();
}

// --- the piggy bank's coin box animation ---

void PopupManager::OnButton_Game_PiggySkip() {
  Game().OnTouchCoinBoxFXSkipBtn();
}

// --- the prize wheels ---

void PopupManager::OnButton_Main_Spin_Stop() {
  Ui().SpinLuckyWheel();
}

// Hands back the UI manager's answer, where the other wheel's button reports nothing.
bool PopupManager::OnButton_Main_Bonus_Spin_Stop() {
  return Ui().SpinBonusWheel();
}

void PopupManager::OnButton_Main_Spin_Reward_Close() {
  Ui().Spinner_Get_Aim();
}

void PopupManager::OnButton_Main_Bonus_Spin_Close() {
  UIManager& ui = Ui();
  // Presses count only while the reward is the current window. The stopped wheel's window is
  // opened before the reward is collected.
  if (ui.currentWindow != Window::SpinnerReward) return;
  ui.OpenStopSpinnerWindow();
  ui.Spinner_Get_Aim();
}

void PopupManager::OnButton_Main_Spin_Close() {
  Ui().CloseSpinner();
}

}  // namespace game
