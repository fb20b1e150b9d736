/*
 * Places a node's rectangle from its parent's rectangle, two anchors, a pivot, an anchored
 * position and a size delta. The setters store their inputs and then run Apply, which derives the
 * size and local position, writes them to the node and passes a changed rectangle down to the
 * children. OnNodeMoved goes the other way, from node position back to anchored position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/Node.h"

namespace engine {

void RectTransform::SetAnchoredPosition(Vec2 position) {
  anchoredPosition_ = position;
  Apply();
}

void RectTransform::SetSizeDelta(Vec2 sizeDelta) {
  sizeDelta_ = sizeDelta;
  Apply();
}

void RectTransform::SetAnchors(Vec2 anchorMin, Vec2 anchorMax) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  Apply();
}

void RectTransform::SetPivot(Vec2 pivot) {
  pivot_ = pivot;
  Apply();
}

void RectTransform::SetOffsetMin(Vec2 offsetMin) {
  Vec2 shift = offsetMin - OffsetMin();
  sizeDelta_ -= shift;
  // Moves the pivot just enough to keep the max edge still: with pivot 0.5 and a shift of 10, the
  // size drops by 10 and the pivot moves by 5.
  anchoredPosition_ += shift.Scaled(Vec2::One() - pivot_);
  Apply();
}

void RectTransform::SetOffsetMax(Vec2 offsetMax) {
  Vec2 shift = offsetMax - OffsetMax();
  sizeDelta_ += shift;
  anchoredPosition_ += shift.Scaled(pivot_);
  Apply();
}

void RectTransform::Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition,
                        Vec2 sizeDelta) {
  anchorMin_ = anchorMin;
  anchorMax_ = anchorMax;
  pivot_ = pivot;
  anchoredPosition_ = anchoredPosition;
  sizeDelta_ = sizeDelta;
  Apply();
}

void RectTransform::GetWorldCorners(Vec2 corners[4]) const {
  Affine2 m = node().WorldMatrix();
  Vec2 lo = rect_.Min(), hi = rect_.Max();
  corners[0] = m.Apply(lo);
  corners[1] = m.Apply({lo.x, hi.y});
  corners[2] = m.Apply(hi);
  corners[3] = m.Apply({hi.x, lo.y});
}

void RectTransform::GetCornersIn(const Node& space, Vec2 corners[4]) const {
  GetWorldCorners(corners);
  Affine2 toSpace = space.WorldMatrix().Inverse();
  for (int i = 0; i < 4; ++i) corners[i] = toSpace.Apply(corners[i]);
}

void RectTransform::OnNodeMoved() {
  // Inverts the position sum in Apply; otherwise the next Apply would undo the move.
  anchoredPosition_ = node().LocalPosition() - AnchorReference(ParentRect());
}

engine::Rect RectTransform::ParentRect() const {
  Node* parent = node().Parent();
  return parent && parent->Rect() ? parent->Rect()->Rect() : engine::Rect{};
}

Vec2 RectTransform::AnchorReference(const engine::Rect& parent) const {
  Vec2 anchor = anchorMin_ + (anchorMax_ - anchorMin_).Scaled(pivot_);
  return parent.Min() + parent.Size().Scaled(anchor);
}

void RectTransform::Apply(bool relayoutChildren) {
  engine::Rect parent = ParentRect();
  Vec2 size = parent.Size().Scaled(anchorMax_ - anchorMin_) + sizeDelta_;
  // Relative to the pivot: width 180 with pivot 0.5 gives x = -90.
  engine::Rect rect{-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
  // Written straight into the node: going through SetLocalPosition would call OnNodeMoved.
  Vec2 position = AnchorReference(parent) + anchoredPosition_;
  bool moved = position != node().localPosition_ || rect != rect_;
  node().localPosition_ = position;
  if (moved) node().Stamp();  // caches of where nodes stand see the change
  // A pure move stops here, since children lay out from rect_, not from this node's position.
  if (rect == rect_ && !relayoutChildren) return;
  // Must precede the loop: children read it through ParentRect.
  rect_ = rect;
  for (auto& child : node().Children())
    if (child->Rect()) child->Rect()->Apply();
}

}  // namespace engine
