/*
 * Builds rows of level buttons and renumbers them as the list recycles. Build makes a row's
 * backdrop and buttons once; UpdateContent then gives the same buttons new level numbers for
 * whichever data row the cell takes, and ResolutionSet shifts the side buttons and the backdrop
 * when the screen ratio changes. The controller supplies the row numbers and restores the order of
 * the two lock nodes after each cell operation.
 */
#include "ui/LevelMapList.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/Node.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "ui/LevelMapButton.h"

namespace game {

using engine::Vec2;

namespace {

enum class Side { Centre, Left, Right };
// The path winds up the row: centre, right, centre, left, and again.
constexpr Side kPath[] = {Side::Centre, Side::Right, Side::Centre, Side::Left};

// Keeps y, which holds the button's place in the level order.
void SetX(engine::RectTransform& rect, float x) {
  rect.SetAnchoredPosition({x, rect.AnchoredPosition().y});
}

}  // namespace

ScrollCell& ScrollCell::Build(engine::Node& node, LevelMap& map, int buttonsPerRow,
                              float rowHeight) {
  auto& cell = node.AddComponent<ScrollCell>();
  engine::Node& backdrop = node.AddChild("Background");
  cell.background = &backdrop.AddComponent<engine::RectTransform>();
  cell.background->SetSizeDelta({cell.backgroundXInit, rowHeight});
  auto& image = backdrop.AddComponent<engine::Image>();
  image.SetSprite("UI_LevelMap_Row");
  // Keeps the backdrop out of hit tests, so it cannot catch touches meant for the buttons.
  image.raycastTarget = false;

  // Buttons sit in the middle of equal slices around the row's centre: with rowHeight 400 and 4
  // buttons, step is 100 and y runs -150, -50, 50, 150.
  float step = rowHeight / static_cast<float>(buttonsPerRow);
  for (int i = 0; i < buttonsPerRow; ++i) {
    engine::Node& n = node.AddChild(fmt::format("LevelButton_{}", i));
    auto& rect = n.AddComponent<engine::RectTransform>();
    cell.levelButtonManagers.push_back(&LevelButtonManager::Build(n, map));
    float y = -rowHeight / 2 + step * (static_cast<float>(i) + 0.5f);
    // The path restarts at the centre in each row, so rows join into an even winding when
    // buttonsPerRow is a multiple of 4.
    switch (kPath[i % std::size(kPath)]) {
      case Side::Centre:
        rect.SetAnchoredPosition({0, y});
        break;
      case Side::Left:
        rect.Set({0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {cell.leftAnchoredXInit, y}, rect.SizeDelta());
        cell.levelButtonsLeft.push_back(&rect);
        break;
      case Side::Right:
        rect.Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {cell.rightAnchoredXInit, y}, rect.SizeDelta());
        cell.levelButtonsRight.push_back(&rect);
        break;
    }
  }
  return cell;
}

RowLayout ScrollCell::LayoutFor(float ratio) const {
  // Four decimals, ties to even (the default rounding mode).
  double r = std::nearbyint(static_cast<double>(ratio) * 10000) / 10000;
  // The two cases meet almost without a jump: 16:9 rounds to 1.7778 and gives width 399.994 and x
  // 32.9995, against the initial 400 and 33. A ratio of 2 gives 340 and 28.2.
  if (r < 1.7778) return {backgroundXInit, leftAnchoredXInit, rightAnchoredXInit};
  auto x = static_cast<float>(71.4 - 21.6 * r);
  return {static_cast<float>(880 - 270 * r), x, -x};
}

void ScrollCell::UpdateContent(const ScrollItem& item) {
  int n = static_cast<int>(levelButtonManagers.size());
  for (int i = 0; i < n; ++i) {
    LevelButtonManager& button = *levelButtonManagers[i];
    // The level must be set before ButtonUpdate redraws. Row 2 with 4 buttons shows levels 9 to
    // 12.
    button.level = item.count * n + i + 1;
    button.ButtonUpdate();
    button.node().SetActive(true);
  }
}

void ScrollCell::ResolutionSet(float ratio) {
  // Compares the unrounded ratio, so a tiny change still lays the row out again, with the same
  // result if it rounds alike.
  if (!background || ratio == currentRatio) return;
  currentRatio = ratio;
  RowLayout layout = LayoutFor(ratio);
  background->SetSizeDelta({layout.backgroundWidth, background->SizeDelta().y});
  // Centre buttons stay at x 0 in either layout and are in neither list.
  for (engine::RectTransform* rect : levelButtonsLeft) SetX(*rect, layout.leftX);
  for (engine::RectTransform* rect : levelButtonsRight) SetX(*rect, layout.rightX);
}

void ScrollController::Start() {
  std::vector<ScrollItem> rows(kRowCount);
  for (int i = 0; i < kRowCount; ++i) rows[i].count = i;
  SetCellData(std::move(rows));
}

void ScrollController::CreateCell(int index) {
  // The base class changes the cells first; the locks are put back afterwards, as new or moved
  // cells may have displaced them.
  BaseController::CreateCell(index);
  SetSibling();
}

void ScrollController::MoveCellFirstToLast() {
  BaseController::MoveCellFirstToLast();
  SetSibling();
}

void ScrollController::MoveCellLastToFirst() {
  BaseController::MoveCellLastToFirst();
  SetSibling();
}

void ScrollController::SetSibling() {
  if (firstSiblingLock) firstSiblingLock->node().SetAsFirstSibling();
  if (lastSiblingLock) lastSiblingLock->node().SetAsLastSibling();
}

}  // namespace game
