/*
 * Moves a content rectangle inside a viewport by drag, wheel, glide and spring, and keeps linked
 * scrollbars in step. Both rectangles are measured in the viewport's local space, and
 * CalculateOffset turns them into the shift that closes a gap at the view's edge. Drag and wheel
 * handlers place the content directly; Update then glides or springs it, or derives the glide
 * velocity while a drag lasts. It ends by comparing position and bounds with those of the previous
 * update, and reports a difference to the scrollbars and listeners.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float At(const Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// Resistance when the content is pulled past its end: less and less give the further it goes.
float RubberDelta(float overStretch, float viewSize) {
  if (viewSize <= 0) return 0;
  // The result approaches viewSize but never exceeds it: a pull of 100 in a view of 200 gives 200
  // x (1 - 1 / 1.275), about 43.
  float magnitude = (1 - 1 / (std::abs(overStretch) * 0.55f / viewSize + 1)) * viewSize;
  return overStretch < 0 ? -magnitude : magnitude;
}

// A critically damped spring toward target in about smoothTime seconds.
float SmoothDamp(float current, float target, float& speed, float smoothTime, float dt) {
  // The floor keeps omega finite when elasticity is zero.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2 / smoothTime;
  float x = omega * dt;
  float decay = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float temp = (speed + omega * change) * dt;
  speed = (speed - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True once the step has crossed the target; landing on it and dropping the speed prevents an
  // overshoot.
  if ((target - current > 0) == (output > target)) {
    output = target;
    speed = 0;
  }
  return output;
}

}  // namespace

const Node& ScrollRect::ViewportNode() const {
  return viewport ? viewport->node() : node();
}

ScrollRect::Bounds ScrollRect::ViewBounds() const {
  const Node& view = ViewportNode();
  Rect r = view.Rect() ? view.Rect()->Rect() : Rect{};
  return {r.Min(), r.Max()};
}

ScrollRect::Bounds ScrollRect::ContentBounds() const {
  if (!content) return {};
  Vec2 corners[4];
  content->GetCornersIn(ViewportNode(), corners);
  Rect r = BoundsOf(corners);
  Bounds b{r.Min(), r.Max()};
  Bounds view = ViewBounds();
  Vec2 pivot = content->Pivot();
  for (int axis = 0; axis < 2; ++axis) {
    // Only content smaller than the view is grown, each axis on its own, so later code can treat
    // the bounds as filling the view.
    float excess = At(view.Size(), axis) - At(b.Size(), axis);
    if (excess <= 0) continue;
    // The pivot decides where the added room goes. Content at 0..100 in a view 300 high with pivot
    // y 1 has an excess of 200 and a centre of 50 - 100 = -50, giving -200..100: the top edge
    // holds and the room is added below.
    float centre = (At(b.min, axis) + At(b.max, axis)) / 2 - excess * (At(pivot, axis) - 0.5f);
    At(b.min, axis) = centre - At(view.Size(), axis) / 2;
    At(b.max, axis) = centre + At(view.Size(), axis) / 2;
  }
  return b;
}

Vec2 ScrollRect::CalculateOffset(Vec2 delta) const {
  Vec2 offset;
  if (movementType == MovementType::Unrestricted || !content) return offset;
  Bounds c = ContentBounds(), v = ViewBounds();
  c.min += delta;
  c.max += delta;
  // ContentBounds is at least as large as the view, so an axis can show a gap on one side only. A
  // locked axis keeps a zero offset.
  if (horizontal) {
    if (c.min.x > v.min.x)
      offset.x = v.min.x - c.min.x;
    else if (c.max.x < v.max.x)
      offset.x = v.max.x - c.max.x;
  }
  if (vertical) {
    if (c.max.y < v.max.y)
      offset.y = v.max.y - c.max.y;
    else if (c.min.y > v.min.y)
      offset.y = v.min.y - c.min.y;
  }
  return offset;
}

// Callers check content for null first. A locked axis keeps its present coordinate, and an
// unchanged position is not set again.
void ScrollRect::SetContentPosition(Vec2 position) {
  Vec2 now = content->AnchoredPosition();
  if (!horizontal) position.x = now.x;
  if (!vertical) position.y = now.y;
  if (position != now) content->SetAnchoredPosition(position);
}

float ScrollRect::Normalized(int axis) const {
  Bounds c = ContentBounds(), v = ViewBounds();
  float hidden = At(c.Size(), axis) - At(v.Size(), axis);
  if (hidden <= 0.001f) return At(v.min, axis) > At(c.min, axis) + 0.001f ? 1.f : 0.f;
  // Content at -50..250 in a view at 0..200 hides 100 units, 50 of them before the view's start,
  // which reads 0.5.
  return (At(v.min, axis) - At(c.min, axis)) / hidden;
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetNormalized(position.x, 0);
  SetNormalized(position.y, 1);
}

void ScrollRect::SetNormalized(float value, int axis) {
  if (!content) return;
  Bounds c = ContentBounds(), v = ViewBounds();
  float hidden = At(c.Size(), axis) - At(v.Size(), axis);
  // The inverse of Normalized: with content at -50..250, a view at 0..200 and value 1, the shift
  // is 0 - 100 + 50 = -50, which brings the right or top edges together.
  float shift = At(v.min, axis) - value * hidden - At(c.min, axis);
  // A negligible shift returns early and leaves the glide velocity untouched.
  if (std::abs(shift) <= 0.01f) return;
  Vec2 position = content->AnchoredPosition();
  At(position, axis) += shift;
  content->SetAnchoredPosition(position);
  At(velocity, axis) = 0;
}

void ScrollRect::OnBeginDrag(const UiPointer& p) {
  if (!content) return;
  dragging_ = true;
  // From where the finger went down, so the content stays under it past the drag threshold.
  cursorStart_ = ScreenToLocal(engine(), ViewportNode(), p.pressScreen);
  contentStart_ = content->AnchoredPosition();
}

void ScrollRect::OnDrag(const UiPointer& p) {
  if (!dragging_ || !content) return;
  Vec2 cursor = ScreenToLocal(engine(), ViewportNode(), p.screen);
  // Measured from the start of the drag rather than added up event by event, so rounding does not
  // build up.
  Vec2 position = contentStart_ + (cursor - cursorStart_);
  Vec2 offset = CalculateOffset(position - content->AnchoredPosition());
  // The full correction first puts the content at the edge; elastic movement then gives part of it
  // back. With an offset of -100 in a view of 200 the content ends about 43 units past the edge
  // instead of 100.
  position += offset;
  if (movementType == MovementType::Elastic) {
    Vec2 view = ViewBounds().Size();
    if (offset.x != 0) position.x -= RubberDelta(offset.x, view.x);
    if (offset.y != 0) position.y -= RubberDelta(offset.y, view.y);
  }
  SetContentPosition(position);
}

void ScrollRect::OnScroll(Vec2 delta) {
  if (!content) return;
  Vec2 d{delta.x, -delta.y};  // the wheel going up brings the content's top into view
  if (vertical && !horizontal) {
    // With a single free axis the larger of the two wheel movements drives it, so a sideways wheel
    // also scrolls a vertical list.
    if (std::abs(d.x) > std::abs(d.y)) d.y = d.x;
    d.x = 0;
  }
  if (horizontal && !vertical) {
    if (std::abs(d.y) > std::abs(d.x)) d.x = d.y;
    d.y = 0;
  }
  Vec2 position = content->AnchoredPosition() + d * scrollSensitivity;
  // Elastic content may be wheeled past its end here; Update springs it back.
  if (movementType == MovementType::Clamped)
    position += CalculateOffset(position - content->AnchoredPosition());
  SetContentPosition(position);
}

void ScrollRect::Update() {
  if (!content) return;
  float dt = engine().GetTime().UnscaledDeltaTime();
  Vec2 offset = CalculateOffset({});
  if (!dragging_ && (offset != Vec2{} || velocity != Vec2{})) {
    Vec2 position = content->AnchoredPosition();
    for (int axis = 0; axis < 2; ++axis) {
      float& speed = At(velocity, axis);
      // The spring takes over the glide's speed, so content that coasts past its end slows and
      // returns without a jump.
      if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
        At(position, axis) = SmoothDamp(At(position, axis), At(position, axis) + At(offset, axis),
                                        speed, elasticity, dt);
        if (std::abs(speed) < 1) speed = 0;
      } else if (inertia) {
        // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135 a speed of
        // 1000 falls to 135 after one second.
        speed *= std::pow(decelerationRate, dt);
        if (std::abs(speed) < 1) speed = 0;
        At(position, axis) += speed * dt;
      } else {
        speed = 0;
      }
    }
    if (movementType == MovementType::Clamped)
      position += CalculateOffset(position - content->AnchoredPosition());
    SetContentPosition(position);
  }
  if (dragging_ && inertia) {
    // prevPosition_ still holds the previous update's position, so this must run before it is
    // refreshed below.
    Vec2 dragVelocity = (content->AnchoredPosition() - prevPosition_) / dt;
    // Blending smooths uneven pointer movement: a frame of 0.016 s moves the velocity 16% toward
    // the latest drag speed, and holding still before release drains it.
    velocity = Vec2::Lerp(velocity, dragVelocity, std::min(1.f, dt * 10));
  }
  Bounds contentBounds = ContentBounds(), view = ViewBounds();
  Vec2 position = content->AnchoredPosition();
  // Bounds are compared too, so resizing the content or view updates the scrollbars even when the
  // position stays.
  if (position != prevPosition_ || contentBounds != prevContent_ || view != prevView_) {
    // Stored before listeners run, so a move made by a listener is noticed in the next update.
    prevPosition_ = position;
    prevContent_ = contentBounds;
    prevView_ = view;
    UpdateScrollbars();
    onValueChanged.Invoke(NormalizedPosition());
  }
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity = {};
  PointerHandler::OnDisable();
}

void ScrollRect::Link(Scrollbar*& slot, Scrollbar* scrollbar, int axis) {
  slot = scrollbar;
  if (!scrollbar) return;
  std::weak_ptr<bool> alive = alive_;
  scrollbar->onValueChanged.AddListener([this, alive, scrollbar, axis](float value) {
    Scrollbar* linked = axis == 0 ? horizontalScrollbar_ : verticalScrollbar_;
    if (!alive.expired() && linked == scrollbar) SetNormalized(value, axis);
  });
  UpdateScrollbars();
}

void ScrollRect::UpdateScrollbars() {
  Bounds c = ContentBounds(), v = ViewBounds();
  Vec2 offset = CalculateOffset({});
  Scrollbar* bars[2] = {horizontalScrollbar_, verticalScrollbar_};
  for (int axis = 0; axis < 2; ++axis) {
    if (!bars[axis]) continue;
    float contentSize = At(c.Size(), axis);
    // Overshoot shortens the handle: a view of 200 over content of 400 gives 0.5, but 0.4 while
    // pulled 40 past the end.
    float visible = At(v.Size(), axis) - std::abs(At(offset, axis));
    bars[axis]->SetSize(contentSize > 0 ? Clamp01(visible / contentSize) : 1);
    // Notifying would send the value back through the linked listener to SetNormalized, which
    // could move the content and stop its glide.
    bars[axis]->SetValueWithoutNotify(Normalized(axis));
  }
}

}  // namespace engine
