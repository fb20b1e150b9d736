#pragma once
// The rows of the level map: a recycling list of 1000 rows, each holding a fixed number of
// level buttons in level order from the bottom up.

#include <vector>

#include "engine/Math.h"
#include "ui/RecycleScroll.h"

namespace engine {
class RectTransform;
}  // namespace engine

namespace game {

class LevelButtonManager;
class LevelMap;

/// One data row of the map: its row number.
struct ScrollItem {
  int count = 0;
};

/// Row layout for a screen ratio (height / width): the backdrop's width and the x of the
/// buttons on the left side (the right side mirrors it).
struct RowLayout {
  float backgroundWidth = 0;
  float leftX = 0;
  float rightX = 0;

  bool operator==(const RowLayout&) const = default;
};

class ScrollCell : public BaseCell<ScrollItem> {
 public:
  /// Screens taller than this ratio (height / width) narrow the row.
  static constexpr float kWideRatio = 1.7778f;

  /// The row's buttons in level order; their number is the levels per row.
  std::vector<LevelButtonManager*> levelButtonManagers;
  std::vector<engine::RectTransform*> levelButtonsLeft;
  std::vector<engine::RectTransform*> levelButtonsRight;
  engine::RectTransform* background = nullptr;
  /// Screen ratio the row was last laid out for.
  float currentRatio = kWideRatio;
  float backgroundXInit = 400;
  float leftAnchoredXInit = 33;
  float rightAnchoredXInit = -33;

  /// Builds a row of buttonsPerRow buttons on node (which has its rectangle), rowHeight tall,
  /// one level every rowHeight / buttonsPerRow up the row, winding between the sides; the
  /// buttons belong to map.
  static ScrollCell& Build(engine::Node& node, LevelMap& map, int buttonsPerRow, float rowHeight);

  /// The layout for ratio r, rounded to four decimals (half to even): from kWideRatio up the
  /// row narrows with r; below it the initial values.
  RowLayout LayoutFor(float ratio) const;

  /// Button i (from 0) shows level item.count x N + i + 1, redrawn and shown.
  void UpdateContent(const ScrollItem& item) override;
  /// Lays the row out for the screen ratio; nothing without a backdrop or for the ratio it
  /// already has.
  void ResolutionSet(float ratio);
};

class ScrollController : public BaseController<ScrollItem> {
 public:
  /// Rows the map holds, whatever the level count.
  static constexpr int kRowCount = 1000;

  /// Kept first and last among the content's children after every cell operation (optional).
  engine::RectTransform* firstSiblingLock = nullptr;
  engine::RectTransform* lastSiblingLock = nullptr;

  /// The map's list runs from the bottom up.
  ScrollController() : BaseController(0, true) {}

  /// Each keeps the sibling locks in place.
  void CreateCell(int index) override;
  void MoveCellFirstToLast() override;
  void MoveCellLastToFirst() override;
  /// firstSiblingLock becomes the content's first child, lastSiblingLock its last, where set.
  void SetSibling();

 protected:
  /// Fills the data with rows 0 to 999 (which reloads the list from its first row).
  void Start() override;
};

}  // namespace game
