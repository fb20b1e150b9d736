/*
 * Checks the physics world: layers and masks, ray and overlap queries, colliders that follow their
 * nodes, and bodies that bounce and fall. The fixture loads a scene, keeps a pointer to it and
 * names some layers; its helpers then place nodes with colliders. Most tests query the world or
 * step it directly with a fixed time. The pause test goes through the engine's frames instead,
 * since the time scale belongs to the engine's clock.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Collider.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kDt = 1.f / 60;
// Layer numbers, which are also bit positions in a LayerMask: kWall is bit 3, so its mask is 1u <<
// 3 = 8. The fixture gives kShot no name, so tests reach it by number.
constexpr int kWall = 3, kCellOn = 8, kCellOff = 9, kShot = 14;

// Keeps the order and any repeats of its input, so comparing the result also checks the order a
// query returned.
std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
  std::vector<std::string> names;
  for (Collider* c : colliders) names.push_back(c->node().name);
  return names;
}

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() {
    // The builder runs during LoadScene and fills in scene_, which World() below dereferences, so
    // the layers cannot be named before the scene is loaded.
    engine_.Scenes().Register("P", [this](Scene& s) { scene_ = &s; });
    engine_.Scenes().LoadScene("P");
    World().SetLayerName(kWall, "LineReflectWall");
    World().SetLayerName(kCellOn, "CellOn");
    World().SetLayerName(kCellOff, "CellOff");
  }

  PhysicsWorld& World() { return scene_->Physics(); }

  // Places the node before adding the collider, so the collider comes into being where it should
  // stand. The trailing arguments go to the constructor of C, and the layer is set afterwards.
  template <class C, class... Args>
  C& Make(const std::string& name, Vec2 at, int layer, Args&&... args) {
    Node& node = scene_->Root().AddChild(name);
    node.SetLocalPosition(at);
    auto& c = node.AddComponent<C>(std::forward<Args>(args)...);
    c.SetLayer(layer);
    return c;
  }
  CircleCollider& Circle(const std::string& name, Vec2 at, float radius, int layer = 0,
                         bool trigger = false) {
    auto& c = Make<CircleCollider>(name, at, layer, radius);
    c.SetTrigger(trigger);
    return c;
  }
  BoxCollider& Box(const std::string& name, Vec2 at, Vec2 size, int layer = 0) {
    return Make<BoxCollider>(name, at, layer, size);
  }
  // A body feeling no gravity, with a circle on its node.
  Rigidbody& Mover(const std::string& name, Vec2 at, float radius, int layer, bool trigger) {
    auto& rb = Circle(name, at, radius, layer, trigger).node().AddComponent<Rigidbody>();
    rb.SetGravityScale(0);
    return rb;
  }
  // Advances this world alone, without the engine's frame: 30 steps make half a second.
  void Steps(int count) {
    for (int i = 0; i < count; ++i) World().Step(kDt);
  }

  Engine engine_;
  Scene* scene_ = nullptr;
};

TEST_F(PhysicsTest, LayersByName) {
  EXPECT_EQ(World().LayerIndex("CellOff"), kCellOff);
  EXPECT_EQ(World().LayerIndex("Default"), 0);
  // Both an unknown and an empty name give -1, which must not be used as a shift count.
  EXPECT_EQ(World().LayerIndex("Nowhere"), -1);
  EXPECT_EQ(World().LayerIndex(""), -1);
  EXPECT_EQ(World().MaskOf({"CellOn", "LineReflectWall"}), (1u << kCellOn) | (1u << kWall));
  // An unknown name adds no bit and does not spoil the rest of the mask.
  EXPECT_EQ(World().MaskOf({"CellOn", "Nowhere"}), 1u << kCellOn);
  EXPECT_TRUE(World().LayersCollide(kShot, kCellOn));
  // Set in one order and read back in the other: the rule belongs to the pair, not to a direction.
  World().SetLayersCollide(kShot, kCellOn, false);
  EXPECT_FALSE(World().LayersCollide(kCellOn, kShot));
}

TEST_F(PhysicsTest, RaycastFindsFirstHitOnMask) {
  Box("Wall", {5, 0}, {1, 20}, kWall);             // face at x = 4.5
  Circle("On", {2, 0}, 0.5f, kCellOn);             // from x = 1.5
  Circle("Off", {3.5f, 0}, 0.5f, kCellOff, true);  // a trigger, from x = 3
  const LayerMask wall = 1u << kWall, on = 1u << kCellOn, off = 1u << kCellOff;
  // One ray and what it should meet. Distances are in world units whatever the length of
  // direction, so {2, 0} still meets On at 1.5. A length of 1.4 stops short of that edge, and a
  // zero direction hits nothing. From x = 9 going left, the wall's far face at 5.5 is 3.5 away.
  struct Case {
    Vec2 origin, direction;
    float distance;
    LayerMask mask;
    bool hitTriggers;
    const char* hit;  // null: no hit
    float hitDistance;
    Vec2 normal;
  } cases[] = {
      {{0, 0}, {1, 0}, 100, wall, true, "Wall", 4.5f, {-1, 0}},
      {{0, 0}, {2, 0}, 100, wall | on, true, "On", 1.5f, {-1, 0}},
      {{0, 0}, {1, 0}, 100, off | wall, true, "Off", 3, {-1, 0}},
      {{0, 0}, {1, 0}, 100, off | wall, false, "Wall", 4.5f, {-1, 0}},
      {{0, 0}, {1, 0}, 100, off, false, nullptr, 0, {}},
      {{0, 0}, {1, 0}, 100, 1u << 5, true, nullptr, 0, {}},
      {{0, 0}, {1, 0}, 1.4f, kAllLayers, true, nullptr, 0, {}},
      {{0, 0}, {0, 1}, 100, kAllLayers, true, nullptr, 0, {}},
      {{0, 0}, {0, 0}, 100, kAllLayers, true, nullptr, 0, {}},
      {{9, 0}, {-1, 0}, 100, kAllLayers, true, "Wall", 3.5f, {1, 0}},
      // Starting inside a shape hits it at once, facing back along the ray.
      {{2, 0.1f}, {1, 0}, 100, on | wall, true, "On", 0, {-1, 0}},
      {{5, 0}, {0, -1}, 100, wall, true, "Wall", 0, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from (" << c.origin.x << ", " << c.origin.y << ") mask "
                                    << c.mask << " triggers " << c.hitTriggers);
    auto hit = World().Raycast(c.origin, c.direction, c.distance, c.mask, c.hitTriggers);
    ASSERT_EQ(hit.has_value(), c.hit != nullptr);
    // A miss has nothing more to compare, and reading the empty optional below would be undefined.
    if (!hit) continue;
    Vec2 dir = c.direction.Normalized();
    EXPECT_EQ(hit->collider->node().name, c.hit);
    EXPECT_NEAR(hit->distance, c.hitDistance, 1e-4f);
    // The fraction is the share of the greatest distance: 4.5 out of 100 gives 0.045.
    EXPECT_NEAR(hit->fraction, c.hitDistance / c.distance, 1e-6f);
    EXPECT_NEAR(hit->point.x, c.origin.x + dir.x * c.hitDistance, 1e-4f);
    EXPECT_NEAR(hit->point.y, c.origin.y + dir.y * c.hitDistance, 1e-4f);
    EXPECT_NEAR(hit->normal.x, c.normal.x, 1e-4f);
    EXPECT_NEAR(hit->normal.y, c.normal.y, 1e-4f);
  }
}

TEST_F(PhysicsTest, OverlapsAreExactAndInQueryOrder) {
  // Added out of spatial and name order: query order is the order they came.
  Circle("B", {1, 0}, 0.5f, kCellOff);
  BoxCollider& c = Box("C", {0, 2}, {1, 1}, kCellOn);  // bottom edge at y = 1.5
  Circle("A", {0, 0}, 0.5f, kCellOff);
  Circle("D", {3, 0}, 0.5f, kCellOn, true);
  using Names_ = std::vector<std::string>;
  // The circle at (0, 1) with radius 0.5 just reaches the top of A at y = 0.5 and the bottom of C
  // at y = 1.5; with radius 0.495 it misses each by 0.005. The one at (3, 0) with radius 2.1
  // reaches left to x = 0.9, far enough for B but not for A.
  struct CircleCase {
    Vec2 center;
    float radius;
    LayerMask mask;
    bool hitTriggers;
    Names_ expected;
  } circles[] = {
      {{0.5f, 0}, 0.01f, kAllLayers, true, {"B", "A"}},
      {{0, 1}, 0.5f, kAllLayers, true, {"C", "A"}},  // touching both counts
      {{0, 1}, 0.495f, kAllLayers, true, {}},        // no skin around the box
      {{0, 1}, 0.5f, 1u << kCellOff, true, {"A"}},
      {{3, 0}, 2.1f, kAllLayers, true, {"B", "D"}},
      {{3, 0}, 2.1f, kAllLayers, false, {"B"}},
  };
  std::vector<Collider*> reused{&c, &c, &c};  // the filling forms clear what was there
  for (const auto& q : circles) {
    SCOPED_TRACE(testing::Message()
                 << "circle at (" << q.center.x << ", " << q.center.y << ") r " << q.radius);
    EXPECT_EQ(Names(World().OverlapCircleAll(q.center, q.radius, q.mask, q.hitTriggers)),
              q.expected);
    World().OverlapCircleAll(q.center, q.radius, reused, q.mask, q.hitTriggers);
    EXPECT_EQ(Names(reused), q.expected);
  }
  // Sizes are full widths and angles are degrees. The box 4 wide at the origin ends at x = 2,
  // short of D, which begins at 2.5. The one 3 high spans y from -0.5 to 2.5 and meets A and C;
  // turned by 90 it covers only y from 0.9 to 1.1 and meets neither.
  struct BoxCase {
    Vec2 center, size;
    float angle;
    LayerMask mask;
    Names_ expected;
  } boxes[] = {
      {{0, 0}, {4, 0.2f}, 0, kAllLayers, {"B", "A"}},
      {{1.5f, 0}, {4, 0.2f}, 0, kAllLayers, {"B", "A", "D"}},  // A touches at x = -0.5
      {{0, 1}, {0.2f, 3}, 0, kAllLayers, {"C", "A"}},
      {{0, 1}, {0.2f, 3}, 90, kAllLayers, {}},  // turned flat between A and C
      {{1.5f, 0}, {4, 0.2f}, 0, 1u << kCellOn, {"D"}},
  };
  for (const auto& q : boxes) {
    SCOPED_TRACE(testing::Message()
                 << "box at (" << q.center.x << ", " << q.center.y << ") angle " << q.angle);
    EXPECT_EQ(Names(World().OverlapBoxAll(q.center, q.size, q.angle, q.mask)), q.expected);
    World().OverlapBoxAll(q.center, q.size, q.angle, reused, q.mask);
    EXPECT_EQ(Names(reused), q.expected);
  }
  // This point lies exactly on the bottom edge of C, and the edge counts as inside.
  EXPECT_EQ(World().OverlapPoint({0, 1.5f})->node().name, "C");
  EXPECT_EQ(World().OverlapPoint({0, 1.4f}), nullptr);

  // Switched off it leaves every query; back on, it comes last.
  c.SetEnabled(false);
  EXPECT_EQ(Names(World().OverlapCircleAll({0, 1}, 0.5f)), Names_{"A"});
  // The ray runs straight down through where C stands, on C's own layer, so a hit could only come
  // from the disabled box.
  EXPECT_FALSE(World().Raycast({0, 3}, {0, -1}, 10, 1u << kCellOn).has_value());
  c.SetEnabled(true);
  // Enabling adds C anew at the end, so it now follows A, although it was created first.
  EXPECT_EQ(Names(World().OverlapCircleAll({0, 1}, 0.5f)), (Names_{"A", "C"}));
  // Hiding the node takes the collider out of the queries just as disabling the component did.
  c.node().SetActive(false);
  EXPECT_EQ(World().OverlapPoint({0, 2}), nullptr);
}

TEST_F(PhysicsTest, StaticColliderFollowsItsNode) {
  Node& board = scene_->Root().AddChild("Board");
  Node& cell = board.AddChild("Cell");
  cell.SetLocalPosition({1, 0});
  cell.AddComponent<CircleCollider>(0.5f);
  EXPECT_EQ(World().OverlapPoint({1, 0})->node().name, "Cell");

  // The board scrolls: queries see the cell where it now stands, before any step.
  board.SetLocalPosition({0, 5});
  EXPECT_EQ(World().OverlapPoint({1, 0}), nullptr);
  // The cell's centre is now at (1, 5), so a ray going up from (1, 0) meets its lower edge after
  // 4.5.
  auto hit = World().Raycast({1, 0}, {0, 1}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);

  // Turned and scaled with its parent: the radius grows with the scale.
  board.SetLocalRotation(90);
  board.SetLocalScale(2);
  // The cell's local (1, 0) doubles and turns to (0, 2), and the board's (0, 5) brings it to (0,
  // 7). Its radius is now 1, so it ends at y = 8 and the circle at 8.1 below misses it.
  EXPECT_EQ(Names(World().OverlapCircleAll({0, 7}, 0.01f)), std::vector<std::string>{"Cell"});
  EXPECT_EQ(World().OverlapCircleAll({0, 8.1f}, 0.01f).size(), 0u);
}

// The world looks again only at colliders under a node that moved: every move up the chain
// counts, a new parent's included, and moves elsewhere leave it be.
TEST_F(PhysicsTest, StaticColliderFollowsEveryMoveAboveIt) {
  Node& board = scene_->Root().AddChild("Board");
  Node& row = board.AddChild("Row");
  Node& cell = row.AddChild("Cell");
  cell.AddComponent<CircleCollider>(0.5f);
  Node& other = scene_->Root().AddChild("Other");
  other.SetLocalPosition({5, 0});
  Node& unrelated = scene_->Root().AddChild("Dot");
  // The null test comes first so that a miss is not dereferenced. The second query is slightly
  // wider than the cell and must count exactly one, so a copy left close to the spot would fail
  // it.
  auto standsAt = [&](Vec2 at) {
    Collider* found = World().OverlapPoint(at);
    return found && &found->node() == &cell &&
           World().OverlapCircleAll(at, 0.6f).size() == 1;  // and nowhere else
  };
  EXPECT_TRUE(standsAt({0, 0}));
  board.SetLocalPosition({0, 2});
  EXPECT_TRUE(standsAt({0, 2}));
  // A node without a collider moves too, and the cell must still be found once the row has moved:
  // board (0, 2) plus row (1, 0) gives (1, 2).
  unrelated.SetLocalPosition({0, 2});
  row.SetLocalPosition({1, 0});
  EXPECT_TRUE(standsAt({1, 2}));
  // The cell keeps its local (0, 0) rather than its world position, so it jumps to the new parent
  // at (5, 0).
  cell.SetParent(other);
  EXPECT_TRUE(standsAt({5, 0}));
  board.SetLocalPosition({0, 9});  // the old parent no longer carries it
  EXPECT_TRUE(standsAt({5, 0}));
  other.SetLocalPosition({5, 3});
  EXPECT_TRUE(standsAt({5, 3}));
  cell.SetActive(false);
  other.SetLocalPosition({-5, 0});  // moved while out of the world
  // Coming back must pick up the move made while the cell was inactive, not the place it had when
  // it left.
  cell.SetActive(true);
  EXPECT_TRUE(standsAt({-5, 0}));
}

// A body on a moving body follows its node, even when the world writes it back first.
TEST_F(PhysicsTest, BodyOnAFallingBodyFollowsIt) {
  Node& carrier = scene_->Root().AddChild("Carrier");
  Node& rider = carrier.AddChild("Rider");
  rider.SetLocalPosition({0, 3});
  rider.AddComponent<CircleCollider>(0.5f).SetTrigger(true);
  rider.AddComponent<Rigidbody>(BodyType::Kinematic);  // into the world before the carrier
  carrier.AddComponent<CircleCollider>(0.5f);
  carrier.AddComponent<Rigidbody>();
  Steps(30);
  float y = carrier.WorldPosition().y;
  // The rider has to drop by more than its radius of 0.5 for the last check to mean anything;
  // otherwise it would still cover its old centre at (0, 3).
  ASSERT_LT(y, -0.5f);
  Collider* found = World().OverlapPoint({0, y + 3});
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(&found->node(), &rider);
  EXPECT_EQ(World().OverlapPoint({0, 3}), nullptr);
}

TEST_F(PhysicsTest, LosslessWallReflectsTheShot) {
  PhysicsMaterial lossless{0, 1};
  // The walls' inner faces stand at x = -5 and x = 5. With a radius of 0.5 the shot's centre can
  // travel between -4.5 and 4.5, the limit tested below.
  Box("Left", {-5.5f, 0}, {1, 100}, kWall).SetMaterial(lossless);
  Box("Right", {5.5f, 0}, {1, 100}, kWall).SetMaterial(lossless);
  Rigidbody& shot = Mover("Shot", {0, 0}, 0.5f, kShot, false);
  shot.node().GetComponent<Collider>()->SetMaterial(lossless);
  const Vec2 launch{40, 25};
  shot.SetVelocity(launch);
  int bounces = 0;
  // 90 steps are 1.5 seconds, so the shot covers 60 units sideways: 4.5 to the first wall and then
  // 9 between walls, which makes 7 bounces and leaves room above the 5 asked for.
  for (int i = 0; i < 90; ++i) {
    float vxBefore = shot.Velocity().x;
    World().Step(kDt);
    Vec2 v = shot.Velocity();
    // A change of sign in the sideways speed is what counts as a bounce, so the old value is read
    // before the step.
    if ((v.x > 0) != (vxBefore > 0)) ++bounces;
    ASSERT_NEAR(std::abs(v.x), launch.x, 1e-3f) << "step " << i;
    ASSERT_NEAR(v.y, launch.y, 1e-3f) << "step " << i;
    ASSERT_LE(std::abs(shot.node().WorldPosition().x), 4.5f + 0.01f) << "step " << i;
  }
  EXPECT_GE(bounces, 5);
  // The climb is 25 * 1.5 = 37.5, unaffected by the bounces and still within the walls, which
  // reach to y = 50.
  EXPECT_NEAR(shot.node().WorldPosition().y, launch.y * 90 * kDt, 1e-2f);
}

TEST_F(PhysicsTest, GravityScalesPerBody) {
  World().SetGravity({0, -10});
  for (float scale : {0.f, 1.f, 5.f}) {
    SCOPED_TRACE(scale);
    Rigidbody& body = Circle("Drop", {0, 0}, 0.5f).node().AddComponent<Rigidbody>();
    body.SetGravityScale(scale);
    body.SetVelocity({1, 0});
    Steps(30);
    // Speed after half a second: 0 for scale 0, -5 for scale 1 and -25 for scale 5.
    EXPECT_NEAR(body.Velocity().y, -10 * scale * 30 * kDt, 1e-3f);
    EXPECT_NEAR(body.Velocity().x, 1, 1e-5f);
    EXPECT_NEAR(body.node().WorldPosition().x, 30 * kDt, 1e-4f);
    // Not strictly below, because the body with scale 0 stays at y = 0.
    EXPECT_LE(body.node().WorldPosition().y, 0);
    // Takes this body out of the world, so the next one, which starts at the same spot, does not
    // run into it.
    body.node().SetActive(false);
  }
}

TEST_F(PhysicsTest, PausedWorldDoesNotMove) {
  Rigidbody& drop = Circle("Drop", {0, 0}, 0.5f).node().AddComponent<Rigidbody>();
  drop.SetVelocity({2, 0});
  engine_.GetTime().SetTimeScale(0);
  engine_.RunFrames(30);
  // Compared exactly: with time stopped, neither gravity nor the velocity already set may move the
  // body at all.
  EXPECT_EQ(drop.node().WorldPosition(), (Vec2{0, 0}));
  engine_.GetTime().SetTimeScale(1);
  // One frame at normal speed is enough to show that the velocity set before the pause still acts.
  engine_.RunFrames(1);
  EXPECT_GT(drop.node().WorldPosition().x, 0);
}

}  // namespace
