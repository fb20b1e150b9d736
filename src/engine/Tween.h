#pragma once
// Tweens bound to nodes. (Placeholder: the full tween manager replaces this.)

namespace engine {

class Node;
class Time;

class TweenManager {
 public:
  /// Step 6 of a frame.
  void Advance(const Time& time);
  /// Kills every tween bound to the node (the node is going away).
  void KillTarget(const Node* node);
};

}  // namespace engine
