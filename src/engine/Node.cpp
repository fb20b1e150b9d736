/*
 * Builds and walks a tree of owned nodes and keeps derived state in step with it: whether a node
 * is active under its ancestors, which scene holds its components, and how many physics parts lie
 * below it. Transform setters feed one stamping routine whose counters, shared by all nodes, let
 * caches and physics worlds skip work. World transforms are not stored but worked out by walking
 * up the parents. Destroying is two-phase: a node is switched off and marked at once, then queued
 * with its scene.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/Tween.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponent.h"

namespace engine {

Node::Node(std::string nodeName) : name(std::move(nodeName)) {}

Node::~Node() {
  // Children first, so a parent's components outlive those below them.
  children_.clear();
  // Last added goes first. The objects are freed only after this loop, so a component's OnDisable
  // or OnDestroy can still reach its siblings.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) {
    Component& c = **it;
    if (c.live_) {
      c.live_ = false;
      ++hierarchyEpoch_;
      c.OnDisable();
    }
    c.OnDestroy();
    if (scene_) scene_->Unregister(c);
  }
  components_.clear();
  if (scene_) scene_->GetEngine().Tweens().KillTarget(this);
}

Node* Node::Child(int index) const {
  return index >= 0 && index < ChildCount() ? children_[index].get() : nullptr;
}

// The child takes over scene and active state before it is linked. The hierarchy epoch stays,
// since a node without components adds nothing live.
Node& Node::AddChild(std::string childName) {
  auto child = std::make_unique<Node>(std::move(childName));
  Node& ref = *child;
  ref.parent_ = this;
  ref.activeInHierarchy_ = activeInHierarchy_;
  ref.scene_ = scene_;
  children_.push_back(std::move(child));
  return ref;
}

bool Node::IsDescendantOf(const Node& other) const {
  for (const Node* n = parent_; n; n = n->parent_)
    if (n == &other) return true;
  return false;
}

// Lifts the deeper node to the other's depth, then climbs both until they share a parent and
// compares sibling places there. In separate trees both climbs end at a root, whose null parent
// gives false.
bool Node::ComesBefore(const Node& other) const {
  auto depth = [](const Node* n) {
    int d = 0;
    for (; n->parent_; n = n->parent_) ++d;
    return d;
  };
  const Node* a = this;
  const Node* b = &other;
  int da = depth(a), db = depth(b);
  bool deeper = da > db;
  for (; da > db; --da) a = a->parent_;
  for (; db > da; --db) b = b->parent_;
  if (a == b) return !deeper && this != &other;  // the ancestor comes first
  while (a->parent_ != b->parent_) a = a->parent_, b = b->parent_;
  return a->parent_ && a->SiblingIndex() < b->SiblingIndex();
}

void Node::SetParent(Node& newParent, bool keepWorld) {
  // A root is refused as well: no child list owns it, so there is no pointer to hand over.
  if (&newParent == parent_ || &newParent == this || newParent.IsDescendantOf(*this) || !parent_)
    return;
  Affine2 world = WorldMatrix();
  float worldRotation = WorldRotation();
  Vec2 lossy = LossyScale();

  auto& siblings = parent_->children_;
  auto it =
      std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == this; });
  // Ownership is taken out first, because erasing a filled slot would destroy this node.
  std::unique_ptr<Node> self = std::move(*it);
  siblings.erase(it);
  // The whole subtree's count leaves the old chain and joins the new one, so every ancestor still
  // knows whether physics parts lie below it.
  parent_->AddPhysicsCount(-physicsCount_);
  parent_ = &newParent;
  newParent.children_.push_back(std::move(self));
  newParent.AddPhysicsCount(physicsCount_);
  ++hierarchyEpoch_;

  if (newParent.scene_ != scene_) SetScene(newParent.scene_);
  if (keepWorld) {
    // The local values are the saved world ones with the new parent's taken out: world rotation 90
    // under a parent at 30 becomes 60, and scale 2 under a parent scale of 4 becomes 0.5. A zero
    // parent scale cannot be divided by, so the world scale is kept as the local one.
    Vec2 parentScale = newParent.LossyScale();
    localPosition_ = newParent.WorldToLocal(Vec2{world.tx, world.ty});
    localRotation_ = worldRotation - newParent.WorldRotation();
    localScale_ = {parentScale.x != 0 ? lossy.x / parentScale.x : lossy.x,
                   parentScale.y != 0 ? lossy.y / parentScale.y : lossy.y};
  }
  // A UI node moved without keepWorld keeps its layout values in the new parent's rectangle.
  if (rect_ && !keepWorld) {
    rect_->OnParentChanged();
    Stamp();
  } else {
    TransformChanged();
  }
  // Comes last, so components switched on or off here find the node in its final place and scene.
  UpdateActiveInHierarchy(newParent.activeInHierarchy_);
}

void Node::SetScene(Scene* scene) {
  for (auto& c : components_) {
    if (scene_) scene_->Unregister(*c);
    if (scene) scene->Register(*c);
  }
  scene_ = scene;
  for (auto& child : children_) child->SetScene(scene);
}

int Node::SiblingIndex() const {
  if (!parent_) return 0;
  auto& s = parent_->children_;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i].get() == this) return static_cast<int>(i);
  return 0;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& s = parent_->children_;
  int from = SiblingIndex();
  // The index is the final place, counted after removal: moving A to 2 in A, B, C, D gives B, C,
  // A, D. Clamping lets SetAsLastSibling pass the child count.
  index = std::clamp(index, 0, static_cast<int>(s.size()) - 1);
  if (from == index) return;
  std::unique_ptr<Node> self = std::move(s[from]);
  s.erase(s.begin() + from);
  s.insert(s.begin() + index, std::move(self));
  ++hierarchyEpoch_;
}

// Follows the first living child of each name and never backtracks to a later sibling of the same
// name. Empty parts are skipped, so "A//B" equals "A/B" and an empty path gives the node itself.
Node* Node::Find(std::string_view path) const {
  const Node* current = this;
  while (!path.empty() && current) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    if (part.empty()) continue;
    const Node* next = nullptr;
    for (auto& child : current->children_)
      if (child->name == part && !child->destroyed_) {
        next = child.get();
        break;
      }
    current = next;
  }
  return const_cast<Node*>(current);
}

std::string Node::Path() const {
  if (!parent_) return {};
  std::string up = parent_->Path();
  return up.empty() ? name : up + "/" + name;
}

void Node::Destroy() {
  if (destroyed_) return;
  // Runs before the marking, so OnDisable happens while the node does not yet count as destroyed.
  SetActive(false);
  MarkDestroyed();
  if (scene_) scene_->QueueDestroy(*this);
}

void Node::MarkDestroyed() {
  destroyed_ = true;
  for (auto& child : children_) child->MarkDestroyed();
}

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  bool now = parentActive && activeSelf_;
  // Children depend on this result alone, so an unchanged result ends the walk for the whole
  // subtree.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (auto& c : components_) c->RefreshLive(!now);
  for (auto& child : children_) child->UpdateActiveInHierarchy(now);
}

// Setting what a node already has changes nothing: no stamp, so caches of it stay good.
void Node::SetLocalPosition(Vec2 p) {
  if (p == localPosition_) return;
  localPosition_ = p;
  TransformChanged();
}

void Node::SetLocalRotation(float degrees) {
  if (degrees == localRotation_) return;
  localRotation_ = degrees;
  TransformChanged();
}

void Node::SetLocalScale(Vec2 s) {
  if (s == localScale_) return;
  localScale_ = s;
  TransformChanged();
}

void Node::TransformChanged() {
  Stamp();
  if (rect_) rect_->OnNodeMoved();
}

void Node::Stamp() {
  // Both epochs take their values from one counter, so a physics world can compare either with the
  // epoch it last synced to. Stamps start at 1, leaving 0 for a node that never changed.
  transformStamp_ = ++transformEpoch_;
  if (physicsCount_ > 0) physicsTransformEpoch_ = transformStamp_;
}

void Node::AddPhysicsCount(int delta) {
  if (delta == 0) return;
  for (Node* n = this; n; n = n->parent_) n->physicsCount_ += delta;
}

Affine2 Node::WorldMatrix() const {
  Affine2 m = LocalMatrix();
  // Each parent multiplies from the left, so the child's own transform is applied first.
  for (const Node* n = parent_; n; n = n->parent_) m = n->LocalMatrix() * m;
  return m;
}

Vec2 Node::WorldPosition() const {
  Affine2 m = WorldMatrix();
  return {m.tx, m.ty};
}

void Node::SetWorldPosition(Vec2 p) {
  SetLocalPosition(parent_ ? parent_->WorldToLocal(p) : p);
}

float Node::WorldRotation() const {
  // A plain sum, not wrapped: 350 under 20 gives 370.
  float r = 0;
  for (const Node* n = this; n; n = n->parent_) r += n->localRotation_;
  return r;
}

Vec2 Node::LossyScale() const {
  Vec2 s{1, 1};
  for (const Node* n = this; n; n = n->parent_) s = s.Scaled(n->localScale_);
  return s;
}

void Node::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  components_.push_back(std::move(component));
  // The first rect transform wins. Both lookups are filled before Awake, so the component can
  // already be found through them there.
  if (auto* rect = dynamic_cast<RectTransform*>(&c); rect && !rect_) rect_ = rect;
  if (auto* ui = dynamic_cast<const UiComponent*>(&c); ui && ui->uiRole != UiComponent::Role::Other)
    uiParts_.push_back(ui);
  c.Bind(*this);
  if (scene_) scene_->Register(c);
  c.awoken_ = true;
  c.Awake();
  c.RefreshLive(false);
}

void Node::RemoveComponent(Component& component) {
  auto it = std::find_if(components_.begin(), components_.end(),
                         [&](auto& c) { return c.get() == &component; });
  if (it == components_.end()) return;
  if (component.live_) {
    component.StopAllCoroutines();
    component.live_ = false;
    ++hierarchyEpoch_;
    component.OnDisable();
  }
  component.OnDestroy();
  if (scene_) scene_->Unregister(component);
  // The lookups are cleared only after the callbacks, which may still use them, but before the
  // erase below frees the object they point to.
  if (rect_ == &component) rect_ = nullptr;
  std::erase(uiParts_, dynamic_cast<const UiComponent*>(&component));
  components_.erase(it);
}

}  // namespace engine
