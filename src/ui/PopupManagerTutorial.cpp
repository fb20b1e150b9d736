// The item tutorial popup's buttons.

#include "engine/Node.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/PopupManager.h"
#include "ui/SceneContext.h"
#include "ui/UIManager.h"

namespace game {

void PopupManager::OnButton_Game_TutorialOff() {
  if (Ui().IsWindowOpening()) return;
  // Empties the window name, so it comes before the splash window is opened.
  CloseQuietly();
  Ui().OpenWindow(Window::TutorialSplash);
  Game().ItemTutorialSplash();
}

void PopupManager::OnButton_TutorialItem(int index) {
  // Tested here as well: the same test inside OnButton_Game_TutorialOff returns from that call
  // alone, and the item would still be readied.
  if (Ui().IsWindowOpening()) return;
  OnButton_Game_TutorialOff();
  BubbleShooter* shooter = context_.shooter;
  if (!shooter) return;
  shooter->SpecialBubbleReady(index);
  if (shooter->Item_Cancel) shooter->Item_Cancel->SetActive(false);
}

}  // namespace game
