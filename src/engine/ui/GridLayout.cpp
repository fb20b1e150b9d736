/*
 * Places a node's active children that have a rect into equal cells. Each Layout starts afresh: it
 * collects the children, settles the column and row counts, aligns the block of cells, and then
 * writes every child's anchors, position and size. As it runs on enable and on every update, a
 * cell's rect set elsewhere is soon overwritten.
 */
#include "engine/ui/GridLayout.h"

#include <cmath>
#include "engine/Node.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// 0, 0.5 or 1 along each axis; y counts down from the top.
Vec2 AlignmentFraction(TextAlign a) {
  // Relies on TextAlign counting row by row from upper left: index 5 gives x = 2 * 0.5 = 1 and y =
  // 1 * 0.5 = 0.5, the middle right.
  int i = static_cast<int>(a);
  return {(i % 3) * 0.5f, (i / 3) * 0.5f};
}

// Rounds up for positive numbers: 7 children in rows of 3 need (7 + 2) / 3 = 3 rows.
int CeilDiv(int a, int b) {
  return (a + b - 1) / b;
}

}  // namespace

void GridLayout::Layout() {
  if (!node().Rect()) return;
  std::vector<RectTransform*>& children = cells_;
  children.clear();
  for (auto& child : node().Children())
    if (child->ActiveSelf() && child->Rect()) children.push_back(child->Rect());
  int n = static_cast<int>(children.size());
  if (n == 0) return;

  Vec2 size = node().Rect()->Size();
  Vec2 step = cellSize + spacing;
  // Callers add one spacing to the space because n cells have only n - 1 gaps: width 320 with
  // cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps a rounding error from losing
  // a cell that fits exactly.
  auto fit = [](float space, float stepLength) {
    return stepLength > 0 ? std::max(1, static_cast<int>(std::floor((space + 0.001f) / stepLength)))
                          : 1;
  };
  int countX = fit(size.x - padding.left - padding.right + spacing.x, step.x);
  int countY = fit(size.y - padding.top - padding.bottom + spacing.y, step.y);
  int fixed = std::max(1, constraintCount);
  if (constraint == GridConstraint::FixedColumnCount) countX = fixed, countY = CeilDiv(n, fixed);
  if (constraint == GridConstraint::FixedRowCount) countY = fixed, countX = CeilDiv(n, fixed);

  int perMainAxis = startAxis == GridAxis::Horizontal ? countX : countY;
  int columns, rows;
  // Counts are cut to what the children fill, so alignment works on the real block: 2 children
  // where 3 columns fit make 2 columns.
  if (startAxis == GridAxis::Horizontal) {
    columns = std::clamp(countX, 1, n);
    rows = std::clamp(countY, 1, CeilDiv(n, perMainAxis));
  } else {
    rows = std::clamp(countY, 1, n);
    columns = std::clamp(countX, 1, CeilDiv(n, perMainAxis));
  }

  Vec2 required{columns * cellSize.x + (columns - 1) * spacing.x,
                rows * cellSize.y + (rows - 1) * spacing.y};
  Vec2 align = AlignmentFraction(childAlignment);
  Vec2 start{padding.left + (size.x - padding.left - padding.right - required.x) * align.x,
             padding.top + (size.y - padding.top - padding.bottom - required.y) * align.y};
  bool fromRight = startCorner == GridCorner::UpperRight || startCorner == GridCorner::LowerRight;
  bool fromBottom = startCorner == GridCorner::LowerLeft || startCorner == GridCorner::LowerRight;

  for (int i = 0; i < n; ++i) {
    // With 3 cells along the main axis, child 4 is at column 1, row 1; child 5 is at column 2, row
    // 1 when filling rows first, and at column 1, row 2 when filling columns first.
    int col = startAxis == GridAxis::Horizontal ? i % perMainAxis : i / perMainAxis;
    int row = startAxis == GridAxis::Horizontal ? i / perMainAxis : i % perMainAxis;
    if (fromRight) col = columns - 1 - col;
    if (fromBottom) row = rows - 1 - row;
    RectTransform& cell = *children[i];
    Vec2 pivot = cell.Pivot();
    // Offsets from the parent's top-left corner, to the cell's pivot.
    float x = start.x + step.x * col + cellSize.x * pivot.x;
    float y = start.y + step.y * row + cellSize.y * (1 - pivot.y);
    // Both anchors sit at the parent's top-left corner, where rect y grows upwards, so the
    // downward offset is negated.
    cell.Set({0, 1}, {0, 1}, pivot, {x, -y}, cellSize);
  }
}

}  // namespace engine
