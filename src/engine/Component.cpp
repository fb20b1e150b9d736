/*
 * Ties a component to its node and scene and decides when it counts as live. Changes of the
 * enabled flag and of the node's activity meet in RefreshLive, which calls OnEnable or OnDisable
 * only when the live state really changes.
 */
#include "engine/Component.h"

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {

Component::~Component() {
  if (node_ && node_->GetScene()) StopAllCoroutines();
}

Scene& Component::scene() const {
  Scene* scene = node().GetScene();
  PW_ASSERT(scene, "the component's node is in a scene");
  return *scene;
}
Engine& Component::engine() const {
  return scene().GetEngine();
}

void Component::Bind(Node& node) {
  node_ = &node;
}

bool Component::IsActiveAndEnabled() const {
  return enabled_ && node_ && node_->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive(false);
}

void Component::RefreshLive(bool nodeDeactivated) {
  if (nodeDeactivated && node_->GetScene()) StopAllCoroutines();
  bool live = awoken_ && IsActiveAndEnabled();
  if (live == live_) return;
  // Stored before the scene and the hooks are called, so a hook that itself calls SetEnabled is
  // compared against the new state.
  live_ = live;
  ++Node::hierarchyEpoch_;
  if (Scene* scene = node_->GetScene()) scene->SetLive(*this, live);
  if (live)
    OnEnable();
  else
    OnDisable();
}

}  // namespace engine
