#pragma once
// Controls the player presses: buttons and scrollbars.

#include "engine/Math.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiEvent.h"

namespace engine {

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

/// Which way a scrollbar grows.
enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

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
