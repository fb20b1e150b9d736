#pragma once
// A rigid body on a node: the colliders on its node and below move with it. A dynamic or
// kinematic body writes its position back to its node after each step; moving the node by hand
// moves the body there at the next step or query.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

class b2Body;

namespace engine {

class Collider;
class PhysicsWorld;

/// Contacts need a dynamic body on one side: static and kinematic colliders
/// never meet each other.
enum class BodyType {
  Static,     // never moves by itself; follows its node
  Kinematic,  // moves by its velocity only; pushes dynamic bodies, feels nothing
  Dynamic,    // moves by velocity, gravity and contacts
};

class Rigidbody : public Component {
 public:
  explicit Rigidbody(BodyType type = BodyType::Dynamic) : type_(type) {}
  ~Rigidbody() override;

  BodyType Type() const { return type_; }
  void SetType(BodyType type);
  /// World units per second; the last value the body had while out of the world.
  Vec2 Velocity() const;
  void SetVelocity(Vec2 velocity);
  /// Degrees per second, counter-clockwise; contacts leave it alone while rotation is fixed.
  float AngularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// Multiplies the world's gravity for this body (0: no gravity). Default 1.
  float GravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  /// Fixed rotation (the default): contacts never turn the body.
  bool FixedRotation() const { return fixedRotation_; }
  void SetFixedRotation(bool fixed);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class PhysicsWorld;

  BodyType type_;
  Vec2 velocity_{};
  float angularVelocity_ = 0;
  float gravityScale_ = 1;
  bool fixedRotation_ = true;

  // World state, kept by PhysicsWorld.
  PhysicsWorld* world_ = nullptr;
  b2Body* body_ = nullptr;
  std::vector<Collider*> colliders_;  // attached, in attach order
  Vec2 nodePosition_{};               // where the node stood after the last sync or write-back
  float nodeRotation_ = 0;
};

}  // namespace engine
