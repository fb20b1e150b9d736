#pragma once
// Components that take pointer events from the event system. The event system gives each
// event to the nearest handler (on the node hit or above it) that declares that event.

#include "engine/Math.h"
#include "engine/ui/UiComponent.h"

namespace engine {

/// One pointer as the handlers see it; positions are screen pixels (origin top left).
struct UiPointer {
  int pointerId = 0;
  Vec2 screen;
  Vec2 pressScreen;  // where the pointer went down
  Vec2 delta;        // since the previous event of this pointer
};

class PointerHandler : public UiComponent {
 public:
  explicit PointerHandler(Role role = Role::Other) : UiComponent(role) {}
  /// Event kinds a handler takes (bits of HandledEvents).
  enum : int { kPress = 1, kClick = 2, kDrag = 4, kScroll = 8 };
  virtual int HandledEvents() const = 0;

  /// kPress: the pointer went down on it, and later went up (wherever it is then).
  virtual void OnPointerDown(const UiPointer&) {}
  virtual void OnPointerUp(const UiPointer&) {}
  /// kClick: down and up on this same handler, without a drag taken by another handler.
  virtual void OnPointerClick(const UiPointer&) {}
  /// kDrag: the pointer went down on it (a drag may follow); then the drag itself, which
  /// begins once the pointer moved past the drag threshold.
  virtual void OnPotentialDrag(const UiPointer&) {}
  virtual void OnBeginDrag(const UiPointer&) {}
  virtual void OnDrag(const UiPointer&) {}
  virtual void OnEndDrag(const UiPointer&) {}
  /// kScroll: the mouse wheel turned over it (positive y scrolls up).
  virtual void OnScroll(Vec2) {}

 protected:
  /// A handler that stops being live drops any pointer it holds: call it from overrides.
  void OnDisable() override;
};

}  // namespace engine
