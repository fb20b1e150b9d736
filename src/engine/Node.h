#pragma once
// Scene graph: a named node with an active flag, children, a local transform and components.

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Math.h"

namespace engine {

class Component;
class Scene;
class RectTransform;
class UiComponent;

class Node {
 public:
  explicit Node(std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  std::string name;

  // --- hierarchy ---
  Node* Parent() const { return parent_; }
  Scene* GetScene() const { return scene_; }
  const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Node* Child(int index) const;
  /// Creates a new active child, last among its siblings.
  Node& AddChild(std::string childName);
  /// Moves this node under newParent (last sibling). With keepWorld the world position,
  /// rotation and scale stay as they were. A node cannot become its own descendant.
  void SetParent(Node& newParent, bool keepWorld = false);
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling() { SetSiblingIndex(parent_ ? parent_->ChildCount() : 0); }
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  /// Finds a descendant by a relative path of names separated by '/' ("Popup/Close/Label");
  /// inactive nodes are found too. Null when no node matches.
  Node* Find(std::string_view path) const;
  /// The path from the scene root, names joined by '/' (the root itself not included).
  std::string Path() const;
  bool IsDescendantOf(const Node& other) const;
  /// Whether this node comes before the other in a walk of their tree (a parent before its
  /// children, siblings in order); false for the node itself and for nodes of separate trees.
  bool ComesBefore(const Node& other) const;

  /// Marks the node for destruction at the end of the frame; it is deactivated at once.
  void Destroy();
  bool IsDestroyed() const { return destroyed_; }

  // --- active state ---
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Components of nodes that become inactive in the hierarchy get OnDisable and lose their
  /// routines; those that become active get OnEnable.
  void SetActive(bool active);

  // --- transform (2D: position, rotation in degrees counter-clockwise, scale) ---
  Vec2 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec2 p);
  float LocalRotation() const { return localRotation_; }
  void SetLocalRotation(float degrees);
  Vec2 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec2 s);
  void SetLocalScale(float s) { SetLocalScale(Vec2{s, s}); }

  Affine2 LocalMatrix() const { return Affine2::TRS(localPosition_, localRotation_, localScale_); }
  /// Local to world (the scene root's space).
  Affine2 WorldMatrix() const;
  Vec2 WorldPosition() const;
  void SetWorldPosition(Vec2 p);
  float WorldRotation() const;
  /// Product of the scales up the chain (rotation ignored).
  Vec2 LossyScale() const;
  Vec2 WorldToLocal(Vec2 world) const { return WorldMatrix().Inverse().Apply(world); }
  Vec2 LocalToWorld(Vec2 local) const { return WorldMatrix().Apply(local); }
  /// Grows with every transform change of any node: a cache of world transforms that saw the
  /// same value needs no new look.
  static uint64_t TransformEpoch() { return transformEpoch_; }
  /// The transform epoch of this node's own last change (a new parent counts); 0 while none
  /// came. A node stands as it did at epoch e unless it or an ancestor has a later stamp.
  uint64_t TransformStamp() const { return transformStamp_; }
  /// The transform epoch of the last change of a node with colliders or rigidbodies in a physics
  /// world on it or below: the worlds need no new look at their nodes while it stays.
  static uint64_t PhysicsTransformEpoch() { return physicsTransformEpoch_; }
  /// Grows whenever a component becomes live or stops being live (added, removed, enabled,
  /// disabled, its node shown or hidden) and whenever a node moves to another parent or sibling
  /// place: what a walk of the trees found stands while it stays.
  static uint64_t HierarchyEpoch() { return hierarchyEpoch_; }

  /// The node's rect transform when it is a UI node (see ui/RectTransform.h), else null.
  RectTransform* Rect() const { return rect_; }

  // --- components ---
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const Node* n = this; n; n = n->parent_)
      if (auto* t = n->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// The components that change how the node and its subtree draw as UI (canvases, groups,
  /// masks, scroll views, graphics), in component order: all the UI walk needs to look at.
  const std::vector<const UiComponent*>& UiParts() const { return uiParts_; }
  /// Removes and destroys one component at once (OnDisable and OnDestroy run first).
  void RemoveComponent(Component& component);

 private:
  friend class Scene;
  friend class Component;
  friend class RectTransform;
  friend class PhysicsWorld;

  void Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive);
  void SetScene(Scene* scene);
  void MarkDestroyed();
  void TransformChanged();
  void Stamp();
  void AddPhysicsCount(int delta);  // on this node and up the chain

  Node* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::vector<std::unique_ptr<Node>> children_;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<const UiComponent*> uiParts_;
  RectTransform* rect_ = nullptr;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  Vec2 localPosition_{};
  float localRotation_ = 0;
  Vec2 localScale_{1, 1};
  uint64_t transformStamp_ = 0;
  int physicsCount_ = 0;  // colliders and rigidbodies in a physics world, here and below
  static inline uint64_t transformEpoch_ = 0;
  static inline uint64_t physicsTransformEpoch_ = 0;
  static inline uint64_t hierarchyEpoch_ = 0;
};

}  // namespace engine
