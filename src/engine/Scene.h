#pragma once
// A scene owns its node tree (and through it its managers) and its physics world.

#include <cstdint>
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
  /// Components registered during the pass wait for the next frame; one made live during it
  /// runs in this pass when it comes after the one running.
  void UpdateComponents();
  /// End of a frame: deletes nodes marked with Node::Destroy.
  void FlushDestroyed();
  /// OnApplicationPause(paused) of every active and enabled component, in hierarchy order.
  /// A handler may Destroy nodes (that waits for the frame's end) but not remove components.
  void ApplicationPause(bool paused);

 private:
  friend class Node;
  friend class Component;

  /// A live component the update pass visits; null once it left during the pass.
  struct Entry {
    uint64_t order;
    Component* component;
  };

  void Register(Component& component);
  void Unregister(Component& component);
  /// The component became live or stopped being live.
  void SetLive(Component& component, bool live);
  void QueueDestroy(Node& node) { destroyQueue_.push_back(&node); }
  /// Where the component's entry is or would be.
  std::vector<Entry>::iterator Find(const Component& component);
  void Leave(std::vector<Entry>::iterator entry);

  std::string name_;
  Engine& engine_;
  std::unique_ptr<PhysicsWorld> physics_;
  // The live components that still need Start or have an Update of their own, in registration
  // order: the pass never touches the many that are hidden or have nothing to do.
  std::vector<Entry> updates_;
  uint64_t nextOrder_ = 0;
  std::vector<Node*> destroyQueue_;
  bool updating_ = false;
  size_t passAt_ = 0;           // the entry the pass visits
  bool leftInPass_ = false;     // entries were nulled during the pass
  std::unique_ptr<Node> root_;  // last: destroyed first, while the rest still stands
};

/// Builds a scene's content when the scene is loaded.
using SceneBuilder = std::function<void(Scene&)>;

}  // namespace engine
