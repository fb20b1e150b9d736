#pragma once
// 2D physics over Box2D. (Placeholder: the full physics world replaces this.)

namespace engine {

class PhysicsWorld {
 public:
  /// Step 2 of a frame: advances by dt seconds (nothing when dt is 0), then runs trigger-enter
  /// callbacks.
  void Step(float dt);
};

}  // namespace engine
