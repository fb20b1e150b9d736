#pragma once
// Lays the active children of its node out in a grid of equal cells.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class RectTransform;

enum class GridCorner { UpperLeft, UpperRight, LowerLeft, LowerRight };
enum class GridAxis { Horizontal, Vertical };
enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };

struct Padding {
  float left = 0, right = 0, top = 0, bottom = 0;
};

class GridLayout : public Component {
 public:
  Vec2 cellSize{100, 100};
  Vec2 spacing;
  Padding padding;
  /// The corner of the first cell.
  GridCorner startCorner = GridCorner::UpperLeft;
  /// Horizontal fills rows first, Vertical columns first.
  GridAxis startAxis = GridAxis::Horizontal;
  /// Where the block of cells sits inside the padded rectangle.
  TextAlign childAlignment = TextAlign::UpperLeft;
  /// Flexible fits as many columns (rows) as the width (height) allows, at least one.
  GridConstraint constraint = GridConstraint::Flexible;
  int constraintCount = 2;

  /// Places the active children (those with a rect) now; it also runs every update.
  void Layout();

 protected:
  void OnEnable() override { Layout(); }
  void Update() override { Layout(); }

 private:
  std::vector<RectTransform*> cells_;  // kept to spare an allocation per frame
};

}  // namespace engine
