#include "engine/Input.h"

namespace engine {

void Input::BeginFrame() {
  frame_.swap(pending_);
  pending_.clear();
  for (const auto& event : frame_) {
    if (auto* p = std::get_if<PointerEvent>(&event)) {
      pointerPosition_ = p->screen;
      if (p->phase == PointerPhase::Down) pointerHeld_ = true;
      if (p->phase == PointerPhase::Up) pointerHeld_ = false;
    }
  }
}

bool Input::BackPressedThisFrame() const {
  for (const auto& event : frame_)
    if (auto* k = std::get_if<KeyEvent>(&event))
      if (k->key == Key::Escape && k->down && !k->repeat) return true;
  return false;
}

}  // namespace engine
