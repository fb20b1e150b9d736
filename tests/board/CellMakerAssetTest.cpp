// The board built from pre-made blocks through the asset loader, and the loader itself.

#include "BoardFixture.h"

#include "board/AssetLoader.h"
#include "board/GridList.h"
#include "engine/Log.h"

namespace board_test {
namespace {

using game::AssetLoader;
using game::CellControl;

// What a cell is on the board, in the grid container's space.
struct CellFacts {
  int number, row, column;
  engine::Vec2 position;
  // Neighbours by cell number, -1 for none, because numbers can be compared between two boards and
  // pointers cannot.
  std::array<int, 6> around;
  bool active;
  // Compares positions exactly, so those that differ by rounding have to be evened out first.
  bool operator==(const CellFacts&) const = default;
};

// Copies the facts out of the live cells, so they can still be read after the board is rebuilt.
std::vector<CellFacts> Facts(const std::vector<CellControl*>& pool) {
  std::vector<CellFacts> facts;
  for (const CellControl* c : pool) {
    CellFacts f{c->cellNumber,         c->gridY, c->gridX, c->node().LocalPosition(), {},
                c->node().ActiveSelf()};
    for (int d = 0; d < 6; ++d)
      f.around[d] = c->aroundCellControl[d] ? c->aroundCellControl[d]->cellNumber : -1;
    facts.push_back(f);
  }
  return facts;
}

class BlockBoard : public BoardTest {
 protected:
  // The grid gets 8 rows more than asked for: 64 give 72 rows of 11, which is 792 cells.
  BlockBoard() : BoardTest(64) {}

  /// Rebuilds the board from blocks; steps until every block is in. The frames taken.
  int BuildFromBlocks(int rows = 64) {
    maker->useAssetAsync = true;
    maker->CreateGrid(11, rows);
    int frames = 0;
    // Blocks come in as the engine steps. The limit keeps a load that does not end from hanging
    // the run, so a caller has to check isGridLoading itself.
    for (; maker->isGridLoading && frames < 1000; ++frames) engine.Step();
    return frames;
  }
};

TEST_F(BlockBoard, BlocksBuildTheSameBoardAsCellByCell) {
  const std::vector<CellFacts> oneByOne = Facts(pools->cellControlPool);
  engine::log::Capture log;
  BuildFromBlocks();
  ASSERT_FALSE(maker->isGridLoading);
  EXPECT_FALSE(maker->isLoading);
  ASSERT_EQ(pools->cellControlPool.size(), 792u);
  std::vector<CellFacts> blocks = Facts(pools->cellControlPool);
  for (size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(blocks[i].position.x, oneByOne[i].position.x) << "cell " << i;
    ASSERT_NEAR(blocks[i].position.y, oneByOne[i].position.y, 1e-4f) << "cell " << i;
    // The height may differ by rounding when it is built up from a block's offset, so it is
    // checked within 1e-4 and then copied over, which lets the exact comparison below cover
    // everything else.
    blocks[i].position = oneByOne[i].position;
    ASSERT_EQ(blocks[i], oneByOne[i]) << "cell " << i;
  }
  EXPECT_EQ(Cell(791).node().name, "Cell_791");
  EXPECT_EQ(Cell(791).node().Parent(), maker->cellBoxGrid);
  EXPECT_EQ(maker->lastLine, 71);
  EXPECT_EQ(maker->lastCellIndex, 791);
  EXPECT_EQ(maker->lastGridNum, 17);
  EXPECT_EQ(maker->roofColliders.size(), 12u);
  // The blocks stay under the grid, one per four rows, empty once their cells moved out.
  ASSERT_EQ(maker->assetLoader.Objects().size(), 18u);
  const engine::Node& block = *maker->assetLoader.Objects()[3];
  EXPECT_EQ(block.name, "Grid_3");
  EXPECT_NEAR(block.LocalPosition().y, -0.866f * 4 * 3, 1e-4f);
  // A block brings 4 * 11 = 44 cells, so block 3 starts at 3 * 44 = 132. Its list still points to
  // the cells although they now hang under the grid.
  EXPECT_EQ(block.GetComponent<game::GridList>()->gridCells.front()->cellNumber, 132);
  EXPECT_TRUE(log.Contains("Title Loading Complete : "));
  EXPECT_TRUE(log.Contains("Grid Loading Complete : "));

  // Played on: a level loads onto the block-built board.
  Load({"rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr", "rrrrrrrrrrr"});
  EXPECT_TRUE(Cell(0, 2).BubbleOn);
  EXPECT_TRUE(Cell(5, 3).node().ActiveSelf());
}

TEST_F(BlockBoard, BlocksArrivingOutOfOrderStillEndInCellNumberOrder) {
  // Mixes the arrivals by a fixed seed, so a run can be repeated; the cells must end up ordered by
  // number and not by arrival.
  maker->assetLoader.shuffleSeed = 7;
  BuildFromBlocks(8);  // 16 rows: four blocks
  ASSERT_EQ(pools->cellControlPool.size(), 176u);
  for (int i = 0; i < 176; ++i) {
    ASSERT_EQ(Cell(i).cellNumber, i);
    EXPECT_EQ(Cell(i).node().LocalPosition().x, game::CellMaker::CellPosition(i, 11).x);
  }
  EXPECT_EQ(Cell(12).aroundCellControl[CellControl::kUpperLeft]->cellNumber, 1);
}

TEST_F(BlockBoard, TitleGaugeAndFlagsFollowTheSteps) {
  maker->isEditor = false;  // the title's build: gauge, spread over frames
  maker->useAssetAsync = true;
  maker->CreateGrid(11, 64);
  EXPECT_TRUE(maker->isLoading);
  EXPECT_TRUE(maker->isGridLoading);
  EXPECT_EQ(maker->currentStep, 0);
  EXPECT_EQ(maker->assetLoader.awaitMode, AssetLoader::AwaitMode::Fast);
  float gauge = maker->GageValue();
  int frame = 0;
  // The gauge may stand still but not fall back. The frame count runs on into the second loop, so
  // both share the limit of 1000.
  for (; maker->isLoading && frame < 1000; ++frame) {
    engine.Step();
    EXPECT_GE(maker->GageValue(), gauge) << "frame " << frame;
    gauge = maker->GageValue();
  }
  // The title is done once half the blocks are in and the gauge is full; the rest come on.
  EXPECT_FLOAT_EQ(gauge, 1);
  EXPECT_EQ(maker->currentStep, 2);
  EXPECT_GE(maker->assetLoader.GetProgress(), maker->titleGridLoadPercent);
  EXPECT_TRUE(maker->isGridLoading);
  EXPECT_TRUE(maker->assetLoader.isLoading);
  // The switch from Fast to Slow comes with the end of the title, so the remaining blocks arrive
  // at longer intervals.
  EXPECT_EQ(maker->assetLoader.awaitMode, AssetLoader::AwaitMode::Slow);
  for (; maker->isGridLoading && frame < 1000; ++frame) engine.Step();
  EXPECT_FALSE(maker->isGridLoading);
  EXPECT_TRUE(maker->assetLoader.isDone);
  EXPECT_FLOAT_EQ(maker->assetLoader.GetProgress(), 1);
  EXPECT_EQ(pools->cellControlPool.size(), 792u);
}

TEST_F(BlockBoard, AddingRowsNumbersOnAndRelinksTheSeamInBothBuilds) {
  for (bool blocks : {false, true}) {
    SCOPED_TRACE(blocks ? "from blocks" : "cell by cell");
    if (blocks) BuildFromBlocks();
    Load({"r"});
    maker->useAssetAsync = blocks;
    engine::log::Capture log;
    // Given the height of the last cell, this adds one block's worth of rows: 44 cells, from 792
    // to 835, which ends row 75.
    maker->AddCells(Cell(791).node().LocalPosition().y);
    for (int frame = 0; maker->isLoading && frame < 100; ++frame) engine.Step();
    ASSERT_EQ(pools->cellControlPool.size(), 836u);
    EXPECT_FALSE(maker->isLoading);
    EXPECT_EQ(maker->lastCellIndex, 835);
    EXPECT_EQ(maker->lastLine, 75);
    for (int i = 792; i < 836; ++i) {
      ASSERT_EQ(Cell(i).cellNumber, i);
      ASSERT_EQ(Cell(i).node().name, "Cell_" + std::to_string(i));
      const engine::Vec2 at = game::CellMaker::CellPosition(i, 11);
      EXPECT_FLOAT_EQ(Cell(i).node().LocalPosition().x, at.x);
      EXPECT_NEAR(Cell(i).node().LocalPosition().y, at.y, 1e-3f);
    }
    // The old bottom row had nothing below it, so it needs new links as much as the added cells
    // do. 781 starts row 71 and 792 starts row 72; the seam is checked from both sides.
    EXPECT_EQ(Cell(781).aroundCellControl[CellControl::kLowerLeft]->cellNumber, 792);
    EXPECT_EQ(Cell(792).aroundCellControl[CellControl::kUpperRight]->cellNumber, 781);
    EXPECT_EQ(Cell(835).aroundCellControl[CellControl::kLowerLeft], nullptr);
    EXPECT_TRUE(Cell(800).node().ActiveSelf());
    EXPECT_FALSE(Cell(800).BubbleOn);
    EXPECT_EQ(log.Contains("Grid Add Complete : "), blocks);
    if (blocks) {
      EXPECT_EQ(maker->assetLoader.Objects().back()->name, "Grid_18");
    }
    // Back to the standard board for the next round.
    maker->useAssetAsync = false;
    // Builds cell by cell because the flag was cleared first; from blocks, the board would still
    // be loading when the round ends.
    maker->CreateGrid(11, 64);
  }
}

// The loader alone, on a bare component.
class Loader : public BoardTest {
 protected:
  // Builds no board rows. The constructor body runs after the members are initialised, so loader
  // already exists when the label is set.
  Loader() : BoardTest(0) { SetLabel(6); }

  // Each asset is a function that fills a new node, here with one child by which a finished block
  // can be recognised.
  void SetLabel(int count) {
    loader.SetLabel("Block", std::vector<AssetLoader::Asset>(
                                 count, [](engine::Node& n) { n.AddChild("Content"); }));
  }
  /// Loads the label, recording arrivals; steps until the load ends.
  void LoadAll(std::function<void(engine::Node&)> onArrival = {}) {
    loader.LoadAssetLabel("Block", *target, {1, 2}, {2, 2}, [this, onArrival](engine::Node& n) {
      arrivals.push_back({engine.GetTime().FrameCount(), n.name});
      // Calling an empty std::function throws, and the default argument is empty.
      if (onArrival) onArrival(n);
    });
    for (int frame = 0; loader.isLoading && frame < 200; ++frame) engine.Step();
    engine.Step();  // destroyed objects go at the end of a frame
  }

  struct Arrival {
    int64_t frame;
    std::string name;
  };
  // Has to stay above loader: members are initialised in the order they are declared, and loader
  // takes host.
  engine::Component& host = scene->Root().AddChild("Host").AddComponent<TestHost>();
  engine::Node* target = &scene->Root().AddChild("Target");
  AssetLoader loader{host};
  std::vector<Arrival> arrivals;
};

TEST_F(Loader, RequestsArePacedFastThenSlow) {
  const int64_t start = engine.GetTime().FrameCount();
  // An arrival is already counted when its callback runs: at the third one the progress is 3 / 6,
  // and Slow holds from the next wait on.
  LoadAll([this](engine::Node&) {
    EXPECT_FLOAT_EQ(loader.GetProgress(), static_cast<float>(loader.completeCount) / 6);
    EXPECT_EQ(loader.isDone, loader.completeCount == 6);
    if (loader.completeCount == 3) loader.SetAwaitMode(AssetLoader::AwaitMode::Slow);
  });
  ASSERT_EQ(arrivals.size(), 6u);
  // 50 ms is three frames of 60 Hz, 100 ms six.
  std::vector<int64_t> gaps;
  int64_t last = start;
  // std::exchange hands back the previous arrival's frame and stores this one, so each gap is
  // measured from the arrival before and the first from the start.
  for (const Arrival& a : arrivals) gaps.push_back(a.frame - std::exchange(last, a.frame));
  EXPECT_EQ(gaps, (std::vector<int64_t>{3, 3, 3, 6, 6, 6}));
  EXPECT_EQ(arrivals[4].name, "Block_4");  // in list order
  EXPECT_TRUE(loader.isDone);
  EXPECT_FALSE(loader.isLoading);
  EXPECT_FLOAT_EQ(loader.GetProgress(), 1);
  const engine::Node& first = *loader.Objects().front();
  EXPECT_EQ(first.Parent(), target);
  EXPECT_EQ(first.LocalPosition(), (engine::Vec2{1, 2}));
  EXPECT_EQ(first.LocalScale(), (engine::Vec2{2, 2}));
  EXPECT_NE(first.Find("Content"), nullptr);

  // Without the internal pause, everything arrives at once.
  arrivals.clear();
  loader.useInternalPause = false;
  LoadAll();
  EXPECT_EQ(arrivals.size(), 6u);
  EXPECT_EQ(arrivals.front().frame, arrivals.back().frame);
}

TEST_F(Loader, ShuffledArrivalsComeInAnotherOrder) {
  loader.shuffleSeed = 7;
  LoadAll();
  std::vector<std::string> names;
  for (const Arrival& a : arrivals) names.push_back(a.name);
  std::vector<std::string> sorted = names;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_NE(names, sorted);
  // Each block still came exactly once; with one digit in each name, sorting by text is also
  // sorting by number.
  EXPECT_EQ(sorted, (std::vector<std::string>{"Block_0", "Block_1", "Block_2", "Block_3", "Block_4",
                                              "Block_5"}));
}

TEST_F(Loader, QuittingReleasesArrivalsWithoutCallbacks) {
  // Quitting starts inside the first arrival, so the other five must be dropped without a callback
  // and without reaching the target.
  LoadAll([this](engine::Node&) { loader.isQuitting = true; });
  EXPECT_EQ(arrivals.size(), 1u);
  EXPECT_EQ(loader.Objects().size(), 1u);
  EXPECT_EQ(target->ChildCount(), 1);
  // Late arrivals are not left on the waiting node either; the extra step at the end of LoadAll
  // lets destroyed nodes go before this count.
  EXPECT_EQ(host.node().Find("AssetLoader_Pending")->ChildCount(), 0);
}

TEST_F(Loader, ReleaseDestroysWhatItMadeAndForgetsWhatOthersDestroyed) {
  LoadAll();
  ASSERT_EQ(loader.Objects().size(), 6u);
  loader.Objects()[2]->Destroy();
  engine.Step();
  EXPECT_EQ(loader.Objects().size(), 5u);
  loader.Release();
  EXPECT_TRUE(loader.Objects().empty());
  // Release empties the list at once, but the nodes stay under the target until the frame ends.
  engine.Step();
  EXPECT_EQ(target->ChildCount(), 0);

  engine::log::Capture log;
  loader.LoadAssetLabel("Nothing", *target);
  EXPECT_TRUE(log.Contains(engine::log::Level::Error, "\"Nothing\""));
  // An unknown label logs an error and still ends as done, so code that waits for the load can go
  // on.
  EXPECT_TRUE(loader.isDone);
  EXPECT_FALSE(loader.isLoading);
}

}  // namespace
}  // namespace board_test
