#include "ui/LevelMap.h"

#include <cmath>

#include <fmt/format.h>

#include "common/AudioManager.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Prefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "progress/PlayerPrefsKeys.h"
#include "session/GameManager.h"
#include "ui/LevelMapButton.h"
#include "ui/LevelMapList.h"

namespace game {

using engine::Vec2;

namespace {

/// The canvas height the map's numbers were made for.
constexpr float kReferenceHeight = 1280;
constexpr float kRowHeight = LevelMap::kLevelLength * LevelMap::kButtonsPerRow;

int Trunc(float v) {
  return static_cast<int>(std::trunc(v));
}

engine::RectTransform& Stretch(engine::Node& node) {
  auto& rect = node.AddComponent<engine::RectTransform>();
  rect.Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {});
  return rect;
}

// The map's scroll view stops at the level limit as soon as a drag or the wheel pushes past it.
// Were the content set back only after the view's own update, the view would take that
// correction for the finger's motion: a drag held at the limit then flung the map back toward
// level 1 when let go. A drag stopped at the limit goes on from there, so the map follows the
// finger as soon as it turns back.
class MapScrollView final : public engine::ScrollRect {
 public:
  LevelMap* map = nullptr;

  void OnDrag(const engine::UiPointer& p) override {
    ScrollRect::OnDrag(p);
    if (!map || !map->ClampScroll()) return;
    engine::UiPointer fromHere = p;
    fromHere.pressScreen = p.screen;
    OnBeginDrag(fromHere);
  }
  void OnScroll(engine::Vec2 delta) override {
    ScrollRect::OnScroll(delta);
    if (map) map->ClampScroll();
  }
};

engine::Image& Picture(engine::Node& node, const char* sprite, Vec2 size) {
  node.AddComponent<engine::RectTransform>().SetSizeDelta(size);
  auto& image = node.AddComponent<engine::Image>();
  image.SetSprite(sprite);
  image.raycastTarget = false;
  return image;
}

}  // namespace

// --- the rules ---

int LevelMap::TargetLevel(int clearLevel, int levelCount) {
  return clearLevel < levelCount ? clearLevel + 1 : clearLevel;
}

float LevelMap::ScrollPositionFor(float cellSize, int clearLevel) {
  return cellSize * ScrollController::kRowCount - kLevelLength * static_cast<float>(clearLevel) +
         kStartPadding;
}

int LevelMap::ScrollLimitFor(float cellSize, float canvasHeight, int levelCount) {
  return Trunc(cellSize) * ScrollController::kRowCount + Trunc(canvasHeight - kReferenceHeight) +
         550 - Trunc(kLevelLength * static_cast<float>(levelCount));
}

Vec2 LevelMap::CloudPositionFor(float cellSize, int levelCount) {
  return {0, kLevelLength * static_cast<float>(levelCount) -
                 cellSize * (ScrollController::kRowCount / 2) + 250};
}

bool LevelMap::IsLevelLocked(int level, int clearLevel, int levelCount, bool levelEditor) {
  return level > levelCount || (!levelEditor && level > clearLevel + 1);
}

// --- progress as stored ---

int LevelMap::ClearLevel() const {
  return keys::Read(engine().Prefs(), keys::kClearLevel);
}

int LevelMap::StarCount(int level) const {
  return keys::Read(engine().Prefs(), keys::ClearStarCount(level));
}

int LevelMap::LevelCount() const {
  GameManager* gm = Game();
  return gm ? gm->levelCount : 0;
}

LevelSummary LevelMap::SummaryOf(int level) const {
  GameManager* gm = Game();
  return gm ? LevelCatalog::SummaryOf(gm->levelSummaries, level) : LevelSummary{};
}

GameManager* LevelMap::Game() const {
  return gameManager;
}

float LevelMap::CellSize() const {
  return scrollController ? scrollController->defaultCellSize : kRowHeight;
}

// --- building ---

// Built in code rather than from a layout file: the scroll view is the map's own ScrollRect (it
// stops at the level limit, see MapScrollView) and its rows are made by the recycling list as
// the view needs them, laid out for the screen's shape; the cloud, the marker and the shortcut
// ride on that content.
LevelMap& LevelMap::Build(engine::Node& parent, GameManager& gameManager) {
  engine::Node& root = parent.AddChild("LevelMap");
  Stretch(root);

  engine::Node& view = root.AddChild("ScrollView");
  Stretch(view);
  view.AddComponent<engine::Image>().color = engine::Color::Clear();  // takes the drags
  view.AddComponent<engine::RectMask>();
  auto& scroll = view.AddComponent<MapScrollView>();
  scroll.horizontal = false;
  engine::Node& content = view.AddChild("Content");
  content.AddComponent<engine::RectTransform>().SetPivot({0, 1});
  scroll.content = content.Rect();

  auto& list = view.AddComponent<ScrollController>();
  list.defaultCellSize = kRowHeight;
  list.spacing = 0;
  list.contentPadding.bottom = kStartPadding;
  list.activePadding = kRowHeight;  // a row of margin: the nudges of LevelScrollPosSet open no gap

  // The cloud and the marker ride over the rows (the locked buttons above the last level pass
  // under the cloud), in a layer the size of the content that stays its last child.
  engine::Node& overlay = content.AddChild("Overlay");
  Stretch(overlay);
  engine::Node& cloud = overlay.AddChild("ComingSoonCloud");
  Picture(cloud, "UI_LevelMap_ComingSoon", {500, 250});
  engine::Node& marker = overlay.AddChild("CurrentLevelPoint");
  Picture(marker, "UI_LevelMap_Marker", {120, 120});
  list.lastSiblingLock = overlay.Rect();

  engine::Node& shortcut = root.AddChild("ShortcutButton");
  shortcut.AddComponent<engine::RectTransform>().Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 40},
                                                     {300, 110});
  shortcut.AddComponent<engine::Image>().SetSprite("UI_LevelMap_Shortcut");
  auto& button = shortcut.AddComponent<engine::Button>();
  engine::Node& label = shortcut.AddChild("Label");
  Stretch(label);
  auto& text = label.AddComponent<engine::Text>();
  text.alignment = engine::TextAlign::MiddleCenter;
  text.raycastTarget = false;
  engine::Node& badge = shortcut.AddChild("Hard");
  Picture(badge, "UI_LevelMap_ShortcutHard", {80, 40})
      .node()
      .Rect()
      ->SetAnchoredPosition({110, 45});

  // Added after the scroll view, so each frame's clamp follows the view's glide.
  auto& map = root.AddComponent<LevelMap>();
  map.gameManager = &gameManager;
  list.cellObject = [&map](engine::Node& n) -> BaseCell<ScrollItem>& {
    ScrollCell& row = ScrollCell::Build(n, map, kButtonsPerRow, kRowHeight);
    row.ResolutionSet(map.rowRatio);
    return row;
  };
  scroll.map = &map;
  map.scrollRect = &scroll;
  map.scrollContents = content.Rect();
  map.scrollController = &list;
  map.comingSoonCloud = cloud.Rect();
  map.currentLevelPoint = marker.Rect();
  map.m_oShortcutBtnText = &text;
  map.m_oShortcutBtnHard = &badge;
  button.onClick.AddListener([&map] { map.OnTouchShortcutBtn(); });
  return map;
}

// --- operations ---

void LevelMap::SetLevelCount() {
  SetScrollLimit();
  if (comingSoonCloud)
    comingSoonCloud->SetAnchoredPosition(CloudPositionFor(CellSize(), LevelCount()));
}

void LevelMap::ResolutionSet(float ratio) {
  rowRatio = ratio;
  if (scrollController)
    for (RecycleCell* cell : scrollController->Cells())
      if (auto* row = dynamic_cast<ScrollCell*>(cell)) row->ResolutionSet(ratio);
  SetScrollLimit();
}

void LevelMap::SetScrollLimit() {
  const auto* canvas = node().GetComponentInParent<engine::Canvas>();
  float height = canvas ? canvas->RootCanvas().Size().y : kReferenceHeight;
  scrollLimit = ScrollLimitFor(CellSize(), height, LevelCount());
}

void LevelMap::RefreshButtons() {
  for (LevelButtonManager* button : levelButtonPool) button->ButtonUpdate();
}

void LevelMap::RefreshShortcut() {
  int clearLevel = ClearLevel();
  int target = TargetLevel(clearLevel, LevelCount());
  GameManager* gm = Game();
  if (m_oShortcutBtnText)
    m_oShortcutBtnText->SetText(gm ? gm->LevelTitle(target) : fmt::format("Level {0}", target));
  if (m_oShortcutBtnHard) m_oShortcutBtnHard->SetActive(SummaryOf(clearLevel + 1).difficulty == 1);
}

void LevelMap::LevelScrollPosSet() {
  RefreshShortcut();
  int clearLevel = ClearLevel();
  if (!scrollContents) return;
  previousScrollPosition = scrollContents->AnchoredPosition().y;
  scrollContents->SetAnchoredPosition({0, ScrollPositionFor(CellSize(), clearLevel)});
  if (scrollRect) scrollRect->onValueChanged.Invoke(scrollRect->NormalizedPosition());
  if (clearLevel < 17 || !scrollController) return;
  float y = scrollContents->AnchoredPosition().y;
  if (y < previousScrollPosition)
    scrollController->CallMoveCellLastToFirst();
  else if (y > previousScrollPosition)
    scrollController->CallMoveCellFirstToLast();
}

void LevelMap::ScrollViewMovingCheck() {
  ClampScroll();
  MoveMarker();
}

bool LevelMap::ClampScroll() {
  if (!scrollContents || scrollContents->AnchoredPosition().y >= static_cast<float>(scrollLimit))
    return false;
  scrollContents->SetAnchoredPosition({0, static_cast<float>(scrollLimit)});
  if (scrollRect) scrollRect->StopMovement();
  return true;
}

void LevelMap::OnTouchShortcutBtn() {
  if (scrollRect) scrollRect->StopMovement();
  MissionWindowOpen(TargetLevel(ClearLevel(), LevelCount()));
}

void LevelMap::MissionWindowOpen(int level) {
  GameManager* gm = Game();
  bool editor = gm && gm->csvReader.isLevelEditor;
  if (IsLevelLocked(level, ClearLevel(), LevelCount(), editor)) {
    if (gm) {
      if (gm->Context().audio) gm->Context().audio->ErrorSoundPlay();
      gm->VibrationLight();
    }
    return;
  }
  if (openMissionWindow)
    openMissionWindow(level);
  else
    engine::log::Info(fmt::format("LevelMap: no mission window to open level {}", level));
}

void LevelMap::FollowButton(LevelButtonManager& button) {
  currentLevelButton = &button;
  MoveMarker();
}

void LevelMap::ReleaseButton(const LevelButtonManager& button) {
  if (currentLevelButton != &button) return;
  currentLevelButton = nullptr;
  MoveMarker();
}

void LevelMap::MoveMarker() {
  if (!currentLevelPoint) return;
  const engine::RectTransform* button =
      currentLevelButton ? currentLevelButton->node().Rect() : nullptr;
  // A row left outside the list hides without redrawing its buttons.
  const bool shown = button && button->node().ActiveInHierarchy();
  currentLevelPoint->node().SetActive(shown);
  if (!shown) return;
  // On the button's centre: the side columns' buttons hang from their outer edge.
  Vec2 corners[4];
  button->GetWorldCorners(corners);
  currentLevelPoint->node().SetWorldPosition(Vec2::Lerp(corners[0], corners[2], 0.5f));
}

void LevelMap::OnDestroy() {
  for (LevelButtonManager* button : levelButtonPool) button->levelMap = nullptr;
  levelButtonPool.clear();
}

}  // namespace game
