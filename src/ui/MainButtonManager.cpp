/*
 * Handles presses on the lobby's and the level's buttons by passing them to the managers in the
 * scene context. Managers and popups are looked up at each press and may be missing, in which case
 * that part of the action is skipped. Popup handlers play the sound, pop the window in and then
 * record which window is open.
 */
#include "ui/MainButtonManager.h"

#include "common/AudioManager.h"
#include "common/LogPrefix.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Tween.h"
#include "session/GameManager.h"
#include "session/PPManager.h"
#include "ui/LevelMap.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

namespace {

constexpr int kMapPage = 1;

}  // namespace

void MainButtonManager::OnButton_Pause() {
  ShowPausePopup();
}

void MainButtonManager::ShowPausePopup() {
  UIManager* ui = context_.ui;
  engine::Node* popup = ingamePopup.empty() ? nullptr : ingamePopup[0];
  // An empty list and a null first entry are treated alike.
  if (!ui || !popup) {
    engine::log::Error("{}no pause popup", LogPrefix());
    return;
  }
  if (ui->audioManager) ui->audioManager->ScrollSoundPlay();
  if (ui->gameManager) ui->gameManager->Pause();
  ui->Open_Popup_Aim(*popup, false);
  // The game runs on through the pop-in: the pause comes when the window's scale tween ends.
  engine()
      .Tweens()
      .Scale(*popup, {1, 1}, UIManager::kPopupAimSeconds)
      .SetRealTime()
      .OnComplete([ui] { ui->TimePause(true); });
  ui->OpenWindow(Window::Pause);
}

void MainButtonManager::ShowResumePopup() {
  UIManager* ui = context_.ui;
  engine::Node* popup = ingamePopup.empty() ? nullptr : ingamePopup[0];
  // Unlike ShowPausePopup, a missing popup is passed over without a log entry.
  if (!ui || !popup) return;
  if (ui->audioManager) ui->audioManager->ScrollSoundPlay();
  if (ui->gameManager) ui->gameManager->Pause();
  ui->Open_Popup_Aim(*popup, false);
  ui->TimePause(true);
  ui->OpenWindow(Window::Pause);
}

void MainButtonManager::OnButton_Shortcut() {
  if (LevelMap* map = context_.levelMap) map->OnTouchShortcutBtn();
}

void MainButtonManager::OnButton_MoreGames() {
  if (UIManager* ui = context_.ui) ui->OpenLink(moreGamesUrl);
}

void MainButtonManager::OnButton_Main_Tab(int page) {
  // The pager and the window record are updated independently, so one still follows the tab if the
  // other's manager is absent.
  if (GameManager* gm = context_.gameManager) gm->Main_Page_Swap(page);
  if (UIManager* ui = context_.ui)
    ui->OpenWindowHierarchy(page == kMapPage ? Window::Main : Window::Setting);
}

void MainButtonManager::OnButton_PremiumPass() {
  GameManager* gm = context_.gameManager;
  UIManager* ui = context_.ui;
  PPManager* pass = context_.passManager;
  engine::Node* window = rightItemPopup.empty() ? nullptr : rightItemPopup[0];
  // The clear sequence blocks the button only while both flags are set; without a GameManager the
  // check is passed.
  if (!ui || !pass || !window || (gm && gm->clear && gm->isClearAim)) return;
  if (!pass->isPP_Unlocked()) {
    if (ui->audioManager) ui->audioManager->ErrorSoundPlay();
    return;
  }
  if (ui->audioManager) ui->audioManager->ScrollSoundPlay();
  ui->Open_Popup_Aim(*window, true);
  // Stays set until PPPopup::OnButton_ClosePremiumPass resets it.
  pass->isPopupOpened = true;
}

void MainButtonManager::NotInThisBuild(const std::string& handler) {
  engine::log::Warning("{}: that feature is not in this build", handler);
}

}  // namespace game
