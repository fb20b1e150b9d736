/*
 * Hides the bubble tutorial's popup and reports it through TutorialShowed before NextTutorialCheck
 * decides how the game goes on.
 */
#include "session/GameManager.h"
#include "ui/PopupManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

void PopupManager::OnButton_Game_BubbleTutorialOff() {
  if (Ui().IsWindowOpening()) return;
  Parent_Close();
  ScrollSound();
  GameManager& game = Game();
  game.TutorialShowed();
  game.NextTutorialCheck();
}

}  // namespace game
