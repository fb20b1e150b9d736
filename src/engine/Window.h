#pragma once
// The desktop window's event pump and main loop.

#include <cstdint>
#include <limits>
#include <map>
#include <utility>

union SDL_Event;

namespace engine {

class Engine;
class SdlRenderer;
struct Screen;

/// Sets the screen to width x height pixels, keeping the safe area's top and bottom insets
/// (none on a desktop unless the run pretends a notch); insets taller than the screen shrink
/// to fit it.
void ResizeScreen(Screen& screen, int width, int height);

/// Turns SDL events into engine input. The mouse is pointer 0 and reports motion only while
/// a button is held (as a finger would); fingers get the lowest free pointer ids from 0.
class EventPump {
 public:
  explicit EventPump(Engine& engine) : engine_(engine) {}
  /// Handles every event SDL has queued.
  void PumpAll();
  /// Handles one event: pointer, key, wheel, text, resize (updates the screen), the window
  /// being shown or exposed, the app going to the background and back (a desktop window
  /// minimised or hidden, and back, too) and quit (requests the engine to quit); others are
  /// ignored.
  void Handle(const SDL_Event& event);
  /// Whether the window lost its pixels (shown, exposed, resized) since the last call.
  bool TakeExposed() { return std::exchange(exposed_, false); }

 private:
  int FingerPointer(int64_t fingerId, bool down);

  Engine& engine_;
  bool exposed_ = false;
  int buttonsHeld_ = 0;
  std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id
};

/// Fixed 60 Hz logic frames on a clock of seconds: how many are due, and when the next is.
class FramePacer {
 public:
  /// At most this many frames at once, so a stall does not spiral.
  static constexpr int kMaxFramesAtOnce = 5;

  explicit FramePacer(double now) : last_(now) {}
  /// The frames due by now since the last call (the time they took is spent).
  int FramesDue(double now);
  /// Seconds from now until the next frame is due; more than zero.
  double SecondsToNextFrame(double now) const;

 private:
  double last_;
  double pending_ = 0;  // seconds not yet spent on frames
};

/// Runs the window until quit (or for the given real seconds): pumps events, runs the logic
/// frames that are due (none while the app is in the background), shows the frame after them
/// only when it differs from the one shown (or the window lost its pixels), and sleeps until
/// the next frame is due.
void RunWindowLoop(Engine& engine, SdlRenderer& renderer,
                   double seconds = std::numeric_limits<double>::infinity());

}  // namespace engine
