/*
 * Loads, unloads and keeps scenes through a real engine's scene manager. Each registered scene
 * gets a child named after it when it is built. Async loads and unloads need an engine step before
 * their effect shows.
 */
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/Node.h"

namespace {

class SceneTest : public ::testing::Test {
 protected:
  SceneTest() {
    // The registered function runs later, at each load. It may keep the bare pointer because
    // string literals live for the whole program.
    for (const char* name : {"Title", "Game", "Editor"})
      engine.Scenes().Register(
          name, [name](engine::Scene& s) { s.Root().AddChild(std::string(name) + "Root"); });
  }
  engine::SceneManager& Scenes() { return engine.Scenes(); }
  engine::Engine engine;
};

TEST_F(SceneTest, SingleLoadReplacesAndAdditiveLoadsBeside) {
  engine::Scene* title = Scenes().LoadScene("Title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(Scenes().GetActiveScene(), title);
  EXPECT_NE(title->Find("TitleRoot"), nullptr);

  engine::Scene* game = Scenes().LoadScene("Game");
  EXPECT_EQ(Scenes().GetSceneByName("Title"), nullptr);
  EXPECT_EQ(Scenes().GetActiveScene(), game);

  EXPECT_NE(Scenes().LoadScene("Editor", engine::LoadSceneMode::Additive), nullptr);
  EXPECT_EQ(Scenes().GetActiveScene(), game);
  EXPECT_EQ(Scenes().LoadedScenes().size(), 3u);  // with the keep-alive scene
}

TEST_F(SceneTest, UnknownSceneIsRefused) {
  EXPECT_EQ(Scenes().LoadScene("Nowhere"), nullptr);
  EXPECT_FALSE(Scenes().UnloadScene("Nowhere"));
}

TEST_F(SceneTest, AsyncLoadAndUnloadHappenAtTheEndOfTheFrame) {
  Scenes().LoadScene("Game");
  auto load = Scenes().LoadSceneAsync("Editor", engine::LoadSceneMode::Additive);
  EXPECT_FALSE(load->isDone);
  engine.Step();
  ASSERT_TRUE(load->isDone);
  EXPECT_EQ(load->scene, Scenes().GetSceneByName("Editor"));

  // True means only that the request was taken: the scene can still be found until the next step.
  EXPECT_TRUE(Scenes().UnloadScene("Editor"));
  EXPECT_NE(Scenes().GetSceneByName("Editor"), nullptr);
  engine.Step();
  EXPECT_EQ(Scenes().GetSceneByName("Editor"), nullptr);
  EXPECT_EQ(Scenes().GetActiveScene()->Name(), "Game");
}

TEST_F(SceneTest, KeptNodesSurviveASingleLoad) {
  engine::Scene* title = Scenes().LoadScene("Title");
  engine::Node& music = title->Root().AddChild("Music");
  Scenes().DontDestroyOnLoad(music);
  Scenes().LoadScene("Game");
  // The same address is expected, so the node itself is moved to the other scene, not copied, and
  // outlives the one it was made in.
  EXPECT_EQ(Scenes().DontDestroyScene().Find("Music"), &music);
  EXPECT_EQ(music.GetScene(), &Scenes().DontDestroyScene());
}

}  // namespace
