// The bubble tutorials: a popup naming the first special kind of a level not yet explained.

#include <array>
#include <vector>

#include "board/BubbleKinds.h"
#include "board/CellManager.h"
#include "common/GlobalDefine.h"
#include "common/TutorialTables.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/ui/Graphic.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

// Picks the first special bubble kind of a level that has no stored tutorial mark and shows a
// popup for it. specialNum and tutorialNum carry the layer and kind from OpenBubbleTutorial to
// TutorialShowed, which writes the marks; a tutorialNum of -1 means there is nothing to mark.
// Shooting is switched off before the popup opens, and NextTutorialCheck switches it on again once
// no item tutorial is active. Levels up to the last entry of TutorialLevel and daily missions get
// no bubble tutorial.
bool GameManager::BubbleTutorialCheck() {
  specialNum = tutorialNum = -1;
  const CellManager* cells = context_.cellManager;
  if (!cells || level <= GlobalDefine::TutorialLevel.back() || InDailyMission()) return false;
  engine::PrefsStore& prefs = engine().Prefs();
  const std::array<const std::vector<int>*, 2> used{&cells->usedSpecialNum_0,
                                                    &cells->usedSpecialNum_1};
  // Layer 0 first; the first kind of the level, in cell order, not yet explained.
  for (int layer = 0; layer < 2; ++layer)
    for (int kind : *used[layer])
      if (!keys::Read(prefs, keys::Tutorial(layer, kind))) return OpenBubbleTutorial(layer, kind);
  return false;
}

bool GameManager::OpenBubbleTutorial(int layer, int kind) {
  specialNum = layer;
  tutorialNum = kind;
  const BubbleTutorialTexts texts = GetTutorial_BubbleDesc(layer, kind);
  const std::optional<std::string> picture = GetTutorial_BubbleSprite(layer, kind);
  // An empty name is how GetTutorial_BubbleDesc reports a kind without an entry. These checks come
  // before the first widget is touched, so a refusal leaves the popup and the shooter as they
  // were.
  if (texts.name.empty() || !picture || !tutorialBubble || !context_.windowStack) {
    // A kind without an entry or a picture is not explained.
    tutorialNum = -1;
    // With tutorialNum back at -1, TutorialShowed returns early and writes no mark for this kind.
    return false;
  }
  if (tutorialBubbleImage) tutorialBubbleImage->SetSprite(*picture);
  if (tutorialBubbleName) tutorialBubbleName->SetText(texts.name);
  if (tutorialBubbleDesc) tutorialBubbleDesc->SetText(texts.description);
  if (context_.shooter) context_.shooter->ShootAbleFalse();
  context_.windowStack->Open_Popup_Aim(*tutorialBubble, false);
  OpenWindow(Window::Tutorial);
  return true;
}

GameManager::BubbleTutorialTexts GameManager::GetTutorial_BubbleDesc(int specialNum1,
                                                                     int specialNum2) const {
  const BubbleTutorialText* entry = FindBubbleTutorial(specialNum1, specialNum2);
  if (!entry) return {};
  if (!context_.textCatalog) return {std::string(entry->name), std::string(entry->description)};
  return {context_.textCatalog->Text(entry->name), context_.textCatalog->Text(entry->description)};
}

std::optional<std::string> GameManager::GetTutorial_BubbleSprite(int specialNum1,
                                                                 int specialNum2) const {
  std::string picture = TutorialBubblePicture(specialNum1, specialNum2);
  if (!engine().Sprites().Contains(picture)) return std::nullopt;
  return picture;
}

void GameManager::TutorialShowed() {
  if (specialNum < 0 || tutorialNum < 0) return;
  engine::PrefsStore& prefs = engine().Prefs();
  auto mark = [&prefs, this](int kind) {
    keys::Write(prefs, keys::Tutorial(specialNum, kind), true);
  };
  mark(tutorialNum);
  if (specialNum != 1) return;
  // Both chains share one tutorial, and so do all counters.
  if (tutorialNum == kind1::kChain) mark(kind1::kChainLock);
  // Explaining one counter marks the whole range, both ends included, so a later level with
  // another counter opens no popup for it.
  if (kind1::IsCounter(tutorialNum))
    for (int kind = kind1::kCounterFirst; kind <= kind1::kCounterLast; ++kind) mark(kind);
}

void GameManager::NextTutorialCheck() {
  // The first item popup still active takes the window and keeps shooting off; play resumes only
  // when the loop finds none.
  for (int num = item::kBomb; num <= item::kLaser; ++num) {
    const engine::Node* popup = ItemTutorialPopup(num);
    if (!popup || !popup->ActiveInHierarchy()) continue;
    OpenWindow(ItemTutorialWindow(num));
    if (context_.shooter) context_.shooter->ShootAbleFalse();
    return;
  }
  OpenWindow(Window::InGame);
  if (context_.shooter) context_.shooter->ShootAbleTrue();
}

}  // namespace game
