#pragma once
// 2D physics over Box2D: named layers, colliders and rigidbodies on nodes (Collider.h,
// Rigidbody.h), ray casts and overlap queries. Each scene owns one world.
//
// Units are world units (a bubble cell is about one wide). Query order, wherever a query returns
// several colliders or breaks a tie: the order the colliders entered the world (a collider
// switched off and on again goes last). Queries hit triggers unless told otherwise.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Math.h"

class b2World;
class b2Fixture;
class b2Shape;

namespace engine {

class Collider;
class Rigidbody;

/// One bit per layer: bit n is layer n.
using LayerMask = uint32_t;
constexpr LayerMask kAllLayers = 0xFFFFFFFFu;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec2 point;
  Vec2 normal;         // unit, out of the shape hit
  float distance = 0;  // from the ray's origin
  float fraction = 0;  // distance / the ray's length
};

class PhysicsWorld {
 public:
  static constexpr int kLayerCount = 32;
  /// Longer rays are cut to this length.
  static constexpr float kMaxRayDistance = 100000;

  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // --- layers ---
  /// Names layer 0..31 (layer 0 starts as "Default"); another index logs an error.
  void SetLayerName(int layer, std::string name);
  /// The layer with this name, or -1 (an empty name is never found).
  int LayerIndex(std::string_view name) const;
  /// The mask of the named layers; an unknown name logs an error and adds nothing.
  LayerMask MaskOf(std::initializer_list<std::string_view> names) const;
  /// Whether colliders on layers a and b touch at all (solid contacts and triggers alike).
  /// Every pair touches by default; an index out of range logs an error.
  void SetLayersCollide(int a, int b, bool collide);
  bool LayersCollide(int a, int b) const;

  /// World units per second squared; (0, -9.81) by default.
  void SetGravity(Vec2 gravity);

  // --- simulation ---
  /// Step 2 of a frame: one fixed step of dt seconds. With dt <= 0 (paused) nothing moves.
  void Step(float dt);
  /// Brings bodies and static colliders in line with their nodes. Step and every query do it
  /// themselves when a node carrying colliders or bodies (on it or below) moved since, and then
  /// look again only at those whose node or an ancestor moved; other nodes' moves cost nothing.
  void SyncTransforms();

  // --- queries (they see the nodes as they stand now) ---
  /// The first collider the ray meets within distance, on a layer in mask. A ray that starts
  /// inside a shape hits it at once: point = origin, distance 0, normal = -direction. Nothing for
  /// a zero direction or a distance <= 0; ties go by query order.
  std::optional<RaycastHit> Raycast(Vec2 origin, Vec2 direction, float distance,
                                    LayerMask mask = kAllLayers, bool hitTriggers = true);
  /// Every collider on a layer in mask that overlaps the circle (touching counts), exactly, in
  /// query order.
  std::vector<Collider*> OverlapCircleAll(Vec2 center, float radius, LayerMask mask = kAllLayers,
                                          bool hitTriggers = true);
  /// The same into results, which it clears first: a reused vector makes it allocation-free.
  void OverlapCircleAll(Vec2 center, float radius, std::vector<Collider*>& results,
                        LayerMask mask = kAllLayers, bool hitTriggers = true);
  /// Every collider on a layer in mask that overlaps the box of the given size turned by
  /// angleDegrees counter-clockwise about its centre (touching counts), exactly, in query order.
  std::vector<Collider*> OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                       LayerMask mask = kAllLayers, bool hitTriggers = true);
  /// The same into results, which it clears first: a reused vector makes it allocation-free.
  void OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, std::vector<Collider*>& results,
                     LayerMask mask = kAllLayers, bool hitTriggers = true);
  /// The first collider in query order whose shape contains the point (edges count), or null.
  Collider* OverlapPoint(Vec2 point, LayerMask mask = kAllLayers, bool hitTriggers = true);

 private:
  friend class Collider;
  friend class Rigidbody;
  class ContactCollector;
  struct Filter;

  // Called by the components as they come and go or change.
  void Add(Collider& collider);
  void Remove(Collider& collider);
  void Reshape(Collider& collider);
  void Refilter(Collider& collider);
  void Add(Rigidbody& body);
  void Remove(Rigidbody& body);

  Rigidbody* BodyFor(const Collider& collider) const;
  void Attach(Collider& collider);
  void Detach(Collider& collider);
  void CreateFixture(Collider& collider);
  void SyncCollider(Collider& collider, const Affine2& nodeWorld);
  void WriteBack();
  template <class F>
  void ForEachOverlap(const b2Shape& shape, const Filter& filter, F&& each);
  void Overlapping(const b2Shape& shape, const Filter& filter, std::vector<Collider*>& results);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<ContactCollector> contacts_;
  std::array<std::string, kLayerCount> layerNames_;
  std::array<LayerMask, kLayerCount> layerCollides_;  // row per layer
  std::vector<Collider*> colliders_;                  // in the world, any order
  std::vector<Rigidbody*> bodies_;                    // in the world, in the order they came
  std::vector<Collider*> scratch_;  // colliders a body takes on or lets go, kept for its room
  uint64_t nextSerial_ = 0;
  uint64_t syncedEpoch_;  // Node::TransformEpoch() when the world was last in line with its nodes
  bool shapesTouched_ = false;  // a collider's proxy moved, came or was refiltered since the step
};

}  // namespace engine
