#include "engine/Scene.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Physics.h"

namespace engine {

Scene::Scene(std::string name, Engine& engine)
    : name_(std::move(name)),
      engine_(engine),
      physics_(std::make_unique<PhysicsWorld>()),
      root_(std::make_unique<Node>(name_)) {
  root_->scene_ = this;
}

Scene::~Scene() {
  root_.reset();
}

void Scene::Register(Component& component) {
  components_.push_back(&component);
}

void Scene::Unregister(Component& component) {
  auto it = std::find(components_.begin(), components_.end(), &component);
  if (it == components_.end()) return;
  if (updating_) {
    *it = nullptr;  // compacted after the update pass
    removedWhileUpdating_ = true;
  } else {
    components_.erase(it);
  }
}

void Scene::UpdateComponents() {
  updating_ = true;
  // Components added during the pass wait for the next frame.
  const size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    Component* c = components_[i];
    if (!c || !c->live_) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      if (!components_[i] || !c->live_) continue;
    }
    c->Update();
  }
  updating_ = false;
  if (removedWhileUpdating_) std::erase(components_, nullptr);
  removedWhileUpdating_ = false;
}

void Scene::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<Node*> batch;
    batch.swap(destroyQueue_);
    for (Node* node : batch) {
      // A node whose ancestor is also queued goes with that ancestor.
      bool ancestorQueued = std::any_of(batch.begin(), batch.end(),
                                        [&](Node* other) { return node->IsDescendantOf(*other); });
      if (ancestorQueued || !node->Parent()) continue;
      auto& siblings = node->Parent()->children_;
      std::erase_if(siblings, [&](const std::unique_ptr<Node>& c) { return c.get() == node; });
    }
  }
}

}  // namespace engine
