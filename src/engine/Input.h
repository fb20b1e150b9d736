#pragma once
// Input events of a frame. The window backend (or a script, or a test) pushes events; the
// engine hands each frame's events to the dispatcher in the order they arrived.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/Math.h"

namespace engine {

enum class PointerPhase { Down, Move, Up };

/// A mouse button or a finger. Screen positions are pixels, origin at the top left.
struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int pointerId = 0;  // 0 = mouse or first finger
  Vec2 screen;
};

/// Keys the game cares about; other keys arrive as Other with their backend code.
enum class Key {
  Other,
  Escape,
  Enter,
  Backspace,
  Delete,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Space,
  Z,
  Y,
  S
};

struct KeyEvent {
  Key key = Key::Other;
  int code = 0;  // the backend's key code, for Key::Other
  bool down = true;
  bool repeat = false;
  bool ctrl = false, shift = false;
};

struct WheelEvent {
  Vec2 delta;  // positive y scrolls up
  Vec2 screen;
};

/// Text typed into a focused input field (UTF-8).
struct TextEvent {
  std::string text;
};

using InputEvent = std::variant<PointerEvent, KeyEvent, WheelEvent, TextEvent>;

class Input {
 public:
  /// Queues an event for the next frame.
  void Push(InputEvent event) { pending_.push_back(std::move(event)); }
  /// Step 1 of a frame: the queued events become this frame's events, in order, up to a
  /// pointer's second press change (a down and its up): that one and all after it wait for
  /// the next frame, so every press, however short, is held for at least one frame.
  void BeginFrame();
  const std::vector<InputEvent>& FrameEvents() const { return frame_; }

  /// Whether a pointer is held down, and where it was last seen.
  bool PointerHeld() const { return pointerHeld_; }
  Vec2 PointerPosition() const { return pointerPosition_; }
  /// True during the frame in which the back key (Escape) went down.
  bool BackPressedThisFrame() const;

 private:
  std::vector<InputEvent> pending_;
  std::vector<InputEvent> frame_;
  std::vector<int> changedPointers_;  // pointers that went down or up this frame
  bool pointerHeld_ = false;
  Vec2 pointerPosition_{};
};

}  // namespace engine
