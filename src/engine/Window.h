#pragma once
// The desktop window's event pump and main loop.

#include <cstdint>
#include <limits>
#include <map>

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
  /// Handles one event: pointer, key, wheel, text, resize (updates the screen) and quit
  /// (requests the engine to quit); others are ignored.
  void Handle(const SDL_Event& event);

 private:
  int FingerPointer(int64_t fingerId, bool down);

  Engine& engine_;
  int buttonsHeld_ = 0;
  std::map<int64_t, int> fingers_;  // SDL finger id -> pointer id
};

/// Runs the window until quit (or for the given real seconds): pumps events, runs fixed 60 Hz
/// logic frames from the real time that passed (at most 5 per loop, so a stall does not spiral)
/// and shows one frame per loop.
void RunWindowLoop(Engine& engine, SdlRenderer& renderer,
                   double seconds = std::numeric_limits<double>::infinity());

}  // namespace engine
