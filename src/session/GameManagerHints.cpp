// The first-play hints of levels 1 to 3 and the item tutorials.

#include "session/GameManager.h"

namespace game {

bool GameManager::LevelTutorialCheck() {
  return false;
}

bool GameManager::ItemTutorialCheck() {
  return false;
}

}  // namespace game
