// The board's and the shooter's components work with the managers of the context they are built
// with, and the objects they pool with their pool's: nothing searches the scene.

#include <gtest/gtest.h>

#include "board/BoardContext.h"
#include "board/BoardLayers.h"
#include "board/CellControl.h"
#include "board/CellMaker.h"
#include "board/CellManager.h"
#include "board/DropBubbleControl.h"
#include "board/PoolManager.h"
#include "board/RecordingLevelHost.h"
#include "board/ResourceManager.h"
#include "common/AudioManager.h"
#include "engine/Engine.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "shooter/BubbleShooter.h"
#include "shooter/ShooterBuilder.h"

namespace {

// The component is built without a context and belongs to the new node, so the reference is valid
// as long as that node keeps it.
template <class T>
T& Add(engine::Node& parent, const char* name) {
  return parent.AddChild(name).AddComponent<T>();
}

// The scene holds two sets of managers of the same types under the same names, and only the second
// set is entered in `links`. The checks compare addresses, so a part that looked up a manager by
// type or name would end up with the wrong object and fail.
TEST(BoardWiring, EveryPartTakesTheManagersOfItsContextNeverOnesElsewhereInTheScene) {
  game::BoardContext links;  // outlives the scene that keeps it
  engine::Engine engine;
  engine.Scenes().Register("Game", [](engine::Scene&) {});
  engine::Scene& scene = *engine.Scenes().LoadScene("Game");
  game::SetupBoardPhysics(scene.Physics());
  engine::Node& root = scene.Root();
  // Another board's managers come first in the scene: a search would find these.
  engine::Node& other = root.AddChild("OtherBoard");
  Add<game::RecordingLevelHost>(other, "Host");
  Add<game::PoolManager>(other, "Pools");
  Add<game::ResourceManager>(other, "Resources");
  Add<game::AudioManager>(other, "Audio");

  auto& host = Add<game::RecordingLevelHost>(root, "Host");
  links.levelHost = &host;
  links.pools = &Add<game::PoolManager>(root, "Pools");
  links.resources = &Add<game::ResourceManager>(root, "Resources");
  links.audio = &Add<game::AudioManager>(root, "Audio");
  // The context is filled step by step while the parts are built: the shooter exists before
  // `cellManager` and `cellMaker` are set, and the cell manager before `cellMaker`. Parts must
  // therefore read such links later than their construction, as the check that `cells.cellMaker`
  // is `&maker` demands.
  game::BubbleShooter& shooter = game::BuildBubbleShooter(root, links);
  links.boardShooter = &shooter;
  // Parts built here receive the context itself and not single managers, so `links` has to stay at
  // the same address while they live.
  auto& cells = root.AddChild("CellManager").AddComponent<game::CellManager>(links);
  links.cellManager = &cells;
  cells.UseDefaultTemplates();
  auto& maker = root.AddChild("CellMaker").AddComponent<game::CellMaker>(links);
  links.cellMaker = &maker;
  maker.isEditor = true;  // one go
  maker.CreateGrid(11, 2);
  // The pointers are compared only after this step, since parts may pick up their links when the
  // scene starts.
  engine.Step();  // the scene start

  EXPECT_EQ(cells.gameManager, &host);
  EXPECT_EQ(cells.poolManager, links.pools);
  EXPECT_EQ(cells.resourceManager, links.resources);
  EXPECT_EQ(cells.audioManager, links.audio);
  EXPECT_EQ(cells.cellMaker, &maker);
  EXPECT_EQ(cells.bubbleShooter, &shooter);
  EXPECT_EQ(maker.gameManager, &host);
  EXPECT_EQ(maker.poolManager, links.pools);
  EXPECT_EQ(shooter.gameManager, &host);
  EXPECT_EQ(shooter.poolManager, links.pools);
  EXPECT_EQ(shooter.resourceManager, links.resources);
  EXPECT_EQ(shooter.audioManager, links.audio);

  // `back()` on an empty vector is undefined, so a fatal assertion has to come first. The same
  // holds for the two pools below.
  ASSERT_FALSE(links.pools->cellControlPool.empty());
  const game::CellControl& cell = *links.pools->cellControlPool.back();
  EXPECT_EQ(cell.gameManager, &host);
  EXPECT_EQ(cell.poolManager, links.pools);
  EXPECT_EQ(cell.resourceManager, links.resources);
  EXPECT_EQ(cell.audioManager, links.audio);
  EXPECT_EQ(cell.cellManager, &cells);
  EXPECT_EQ(cell.cellMaker, &maker);
  EXPECT_EQ(cell.bubbleShooter, &shooter);
  ASSERT_FALSE(links.pools->dropBubblePool.empty());
  // Pooled objects are made by other parts and not by this test, so these checks show that the
  // context is handed on to them as well.
  const game::DropBubbleControl& drop = *links.pools->dropBubblePool.back();
  EXPECT_EQ(drop.gameManager, &host);
  EXPECT_EQ(drop.poolManager, links.pools);
  EXPECT_EQ(drop.audioManager, links.audio);
  EXPECT_EQ(drop.cellManager, &cells);
  ASSERT_FALSE(links.pools->collectBubbleControlPool.empty());
  EXPECT_EQ(links.pools->collectBubbleControlPool.back()->resourceManager, links.resources);
}

}  // namespace
