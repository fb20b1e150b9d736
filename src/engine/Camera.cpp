/*
 * Registers the camera with the engine while it is live, and converts between screen pixels and
 * world units, flipping y on the way.
 */
#include "engine/Camera.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace engine {

void Camera::OnEnable() {
  if (node().GetScene()) engine().AddLiveCamera(*this);
}

void Camera::OnDisable() {
  if (node().GetScene()) engine().RemoveLiveCamera(*this);
}

float Camera::UnitsPerPixel(const Screen& screen) const {
  // With orthographicSize 5 and a height of 1000, a pixel is 0.01 units; a screen without height
  // gives 0.
  return screen.height > 0 ? 2.f * orthographicSize / screen.height : 0.f;
}

Vec2 Camera::ScreenToWorld(const Screen& screen, Vec2 pixel) const {
  float u = UnitsPerPixel(screen);
  Vec2 c = node().WorldPosition();
  return {c.x + (pixel.x - screen.width / 2.f) * u, c.y - (pixel.y - screen.height / 2.f) * u};
}

Vec2 Camera::WorldToScreen(const Screen& screen, Vec2 world) const {
  return WorldToScreenMatrix(screen).Apply(world);
}

Affine2 Camera::WorldToScreenMatrix(const Screen& screen) const {
  float u = UnitsPerPixel(screen);
  // A zero scale cannot be inverted; with 0 here, all points map to the screen centre.
  float ppu = u > 0 ? 1.f / u : 0.f;
  Vec2 c = node().WorldPosition();
  return {ppu, 0, 0, -ppu, screen.width / 2.f - c.x * ppu, screen.height / 2.f + c.y * ppu};
}

}  // namespace engine
