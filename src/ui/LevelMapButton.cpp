/*
 * Builds a level button from stacked child images and switches them to match the player's
 * progress. A button joins its map's pool when it wakes and leaves it when destroyed, and the map
 * redraws its pool through ButtonUpdate. That reads the stored progress from the map, lets LookFor
 * turn it into a plain value, applies the value to the child nodes and tells the map whether the
 * marker belongs here. Taps go back to the map, which decides whether the level may open.
 */
#include "ui/LevelMapButton.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <fmt/format.h>

#include "engine/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "ui/LevelMap.h"

namespace game {

using engine::Vec2;

namespace {

constexpr Vec2 kButtonSize{110, 110};

/// A child image filling a size at an offset from the button's centre.
engine::Node& Part(engine::Node& parent, const char* name, std::string_view sprite, Vec2 size,
                   Vec2 position = {}) {
  engine::Node& n = parent.AddChild(name);
  n.AddComponent<engine::RectTransform>().Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position,
                                              size);
  auto& image = n.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  // The art ignores raycasts, so taps reach the clear hit area on the button's own node.
  image.raycastTarget = false;
  return n;
}

void SetShown(engine::Node* node, bool shown) {
  if (node) node->SetActive(shown);
}

}  // namespace

LevelButtonManager& LevelButtonManager::Build(engine::Node& node, LevelMap& map) {
  node.Rect()->SetSizeDelta(kButtonSize);
  auto& hitArea = node.AddComponent<engine::Image>();
  hitArea.color = engine::Color::Clear();
  auto& button = node.AddComponent<engine::Button>();
  auto& b = node.AddComponent<LevelButtonManager>(map);
  button.onClick.AddListener([&b] { b.LevelStart(); });

  // The glow is the first child so that the look states lie over it.
  b.noweffect = &Part(node, "NowEffect", "UI_LevelButton_Glow", {170, 170});
  b.nomal = &Part(node, "Nomal", "UI_LevelButton_Normal", kButtonSize);
  b.now = &Part(node, "Now", "UI_LevelButton_Now", kButtonSize);
  b.hard = &Part(node, "Hard", "UI_LevelButton_Hard", kButtonSize);
  b.none_hard = &Part(node, "NoneHard", "UI_LevelButton_HardLocked", kButtonSize);
  b.none = &Part(node, "None", "UI_LevelButton_Locked", kButtonSize);
  // Each sprite stands for a whole star count, so the three share one position and at most one is
  // shown.
  for (int k = 1; k <= 3; ++k)
    b.starObject[k - 1] = &Part(node, fmt::format("Star{}", k).c_str(),
                                fmt::format("UI_LevelButton_Star{}", k), {100, 40}, {0, -55});
  b.gift = &Part(node, "Gift", "UI_LevelButton_Gift", {50, 50}, {45, 45});
  b.pixelMark = &Part(node, "Large", "UI_LevelButton_Large", {50, 50}, {-45, 45});

  engine::Node& label = node.AddChild("Label");
  label.AddComponent<engine::RectTransform>().Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  b.levelLabel = &label.AddComponent<engine::Text>();
  b.levelLabel->alignment = engine::TextAlign::MiddleCenter;
  b.levelLabel->fontSize = 40;
  b.levelLabel->raycastTarget = false;
  return b;
}

bool LevelButtonManager::HasGift(int level, int clearLevel) {
  if (clearLevel >= level) return false;
  // Level 60 has a gift and level 50 has none; level 40 still goes by the table.
  if (level > kGiftTableTop) return level % kGiftEvery == 0;
  const auto& table = LevelCatalog::kClearRewardTable;
  return std::find(std::begin(table), std::end(table), level) != std::end(table);
}

LevelButtonLook LevelButtonManager::LookFor(int level, int stars, int clearLevel, int levelCount,
                                            const LevelSummary& summary) {
  LevelButtonLook out;
  out.stars = std::clamp(stars, 0, 3);
  int next = clearLevel + 1;
  // Tested before the next level: with all 50 levels cleared, level 51 equals next but must stay
  // locked.
  if (level > levelCount)
    out.look = LevelLook::None;
  else if (level == next)
    out.look = LevelLook::Now;
  else if (level > next)
    out.look = LevelLook::None;
  else
    out.look = LevelLook::Nomal;
  // Set before the hard look can replace Now, so a hard next level keeps its glow.
  out.glow = out.look == LevelLook::Now;
  out.marker = level == LevelMap::TargetLevel(clearLevel, levelCount);
  out.gift = HasGift(level, clearLevel);
  // The summary counts only for existing levels. With 9 cleared, hard level 10 turns from Now to
  // Hard, and hard level 12 from None to NoneHard.
  if (level <= 0 || level > levelCount) return out;
  out.large = summary.isPixelLevel;
  if (summary.difficulty == 1) out.look = level > next ? LevelLook::NoneHard : LevelLook::Hard;
  return out;
}

void LevelButtonManager::Awake() {
  levelMap->levelButtonPool.push_back(this);
}

void LevelButtonManager::OnDestroy() {
  // The map clears this pointer when it goes first, leaving nothing to unregister from.
  if (!levelMap) return;
  std::erase(levelMap->levelButtonPool, this);
  levelMap->ReleaseButton(*this);
}

// RefreshButtons calls this while looping over the pool, so nothing here may add or remove a
// button.
void LevelButtonManager::ButtonUpdate() {
  if (levelLabel) levelLabel->SetText(std::to_string(level));
  if (!levelMap) return;
  int levelCount = levelMap->LevelCount();
  bool inRange = level > 0 && level <= levelCount;
  // The summary is looked up only for a level that exists.
  LevelSummary summary = inRange ? levelMap->SummaryOf(level) : LevelSummary{};
  difficulty = summary.difficulty;
  levelRewardCoin = summary.rewardCoin;
  levelRewardItem = summary.rewardItem;
  isPixelLevel = summary.isPixelLevel;
  LevelButtonLook look =
      LookFor(level, levelMap->StarCount(level), levelMap->ClearLevel(), levelCount, summary);
  starCount = look.stars;
  Show(look);
  if (look.marker)
    levelMap->FollowButton(*this);
  else
    levelMap->ReleaseButton(*this);
}

void LevelButtonManager::Show(const LevelButtonLook& look) {
  // Two stars show entry 1 alone; zero stars show none.
  for (int k = 0; k < 3; ++k) SetShown(starObject[k], look.stars == k + 1);
  const std::pair<engine::Node*, LevelLook> states[] = {{nomal, LevelLook::Nomal},
                                                        {now, LevelLook::Now},
                                                        {hard, LevelLook::Hard},
                                                        {none_hard, LevelLook::NoneHard},
                                                        {none, LevelLook::None}};
  for (auto [node, state] : states) SetShown(node, look.look == state);
  SetShown(noweffect, look.glow);
  SetShown(gift, look.gift);
  SetShown(pixelMark, look.large);
}

void LevelButtonManager::LevelStart() {
  // The level is read at the tap, so a recycled button opens the level it holds now.
  if (levelMap) levelMap->MissionWindowOpen(level);
}

}  // namespace game
