/*
 * Each Add files one manager under two names of the context, so UI code and session or board code
 * reach the same object without knowing of each other. Only addresses are kept, so a manager must
 * outlive whatever reads it here, and adding another of its type replaces both entries together.
 */
#include "ui/SceneContext.h"

#include "engine/Physics.h"  // before the board: its cells name layer masks

#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"
#include "ui/LanguageManager.h"
#include "ui/LevelMap.h"
#include "ui/NotchScreen.h"
#include "ui/UIManager.h"

namespace game {

void SceneContext::Add(GameManager& manager) {
  gameManager = &manager;
  levelHost = &manager;
}

void SceneContext::Add(BubbleShooter& bubbleShooter) {
  shooter = &bubbleShooter;
  boardShooter = &bubbleShooter;
}

void SceneContext::Add(UIManager& manager) {
  ui = &manager;
  windowStack = &manager;
}

void SceneContext::Add(LanguageManager& manager) {
  languages = &manager;
  textCatalog = &manager;
}

void SceneContext::Add(NotchScreen& screen) {
  notch = &screen;
  notchInsets = &screen;
}

void SceneContext::Add(LevelMap& map) {
  levelMap = &map;
  levelMapView = &map;
}

}  // namespace game
