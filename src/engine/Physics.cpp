/*
 * Keeps a Box2D world in line with the scene's nodes and answers ray and overlap queries on it.
 * Colliders hang on the nearest rigidbody at or above their node, or on a static body of their
 * own, and keep a frame that places their shape in that body's space. A step first carries node
 * moves into the bodies, then simulates, then writes the bodies' places back to the nodes. Queries
 * carry node moves over too, so they see changes made between steps. Epochs from the node code and
 * a flag for touched shapes let idle work be skipped.
 */
#include "engine/Physics.h"

#include <box2d/b2_distance.h>

#include <algorithm>

#include "engine/Collider.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/PhysicsBox2d.h"

namespace engine {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

float Cross(Vec2 a, Vec2 b) {
  return a.x * b.y - a.y * b.x;
}

// CreateFixture puts the collider's address in each fixture's user data, so the pointer holds for
// as long as the fixture exists.
Collider& ColliderOf(b2Fixture& fixture) {
  return *reinterpret_cast<Collider*>(fixture.GetUserData().pointer);
}

// Guards array indexes and bit shifts alike; a bad layer is logged and the caller then does
// nothing.
bool ValidLayer(int layer, const char* field) {
  if (layer >= 0 && layer < PhysicsWorld::kLayerCount) return true;
  log::Error("Physics: {} {} is not a layer (0..{})", field, layer, PhysicsWorld::kLayerCount - 1);
  return false;
}

// Shapes are rebuilt when their node frame changes by more than float noise.
bool Near(const Affine2& p, const Affine2& q) {
  // The tolerance is absolute up to 1 and grows with the value beyond: 100 and 100.0005 are near
  // (the limit is 0.001), while 0 and 0.0005 are not.
  constexpr float e = 1e-5f;
  auto near = [](float a, float b) { return std::abs(a - b) <= e * std::max(1.f, std::abs(a)); };
  return near(p.a, q.a) && near(p.b, q.b) && near(p.c, q.c) && near(p.d, q.d) && near(p.tx, q.tx) &&
         near(p.ty, q.ty);
}

// A Box2D circle cannot become an ellipse, so an unevenly scaled one takes the larger stretch:
// radius 0.5 under scale (2, 3) becomes 1.5.
float LongerAxis(const Affine2& m) {
  return std::max(Vec2{m.a, m.b}.Length(), Vec2{m.c, m.d}.Length());
}

// The world matrix of many nodes under one parent, computing the parent's once.
struct WorldMemo {
  // Only the last parent is remembered, so the gain comes from siblings asked for in a row. The
  // matrix goes stale once a node moves; keep a memo within one pass.
  const Node* parent = nullptr;
  Affine2 parentWorld;

  Affine2 Of(const Node& node) {
    if (!node.Parent()) return node.LocalMatrix();
    if (node.Parent() != parent) {
      parent = node.Parent();
      parentWorld = parent->WorldMatrix();
    }
    return parentWorld * node.LocalMatrix();
  }
};

// The node frame (node space to body space) of a collider whose node stands at nodeWorld.
Affine2 FrameOn(const b2Body& body, const Affine2& nodeWorld) {
  // Bodies carry no scale, so the node's scale stays in the frame. With a body at (5, 0) and a
  // node at (7, 0) scaled by 2, both unrotated, the frame moves by (2, 0) and scales by 2.
  Affine2 bodyWorld = Affine2::TRS(FromB2(body.GetPosition()), body.GetAngle() * kRad2Deg, {1, 1});
  return bodyWorld.Inverse() * nodeWorld;
}

// A collider's shape in its body's space.
struct ShapeBuffer {
  b2CircleShape circle;
  b2PolygonShape polygon;
  // Points at one of the two members above, so a filled buffer must not be copied and must outlive
  // the use of the pointer.
  const b2Shape* shape = nullptr;
};

void MakeCircle(Vec2 center, float radius, ShapeBuffer& out) {
  out.circle.m_p = ToB2(center);
  out.circle.m_radius = radius;
  out.shape = &out.circle;
}

void MakeBox(Vec2 center, Vec2 halfX, Vec2 halfY, ShapeBuffer& out) {
  // Box2D welds vertices closer than the slop: a box thinner than that stays a thin box.
  if (halfX.Length() * 2 < b2_linearSlop || halfY.Length() * 2 < b2_linearSlop ||
      std::abs(Cross(halfX, halfY)) * 4 < b2_linearSlop * b2_linearSlop) {
    // Raising each half extent to the slop gives even a box of zero size a polygon with some area.
    out.polygon.SetAsBox(std::max(halfX.Length(), b2_linearSlop),
                         std::max(halfY.Length(), b2_linearSlop), ToB2(center), 0);
  } else {
    // The corners go round counter-clockwise. A mirrored frame turns that order about, which does
    // no harm because Set builds the hull itself.
    b2Vec2 corners[4] = {ToB2(center - halfX - halfY), ToB2(center + halfX - halfY),
                         ToB2(center + halfX + halfY), ToB2(center - halfX + halfY)};
    out.polygon.Set(corners, 4);
  }
  out.shape = &out.polygon;
}

// A circle (radius size.x) or a box of the given size, centred at offset in node space.
void MakeShape(bool circle, Vec2 size, Vec2 offset, const Affine2& frame, ShapeBuffer& out) {
  // The centre is a point and takes the frame's translation; the half extents are directions and
  // must not.
  Vec2 center = frame.Apply(offset);
  if (circle)
    MakeCircle(center, size.x * LongerAxis(frame), out);
  else
    MakeBox(center, frame.ApplyVector({size.x / 2, 0}), frame.ApplyVector({0, size.y / 2}), out);
}

// Box2D pads polygons with a skin for contacts; queries want the box as it is.
b2DistanceProxy ExactProxy(const b2Shape& shape) {
  b2DistanceProxy proxy;
  proxy.Set(&shape, 0);
  // Circles keep their radius: their proxy is a single point, so the radius is the whole shape.
  if (shape.GetType() == b2Shape::e_polygon) proxy.m_radius = 0;
  return proxy;
}

bool Touch(const b2DistanceProxy& a, const b2Transform& xa, const b2DistanceProxy& b,
           const b2Transform& xb) {
  b2DistanceInput input;
  input.proxyA = a;
  input.proxyB = b;
  input.transformA = xa;
  input.transformB = xb;
  input.useRadii = true;
  b2SimplexCache cache;
  // An empty cache makes b2Distance start afresh; a count left unset would have it read a simplex
  // that was never stored.
  cache.count = 0;
  b2DistanceOutput output;
  b2Distance(&output, &cache, &input);
  // Overlapping shapes give distance 0. The small margin lets shapes that just meet count as
  // touching despite rounding.
  return output.distance < 10.f * b2_epsilon;
}

b2Transform Identity() {
  b2Transform xf;
  xf.SetIdentity();
  return xf;
}

template <class F>
void QueryAabb(b2World& world, const b2AABB& box, F&& each) {
  struct Callback final : b2QueryCallback {
    explicit Callback(F& f) : f(f) {}
    bool ReportFixture(b2Fixture* fixture) override {
      f(*fixture);
      // True asks Box2D to go on, so every fixture whose bounds meet the box is passed to f.
      return true;
    }
    F& f;
  } callback(each);
  world.QueryAABB(&callback, box);
}

b2AABB AabbOf(const b2Shape& shape, const b2Transform& xf) {
  b2AABB box;
  shape.ComputeAABB(&box, xf, 0);
  return box;
}

// Whether the node or an ancestor changed its transform after the epoch.
bool MovedSince(const Node& node, uint64_t epoch) {
  // Ancestors count because a parent's move shifts the node without stamping it. A stamp equal to
  // the epoch was already seen.
  for (const Node* n = &node; n; n = n->Parent())
    if (n->TransformStamp() > epoch) return true;
  return false;
}

}  // namespace

// Box2D filters on 16 bits; the layer matrix has 32 layers, so the filter asks the world.
class PhysicsWorld::ContactCollector final : public b2ContactFilter {
 public:
  explicit ContactCollector(PhysicsWorld& world) : world_(world) {}
  // Replaces Box2D's own category and mask test entirely. It covers triggers too, so a trigger
  // meets only the layers its own layer collides with.
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    return world_.LayersCollide(ColliderOf(*a).Layer(), ColliderOf(*b).Layer());
  }

 private:
  PhysicsWorld& world_;
};

struct PhysicsWorld::Filter {
  LayerMask mask;
  bool hitTriggers;
  bool Accepts(const Collider& c) const {
    // The shift binds tighter than the mask: with mask 5 (binary 101), layers 0 and 2 pass and
    // layer 1 does not.
    return (mask >> c.Layer() & 1u) != 0 && (hitTriggers || !c.IsTrigger());
  }
};

// Node changes from before this point need no sync, since colliders and bodies read their node's
// transform when they are added.
PhysicsWorld::PhysicsWorld()
    : world_(std::make_unique<b2World>(b2Vec2(0, -9.81f))),
      contacts_(std::make_unique<ContactCollector>(*this)),
      syncedEpoch_(Node::TransformEpoch()) {
  layerNames_[0] = "Default";
  layerCollides_.fill(kAllLayers);
  world_->SetContactFilter(contacts_.get());
  // Sleeping bodies would stop meeting triggers; the game's bodies are few and short-lived.
  world_->SetAllowSleeping(false);
  // Nothing applies forces, so clearing them after each step would only walk every body.
  world_->SetAutoClearForces(false);
}

PhysicsWorld::~PhysicsWorld() {
  // Components still here moved to another scene's nodes; they simply leave the world.
  for (Collider* c : colliders_) {
    // The nodes outlive this world, so its share of their counts is taken back. The Box2D bodies
    // and fixtures go with world_, so the pointers are only dropped.
    c->node().AddPhysicsCount(-1);
    c->world_ = nullptr;
    c->rigidbody_ = nullptr;
    c->body_ = nullptr;
    c->fixture_ = nullptr;
  }
  for (Rigidbody* rb : bodies_) {
    rb->node().AddPhysicsCount(-1);
    rb->world_ = nullptr;
    rb->body_ = nullptr;
    rb->colliders_.clear();
  }
}

// --- layers ---

void PhysicsWorld::SetLayerName(int layer, std::string name) {
  if (ValidLayer(layer, "layer")) layerNames_[layer] = std::move(name);
}

int PhysicsWorld::LayerIndex(std::string_view name) const {
  // Unnamed layers hold empty strings, so without this an empty name would match the first of
  // them. If two layers share a name, the lower index is found.
  if (name.empty()) return -1;
  auto it = std::find(layerNames_.begin(), layerNames_.end(), name);
  return it == layerNames_.end() ? -1 : static_cast<int>(it - layerNames_.begin());
}

// Unknown names are logged and left out. Names of layers 0 and 3 give 1 | 8 = 9; with no known
// name the mask is 0, which accepts nothing.
LayerMask PhysicsWorld::MaskOf(std::initializer_list<std::string_view> names) const {
  LayerMask mask = 0;
  for (std::string_view name : names) {
    int layer = LayerIndex(name);
    if (layer < 0)
      log::Error("Physics: no layer is named \"{}\"", name);
    else
      mask |= 1u << layer;
  }
  return mask;
}

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (!ValidLayer(a, "layer a") || !ValidLayer(b, "layer b")) return;
  // Both rows are written so the matrix stays symmetric and the filter's answer does not depend on
  // which fixture Box2D names first.
  auto set = [&](int row, int column) {
    layerCollides_[row] =
        collide ? layerCollides_[row] | 1u << column : layerCollides_[row] & ~(1u << column);
  };
  set(a, b);
  set(b, a);
  // Box2D asks the filter about an existing pair only when it is flagged, so the colliders of both
  // layers are refiltered.
  for (Collider* c : colliders_)
    if (c->layer_ == a || c->layer_ == b) Refilter(*c);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  return a >= 0 && a < kLayerCount && b >= 0 && b < kLayerCount && (layerCollides_[a] >> b & 1u);
}

void PhysicsWorld::SetGravity(Vec2 gravity) {
  world_->SetGravity(ToB2(gravity));
}

// --- colliders and bodies coming and going ---

void PhysicsWorld::Add(Collider& c) {
  c.world_ = this;
  // Serials only grow and give query results a stable order; a collider that is removed and added
  // again gets a new, later one. The index is its present slot and may change.
  c.serial_ = nextSerial_++;
  c.index_ = colliders_.size();
  colliders_.push_back(&c);
  c.node().AddPhysicsCount(1);
  Attach(c);
}

void PhysicsWorld::Remove(Collider& c) {
  Detach(c);
  // The last collider fills the gap, so removal needs no search: taking A from A, B, C leaves C, B
  // with C's index set to 0. When c is itself last, these lines change nothing.
  colliders_[c.index_] = colliders_.back();
  colliders_[c.index_]->index_ = c.index_;
  colliders_.pop_back();
  c.node().AddPhysicsCount(-1);
  c.world_ = nullptr;
}

// The collider's own node is looked at first, then its ancestors. A rigidbody that is not in this
// world is passed over, which Add and Remove rely on when they move colliders between bodies.
Rigidbody* PhysicsWorld::BodyFor(const Collider& c) const {
  for (const Node* n = &c.node(); n; n = n->Parent())
    for (auto& component : n->Components())
      if (auto* rb = dynamic_cast<Rigidbody*>(component.get()); rb && rb->world_ == this) return rb;
  return nullptr;
}

void PhysicsWorld::Attach(Collider& c) {
  Affine2 nodeWorld = c.node().WorldMatrix();
  c.rigidbody_ = BodyFor(c);
  if (c.rigidbody_) {
    c.body_ = c.rigidbody_->body_;
    c.rigidbody_->colliders_.push_back(&c);
  } else {
    // The static body takes only the node's position and keeps angle 0; rotation and scale reach
    // the shape through the frame.
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(nodeWorld.tx, nodeWorld.ty);
    c.body_ = world_->CreateBody(&def);
  }
  c.frame_ = FrameOn(*c.body_, nodeWorld);
  CreateFixture(c);
}

// Destroying a collider's own static body takes the fixture with it, while a rigidbody's body
// stays and loses just this fixture. Needs a collider that is attached.
void PhysicsWorld::Detach(Collider& c) {
  if (c.rigidbody_) {
    std::erase(c.rigidbody_->colliders_, &c);
    c.body_->DestroyFixture(c.fixture_);
  } else {
    world_->DestroyBody(c.body_);
  }
  c.rigidbody_ = nullptr;
  c.body_ = nullptr;
  c.fixture_ = nullptr;
}

void PhysicsWorld::CreateFixture(Collider& c) {
  ShapeBuffer shape;
  MakeShape(c.kind_ == Collider::Kind::Circle, c.size_, c.offset_, c.frame_, shape);
  b2FixtureDef def;
  // Box2D clones the shape, so the local buffer may go once the fixture exists.
  def.shape = shape.shape;
  // With equal density everywhere, a body's mass follows the area of its shapes.
  def.density = 1;
  def.friction = c.material_.friction;
  def.restitution = c.material_.bounciness;
  def.isSensor = c.isTrigger_;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  c.fixture_ = c.body_->CreateFixture(&def);
  shapesTouched_ = true;
}

void PhysicsWorld::Reshape(Collider& c) {
  ShapeBuffer shape;
  MakeShape(c.kind_ == Collider::Kind::Circle, c.size_, c.offset_, c.frame_, shape);
  // In place, so touching contacts stay touching rather than beginning again.
  b2Shape& current = *c.fixture_->GetShape();
  // The copy relies on the collider still being of the kind its fixture was created with.
  if (current.GetType() == b2Shape::e_circle)
    static_cast<b2CircleShape&>(current) = shape.circle;
  else
    static_cast<b2PolygonShape&>(current) = shape.polygon;
  // Mass, centre and inertia come from the shapes and would otherwise stay those of the old one.
  c.body_->ResetMassData();
  c.body_->SetTransform(c.body_->GetPosition(), c.body_->GetAngle());  // refreshes its bounds
  shapesTouched_ = true;
}

void PhysicsWorld::Refilter(Collider& c) {
  c.fixture_->Refilter();
  // Refiltering only flags contacts and pairs for the next step, so that step must not be skipped.
  shapesTouched_ = true;
}

void PhysicsWorld::Add(Rigidbody& rb) {
  Node& node = rb.node();
  rb.world_ = this;
  // Records the node transform the body now matches; SyncTransforms compares against it to tell
  // real moves from mere stamps.
  rb.nodePosition_ = node.WorldPosition();
  rb.nodeRotation_ = node.WorldRotation();
  b2BodyDef def;
  def.type = ToB2(rb.type_);
  def.position = ToB2(rb.nodePosition_);
  def.angle = rb.nodeRotation_ * kDeg2Rad;
  def.linearVelocity = ToB2(rb.velocity_);
  def.angularVelocity = rb.angularVelocity_ * kDeg2Rad;
  def.gravityScale = rb.gravityScale_;
  def.fixedRotation = rb.fixedRotation_;
  // The body and world_ must be set before the loop below, because BodyFor checks the world and
  // Attach takes the body.
  rb.body_ = world_->CreateBody(&def);
  bodies_.push_back(&rb);
  node.AddPhysicsCount(1);
  // Colliders below that already stand alone (or on a body further up) now move with this one.
  std::vector<Collider*>& below = scratch_;
  // Attach and Detach do not use scratch_, so it can be walked while they run.
  below.clear();
  node.GetComponentsInChildren<Collider>(below);
  // Colliders with a nearer rigidbody of their own keep it, because BodyFor then returns that one.
  for (Collider* c : below)
    if (c->world_ == this && BodyFor(*c) == &rb) {
      Detach(*c);
      Attach(*c);
    }
}

void PhysicsWorld::Remove(Rigidbody& rb) {
  // The velocities are saved before the body goes, and Add starts a new body with them.
  rb.velocity_ = FromB2(rb.body_->GetLinearVelocity());
  rb.angularVelocity_ = rb.body_->GetAngularVelocity() * kRad2Deg;
  // Copied rather than moved out, so the body keeps its list's room for when it comes back.
  std::vector<Collider*>& attached = scratch_;
  attached.assign(rb.colliders_.begin(), rb.colliders_.end());
  rb.colliders_.clear();
  for (Collider* c : attached) {
    c->rigidbody_ = nullptr;
    c->body_ = nullptr;
    c->fixture_ = nullptr;  // the body takes its fixtures with it
  }
  world_->DestroyBody(rb.body_);
  rb.body_ = nullptr;
  // Must come before the colliders are attached again, or BodyFor would find this rigidbody once
  // more.
  rb.world_ = nullptr;
  std::erase(bodies_, &rb);
  rb.node().AddPhysicsCount(-1);
  for (Collider* c : attached) Attach(*c);  // on a body further up, or standing alone
}

// --- simulation ---

void PhysicsWorld::SyncTransforms() {
  if (Node::PhysicsTransformEpoch() <= syncedEpoch_) return;
  // Bodies go first, since the collider pass measures frames against where the bodies stand.
  for (Rigidbody* rb : bodies_) {
    if (!MovedSince(rb->node(), syncedEpoch_)) continue;
    Vec2 position = rb->node().WorldPosition();
    float rotation = rb->node().WorldRotation();
    // A new stamp need not mean a new place: a scale change stamps the node too, but leaves the
    // body alone.
    if (position == rb->nodePosition_ && rotation == rb->nodeRotation_) continue;
    rb->nodePosition_ = position;
    rb->nodeRotation_ = rotation;
    // This moves the body at once, without sweeping the path between, and its velocity stays as it
    // was.
    rb->body_->SetTransform(ToB2(position), rotation * kDeg2Rad);
  }
  WorldMemo memo;
  for (Collider* c : colliders_)
    if (MovedSince(c->node(), syncedEpoch_)) SyncCollider(*c, memo.Of(c->node()));
  // Takes the overall epoch, which is at least as high as the physics one, so later moves of nodes
  // without physics parts do not bring the sync back.
  syncedEpoch_ = Node::TransformEpoch();
}

void PhysicsWorld::SyncCollider(Collider& c, const Affine2& nodeWorld) {
  if (!c.rigidbody_) {
    b2Vec2 position(nodeWorld.tx, nodeWorld.ty);
    if (position != c.body_->GetPosition()) {
      c.body_->SetTransform(position, 0);
      shapesTouched_ = true;
    }
  }
  Affine2 frame = FrameOn(*c.body_, nodeWorld);
  // A collider carried along by its body keeps its frame, so ordinary motion rebuilds no shape.
  // Turning or scaling a collider that stands alone does change the frame.
  if (Near(frame, c.frame_)) return;
  c.frame_ = frame;
  Reshape(c);
}

void PhysicsWorld::Step(float dt) {
  // Written this way round so that NaN is turned away along with zero and negative times.
  if (!(dt > 0)) return;
  SyncTransforms();
  // Colliders without a body never touch each other: with no body and no collider moved, added
  // or refiltered since the last step, a step would change nothing.
  if (!bodies_.empty() || shapesTouched_) {
    world_->Step(dt, kVelocityIterations, kPositionIterations);
    shapesTouched_ = false;
  }
  WriteBack();
}

// Moves nodes to their simulated bodies, then tries to mark the world as synced so that its own
// writes do not count as outside moves.
void PhysicsWorld::WriteBack() {
  for (Rigidbody* rb : bodies_) {
    if (rb->type_ == BodyType::Static) continue;
    Node& node = rb->node();
    node.SetWorldPosition(FromB2(rb->body_->GetPosition()));
    if (!rb->fixedRotation_) {
      // The body's angle is a world angle, so the parent's rotation comes off: a body at 90 under
      // a parent at 30 gives the node 60.
      float parentRotation = node.Parent() ? node.Parent()->WorldRotation() : 0;
      node.SetLocalRotation(rb->body_->GetAngle() * kRad2Deg - parentRotation);
    }
    // Read back from the node rather than the body: the trip through the parent's matrix can
    // round, and the difference would look like a move at the next sync.
    rb->nodePosition_ = node.WorldPosition();
    rb->nodeRotation_ = node.WorldRotation();
  }
  // Only body nodes moved, each to where its body stands, and colliders move with the nearest
  // body: the world is still in line, unless a body's node was moved by one written after it.
  for (Rigidbody* rb : bodies_)
    if (rb->node().WorldPosition() != rb->nodePosition_ ||
        rb->node().WorldRotation() != rb->nodeRotation_)
      return;
  // Reached only when every node still stands where it was recorded. Otherwise the old epoch
  // remains and the next SyncTransforms carries the difference over.
  syncedEpoch_ = Node::TransformEpoch();
}

// --- queries ---

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec2 origin, Vec2 direction, float distance,
                                                LayerMask mask, bool hitTriggers) {
  // The direction may have any length, since only distance sets the reach. A zero direction or a
  // distance that is not positive hits nothing.
  Vec2 dir = direction.Normalized();
  if (dir == Vec2{} || !(distance > 0)) return std::nullopt;
  // Keeps the ray's end point finite even for an infinite distance.
  distance = std::min(distance, kMaxRayDistance);
  Filter filter{mask, hitTriggers};
  // A ray starting inside a collider reports it at distance 0 with the normal facing back along
  // the ray. The call also syncs the transforms, which the cast below depends on.
  if (Collider* inside = OverlapPoint(origin, mask, hitTriggers))
    return RaycastHit{inside, origin, -dir, 0, 0};

  // Straight on the broad phase rather than through b2World::RayCast, so colliders off the mask
  // are passed over before their shape is cast against.
  struct Callback {
    const b2BroadPhase& broadPhase;
    const Filter& filter;
    std::optional<RaycastHit> best;
    float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
      auto& proxy = *static_cast<b2FixtureProxy*>(broadPhase.GetUserData(proxyId));
      Collider& c = ColliderOf(*proxy.fixture);
      b2RayCastOutput out;
      // Returning the current limit leaves the ray's length unchanged, so a collider that is
      // filtered out or missed cannot hide those behind it.
      if (!filter.Accepts(c) || !proxy.fixture->RayCast(&out, input, proxy.childIndex))
        return input.maxFraction;
      // At equal distance the collider added first wins, whatever order the broad phase visits
      // them in.
      if (!best || out.fraction < best->fraction ||
          (out.fraction == best->fraction && c.serial_ < best->collider->serial_)) {
        b2Vec2 point = (1 - out.fraction) * input.p1 + out.fraction * input.p2;
        best = RaycastHit{&c, FromB2(point), FromB2(out.normal), 0, out.fraction};
      }
      return out.fraction;  // clip: nothing beyond can be first, ties still come
    }
  };
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  Callback callback{broadPhase, filter, std::nullopt};
  b2RayCastInput input{ToB2(origin), ToB2(origin + dir * distance), 1};
  broadPhase.RayCast(&callback, input);
  // The callback knows only fractions of the ray: a hit at 0.25 of a ray of length 10 is 2.5 away.
  if (callback.best) callback.best->distance = callback.best->fraction * distance;
  return callback.best;
}

// Works in two stages: the broad phase finds fixtures by their bounds, then the exact distance
// test drops those whose shapes do not meet the query.
template <class F>
void PhysicsWorld::ForEachOverlap(const b2Shape& shape, const Filter& filter, F&& each) {
  SyncTransforms();
  b2DistanceProxy query = ExactProxy(shape);
  // The query shape is already built in world coordinates, hence the identity transform.
  QueryAabb(*world_, AabbOf(shape, Identity()), [&](b2Fixture& f) {
    Collider& c = ColliderOf(f);
    if (filter.Accepts(c) &&
        Touch(query, Identity(), ExactProxy(*f.GetShape()), f.GetBody()->GetTransform()))
      each(c);
  });
}

void PhysicsWorld::Overlapping(const b2Shape& shape, const Filter& filter,
                               std::vector<Collider*>& results) {
  results.clear();
  ForEachOverlap(shape, filter, [&](Collider& c) { results.push_back(&c); });
  // The broad phase reports in an order that depends on its tree; sorting by serial puts the
  // collider added first at the front.
  std::sort(results.begin(), results.end(),
            [](const Collider* a, const Collider* b) { return a->serial_ < b->serial_; });
}

std::vector<Collider*> PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                                      bool hitTriggers) {
  std::vector<Collider*> results;
  OverlapCircleAll(center, radius, results, mask, hitTriggers);
  return results;
}

void PhysicsWorld::OverlapCircleAll(Vec2 center, float radius, std::vector<Collider*>& results,
                                    LayerMask mask, bool hitTriggers) {
  ShapeBuffer shape;
  // A negative radius is treated as 0 and so tests a single point.
  MakeCircle(center, std::max(radius, 0.f), shape);
  Overlapping(*shape.shape, {mask, hitTriggers}, results);
}

std::vector<Collider*> PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                                   LayerMask mask, bool hitTriggers) {
  std::vector<Collider*> results;
  OverlapBoxAll(center, size, angleDegrees, results, mask, hitTriggers);
  return results;
}

void PhysicsWorld::OverlapBoxAll(Vec2 center, Vec2 size, float angleDegrees,
                                 std::vector<Collider*>& results, LayerMask mask,
                                 bool hitTriggers) {
  ShapeBuffer shape;
  // Half edges are turned about the centre: a 4 by 2 box at 90 degrees has halves of about (0, 2)
  // and (-1, 0). Negative sizes become 0, which MakeBox turns into a thin box.
  Vec2 halfX = Vec2{std::max(size.x, 0.f) / 2, 0}.Rotated(angleDegrees);
  Vec2 halfY = Vec2{0, std::max(size.y, 0.f) / 2}.Rotated(angleDegrees);
  MakeBox(center, halfX, halfY, shape);
  Overlapping(*shape.shape, {mask, hitTriggers}, results);
}

Collider* PhysicsWorld::OverlapPoint(Vec2 point, LayerMask mask, bool hitTriggers) {
  ShapeBuffer shape;
  // A circle of radius 0 stands for the point, so it passes through the same exact test as the
  // other queries.
  MakeCircle(point, 0, shape);
  Collider* first = nullptr;
  ForEachOverlap(*shape.shape, {mask, hitTriggers}, [&](Collider& c) {
    // Keeping the lowest serial gives the first entry of the sorted results without building a
    // list; null means nothing was there.
    if (!first || c.serial_ < first->serial_) first = &c;
  });
  return first;
}

}  // namespace engine
