/*
 * Keeps a body's settings in plain fields and passes each change on to the Box2D body while one
 * exists. Enabling joins the physics world of the scene; disabling or destruction leaves it.
 * Velocities are read from the live body, since a simulation step changes them there, and from the
 * fields otherwise.
 */
#include "engine/Rigidbody.h"

#include "engine/Collider.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/PhysicsBox2d.h"
#include "engine/Scene.h"

namespace engine {

Rigidbody::~Rigidbody() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
  if (node().GetScene()) scene().Physics().Add(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Rigidbody::SetType(BodyType type) {
  type_ = type;
  if (body_) body_->SetType(ToB2(type));
}

Vec2 Rigidbody::Velocity() const {
  return body_ ? FromB2(body_->GetLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec2 velocity) {
  velocity_ = velocity;
  if (body_) body_->SetLinearVelocity(ToB2(velocity));
}

float Rigidbody::AngularVelocity() const {
  return body_ ? body_->GetAngularVelocity() * kRad2Deg : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(float degreesPerSecond) {
  angularVelocity_ = degreesPerSecond;
  // Box2D counts in radians: 90 degrees per second goes in as about 1.571.
  if (body_) body_->SetAngularVelocity(degreesPerSecond * kDeg2Rad);
}

void Rigidbody::SetGravityScale(float scale) {
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody::SetFixedRotation(bool fixed) {
  fixedRotation_ = fixed;
  if (body_) body_->SetFixedRotation(fixed);
}

}  // namespace engine
