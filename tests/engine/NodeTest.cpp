/*
 * Checks the scene tree and the component lifecycle that runs on it. The tree tests build nodes
 * under the root of an empty scene and look at paths, transforms, parents and order. The lifecycle
 * tests attach components that append to one shared trace, then compare the whole trace, so both
 * the calls and their order count. Adding a component or switching a node on writes to the trace
 * at once, while Start and Update wait for engine.Step().
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Node.h"

namespace {

using engine::Node;
using engine::Vec2;

// Records its lifecycle calls into a shared trace.
class Probe : public engine::Component {
 public:
  // The trace is held by reference, so it must outlive the probe; the tag is the probe's own copy.
  Probe(std::vector<std::string>& trace, std::string tag) : trace_(trace), tag_(std::move(tag)) {}

 protected:
  // A probe tagged c writes "c.Awake" here. The tests compare these strings in full, so the tag,
  // the dot and the method name must keep this form.
  void Awake() override { trace_.push_back(tag_ + ".Awake"); }
  void OnEnable() override { trace_.push_back(tag_ + ".OnEnable"); }
  void OnDisable() override { trace_.push_back(tag_ + ".OnDisable"); }
  void Start() override { trace_.push_back(tag_ + ".Start"); }
  void Update() override { trace_.push_back(tag_ + ".Update"); }
  void OnDestroy() override { trace_.push_back(tag_ + ".OnDestroy"); }

 private:
  std::vector<std::string>& trace_;
  std::string tag_;
};

class NodeTest : public ::testing::Test {
 protected:
  NodeTest() {
    // The builder adds nothing, so the first child a test adds to the root has index 0.
    engine.Scenes().Register("Test", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("Test");
  }
  Node& Root() { return scene->Root(); }

  std::vector<std::string> trace;  // before the engine: probes write to it while the scene goes
  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

TEST_F(NodeTest, FindsByPathAndBuildsPaths) {
  Node& a = Root().AddChild("A");
  // AddChild returns the new child, which is why the calls chain downwards: C ends up under B, not
  // under A.
  a.AddChild("B").AddChild("C");
  EXPECT_EQ(scene->Find("A/B/C")->Path(), "A/B/C");
  // The path is taken from the node that is asked, so A itself is not part of it. From the scene
  // the same node is "A/B/C"; the root's name appears in neither.
  EXPECT_EQ(a.Find("B/C")->name, "C");
  EXPECT_EQ(scene->Find("A/X"), nullptr);
  EXPECT_EQ(scene->Find("A/B/C/D"), nullptr);
}

TEST_F(NodeTest, WorldTransformComposesAndSetParentCanKeepIt) {
  Node& parent = Root().AddChild("P");
  parent.SetLocalPosition({10, 0});
  parent.SetLocalRotation(90);
  parent.SetLocalScale(2);
  Node& child = parent.AddChild("C");
  child.SetLocalPosition({1, 0});
  // Scale comes first, then rotation, then position: (1, 0) doubles to (2, 0), turns by 90 degrees
  // to (0, 2) and shifts by (10, 0) to (10, 2).
  Vec2 world = child.WorldPosition();
  EXPECT_NEAR(world.x, 10, 1e-4);
  EXPECT_NEAR(world.y, 2, 1e-4);

  Node& other = Root().AddChild("O");
  other.SetLocalPosition({-5, 5});
  // The new parent has no turn or scale, so the child must take both on itself to look unchanged:
  // its local position becomes (10, 2) - (-5, 5) = (15, -3), with rotation 90 and scale 2.
  child.SetParent(other, /*keepWorld=*/true);
  EXPECT_NEAR(child.WorldPosition().x, 10, 1e-4);
  EXPECT_NEAR(child.WorldPosition().y, 2, 1e-4);
  EXPECT_NEAR(child.LossyScale().x, 2, 1e-4);
  EXPECT_NEAR(child.WorldRotation(), 90, 1e-4);

  child.SetWorldPosition({0, 0});
  // World (0, 0) less the parent's (-5, 5) leaves (5, -5) as the local position.
  EXPECT_NEAR(child.LocalPosition().x, 5, 1e-4);
}

TEST_F(NodeTest, RefusesToBecomeItsOwnDescendant) {
  Node& a = Root().AddChild("A");
  Node& b = a.AddChild("B");
  // The request is dropped without an exception and both links stay as they were. Carrying it out
  // would make a loop cut off from the root.
  a.SetParent(b);
  EXPECT_EQ(a.Parent(), &Root());
  EXPECT_EQ(b.Parent(), &a);
}

TEST_F(NodeTest, SiblingOrderCanBeChanged) {
  Node& a = Root().AddChild("A");
  Root().AddChild("B");
  Root().AddChild("C");
  // A, B, C becomes B, C, A here, and the move to index 1 below then gives B, A, C.
  a.SetAsLastSibling();
  EXPECT_EQ(Root().Child(2), &a);
  a.SetSiblingIndex(1);
  EXPECT_EQ(a.SiblingIndex(), 1);
  EXPECT_EQ(Root().Child(0)->name, "B");
}

TEST_F(NodeTest, HierarchyOrderPutsParentsBeforeChildrenAndSiblingsInTurn) {
  Node& a = Root().AddChild("A");
  Node& a1 = a.AddChild("A1");
  Node& a1x = a1.AddChild("A1x");
  Node& a2 = a.AddChild("A2");
  Node& b = Root().AddChild("B");
  // Has no parent and shares no root with the others, so neither side comes before the other.
  Node apart("Apart");
  // The expected depth-first order, each node followed by its whole subtree. Comparing all pairs
  // also sets each node against itself, where i < j is false, so the order must be strict.
  const std::vector<Node*> walk = {&Root(), &a, &a1, &a1x, &a2, &b};
  for (size_t i = 0; i < walk.size(); ++i)
    for (size_t j = 0; j < walk.size(); ++j)
      EXPECT_EQ(walk[i]->ComesBefore(*walk[j]), i < j) << walk[i]->name << " " << walk[j]->name;
  EXPECT_FALSE(apart.ComesBefore(a));
  EXPECT_FALSE(a.ComesBefore(apart));
}

TEST_F(NodeTest, LifecycleFollowsActiveStateAndFrames) {
  Node& parent = Root().AddChild("P");
  Node& child = parent.AddChild("C");
  // Arguments after the type go to the component's constructor. Awake and OnEnable run inside this
  // call because the node is already active.
  child.AddComponent<Probe>(trace, "c");
  EXPECT_EQ(trace, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));

  // The first frame runs Start and then Update; the second runs Update alone.
  engine.Step();
  engine.Step();
  EXPECT_EQ(trace,
            (std::vector<std::string>{"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.Update"}));
  trace.clear();
  // The child is hidden through its parent and gets OnDisable, yet its own flag stays set. The
  // frame stepped while hidden adds no Update, and coming back brings OnEnable but no second
  // Start.
  parent.SetActive(false);
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.ActiveSelf());
  engine.Step();
  parent.SetActive(true);
  engine.Step();
  // Destruction has two stages. The node is inactive and cannot be found at once, but the
  // reference stays usable until the next Step finishes; after that child must not be touched.
  child.Destroy();
  EXPECT_FALSE(child.ActiveInHierarchy());
  EXPECT_TRUE(child.IsDestroyed());
  EXPECT_EQ(scene->Find("P/C"), nullptr);
  EXPECT_EQ(child.name, "C");  // still there until the frame ends
  engine.Step();
  EXPECT_EQ(scene->Find("P/C"), nullptr);
  EXPECT_EQ(trace, (std::vector<std::string>{"c.OnDisable", "c.OnEnable", "c.Update", "c.OnDisable",
                                             "c.OnDestroy"}));
}

TEST_F(NodeTest, ComponentAddedOnInactiveNodeWaitsForActivation) {
  Node& n = Root().AddChild("N");
  n.SetActive(false);
  auto& probe = n.AddComponent<Probe>(trace, "p");
  EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake"}));
  // OnEnable needs both an active node and an enabled component. With the component off,
  // activating the node and stepping a frame add nothing to the trace; the calls come once it is
  // enabled again.
  probe.SetEnabled(false);
  n.SetActive(true);
  engine.Step();
  probe.SetEnabled(true);
  engine.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update"}));
}

TEST_F(NodeTest, UpdatesRunInRegistrationOrderAndToleratesRemovalDuringUpdate) {
  // Removes the victim's first component and then forgets the victim. Without that, the second
  // frame would call front() on a list that is by then empty.
  struct Killer : engine::Component {
    Node* victim = nullptr;
    void Update() override {
      if (victim) victim->RemoveComponent(*victim->Components().front());
      victim = nullptr;
    }
  };
  Node& a = Root().AddChild("A");
  Node& b = Root().AddChild("B");
  a.AddComponent<Probe>(trace, "a");
  // Registered between the two probes, so it acts after a's update and before b's turn. That is
  // why b is disabled and destroyed without ever starting.
  auto& killer = Root().AddChild("K").AddComponent<Killer>();
  b.AddComponent<Probe>(trace, "b");
  killer.victim = &b;
  trace.clear();
  engine.Step();
  engine.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"a.Start", "a.Update", "b.OnDisable", "b.OnDestroy",
                                             "a.Update"}));
}

// The pass skips what is hidden or has no Update, yet runs everything in registration order as
// it changes: one shown during the pass runs in it when it comes later, one added waits a frame,
// and a component without an Update still starts once, however often it is shown again.
TEST_F(NodeTest, UpdatesFollowWhatTurnsLiveDuringThePass) {
  // Runs act once, in the middle of the update pass, and then drops it, so the second frame
  // records the update but changes nothing.
  struct Shower : engine::Component {
    std::vector<std::string>& trace;
    std::function<void()> act;
    Shower(std::vector<std::string>& t, std::function<void()> a) : trace(t), act(std::move(a)) {}
    void Update() override {
      trace.push_back("show.Update");
      if (act) act();
      act = nullptr;
    }
  };
  struct Quiet : engine::Component {
    std::vector<std::string>& trace;
    explicit Quiet(std::vector<std::string>& t) : trace(t) {}
    void Start() override { trace.push_back("quiet.Start"); }
  };
  Node& early = Root().AddChild("Early");
  early.AddComponent<Probe>(trace, "early");
  Node& shower = Root().AddChild("Shower");
  auto& show = shower.AddComponent<Shower>(trace, nullptr);
  Node& late = Root().AddChild("Late");
  late.AddComponent<Probe>(trace, "late");
  Node& quiet = Root().AddChild("Quiet");
  quiet.AddComponent<Quiet>(trace);
  // Both are hidden before any frame has run, so neither has started. Early is registered before
  // the shower and late after it, which decides who still gets a turn in the first frame.
  early.SetActive(false);
  late.SetActive(false);
  Node* added = nullptr;
  // Captures locals by reference, which holds because it runs inside the first Step below, while
  // they are alive.
  show.act = [&] {
    early.SetActive(true);
    late.SetActive(true);
    added = &Root().AddChild("Added");
    added->AddComponent<Probe>(trace, "added");
  };
  trace.clear();
  engine.Step();
  // Hidden and shown again between frames; a second "quiet.Start" in the trace would mean that
  // Start had been repeated.
  quiet.SetActive(false);
  quiet.SetActive(true);
  engine.Step();
  const std::vector<std::string> want = {
      // the first frame: early was shown too late for it, late comes after the shower
      "show.Update", "early.OnEnable", "late.OnEnable", "added.Awake", "added.OnEnable",
      "late.Start", "late.Update", "quiet.Start",
      // the second frame
      "early.Start", "early.Update", "show.Update", "late.Update", "added.Start", "added.Update"};
  std::vector<std::string> got;
  // Leaves out Awake lines other than that of the probe added during the pass.
  for (const std::string& line : trace)
    if (!line.ends_with(".Awake") || line == "added.Awake") got.push_back(line);
  EXPECT_EQ(got, want);
}

// A component asked for a node or scene it does not have fails a check instead of handing out
// a reference to nothing.
TEST(ComponentChecks, NoNodeOrNoSceneFailsACheck) {
  struct Loose : engine::Component {};
  Loose alone;
  EXPECT_THROW(alone.node(), std::logic_error);
  EXPECT_THROW(alone.scene(), std::logic_error);

  // Built directly rather than through a scene's root, so its component has a node but no scene,
  // and with no scene no engine either.
  Node outside("Outside");
  Loose& onNode = outside.AddComponent<Loose>();
  EXPECT_EQ(&onNode.node(), &outside);
  EXPECT_THROW(onNode.scene(), std::logic_error);
  EXPECT_THROW(onNode.engine(), std::logic_error);
}

}  // namespace
