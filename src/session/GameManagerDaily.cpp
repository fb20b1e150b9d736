// The daily mission: today's level per difficulty, drawn anew each day.

#include "session/GameManager.h"

namespace game {

void GameManager::DailyReset() {}

}  // namespace game
