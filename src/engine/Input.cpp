/*
 * Splits the queue of pushed events into frames and keeps the pointer state that follows from
 * them.
 */
#include "engine/Input.h"

#include <algorithm>
#include <iterator>

namespace engine {

void Input::BeginFrame() {
  changedPointers_.clear();
  auto end = pending_.begin();
  for (; end != pending_.end(); ++end) {
    auto* p = std::get_if<PointerEvent>(&*end);
    if (!p || p->phase == PointerPhase::Move) continue;
    // A queued down, up and down of pointer 0 take three frames, one each; moves, keys, wheel and
    // text never end a frame.
    if (std::ranges::find(changedPointers_, p->pointerId) != changedPointers_.end()) break;
    changedPointers_.push_back(p->pointerId);
  }
  // The taken events are moved from, so they must leave pending_ at once; the rest keep their
  // order.
  frame_.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(end));
  pending_.erase(pending_.begin(), end);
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
