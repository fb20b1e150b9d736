#pragma once
// Colliders: circle and box shapes on nodes, on a named physics layer, solid or trigger.
//
// A collider stands in its scene's physics world while it is active and enabled. It moves with
// the nearest rigidbody on its node or above; without one it is static and follows its node
// (the world notices when nodes move), and meets only dynamic bodies. Node scale and rotation
// shape it: a circle's radius grows with the larger scale axis.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// How a solid collider meets another: friction mixes as sqrt(a x b), bounciness as max(a, b).
struct PhysicsMaterial {
  float friction = 0.4f;
  /// 1 keeps the speed along the contact normal (a lossless wall needs friction 0 as well).
  float bounciness = 0;
};

class Collider;

class Collider : public Component {
 public:
  ~Collider() override;

  int Layer() const { return layer_; }
  /// 0..31; another value logs an error and keeps the layer. Touching contacts stay.
  void SetLayer(int layer);
  bool IsTrigger() const { return isTrigger_; }
  /// A trigger never pushes; queries may pass triggers over.
  void SetTrigger(bool trigger);
  /// Centre of the shape in the node's space.
  Vec2 Offset() const { return offset_; }
  void SetOffset(Vec2 offset);
  /// Applies to contacts that begin afterwards.
  void SetMaterial(PhysicsMaterial material);

  /// Free for the game (a kind, an index); physics never reads it.
  int userTag = 0;

 protected:
  enum class Kind { Circle, Box };
  Collider(Kind kind, Vec2 size, Vec2 offset);

  void OnEnable() override;
  void OnDisable() override;
  /// Width and height; a circle's radius is size.x.
  Vec2 Size() const { return size_; }
  /// Negative values log an error and become 0.
  void SetSize(Vec2 size, const char* field);

 private:
  friend class PhysicsWorld;
  friend class Rigidbody;

  Kind kind_;
  Vec2 size_;
  Vec2 offset_;
  int layer_ = 0;
  bool isTrigger_ = false;
  PhysicsMaterial material_;

  // World state, kept by PhysicsWorld.
  PhysicsWorld* world_ = nullptr;
  Rigidbody* rigidbody_ = nullptr;
  b2Body* body_ = nullptr;  // its own static body when rigidbody_ is null
  b2Fixture* fixture_ = nullptr;
  Affine2 frame_;        // node space to body space, as the shape was built
  uint64_t serial_ = 0;  // query order: when it entered the world
  size_t index_ = 0;     // in the world's collider list
};

class CircleCollider : public Collider {
 public:
  explicit CircleCollider(float radius = 0.5f, Vec2 offset = {})
      : Collider(Kind::Circle, {radius, radius}, offset) {}
  float Radius() const { return Size().x; }
  /// A negative radius logs an error and becomes 0.
  void SetRadius(float radius) { SetSize({radius, radius}, "radius"); }
};

class BoxCollider : public Collider {
 public:
  explicit BoxCollider(Vec2 size = {1, 1}, Vec2 offset = {}) : Collider(Kind::Box, size, offset) {}
  using Collider::Size;
  /// Width and height in the node's space; negative values log an error and become 0.
  void SetSize(Vec2 size) { Collider::SetSize(size, "size"); }
};

}  // namespace engine
