/*
 * Checks how singleton components are found, created, forgotten and refused across scene loads,
 * node destruction and quitting. Each fixture test starts with a new engine with scene A loaded,
 * asks for an instance through that engine, and compares the returned pointer and often the exact
 * log lines. A log capture sees only what is written while it lives, so where it is declared
 * decides which steps are checked.
 */
#include "common/Singleton.h"

#include <gtest/gtest.h>

#include "common/DontDestroyObject.h"
#include "common/LogLines.h"
#include "engine/Engine.h"

using engine::log::Level;

namespace manager {

// The scene-bound kind: its instance goes away with the scene that holds it.
class Keeper : public game::SingletonMono<Keeper> {
 public:
  // Marks one instance, so that a replacement can be told from it by its starting 0.
  int value = 0;
};

// The kind that lives in the engine's don't-destroy scene and so outlasts a scene load.
class Survivor : public game::SingletonDontDestroy<Survivor> {};

}  // namespace manager

namespace {

using manager::Keeper;
using manager::Survivor;

// Compared whole with the logged line, so spacing and spelling must match the singleton code
// character for character.
const std::string kTooMany =
    "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
    "Reopenning the scene might fix it.";

class SingletonTest : public testing::Test {
 protected:
  SingletonTest() {
    // Both scenes are built empty; B exists so that a test can replace A by loading it.
    engine.Scenes().Register("A", [](engine::Scene&) {});
    engine.Scenes().Register("B", [](engine::Scene&) {});
    scene = engine.Scenes().LoadScene("A");
  }
  engine::Engine engine;
  engine::Scene* scene = nullptr;
};

TEST_F(SingletonTest, FindsTheSceneInstanceEvenOnAnInactiveNode) {
  auto& holder = scene->Root().AddChild("Managers");
  Keeper& placed = holder.AddChild("Keeper").AddComponent<Keeper>();
  // The search must reach below an inactive parent. Were the node passed over, a second Keeper
  // would be created and a warning would break the empty log check.
  holder.SetActive(false);
  LogLines log;
  EXPECT_EQ(Keeper::Instance(engine), &placed);
  EXPECT_EQ(Keeper::Instance(engine), &placed);
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SingletonTest, MoreThanOneLogsAnErrorAndUsesTheFirst) {
  Keeper& first = scene->Root().AddChild("One").AddComponent<Keeper>();
  scene->Root().AddChild("Two").AddComponent<Keeper>();
  LogLines log;
  // The first is the one added earlier under the root. The error is logged, but the caller still
  // gets a usable instance.
  EXPECT_EQ(Keeper::Instance(engine), &first);
  EXPECT_EQ(log.Lines(), (std::vector<LoggedLine>{{Level::Error, kTooMany}}));
}

TEST_F(SingletonTest, NoneCreatesOneInTheActiveSceneWithAWarning) {
  LogLines log;
  Keeper* created = Keeper::Instance(engine);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->node().name, "(singleton) Keeper");
  EXPECT_EQ(created->node().GetScene(), scene);
  // A second request finds the created one; the log, compared after both calls, holds a single
  // warning.
  EXPECT_EQ(Keeper::Instance(engine), created);
  EXPECT_EQ(
      log.Lines(),
      (std::vector<LoggedLine>{{Level::Warning,
                                "[Singleton] An instance of Keeper is needed in the scene, so "
                                "'(singleton) Keeper' was created. But please create instance in "
                                "the scene edit."}}));
}

TEST_F(SingletonTest, AFreshSceneGetsAFreshInstance) {
  Keeper::Instance(engine)->value = 7;
  engine.Scenes().LoadScene("B");
  Keeper* next = Keeper::Instance(engine);
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(next->value, 0);
  EXPECT_EQ(next->node().GetScene(), engine.Scenes().GetActiveScene());

  // A destroyed instance is forgotten at once, before the end of the frame removes it.
  next->node().Destroy();
  // The old node is only marked here, since no Step has run. It still occupies its memory, so the
  // new instance cannot share its address and comparing the pointers is sound.
  Keeper* third = Keeper::Instance(engine);
  EXPECT_NE(third, next);
  EXPECT_FALSE(third->node().IsDestroyed());

  // Another engine has instances of its own.
  engine::Engine other;
  other.Scenes().Register("A", [](engine::Scene&) {});
  other.Scenes().LoadScene("A");
  EXPECT_EQ(&Keeper::Instance(other)->engine(), &other);
  // Requests to the other engine must not displace the instance this one has.
  EXPECT_EQ(Keeper::Instance(engine), third);
}

TEST_F(SingletonTest, NoActiveSceneGivesNull) {
  // No scene is loaded here, so there is nowhere to put a new node; the result is null with an
  // error instead of a creation.
  engine::Engine bare;
  LogLines log;
  EXPECT_EQ(Keeper::Instance(bare), nullptr);
  const auto lines = log.Lines();
  // Must be an ASSERT, because the next line indexes the first entry.
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].level, Level::Error);
}

TEST_F(SingletonTest, DontDestroyInstanceSurvivesASingleLoad) {
  LogLines log;
  Survivor* created = Survivor::Instance(engine);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->node().GetScene(), &engine.Scenes().DontDestroyScene());
  EXPECT_EQ(
      log.Lines(),
      (std::vector<LoggedLine>{{Level::Warning,
                                "[Singleton] An instance of Survivor is needed in the scene, so "
                                "'(singleton) Survivor' was created with DontDestroyOnLoad."}}));
  engine.Scenes().LoadScene("B");
  EXPECT_EQ(Survivor::Instance(engine), created);
}

TEST_F(SingletonTest, DontDestroyIsNotRecreatedDuringQuit) {
  Survivor* created = Survivor::Instance(engine);
  engine.RequestQuit();
  EXPECT_EQ(Survivor::Instance(engine), created);  // still there: quitting alone changes nothing
  // Destroy marks the node and Step carries the removal out. The quit request has to come first,
  // as it is what turns the next lookup into a refusal instead of a new creation.
  created->node().Destroy();
  engine.Step();
  LogLines log;
  EXPECT_EQ(Survivor::Instance(engine), nullptr);
  EXPECT_EQ(
      log.Lines(),
      (std::vector<LoggedLine>{{Level::Warning,
                                "[Singleton] Instance 'Survivor' already destroyed on application "
                                "quit. Won't create again - returning null."}}));
}

TEST_F(SingletonTest, DontDestroyObjectKeepsItsNodeAndSaysGoodbye) {
  auto& node = scene->Root().AddChild("Music");
  node.AddChild("Track");
  // Adding the component moves the node to the don't-destroy scene at once, and its child Track
  // goes with it, as the path lookup after the load shows.
  node.AddComponent<game::DontDestroyObject>();
  engine::Scene& keep = engine.Scenes().DontDestroyScene();
  EXPECT_EQ(node.GetScene(), &keep);
  engine.Scenes().LoadScene("B");
  ASSERT_NE(keep.Find("Music/Track"), nullptr);

  // Capturing starts after the move and the load, so the farewell must be the only line that
  // destruction writes.
  LogLines log;
  node.Destroy();
  engine.Step();
  EXPECT_EQ(log.Lines(), (std::vector<LoggedLine>{{Level::Info, "Destroy : [Music]"}}));
}

TEST(TypeName, DropsNamespacesAndTemplateArguments) {
  EXPECT_EQ(game::TypeName<manager::Keeper>(), "Keeper");
  EXPECT_EQ(game::TypeName<std::vector<int>>(), "vector");
  EXPECT_EQ(game::TypeName<int>(), "int");
}

}  // namespace
