#include "engine/render/WorldRender.h"

#include <utility>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/render/Sprite.h"

namespace engine {
namespace {

void FindIn(const Node& node, std::vector<const WorldGraphic*>& out) {
  if (!node.ActiveInHierarchy()) return;
  for (const auto& component : node.Components())
    if (auto* graphic = dynamic_cast<const WorldGraphic*>(component.get());
        graphic && graphic->Enabled())
      out.push_back(graphic);
  for (const auto& child : node.Children()) FindIn(*child, out);
}

}  // namespace

void WorldRecorder::Find(Engine& engine) {
  if (foundIn_ == &engine && foundAt_ == Node::HierarchyEpoch()) return;
  graphics_.clear();
  for (const auto& scene : engine.Scenes().LoadedScenes()) FindIn(scene->Root(), graphics_);
  foundIn_ = &engine;
  foundAt_ = Node::HierarchyEpoch();
}

void WorldRecorder::Record(Engine& engine, DrawList& list) {
  Camera* camera = engine.MainCamera();
  if (!camera) return;
  Find(engine);
  Affine2 worldToScreen = camera->WorldToScreenMatrix(engine.GetScreen());
  // The graphics lie all over the heap and most draw nothing (hidden board cells): fetching a
  // few ahead lets their memory load while earlier ones are looked at.
  constexpr size_t kAhead = 8;
  for (size_t i = 0; i < graphics_.size(); ++i) {
    if (i + kAhead < graphics_.size()) __builtin_prefetch(graphics_[i + kAhead]);
    graphics_[i]->Record(worldToScreen, list);
  }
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
