#pragma once
// A scroll view: the player drags (or wheels) its content inside the viewport; released, the
// content glides on and slows down, and springs back (elastic) or stops (clamped) at the ends.

#include <memory>

#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;
class Scrollbar;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public PointerHandler {
 public:
  ScrollRect() : PointerHandler(Role::Scroll) {}
  /// The moving rectangle (normally a child of the viewport).
  RectTransform* content = nullptr;
  /// The visible window; null = the scroll view's own rectangle. It clips the content.
  RectTransform* viewport = nullptr;
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  /// Spring-back time of elastic movement, seconds.
  float elasticity = 0.1f;
  bool inertia = true;
  /// Fraction of the speed kept after one second of gliding.
  float decelerationRate = 0.135f;
  /// Canvas units per wheel step.
  float scrollSensitivity = 1;
  /// Canvas units per second of the content's glide.
  Vec2 velocity;
  /// Raised, with the normalised position, in the update after the content moved.
  UiEvent<Vec2> onValueChanged;

  /// (0, 0) = content at its left and bottom edge in view, (1, 1) = right and top. A content
  /// smaller than the view reads 0 (or 1 when pushed past its start).
  Vec2 NormalizedPosition() const {
    return {HorizontalNormalizedPosition(), VerticalNormalizedPosition()};
  }
  float HorizontalNormalizedPosition() const { return Normalized(0); }
  float VerticalNormalizedPosition() const { return Normalized(1); }
  /// Moves the content there at once and stops its glide along that axis.
  void SetNormalizedPosition(Vec2 position);
  void SetVerticalNormalizedPosition(float value) { SetNormalized(value, 1); }
  void StopMovement() { velocity = {}; }
  /// The node whose rectangle clips the content.
  const Node& ViewportNode() const;

  /// Links a scrollbar both ways (null unlinks); its size follows the visible share.
  void SetHorizontalScrollbar(Scrollbar* scrollbar) { Link(horizontalScrollbar_, scrollbar, 0); }
  void SetVerticalScrollbar(Scrollbar* scrollbar) { Link(verticalScrollbar_, scrollbar, 1); }

  int HandledEvents() const override { return kDrag | kScroll; }
  void OnPotentialDrag(const UiPointer&) override { velocity = {}; }
  void OnBeginDrag(const UiPointer& p) override;
  void OnDrag(const UiPointer& p) override;
  void OnEndDrag(const UiPointer&) override { dragging_ = false; }
  void OnScroll(Vec2 delta) override;

 protected:
  /// Glide, spring back, clamp, then report a moved content.
  void Update() override;
  void OnDisable() override;

 private:
  struct Bounds {
    Vec2 min, max;
    Vec2 Size() const { return max - min; }
    bool operator==(const Bounds&) const = default;
  };
  Bounds ViewBounds() const;
  /// The content's rectangle in the viewport's space, grown to the view where it is smaller.
  Bounds ContentBounds() const;
  /// How far the content, moved by delta, must move back to fill the view (zero unrestricted).
  Vec2 CalculateOffset(Vec2 delta) const;
  void SetContentPosition(Vec2 position);
  float Normalized(int axis) const;
  void SetNormalized(float value, int axis);
  void Link(Scrollbar*& slot, Scrollbar* scrollbar, int axis);
  void UpdateScrollbars();

  Scrollbar* horizontalScrollbar_ = nullptr;
  Scrollbar* verticalScrollbar_ = nullptr;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // guards scrollbar listeners
  bool dragging_ = false;
  Vec2 cursorStart_, contentStart_;
  Vec2 prevPosition_;
  Bounds prevContent_, prevView_;
};

}  // namespace engine
