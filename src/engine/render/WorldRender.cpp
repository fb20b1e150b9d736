#include "engine/render/WorldRender.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {
namespace {

// Walks the tree instead of collecting components, so recording allocates nothing.
void RecordNode(const Node& node, const Affine2& worldToScreen, DrawList& list) {
  if (!node.ActiveInHierarchy()) return;
  for (const auto& component : node.Components()) {
    if (!component->Enabled()) continue;
    if (auto* renderer = dynamic_cast<const SpriteRenderer*>(component.get()))
      renderer->Record(worldToScreen, list);
    else if (auto* burst = dynamic_cast<const ParticleBurst*>(component.get()))
      burst->Record(worldToScreen, list);
  }
  for (const auto& child : node.Children()) RecordNode(*child, worldToScreen, list);
}

}  // namespace

void RecordWorld(Engine& engine, DrawList& list) {
  Camera* camera = engine.MainCamera();
  if (!camera) return;
  Affine2 worldToScreen = camera->WorldToScreenMatrix(engine.GetScreen());
  for (const auto& scene : engine.Scenes().LoadedScenes())
    RecordNode(scene->Root(), worldToScreen, list);
}

QuadCommand LocalQuad(const Sprite* sprite, Rect local, const Affine2& toScreen, Color tint,
                      SortKey key, bool flipX, bool flipY) {
  QuadCommand quad;
  quad.sprite = sprite;
  if (sprite) quad.source = sprite->source;
  quad.tint = tint;
  quad.key = key;
  Vec2 lo = local.Min(), hi = local.Max();
  if (flipX) std::swap(lo.x, hi.x);
  if (flipY) std::swap(lo.y, hi.y);
  // The source's top edge is the local top (max y, as world y points up).
  quad.corners[0] = toScreen.Apply({lo.x, hi.y});
  quad.corners[1] = toScreen.Apply({hi.x, hi.y});
  quad.corners[2] = toScreen.Apply({hi.x, lo.y});
  quad.corners[3] = toScreen.Apply({lo.x, lo.y});
  return quad;
}

}  // namespace engine
