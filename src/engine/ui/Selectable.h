#pragma once
// Controls the player presses: buttons, toggles, sliders and scrollbars.

#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Graphic;
class RectTransform;

/// A pointer handler that can be made inert (interactable false, or a canvas group above it
/// with interactable false).
class Selectable : public PointerHandler {
 public:
  bool interactable = true;
  /// Interactable, live, and not inside a non-interactable canvas group.
  bool IsInteractable() const;
};

class Button : public Selectable {
 public:
  UiEvent<> onClick;

  /// Runs the click handlers as a player's click would (even when not interactable: this is
  /// the call for code).
  void Invoke() { onClick.Invoke(); }

  int HandledEvents() const override { return kPress | kClick; }
  void OnPointerClick(const UiPointer&) override;
};

class Toggle;

/// Keeps at most one of its toggles on (exactly one unless allowSwitchOff).
class ToggleGroup : public Component {
 public:
  bool allowSwitchOff = false;
  /// The first live toggle of the group that is on, or null.
  Toggle* ActiveToggle() const;
  /// Switches every toggle of the group off (they notify).
  void SetAllTogglesOff();
};

class Toggle : public Selectable {
 public:
  UiEvent<bool> onValueChanged;
  /// Shown (enabled) while the toggle is on.
  Graphic* graphic = nullptr;
  /// Optional group; the toggle joins it as it is.
  ToggleGroup* group = nullptr;

  bool IsOn() const { return isOn_; }
  /// Changes the state and notifies when it changed; switching on turns the group's others off.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  int HandledEvents() const override { return kPress | kClick; }
  /// Flips the state; a group that does not allow switching off keeps its on toggle on.
  void OnPointerClick(const UiPointer&) override;

 protected:
  void OnEnable() override { UpdateGraphic(); }

 private:
  void Set(bool on, bool notify);
  void UpdateGraphic();
  bool isOn_ = false;
};

/// Which way a slider or scrollbar grows.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  SlideDirection direction = SlideDirection::LeftToRight;
  /// Stretched from the start up to the value (its anchors are set).
  RectTransform* fillRect = nullptr;
  /// Anchored at the value.
  RectTransform* handleRect = nullptr;
  UiEvent<float> onValueChanged;

  float Value() const { return value_; }
  /// Clamped to min..max (and rounded with wholeNumbers); notifies when it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// 0..1 between min and max (0 when they are equal).
  float NormalizedValue() const;
  void SetNormalizedValue(float normalized);
  /// Places the fill and the handle for the current value.
  void UpdateVisuals();

  int HandledEvents() const override { return kPress | kDrag; }
  /// Pressing or dragging sets the value under the pointer (along the handle's or fill's
  /// parent rectangle, else the slider's own).
  void OnPointerDown(const UiPointer& p) override { SetFromPointer(p); }
  void OnDrag(const UiPointer& p) override { SetFromPointer(p); }

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  void Set(float value, bool notify);
  void SetFromPointer(const UiPointer& p);
  float value_ = 0;
};

class Scrollbar : public Selectable {
 public:
  SlideDirection direction = SlideDirection::LeftToRight;
  /// Anchored over [value x (1 - size), value x (1 - size) + size] of its parent.
  RectTransform* handleRect = nullptr;
  UiEvent<float> onValueChanged;

  float Value() const { return value_; }
  /// Clamped to 0..1; notifies when it changed.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  /// The handle's share of the track, 0..1.
  float Size() const { return size_; }
  void SetSize(float size);
  void UpdateVisuals();

  int HandledEvents() const override { return kPress | kDrag; }
  /// Grabs the handle where it was pressed (or centres it under the pointer).
  void OnPointerDown(const UiPointer& p) override;
  void OnDrag(const UiPointer& p) override;

 protected:
  void OnEnable() override { UpdateVisuals(); }

 private:
  void Set(float value, bool notify);
  float value_ = 0;
  float size_ = 0.2f;
  float grabOffset_ = 0;  // pointer minus handle centre along the axis, in track units
};

}  // namespace engine
