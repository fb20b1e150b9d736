/*
 * Turns a node's sprite into one quad in the draw list, sized in local units and placed by its
 * pivot.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/render/DrawList.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/WorldRender.h"

namespace engine {

void SpriteRenderer::SetSprite(std::string_view name) {
  // Points into the library, so it must be set again after a load.
  sprite = &engine().Sprites().Find(name);
}

Vec2 SpriteRenderer::LocalSize() const {
  if (!sprite || sprite->Empty()) return {};
  return sprite->Size() / sprite->pixelsPerUnit;
}

Rect SpriteRenderer::LocalBounds() const {
  Vec2 size = LocalSize();
  Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  // A 200x100 pixel sprite at 100 pixels per unit with a centred pivot gives {-1, -0.5, 2, 1}.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

void SpriteRenderer::Record(const Affine2& worldToScreen, DrawList& list) const {
  if (!sprite || sprite->Empty() || color.a <= 0) return;
  list.Add(LocalQuad(sprite, LocalBounds(), worldToScreen * node().WorldMatrix(), color,
                     {sortingLayer, orderInLayer}, flipX, flipY));
}

}  // namespace engine
