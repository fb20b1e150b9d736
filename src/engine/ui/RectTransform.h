#pragma once
// UI layout rectangle of a node. Its anchors are fractions of the parent's rectangle; the
// pivot (a fraction of the own rectangle) is the node's local origin, and anchoredPosition is
// the pivot's offset from the anchor reference point. The node's local position follows from
// these and the parent rectangle, so the ordinary node world matrix (with the node's own
// rotation and scale) places UI nodes. All values are in canvas units, y up.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

class RectTransform : public Component {
 public:
  Vec2 AnchorMin() const { return anchorMin_; }
  Vec2 AnchorMax() const { return anchorMax_; }
  Vec2 Pivot() const { return pivot_; }
  Vec2 AnchoredPosition() const { return anchoredPosition_; }
  Vec2 SizeDelta() const { return sizeDelta_; }
  /// anchoredPosition - sizeDelta x pivot: the lower-left corner's offset from the lower-left
  /// anchor.
  Vec2 OffsetMin() const { return anchoredPosition_ - sizeDelta_.Scaled(pivot_); }
  /// The upper-right corner's offset from the upper-right anchor.
  Vec2 OffsetMax() const { return anchoredPosition_ + sizeDelta_.Scaled(Vec2::One() - pivot_); }

  /// Moves the pivot relative to the anchors; the size stays.
  void SetAnchoredPosition(Vec2 position);
  /// The size is the anchors' span of the parent plus sizeDelta; children are laid out again.
  void SetSizeDelta(Vec2 sizeDelta);
  /// Anchored position and size delta stay as they are (so the rectangle follows the anchors).
  void SetAnchors(Vec2 anchorMin, Vec2 anchorMax);
  /// Anchored position and size delta stay, so the rectangle moves around the new pivot.
  void SetPivot(Vec2 pivot);
  /// Moves only the lower-left corner (the upper-right one stays).
  void SetOffsetMin(Vec2 offsetMin);
  /// Moves only the upper-right corner (the lower-left one stays).
  void SetOffsetMax(Vec2 offsetMax);
  /// Sets anchors, pivot, position and size at once, laying out once.
  void Set(Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 anchoredPosition, Vec2 sizeDelta);

  /// The rectangle in the node's local space (the pivot at the origin).
  engine::Rect Rect() const { return rect_; }
  Vec2 Size() const { return rect_.Size(); }
  /// Corners in the scene's world space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vec2 corners[4]) const;
  /// Corners in the local space of an ancestor (or any node), same order.
  void GetCornersIn(const Node& space, Vec2 corners[4]) const;

  /// The node's local position was set directly: anchoredPosition follows it.
  void OnNodeMoved();
  /// The node moved under another parent keeping its layout: lays it out in the new parent.
  void OnParentChanged() { Apply(); }

 protected:
  void Awake() override { Apply(true); }

 private:
  engine::Rect ParentRect() const;
  Vec2 AnchorReference(const engine::Rect& parent) const;
  /// Places the node from the layout values; lays children out again when the rect changed.
  void Apply(bool relayoutChildren = false);

  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_{};
  Vec2 sizeDelta_{100, 100};
  engine::Rect rect_{-50, -50, 100, 100};
};

}  // namespace engine
