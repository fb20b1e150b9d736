#pragma once
// A scene owns its node tree (and through it its managers) and its physics world.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Node.h"

namespace engine {

class Engine;
class PhysicsWorld;
class Component;

class Scene {
 public:
  Scene(std::string name, Engine& engine);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return engine_; }
  Node& Root() { return *root_; }
  const Node& Root() const { return *root_; }
  PhysicsWorld& Physics() { return *physics_; }

  /// Finds a node by path from the root ("Canvas/Lobby/Play").
  Node* Find(std::string_view path) const { return root_->Find(path); }

  /// Every component of type T in the scene, in hierarchy order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    root_->GetComponentsInChildren<T>(out, includeInactive);
    return out;
  }
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    return root_->GetComponentInChildren<T>(includeInactive);
  }

  /// Step 4 of a frame: Start (once) and Update of every live component, in registration order.
  void UpdateComponents();
  /// End of a frame: deletes nodes marked with Node::Destroy.
  void FlushDestroyed();

 private:
  friend class Node;
  friend class Component;

  void Register(Component& component);
  void Unregister(Component& component);
  void QueueDestroy(Node& node) { destroyQueue_.push_back(&node); }

  std::string name_;
  Engine& engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::vector<Component*> components_;  // registration order; null = removed
  std::vector<Node*> destroyQueue_;
  bool updating_ = false;
  bool removedWhileUpdating_ = false;
  std::unique_ptr<Node> root_;  // last: destroyed first, while the rest still stands
};

/// Builds a scene's content when the scene is loaded.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
