// The connectivity check, clouds, falling bubbles and collect bubbles.

#include "BoardFixture.h"

#include "board/BoardEffects.h"
#include "board/DropBubbleControl.h"
#include "engine/Prefs.h"
#include "engine/Rigidbody.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"

namespace board_test {
namespace {

// Cuts bubbles loose on small boards and follows them from the connectivity check to the score,
// the displayed points, the collect bubbles and the bomb gauge. A test loads a level, triggers the
// drop through Check or by calling the cell manager itself, and reads the immediate results. It
// then steps the engine frame by frame for the delayed ones, where 60 frames make a second. Pools,
// gauge and host totals are shared state that lasts through a test, so tests that loop over cases
// reset what they measure.
class Drop : public BoardTest {
 protected:
  /// Loads the level, makes cloud cells' list as the load does, and runs one check.
  void Check(std::vector<std::string_view> level) {
    Load(level);
    cells->UnconnectedCellCheck();
  }
  // Counts pool entries whose node is active, each adding 0 or 1. Bubbles still active from an
  // earlier check count too.
  int Falling() const {
    int n = 0;
    for (auto* d : pools->dropBubblePool) n += d->node().ActiveSelf();
    return n;
  }
};

// In the second case the roof red stays while the empty row 1 cuts off the two reds in row 2, so 2
// fall.
TEST_F(Drop, WhatIsLinkedToTheRoofOrACloudStays) {
  struct Case {
    const char* name;
    std::vector<std::string_view> level;
    int falls;
  } cases[] = {
      {"touching the roof row", {"r..........", "r.........."}, 0},
      {"linked through an empty cell", {"r..........", "...........", "rr........."}, 2},
      {"stone and iron fall like any", {"...........", "SI........."}, 2},
      {"a cloud holds what hangs on it", {"...........", ".C.........", ".rr........"}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this, the two bubbles dropped by the second case would still be counted in the
    // third.
    for (auto* d : pools->dropBubblePool) d->node().SetActive(false);
    Check(c.level);
    EXPECT_EQ(Falling(), c.falls);
  }
}

TEST_F(Drop, PoppingTheCloudLetsItsGroupFallInTheSameTurn) {
  Load({"...........", ".C.........", ".bb........"});
  Land(Cell(1, 0), 0);  // the cloud next to the landing pops; the red shot stays alone
  cells->UnconnectedCellCheck();
  EXPECT_FALSE(Cell(2, 1).BubbleOn);
  EXPECT_FALSE(Cell(2, 2).BubbleOn);
  EXPECT_FALSE(Cell(1, 0).BubbleOn);  // nothing links the shot to the roof either
}

// Both clouds sit in the roof row, so the roof alone does not keep one. With (0,1) empty the cloud
// goes; with a red there it stays.
TEST_F(Drop, ALonelyCloudDrops) {
  Load({"C.r........"});
  cells->DropLonelyClouds();
  EXPECT_FALSE(Cell(0, 0).BubbleOn);
  Load({"Cr........."});
  cells->DropLonelyClouds();
  EXPECT_TRUE(Cell(0, 0).BubbleOn);
}

TEST_F(Drop, TotalsComboAndAchievements) {
  std::vector<int> reported;
  cells->reportAchievement = [&](int n) { reported.push_back(n); };
  // The drop adds to the saved total: 95 + 12 = 107, the twelve being eleven from row 1 and one
  // from row 2.
  engine.Prefs().SetInt("TOTAL_DROP", 95);
  Check({"...........", "rrrrrrrrrrr", "r.........."});  // twelve cut off
  EXPECT_EQ(engine.Prefs().GetInt("TOTAL_DROP", 0), 107);
  EXPECT_EQ(reported, (std::vector<int>{33, 36}));
  // The combo counts drops in a row, not bubbles: twelve at once make 1, and the next check, where
  // nothing falls, puts it back to 0.
  EXPECT_EQ(cells->comboDrop, 1);
  EXPECT_EQ(host->dropCount, 0);
  Check({"r.........."});
  EXPECT_EQ(cells->comboDrop, 0);
  EXPECT_EQ(game::CellManager::TotalDropAchievement(4999), 38);
  EXPECT_EQ(game::CellManager::TotalDropAchievement(1000000), 44);
  EXPECT_EQ(game::CellManager::ComboDropAchievement(20), 64);
}

TEST_F(Drop, AFallingBubbleScoresAtOnceShowsItsPointsAfterASecondAndFades) {
  cells->bubbleCollecter->SetWorldPosition({4, 20});
  Check({"...........", "3.........."});  // a red counter showing 3
  game::DropBubbleControl* drop = pools->dropBubblePool.front();
  ASSERT_TRUE(drop->node().ActiveSelf());
  // Read before any frame has run: the score is booked by the check itself, while the displayed
  // points wait for frame 60.
  EXPECT_EQ(host->scored, 100);
  EXPECT_EQ(drop->pictures.counterSprite->sprite->name, "Bubble_Special_counter_2");
  EXPECT_GT(drop->rigidbody2D->Velocity().y, 0);  // launched upwards
  EXPECT_FLOAT_EQ(drop->rigidbody2D->GravityScale(), 5);

  engine.RunFrames(59);
  EXPECT_EQ(host->displayed, 0);
  engine.Step();  // one second after the launch
  EXPECT_EQ(host->displayed, 100);
  game::PlusScoreText* text = pools->plusScoreTextPool.front();
  EXPECT_TRUE(text->node().ActiveSelf());
  EXPECT_EQ(text->Shown(), "100");
  game::CollectBubbleControl* collect = pools->collectBubbleControlPool.front();
  EXPECT_TRUE(collect->node().ActiveSelf());
  EXPECT_EQ(collect->specialBubbleNumber[1], 7);
  EXPECT_EQ(collect->colorNum_0, 0);
  // The fade starts on the same frame as the points and takes 0.1 a frame: 0.9 now, 0 after nine
  // more. The node is switched off one frame after that.
  EXPECT_NEAR(drop->pictures.cellSpriteRenderer_0->color.a, 0.9f, 1e-5f);
  engine.RunFrames(9);
  EXPECT_NEAR(drop->pictures.cellSpriteRenderer_0->color.a, 0.0f, 1e-5f);
  EXPECT_TRUE(drop->node().ActiveSelf());
  engine.Step();
  EXPECT_FALSE(drop->node().ActiveSelf());

  // The bound of ten frames makes a collect bubble that never arrives fail the next line instead
  // of hanging the test.
  for (int i = 0; i < 10 && collect->node().ActiveSelf(); ++i) engine.Step();
  EXPECT_FALSE(collect->node().ActiveSelf());
  EXPECT_NEAR(shooter->itemGaugeValue[0], 0.05f, 1e-5f);  // the collected bubble charges it
}

// More bubbles drop at once than the pool has falling bubbles to show.
class BigDrop : public BoardTest {
 protected:
  BigDrop() : BoardTest(29) {}
};

TEST_F(BigDrop, ADropOf300ScoresInFullAndEveryBubbleChargesTheBombGauge) {
  const int shown = static_cast<int>(pools->dropBubblePool.size());
  std::vector<std::string_view> level(29, "rrrrrrrrrrr");
  level[0] = "...........";  // nothing holds the rows below
  // Rows 1 to 27 hold 27 x 11 = 297 bubbles, and these three make 300.
  level[28] = "rrr........";
  Load(level);
  cells->UnconnectedCellCheck();
  // Stops the test if the pool is ever enlarged to 300 or more, since the shortage it is about
  // would no longer occur.
  ASSERT_GT(300, shown);
  EXPECT_EQ(Occupied(), 0);
  EXPECT_EQ(host->scored, 30000);
  EXPECT_EQ(engine.Prefs().GetInt("TOTAL_DROP", 0), 300);
  engine.RunFrames(61);  // the falling bubbles show their points after a second
  EXPECT_EQ(host->displayed, 30000);
  engine.RunFrames(120);  // the collect bubbles arrive and the gauge steps up
  // 300 bubbles at 0.05 each would come to 15, so this also shows that the gauge stops at 1.
  EXPECT_FLOAT_EQ(shooter->itemGaugeValue[0], 1);
}

TEST_F(Drop, WithoutAFreeFallingOrCollectBubbleTheDropStillScoresAndChargesTheBombGauge) {
  struct Case {
    const char* name;
    bool fallingFree, collectFree;
  };
  for (const Case& c :
       {Case{"no falling bubble free", false, true}, Case{"no collect bubble free", true, false}}) {
    SCOPED_TRACE(c.name);
    // Plain auto copies the lists, so clearing a pool below leaves these intact for the restore.
    const auto falling = pools->dropBubblePool;
    const auto collect = pools->collectBubbleControlPool;
    if (!c.fallingFree) pools->dropBubblePool.clear();  // every one in use
    if (!c.collectFree) pools->collectBubbleControlPool.clear();
    // The charge would otherwise carry over, and the second case would read 0.3 instead of 0.15.
    shooter->itemGaugeValue = {};
    host->scored = host->displayed = 0;
    Check({"...........", "rrr........"});
    EXPECT_EQ(host->scored, 300);
    engine.RunFrames(90);  // a second, then the gauge fills step by step
    EXPECT_EQ(host->displayed, 300);
    EXPECT_NEAR(shooter->itemGaugeValue[0], 3 * 0.05f, 1e-5f);
    // The checks above are EXPECTs, so a failure still reaches this restore; an ASSERT would
    // return early and skip it.
    pools->dropBubblePool = falling;
    pools->collectBubbleControlPool = collect;
  }
}

// Twenty frames is well short of the second after which collect bubbles appear, so the 0.15 can
// only come from the three bubbles leaving the board.
TEST_F(Drop, TheBombGaugeChargesAsBubblesLeaveTheBoardNotWhenTheirPicturesArrive) {
  shooter->itemGaugeValue = {};
  Check({"...........", "rrr........"});
  engine.RunFrames(20);  // the gauge's steps: 0.05 for each bubble
  for (const auto* collect : pools->collectBubbleControlPool)
    EXPECT_FALSE(collect->node().ActiveSelf()) << "no picture has reached the collector yet";
  EXPECT_NEAR(shooter->itemGaugeValue[0], 3 * 0.05f, 1e-5f);
}

TEST_F(Drop, FallingBubblesBounceOnTheFloorAndPassThroughCells) {
  Check({"rrrrrrrrrrr", "...........", "bbbbb......"});
  // Must stay below 60: after that the bubbles fade and switch off, and the loop would skip them
  // all and pass without checking anything.
  engine.RunFrames(50);
  for (auto* d : pools->dropBubblePool) {
    if (!d->node().ActiveSelf()) continue;
    EXPECT_GT(d->node().WorldPosition().y, maker->floor->WorldPosition().y);
    EXPECT_LT(std::abs(d->node().WorldPosition().x), 5.75f);
  }
}

TEST_F(Drop, ASwallowedShotShrinksIntoTheBlackHole) {
  Load({"Hbbbbbbbbbb"});
  Land(Cell(1, 0), 3);
  game::DropBubbleControl* drop = pools->dropBubblePool.front();
  ASSERT_TRUE(drop->node().ActiveSelf());
  EXPECT_EQ(drop->dropType, game::DropBubbleControl::kBlackHole);
  EXPECT_EQ(drop->colorNum_0, 3);
  const engine::Vec2 from = drop->node().WorldPosition();
  engine.RunFrames(20);
  // Compares distances to the hole before and after, so the test asks only that the bubble moves
  // closer, not for an exact path.
  EXPECT_LT(engine::Vec2::Distance(drop->node().WorldPosition(), Cell(0, 0).node().WorldPosition()),
            engine::Vec2::Distance(from, Cell(0, 0).node().WorldPosition()));
  // The 21st frame ends the swallow, so changing its duration means changing both this step and
  // the 20 frames above.
  engine.Step();
  EXPECT_FALSE(drop->node().ActiveSelf());
}

}  // namespace
}  // namespace board_test
