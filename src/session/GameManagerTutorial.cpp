// At most one tutorial per level start: the first-play hint, else an item's, else a bubble's.

#include "engine/Log.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

void GameManager::TutorialOpen() {
  if (LevelTutorialCheck()) {
    engine::log::Info("LevelTutorialCheck");
  } else if (ItemTutorialCheck()) {
    engine::log::Info("ItemTutorialCheck");
  } else if (BubbleTutorialCheck()) {
    engine::log::Info("BubbleTutorialCheck");
  } else {
    OpenWindow(Window::InGame);
    if (context_.shooter) context_.shooter->ShootAbleTrue();
  }
}

}  // namespace game
