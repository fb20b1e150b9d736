#pragma once
// Pointer and key dispatch. (Placeholder: the UI event system replaces this.)

namespace engine {

class Engine;

class EventSystem {
 public:
  /// Step 3 of a frame: hands the frame's input events to UI, then world targets, then keys.
  void Dispatch(Engine& engine);
};

}  // namespace engine
