/*
 * Implements press and drag behaviour for buttons and scrollbars, and decides whether a control
 * responds. A scrollbar turns the pointer's screen position into a fraction of its track and that
 * fraction into a value. The value and size together determine the handle's anchors, so a change
 * to either redraws the handle through UpdateVisuals.
 */
#include "engine/ui/Selectable.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

int AxisOf(SlideDirection d) {
  return d == SlideDirection::LeftToRight || d == SlideDirection::RightToLeft ? 0 : 1;
}

bool IsReversed(SlideDirection d) {
  return d == SlideDirection::RightToLeft || d == SlideDirection::TopToBottom;
}

float& At(Vec2& v, int axis) {
  return axis == 0 ? v.x : v.y;
}

// The rectangle a handle slides along: the handle's parent, else the control's own node.
const Node& TrackOf(const Node& self, const RectTransform* moving) {
  Node* parent = moving ? moving->node().Parent() : nullptr;
  // FractionAlong reads the track's rectangle unchecked, so the control's own node needs one when
  // this falls back to it.
  return parent && parent->Rect() ? *parent : self;
}

// Where the pointer is along the track, 0 at the start of the direction, 1 at its end.
float FractionAlong(const Node& track, SlideDirection d, Vec2 screen) {
  Engine& e = track.GetScene()->GetEngine();
  Vec2 local = ScreenToLocal(e, track, screen);
  Rect r = track.Rect()->Rect();
  int axis = AxisOf(d);
  float length = axis == 0 ? r.width : r.height;
  // Not clamped: a pointer beyond the track gives less than 0 or more than 1, and Set limits the
  // resulting value.
  float t = length > 0 ? (At(local, axis) - (axis == 0 ? r.x : r.y)) / length : 0;
  return IsReversed(d) ? 1 - t : t;
}

// Anchors the rect over [from, to] along the direction and over the whole cross axis.
void SetSpan(RectTransform& rect, SlideDirection d, float from, float to) {
  Vec2 lo{0, 0}, hi{1, 1};
  int axis = AxisOf(d);
  // A reversed direction mirrors the span: 0.2..0.5 becomes 0.5..0.8.
  At(lo, axis) = IsReversed(d) ? 1 - to : from;
  At(hi, axis) = IsReversed(d) ? 1 - from : to;
  rect.SetAnchors(lo, hi);
}

}  // namespace

void PointerHandler::OnDisable() {
  if (node().GetScene()) engine().Events().Release(*this);
}

bool Selectable::IsInteractable() const {
  if (!interactable || !IsActiveAndEnabled()) return false;
  // The walk starts at the control's own node, so a group there counts as well as those above.
  for (const Node* n = &node(); n; n = n->Parent())
    if (auto* group = n->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  return true;
}

// --- Button ---

void Button::OnPointerClick(const UiPointer&) {
  if (IsInteractable()) Invoke();
}

// --- Scrollbar ---

void Scrollbar::SetValue(float value) {
  Set(value, true);
}
void Scrollbar::SetValueWithoutNotify(float value) {
  Set(value, false);
}

void Scrollbar::Set(float value, bool notify) {
  value = Clamp01(value);
  // Compared after clamping, so asking for 1.2 at value 1 changes nothing and notifies nobody.
  if (value == value_) return;
  value_ = value;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float size) {
  size_ = Clamp01(size);
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  // The handle travels only the free part of the track: value 0.5 with size 0.2 covers 0.4..0.6.
  float start = value_ * (1 - size_);
  if (handleRect) SetSpan(*handleRect, direction, start, start + size_);
}

void Scrollbar::OnPointerDown(const UiPointer& p) {
  if (!IsInteractable()) return;
  float at = FractionAlong(TrackOf(node(), handleRect), direction, p.screen);
  float start = value_ * (1 - size_);
  bool onHandle = at >= start && at <= start + size_;
  // Set before OnDrag uses it. Pressing a 0.4..0.6 handle at 0.45 stores -0.05, so it does not
  // jump; a press elsewhere stores 0 and centres the handle there.
  grabOffset_ = onHandle ? at - (start + size_ / 2) : 0;
  if (!onHandle) OnDrag(p);
}

void Scrollbar::OnDrag(const UiPointer& p) {
  if (!IsInteractable()) return;
  float at = FractionAlong(TrackOf(node(), handleRect), direction, p.screen) - grabOffset_;
  // Inverts the handle placement: centre 0.7 with size 0.2 gives 0.6 / 0.8 = 0.75. A full-size
  // handle has no travel, and dividing by it would fail.
  SetValue(size_ < 1 ? (at - size_ / 2) / (1 - size_) : 0);
}

}  // namespace engine
