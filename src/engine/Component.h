#pragma once
// Behaviour attached to a node. The scene calls the lifecycle hooks; Update runs once per
// logic frame in registration order while the component is enabled and its node active.

#include <cstdint>
#include <string_view>

#include "engine/Assert.h"

namespace engine {

class Node;
class Scene;
class Engine;
class Routine;
class RoutineHandle;

class Component {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  /// The node it was added to. A component made on its own (the layout check's throwaway
  /// ones) has none, and asking for it fails a check.
  Node& node() const {
    PW_ASSERT(node_, "only a component added to a node has one");
    return *node_;
  }
  /// The scene of its node; a node outside every scene fails a check.
  Scene& scene() const;
  Engine& engine() const;

  bool Enabled() const { return enabled_; }
  /// Enabling or disabling calls OnEnable / OnDisable when the node is active.
  void SetEnabled(bool enabled);
  /// Enabled and on a node that is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  /// Starts a routine owned by this component: it runs at once up to its first wait.
  /// The routine stops when the component's node is deactivated or the component destroyed
  /// (disabling the component alone does not stop it).
  RoutineHandle StartCoroutine(Routine routine, std::string_view debugName = {});
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

 protected:
  /// Once, right after the component is added.
  virtual void Awake() {}
  /// Each time the component becomes active and enabled.
  virtual void OnEnable() {}
  /// Each time it stops being active and enabled (its routines are already stopped).
  virtual void OnDisable() {}
  /// Once, before the first Update.
  virtual void Start() {}
  /// Per frame; a component that does not override it is left out of later passes.
  virtual void Update() { updateless_ = true; }
  /// Once, before the component is destroyed.
  virtual void OnDestroy() {}
  /// The app went to the background (paused) or came back from it, while the component is
  /// active and enabled. Frames stop in between, and the wall clock may have moved on.
  virtual void OnApplicationPause(bool /*paused*/) {}

 private:
  friend class Node;
  friend class Scene;

  void Bind(Node& node);
  /// Active-and-enabled may have changed; nodeDeactivated when the node left the active tree.
  void RefreshLive(bool nodeDeactivated);

  Node* node_ = nullptr;
  bool enabled_ = true;
  bool live_ = false;
  bool started_ = false;
  bool awoken_ = false;
  bool updateless_ = false;  // its Update is the empty one
  uint64_t order_ = 0;       // registration order in its scene
};

}  // namespace engine
