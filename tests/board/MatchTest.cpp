// A shot's arrival, the two-stage match search, popping step by step, and item landings.

#include "BoardFixture.h"

#include "common/GlobalDefine.h"

namespace board_test {
namespace {

class Match : public BoardTest {};

// Rows: row 0 is the top row; in odd rows cells sit half a cell to the right.
TEST_F(Match, GroupsOfThreePopAndGlueOnlyJoinsAGroupTheShotStarted) {
  struct Case {
    const char* name;
    std::vector<std::string_view> level;
    int landRow, landColumn;
    int popped;  // bubbles gone (the shot counted when it pops)
  } cases[] = {
      // Shot under (0,0) touches (0,0), which touches (0,1): all three pop.
      {"chain of two", {"rrbbbbbbbbb"}, 1, 0, 3},
      {"one red only", {"rbbbbbbbbbb"}, 1, 0, 0},
      {"two glued reds", {"RRbbbbbbbbb"}, 1, 0, 0},
      {"plain and glued", {"rRbbbbbbbbb"}, 1, 0, 3},
      // A duet joins by either colour and passes on the one it joined by, never its other.
      {"duet by first colour", {"rDbbbbbbbbb"}, 1, 0, 3},
      {"duet by second colour", {"rEbbbbbbbbb"}, 1, 0, 3},
      {"closed curtain blocks", {"rKbbbbbbbbb"}, 1, 0, 0},
      // The masked red touches the red next to the shot, not the shot (no hit).
      {"masked never joins", {"bbbbbbbbbbb", "r.bbbbbbbbb", "Mbbbbbbbbbb"}, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load(c.level);
    host->nextTurns = 0;
    const int before = Occupied();
    Land(Cell(c.landRow, c.landColumn), 0);
    RunToNextTurn();
    EXPECT_EQ(host->nextTurns, 1);
    EXPECT_EQ(before + 1 - Occupied(), c.popped);
  }
}

TEST_F(Match, AnOpenCurtainJoins) {
  Load({"rKbbbbbbbbb"});
  Cell(0, 1).specialCount = 1;
  Land(Cell(1, 0), 0);
  RunToNextTurn();
  EXPECT_FALSE(Cell(0, 1).BubbleOn);
}

TEST_F(Match, AMaskHitUsesUpTheShotWhichStillPopsItsColour) {
  // Landing at (1,1): (0,2) red touches it and (0,3) red; (1,2) is masked.
  Load({"bbrrbbbbbbb", "b.Mbbbbbbbb"});
  Land(Cell(1, 1), 0);
  EXPECT_FALSE(Cell(1, 1).BubbleOn);
  RunToNextTurn();
  EXPECT_FALSE(Cell(0, 2).BubbleOn);
  EXPECT_FALSE(Cell(0, 3).BubbleOn);
  EXPECT_TRUE(Cell(1, 2).BubbleOn);
}

TEST_F(Match, CloudsNextToTheLandingPopAndBlackHolesSwallow) {
  Load({"Cbbbbbbbbbb"});
  Land(Cell(1, 0), 0);
  EXPECT_FALSE(Cell(0, 0).BubbleOn);
  EXPECT_EQ(host->popCount, 1);

  Load({"Hrrbbbbbbbb"});
  host->nextTurns = 0;
  Land(Cell(1, 0), 0);  // would make three reds, but the black hole takes it
  EXPECT_EQ(host->nextTurns, 1);
  EXPECT_FALSE(Cell(1, 0).BubbleOn);
  EXPECT_TRUE(Cell(0, 1).BubbleOn);
  EXPECT_EQ(cells->blackHoleTransform, &Cell(0, 0).node());
}

TEST_F(Match, PopsScoreByGroupAndComboAndABombScoresTwice) {
  EXPECT_EQ(game::GlobalDefine::GetScore_Pop(0, 3, 3), 12);
  Load({"rrbbbbbbbbb"});
  Land(Cell(1, 0), 0);
  RunToNextTurn();
  EXPECT_EQ(host->scored, 30);  // 3 x 10
  EXPECT_EQ(host->displayed, 30);

  Load({"rBbbbbbbbbb"});
  host->scored = host->scoreCalls = host->popCount = 0;
  host->nextTurns = 0;
  Land(Cell(1, 0), 0);
  RunToNextTurn();
  EXPECT_EQ(host->scoreCalls, 4);  // the colour bomb twice
  EXPECT_EQ(pools->colorBombCellControlPool.size(), 1u);
}

class TallMatch : public BoardTest {
 protected:
  TallMatch() : BoardTest(64) {}
};

TEST_F(TallMatch, StepsWaitTheirDelayThenOneFrameFrom256On) {
  ASSERT_EQ(cells->colorPopDelay.size(), 256u);
  EXPECT_FLOAT_EQ(cells->colorPopDelay[0], 0.04f);
  EXPECT_FLOAT_EQ(cells->colorPopDelay[128], 0.02f);
  // A red snake: full red rows joined by one red cell at alternating ends, so the search
  // walks it one or two cells per step.
  std::vector<std::string> rows;
  for (int r = 0; r < 72; ++r) {
    if (r % 2 == 0)
      rows.push_back("rrrrrrrrrrr");
    else
      rows.push_back((r / 2) % 2 == 0 ? "bbbbbbbbbbr" : "rbbbbbbbbbb");
  }
  std::vector<std::string_view> level(rows.begin(), rows.end());
  Load(level);
  game::CellControl& start = Cell(0, 0);
  start.BubbleOn = false;  // the shot lands where the snake begins
  Land(start, 0);
  int steps = 0;
  while (steps < 1000 && !pools->colorPopCellPool[steps].empty()) ++steps;
  ASSERT_GT(steps, 300);
  std::vector<int> popFrame(steps, -1);
  for (int frame = 0; host->nextTurns == 0 && frame < 5000; ++frame) {
    engine.Step();
    for (int s = 0; s < steps; ++s)
      if (popFrame[s] < 0 && !pools->colorPopCellPool[s].front()->BubbleOn && s > 0)
        popFrame[s] = frame;
  }
  EXPECT_EQ(popFrame[261] - popFrame[260], 1);
  EXPECT_EQ(popFrame[300] - popFrame[299], 1);
  EXPECT_GT(popFrame[2] - popFrame[1], 1);  // 0.04 s is more than two frames
}

TEST_F(Match, RainbowPopsEveryTouchingGroupWhateverItsSize) {
  // Landing at (1,0): greens at (0,0) and (0,1)... only (0,0) touches; blue at (1,1).
  Load({"ggrrrrrrrrr", ".b.rrrrrrrr"});
  Land(Cell(1, 0), 0, game::item::kRainbow);
  RunToNextTurn();
  EXPECT_FALSE(Cell(0, 0).BubbleOn);
  EXPECT_FALSE(Cell(0, 1).BubbleOn);
  EXPECT_FALSE(Cell(1, 1).BubbleOn);
  EXPECT_FALSE(Cell(1, 0).BubbleOn);  // the item shot itself never occupies the cell
}

TEST_F(Match, ABombPopsWithinItsRadiusButNeverIron) {
  Load({"rrrIrrrrrrr", "bbbbbbbbbbb", "ggg.ggggggg"});
  Land(Cell(2, 3), 0, game::item::kBomb);
  EXPECT_TRUE(host->lastNextTurnDelay);
  EXPECT_TRUE(Cell(0, 3).BubbleOn);   // iron stays
  EXPECT_FALSE(Cell(1, 3).BubbleOn);  // a neighbour goes
  EXPECT_FALSE(Cell(0, 2).BubbleOn);  // 1.8 reaches two rows up
  EXPECT_TRUE(Cell(2, 0).BubbleOn);   // three cells away stays
}

}  // namespace
}  // namespace board_test
