// The item bar as the game scene lays it out on every supported screen shape: the bomb-gauge
// hint keeps clear of every control, the shot counter and the shooter, and a locked slot says
// at which level its item unlocks.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

#include "app/GameScene.h"
#include "app/PlayControl.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Ui.h"
#include "session/GameManager.h"
#include "shooter/BubbleShooter.h"

namespace {

namespace fs = std::filesystem;
using engine::Rect;
using engine::Vec2;

// A screen size in pixels, with the name that failures are reported under.
struct Shape {
  const char* name;
  int width, height;
};
// Height to width runs from 1.33 on the tablet through 1.78 and 2.22 to 2.44, so the layout is
// tried at both its widest and its narrowest.
constexpr Shape kShapes[] = {{"phone", 720, 1280},
                             {"tall phone", 1080, 2400},
                             {"tablet", 1536, 2048},
                             {"tallest phone", 1080, 2640}};

// A level of the shipped data in play on a screen of this shape.
struct Played {
  // The engine comes first among the members, so it is built before the constructor body needs it.
  // The two pointers below refer to objects reached through it and own nothing.
  engine::Engine engine;
  engine::Scene* scene = nullptr;
  game::GameManager* gm = nullptr;

  // The order matters: the settings are complete before the scene is registered, the scene is
  // registered before it is loaded, and the manager can be looked up only in the loaded scene. The
  // checks are EXPECTs because googletest's ASSERTs cannot be used in a constructor.
  Played(int level, Shape shape)
      : engine(engine::EngineConfig{
            engine::Screen{
                shape.width, shape.height, {0, 0, float(shape.width), float(shape.height)}},
            {}}) {
    EXPECT_TRUE(engine.LoadAtlases({fs::path(PLINKWHIRL_BINARY_DIR) / "data" / "atlas"}));
    app::GameSceneSettings settings;
    settings.dataDir = PLINKWHIRL_SOURCE_DATA_DIR;
    settings.level = level;
    app::RegisterGameScene(engine.Scenes(), settings);
    scene = engine.Scenes().LoadScene(app::kGameSceneName);
    gm = scene->FindObjectOfType<game::GameManager>(true);
    EXPECT_TRUE(app::RunUntilReady(engine, *gm, 30));
  }

  // A wrong path is reported as a failure and answered with the root, so the callers can use the
  // reference without a null check and the test goes on to its other controls.
  engine::Node& Node(const std::string& path) {
    engine::Node* node = scene->Find(path);
    EXPECT_NE(node, nullptr) << path;
    return node ? *node : scene->Root();
  }
  Rect UiRect(const std::string& path) { return engine.Events().ScreenRectOf(engine, Node(path)); }
  // Where the shooter's pictures (its base, the current and the next bubble) are drawn.
  Rect ShooterRect() {
    // The extents start inside out, so the first corner replaces all four of them.
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    for (const char* part : {"Rotater", "Bubble_0", "Bubble_1"}) {
      engine::Node* found = gm->Context().shooter->node().Find(part);
      if (!found) {
        ADD_FAILURE() << "the shooter has no " << part;
        continue;
      }
      engine::Node& node = *found;
      const Rect local = node.GetComponent<engine::SpriteRenderer>()->LocalBounds();
      // All four corners are taken, since a turned or mirrored picture need not have its screen
      // extremes at its local Min and Max.
      for (Vec2 corner :
           {local.Min(), local.Max(), Vec2{local.x, local.Max().y}, Vec2{local.Max().x, local.y}}) {
        const Vec2 at = app::WorldToScreen(engine, node.LocalToWorld(corner)).value_or(Vec2{});
        left = std::min(left, at.x);
        right = std::max(right, at.x);
        top = std::min(top, at.y);
        bottom = std::max(bottom, at.y);
      }
    }
    return {left, top, right - left, bottom - top};
  }
};

// The comparisons are strict, so rectangles that only share an edge do not overlap: with a
// spanning 0 to 10 and b starting at x = 10, the test 10 < 10 fails.
bool Overlap(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Each shape gets a game of its own, because the screen size is fixed when the engine is built.
TEST(ItemBar, TheBombHintCoversNoControlOnAnyScreenShape) {
  for (const Shape& shape : kShapes) {
    SCOPED_TRACE(shape.name);
    Played p(1, shape);
    // The hint is switched on directly, without filling the gauge, and a frame runs before its
    // rectangle is read.
    p.gm->Context().shooter->boomPopUp->SetActive(true);
    p.engine.RunFrames(1);
    const Rect hint = p.UiRect("LevelCanvas/ItemBar/BombHint");
    std::vector<std::string> controls = {
        "LevelCanvas/Hud/SwapButton", "LevelCanvas/Hud/PauseButton", "LevelCanvas/ItemBar/Cancel",
        "LevelCanvas/Hud/ShotsLeft", "LevelCanvas/Hud/ShotsLeft/LowShotWarning"};
    // Three parts for each of the four slots, which with the five controls above makes 17
    // rectangles to keep clear of.
    for (int k = 0; k < 4; ++k) {
      const std::string slot = "LevelCanvas/ItemBar/Slot_" + std::to_string(k);
      for (const char* part : {"/Button", "/Button/Count", "/Lock"})
        controls.push_back(slot + part);
    }
    for (const std::string& control : controls)
      EXPECT_FALSE(Overlap(hint, p.UiRect(control))) << control;
    // The shooter is made of sprites in the world, not UI nodes, so its rectangle comes from
    // projected corners instead of a path.
    EXPECT_FALSE(Overlap(hint, p.ShooterRect())) << "the shooter";
    // On the screen, whole.
    EXPECT_GE(hint.x, 0);
    EXPECT_LE(hint.x + hint.width, float(shape.width));
    // For people to look at: build/art/item-bar-<width>x<height>.png.
    const fs::path out = fs::path(PLINKWHIRL_BINARY_DIR) / "art";
    fs::create_directories(out);
    // Headless, so the picture is made without opening a window.
    engine::SdlRenderer renderer(p.engine, {.headless = true});
    EXPECT_TRUE(
        renderer.SaveScreenshot(p.engine, (out / ("item-bar-" + std::to_string(shape.width) + "x" +
                                                  std::to_string(shape.height) + ".png"))
                                              .string()));
  }
}

TEST(ItemBar, ALockedSlotSaysAtWhichLevelItUnlocks) {
  // The shipped levels 1 and 2 lock the lightning and the laser; level 3 opens both.
  struct Case {
    int level;
    bool locked[4];
  };
  // Level 1 must show two locks and level 3 none, so a lock that is stuck either way fails one of
  // the cases.
  for (const Case& c :
       {Case{1, {false, false, true, true}}, Case{3, {false, false, false, false}}}) {
    Played p(c.level, kShapes[0]);
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE("level " + std::to_string(c.level) + " item " + std::to_string(k));
      const std::string lock = "LevelCanvas/ItemBar/Slot_" + std::to_string(k) + "/Lock";
      EXPECT_EQ(p.Node(lock).ActiveSelf(), c.locked[k]);
      EXPECT_EQ(p.Node(lock + "/Level").ActiveSelf(), c.locked[k]);
      // The label has to exist on open slots too, where it is merely hidden; its text matters only
      // on a locked one.
      const auto* label = p.Node(lock + "/Level/Label").GetComponent<engine::Text>();
      ASSERT_NE(label, nullptr);
      if (c.locked[k]) {
        EXPECT_EQ(label->GetText(), "Level 3");
      }
    }
  }
}

}  // namespace
