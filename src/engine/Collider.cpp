/*
 * Keeps a collider's shape, layer and material, and passes changes on to the physics world while
 * the collider stands in it. The setters store the new value first and then update the world or
 * the fixture; those pointers are null outside a world, so a change made there is only stored.
 */
#include "engine/Collider.h"

#include <box2d/box2d.h>

#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Scene.h"

namespace engine {
namespace {

Vec2 NonNegative(Vec2 size, const char* field) {
  if (size.x >= 0 && size.y >= 0) return size;
  log::Error("Physics: collider {} ({}, {}) is negative; 0 is used", field, size.x, size.y);
  // Only the negative axis is zeroed: (-1, 2) becomes (0, 2).
  return {std::max(size.x, 0.f), std::max(size.y, 0.f)};
}

}  // namespace

Collider::Collider(Kind kind, Vec2 size, Vec2 offset)
    : kind_(kind),
      size_(NonNegative(size, kind == Kind::Circle ? "radius" : "size")),
      offset_(offset) {}

Collider::~Collider() {
  if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
  if (node().GetScene()) scene().Physics().Add(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Remove(*this);
}

void Collider::SetLayer(int layer) {
  if (layer < 0 || layer >= PhysicsWorld::kLayerCount) {
    log::Error("Physics: collider layer {} on \"{}\" is not a layer (0..31)", layer, node().Path());
    return;
  }
  layer_ = layer;
  if (world_) world_->Refilter(*this);
}

void Collider::SetTrigger(bool trigger) {
  isTrigger_ = trigger;
  if (fixture_) fixture_->SetSensor(trigger);
}

void Collider::SetOffset(Vec2 offset) {
  offset_ = offset;
  // The offset is part of the fixture's geometry, so the shape has to be redone; trigger and
  // material changes go straight to the existing fixture.
  if (world_) world_->Reshape(*this);
}

void Collider::SetMaterial(PhysicsMaterial material) {
  material_ = material;
  if (!fixture_) return;
  fixture_->SetFriction(material.friction);
  fixture_->SetRestitution(material.bounciness);
}

void Collider::SetSize(Vec2 size, const char* field) {
  size_ = NonNegative(size, field);
  if (world_) world_->Reshape(*this);
}

}  // namespace engine
