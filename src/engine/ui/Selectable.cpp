#include "engine/ui/Selectable.h"

#include <cmath>

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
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
  return parent && parent->Rect() ? *parent : self;
}

// Where the pointer is along the track, 0 at the start of the direction, 1 at its end.
float FractionAlong(const Node& track, SlideDirection d, Vec2 screen) {
  Engine& e = track.GetScene()->GetEngine();
  Vec2 local = ScreenToLocal(e, track, screen);
  Rect r = track.Rect()->Rect();
  int axis = AxisOf(d);
  float length = axis == 0 ? r.width : r.height;
  float t = length > 0 ? (At(local, axis) - (axis == 0 ? r.x : r.y)) / length : 0;
  return IsReversed(d) ? 1 - t : t;
}

// Anchors the rect over [from, to] along the direction and over the whole cross axis.
void SetSpan(RectTransform& rect, SlideDirection d, float from, float to) {
  Vec2 lo{0, 0}, hi{1, 1};
  int axis = AxisOf(d);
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
  for (const Node* n = &node(); n; n = n->Parent())
    if (auto* group = n->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  return true;
}

// --- Button ---

void Button::OnPointerClick(const UiPointer&) {
  if (IsInteractable()) Invoke();
}

// --- Toggle ---

Toggle* ToggleGroup::ActiveToggle() const {
  for (Toggle* t : scene().FindObjectsOfType<Toggle>())
    if (t->group == this && t->IsOn()) return t;
  return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
  for (Toggle* t : scene().FindObjectsOfType<Toggle>(true))
    if (t->group == this) t->SetIsOn(false);
}

void Toggle::SetIsOn(bool on) {
  Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
  Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
  if (on == isOn_) return;
  isOn_ = on;
  if (on && group && node().GetScene())
    for (Toggle* other : scene().FindObjectsOfType<Toggle>(true))
      if (other != this && other->group == group) other->Set(false, notify);
  UpdateGraphic();
  if (notify) onValueChanged.Invoke(on);
}

void Toggle::UpdateGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(const UiPointer&) {
  if (!IsInteractable()) return;
  if (isOn_ && group && !group->allowSwitchOff) return;
  SetIsOn(!isOn_);
}

// --- Slider ---

void Slider::SetValue(float value) {
  Set(value, true);
}
void Slider::SetValueWithoutNotify(float value) {
  Set(value, false);
}

void Slider::Set(float value, bool notify) {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  value = std::clamp(value, lo, hi);
  if (wholeNumbers) value = std::round(value);
  if (value == value_) return;
  value_ = value;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(value_);
}

float Slider::NormalizedValue() const {
  return maxValue == minValue ? 0 : Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float normalized) {
  SetValue(minValue + (maxValue - minValue) * Clamp01(normalized));
}

void Slider::UpdateVisuals() {
  float t = NormalizedValue();
  if (fillRect) SetSpan(*fillRect, direction, 0, t);
  if (handleRect) SetSpan(*handleRect, direction, t, t);
}

void Slider::SetFromPointer(const UiPointer& p) {
  if (!IsInteractable()) return;
  const Node& track = TrackOf(node(), handleRect ? handleRect : fillRect);
  SetNormalizedValue(Clamp01(FractionAlong(track, direction, p.screen)));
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
  float start = value_ * (1 - size_);
  if (handleRect) SetSpan(*handleRect, direction, start, start + size_);
}

void Scrollbar::OnPointerDown(const UiPointer& p) {
  if (!IsInteractable()) return;
  float at = FractionAlong(TrackOf(node(), handleRect), direction, p.screen);
  float start = value_ * (1 - size_);
  bool onHandle = at >= start && at <= start + size_;
  grabOffset_ = onHandle ? at - (start + size_ / 2) : 0;
  if (!onHandle) OnDrag(p);
}

void Scrollbar::OnDrag(const UiPointer& p) {
  if (!IsInteractable()) return;
  float at = FractionAlong(TrackOf(node(), handleRect), direction, p.screen) - grabOffset_;
  SetValue(size_ < 1 ? (at - size_ / 2) / (1 - size_) : 0);
}

}  // namespace engine
