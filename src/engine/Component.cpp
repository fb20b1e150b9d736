#include "engine/Component.h"

#include "engine/Node.h"
#include "engine/Routine.h"
#include "engine/Scene.h"

namespace engine {

Component::~Component() {
  if (node_ && node_->GetScene()) StopAllCoroutines();
}

Scene& Component::scene() const {
  return *node_->GetScene();
}
Engine& Component::engine() const {
  return node_->GetScene()->GetEngine();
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
  live_ = live;
  ++Node::hierarchyEpoch_;
  if (Scene* scene = node_->GetScene()) scene->SetLive(*this, live);
  if (live)
    OnEnable();
  else
    OnDisable();
}

}  // namespace engine
