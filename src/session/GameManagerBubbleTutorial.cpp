// The bubble tutorials: a popup naming the first special kind of a level not yet explained.

#include "session/GameManager.h"

namespace game {

bool GameManager::BubbleTutorialCheck() {
  return false;
}

}  // namespace game
