/*
 * Runs the update pass over the live components and frees queued nodes in batches. Registration
 * numbers each component, and the update list stays sorted by that number, so a binary search
 * finds an entry. Component code may change the list in mid-pass, so the pass walks by index and
 * leaving entries are only blanked until it ends.
 */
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
  // The nodes go while the physics world still exists, because a Rigidbody's destructor calls into
  // it.
  root_.reset();
}

void Scene::Register(Component& component) {
  component.order_ = nextOrder_++;
  if (component.live_) SetLive(component, true);
}

void Scene::Unregister(Component& component) {
  // The search gives the first entry not below this order, which may belong to another component.
  if (auto it = Find(component); it != updates_.end() && it->order == component.order_) Leave(it);
}

std::vector<Scene::Entry>::iterator Scene::Find(const Component& component) {
  return std::lower_bound(updates_.begin(), updates_.end(), component.order_,
                          [](const Entry& e, uint64_t order) { return e.order < order; });
}

void Scene::Leave(std::vector<Entry>::iterator entry) {
  if (updating_) {
    entry->component = nullptr;  // compacted after the pass
    leftInPass_ = true;
  } else {
    updates_.erase(entry);
  }
}

void Scene::SetLive(Component& component, bool live) {
  auto it = Find(component);
  bool listed = it != updates_.end() && it->order == component.order_;
  if (!live) {
    if (listed) Leave(it);
    return;
  }
  if (component.started_ && component.updateless_) return;  // nothing left for the pass to do
  if (listed) {
    it->component = &component;  // it left and came back within the pass
    return;
  }
  size_t at = static_cast<size_t>(it - updates_.begin());
  updates_.insert(it, Entry{component.order_, &component});
  // With passAt_ 3, an insert at 1 moves the running entry to 4; without the step it would be
  // updated twice.
  if (updating_ && at <= passAt_) ++passAt_;  // the running entry moved up one
}

void Scene::UpdateComponents() {
  updating_ = true;
  // Components registered during the pass get this number or higher and wait for the next pass.
  const uint64_t registeredBefore = nextOrder_;
  auto still = [this](Component* c) {
    // The pointer is compared first, so c is read only while its entry still names it.
    return passAt_ < updates_.size() && updates_[passAt_].component == c && c->live_;
  };
  for (passAt_ = 0; passAt_ < updates_.size(); ++passAt_) {
    Component* c = updates_[passAt_].component;
    if (!c || updates_[passAt_].order >= registeredBefore) continue;
    if (!c->started_) {
      c->started_ = true;
      c->Start();
      if (!still(c)) continue;
    }
    c->Update();
    // An updateless component leaves after its first Update, and SetLive does not list it again.
    if (still(c) && c->updateless_) Leave(updates_.begin() + static_cast<std::ptrdiff_t>(passAt_));
  }
  updating_ = false;
  if (leftInPass_) std::erase_if(updates_, [](const Entry& e) { return !e.component; });
  leftInPass_ = false;
}

void Scene::ApplicationPause(bool paused) {
  // Collected first: a handler may show or hide nodes.
  std::vector<Component*> components;
  root_->GetComponentsInChildren<Component>(components);
  for (Component* c : components)
    if (c->IsActiveAndEnabled()) c->OnApplicationPause(paused);
}

void Scene::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<Node*> batch;
    // Nodes queued while this batch is freed land in the emptied queue and form the next round.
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
