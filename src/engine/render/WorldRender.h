#pragma once
// World drawing: sprites and particles of the loaded scenes, seen through the main camera.

#include "engine/Math.h"
#include "engine/render/DrawList.h"

namespace engine {

class Engine;
struct Sprite;

/// Records every live SpriteRenderer and particle of the loaded scenes, in hierarchy order,
/// through the main camera; records nothing without a main camera.
void RecordWorld(Engine& engine, DrawList& list);

/// A quad covering local (y up) through toScreen; the sprite's whole picture, or a flat quad
/// in the tint when sprite is null. Flips mirror the picture, not the rectangle.
QuadCommand LocalQuad(const Sprite* sprite, Rect local, const Affine2& toScreen, Color tint,
                      SortKey key, bool flipX = false, bool flipY = false);

}  // namespace engine
