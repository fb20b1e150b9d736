#pragma once
// Orthographic camera: the node's world position is the screen centre, and
// orthographicSize is half the screen height in world units.

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine {

struct Screen;

class Camera : public Component {
 public:
  float orthographicSize = 5.f;
  Color backgroundColor = Color::Black();
  /// The scene's main camera; the renderer draws world sprites through it.
  bool isMain = true;

  /// World units per screen pixel.
  float UnitsPerPixel(const Screen& screen) const;
  /// Screen pixels (origin top left, y down) to world units (y up).
  Vec2 ScreenToWorld(const Screen& screen, Vec2 pixel) const;
  Vec2 WorldToScreen(const Screen& screen, Vec2 world) const;
  /// World to screen as an affine map, for drawing.
  Affine2 WorldToScreenMatrix(const Screen& screen) const;

 protected:
  /// A live camera reports itself to the engine, which so finds the main one without a search.
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
