#include "shooter/GuideLine.h"

#include <cmath>

#include "engine/Node.h"

namespace game {

namespace {
// Camera half-height the guide's 0.6 spacing was made for (a 9:16 screen).
constexpr float kReferenceCameraSize = 10.4f;
constexpr float kBaseDotDistance = 0.6f;
}  // namespace

float GuideDotDistance(float ratio, float cameraSize) {
  double rounded = std::nearbyint(double(ratio) * 10000.0) / 10000.0;  // half to even
  float c = cameraSize / kReferenceCameraSize;
  return rounded > 1.7778 ? kBaseDotDistance * c : kBaseDotDistance * std::max(c, 1.f);
}

int GuideDotCount(float length, float cameraSize, float magnitude) {
  float n = length * (kReferenceCameraSize / cameraSize) / (magnitude * kBaseDotDistance);
  return n > 0 ? static_cast<int>(n) : 0;
}

engine::Vec2 UpAxis(const engine::Node& node) {
  return node.WorldMatrix().ApplyVector(engine::Vec2::Up()).Normalized();
}

void SetUpAxis(engine::Node& node, engine::Vec2 direction) {
  float world = std::atan2(-direction.x, direction.y) * engine::kRad2Deg;
  float parent = node.Parent() ? node.Parent()->WorldRotation() : 0.f;
  if (node.LocalRotation() != world - parent) node.SetLocalRotation(world - parent);
}

void MoveTo(engine::Node& node, engine::Vec2 world) {
  // Compared where it is stored: a world position read back differs in the last bit.
  engine::Vec2 local = node.Parent() ? node.Parent()->WorldToLocal(world) : world;
  if (node.LocalPosition() != local) node.SetLocalPosition(local);
}

engine::Vec2 NormalizeKeepTiny(engine::Vec2 direction) {
  return direction.Length() > 1e-5f ? direction.Normalized() : direction;
}

}  // namespace game
