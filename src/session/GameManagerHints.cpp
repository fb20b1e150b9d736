// The first-play hints of levels 1 to 3 and the item tutorials.

#include <algorithm>

#include "board/BubbleKinds.h"
#include "common/AudioManager.h"
#include "common/GlobalDefine.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace game {

namespace {

constexpr std::array kItemTutorialKeys{keys::kTutorialBomb, keys::kTutorialRainbow,
                                       keys::kTutorialLightning, keys::kTutorialLaser};
constexpr std::array kItemTutorialWindows{Window::TutorialBomb, Window::TutorialRainbow,
                                          Window::TutorialLightning, Window::TutorialLaser};
// The hint of level 3 teaches the swap button.
constexpr int kSwapHint = 2;

void SetActive(engine::Node* node, bool active) {
  if (node) node->SetActive(active);
}

bool IsItem(int num) {
  return num >= item::kBomb && num <= item::kLaser;
}

// The middle of a UI node's rectangle, or a world node's position, in screen pixels.
engine::Vec2 ScreenCentre(engine::Engine& engine, const engine::Node& node) {
  const engine::Vec2 local = node.Rect() ? node.Rect()->Rect().Center() : engine::Vec2{};
  return engine::UiToScreen(engine, node).Apply(local);
}

}  // namespace

void GameManager::MoveHoles(const std::vector<engine::Node*>& holes, const engine::Node* target) {
  if (!target) return;
  const engine::Vec2 screen = ScreenCentre(engine(), *target);
  for (engine::Node* hole : holes)
    if (hole && hole->Parent())
      hole->SetLocalPosition(engine::ScreenToLocal(engine(), *hole->Parent(), screen));
}

// The hints are not stored: levels 1 to 3 show theirs on every play. A daily mission's boards
// are other puzzles whatever their numbers, so they show none.
bool GameManager::LevelTutorialCheck() {
  if (csvReader.isLevelEditor || InDailyMission()) return false;
  const auto& levels = GlobalDefine::TutorialLevel;
  const auto found = std::find(levels.begin(), levels.end(), level);
  if (found == levels.end()) return false;
  const int hint = int(found - levels.begin());
  if (hint == kSwapHint) MoveHoles(UnmaskPositionChangeButton, swapButton);
  SetActive(levelTutorialBox[static_cast<size_t>(hint)], true);
  return true;
}

bool GameManager::ItemTutorialCheck() {
  if (InDailyMission() || level <= GlobalDefine::TutorialLevel.back()) return false;
  itemTutorialNum = item::kNone;
  if (context_.shooter) context_.shooter->itemTutorialNum = itemTutorialNum;
  engine::PrefsStore& prefs = engine().Prefs();
  // A scene without the tutorials' popups (a headless play) has none to open.
  for (int num = item::kBomb; num <= item::kLaser; ++num) {
    if (!itemUseAble[static_cast<size_t>(num)] || !ItemTutorialPopup(num) ||
        keys::Read(prefs, kItemTutorialKeys[static_cast<size_t>(num)]))
      continue;
    OpenItemTutorial(num);
    return true;
  }
  return false;
}

void GameManager::OpenItemTutorial(int num) {
  const size_t k = static_cast<size_t>(num);
  // Counted as shown at once, even if the player leaves the level now.
  keys::Write(engine().Prefs(), kItemTutorialKeys[k], true);
  itemTutorialNum = num;
  OpenWindow(ItemTutorialWindow(num));

  BubbleShooter* shooter = context_.shooter;
  const std::array holes{&UnmaskPositionBomb, &UnmaskPositionRainbow, &UnmaskPositionLightning,
                         &UnmaskPositionLaser};
  if (num == item::kBomb || num == item::kLaser)
    MoveHoles(UnmaskPositionShooter, shooter ? &shooter->node() : nullptr);
  MoveHoles(*holes[k], shooter ? shooter->itemUseButton[k] : nullptr);

  isShowItemTutorialPopup = true;
  engine::Node& popup = *ItemTutorialPopup(num);
  if (context_.windowStack)
    context_.windowStack->Open_Popup_Aim(popup, false);
  else
    popup.SetActive(true);

  if (!shooter) return;
  shooter->itemTutorialNum = num;
  // The bomb and the laser come free with a full gauge; the rainbow and the lightning are free
  // as the item taught, which their buttons show.
  if (num == item::kBomb || num == item::kLaser) {
    const int gauge = num == item::kBomb ? 0 : 1;
    shooter->itemGaugeValue[static_cast<size_t>(gauge)] = 0.5f;
    shooter->ItemGaugeUp(gauge, 1);
  }
  shooter->Item_Show();
}

Window GameManager::ItemTutorialWindow(int num) {
  return kItemTutorialWindows[static_cast<size_t>(num)];
}

engine::Node* GameManager::ItemTutorialPopup(int num) const {
  switch (num) {
    case item::kBomb:
      return tutorialBomb;
    case item::kRainbow:
      return tutorialRainbow;
    case item::kLightning:
      return tutorialLightning;
    case item::kLaser:
      return tutorialLaser;
    default:
      return nullptr;
  }
}

void GameManager::ItemTutorialSplash() {
  if (!IsItem(itemTutorialNum)) return;
  if (context_.shooter) context_.shooter->ShootAbleFalse();
  if (isShowItemTutorialPopup) ItemTutorialPopupGone();
}

void GameManager::ItemTutorialPopupGone() {
  isShowItemTutorialPopup = false;
  OpenWindow(Window::InGame);
  if (context_.shooter) context_.shooter->ShootAbleTrue();
}

}  // namespace game
