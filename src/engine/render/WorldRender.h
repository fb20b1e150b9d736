#pragma once
// World drawing: sprites and particles of the loaded scenes, seen through the main camera.

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Engine;
struct Sprite;

/// A component that draws in the world (sprites, particles).
class WorldGraphic : public Component {
 public:
  /// Records this frame's quads through worldToScreen.
  virtual void Record(const Affine2& worldToScreen, DrawList& list) const = 0;
};

/// Records every live world graphic of the loaded scenes, in hierarchy order, through the main
/// camera; records nothing without a main camera. It keeps the graphics it found and walks the
/// trees again only after a change of what is live or of the nodes' order (Node::HierarchyEpoch).
class WorldRecorder {
 public:
  void Record(Engine& engine, DrawList& list);

 private:
  void Find(Engine& engine);

  std::vector<const WorldGraphic*> graphics_;
  const Engine* foundIn_ = nullptr;
  uint64_t foundAt_ = 0;  // the hierarchy epoch of the walk
};

/// A quad covering local (y up) through toScreen; the sprite's whole picture, or a flat quad
/// in the tint when sprite is null. Flips mirror the picture, not the rectangle.
QuadCommand LocalQuad(const Sprite* sprite, Rect local, const Affine2& toScreen, Color tint,
                      SortKey key, bool flipX = false, bool flipY = false);

}  // namespace engine
