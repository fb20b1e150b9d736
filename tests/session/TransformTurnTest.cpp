// The turn's transforming steps on a real board: morphs change every turn, and each bomb
// popped in a turn acts once, in the turn's order, and leaves its list empty.

#include <algorithm>

#include "board/BoardEffects.h"
#include "board/BoardFixture.h"
#include "engine/Random.h"
#include "session/GameManager.h"

namespace {

using game::CellControl;
namespace kind1 = game::kind1;

// The session's turn over the fixture's board; the level's start and its end windows stay out.
class TurnManager : public game::GameManager {
 public:
  using GameManager::GameManager;

 protected:
  void Start() override {}
  void Turn_OutOfShots() override {}
};

class TransformTurn : public board_test::BoardTest {
 protected:
  TransformTurn() {
    context.pools = pools;
    context.cellManager = cells;
    context.cellMaker = maker;
    context.shooter = shooter;
    gm = &scene->Root().AddChild("Session").AddComponent<TurnManager>(context);
    engine.GameRandom().InitState(99);
  }

  /// One whole turn, and every flight it started.
  void Turn() {
    gm->NextTurn(false);
    for (int f = 0; f < 900 && (gm->nextTurning || Flying()); ++f) engine.Step();
    ASSERT_FALSE(gm->nextTurning);
    ASSERT_EQ(Flying(), 0);
  }

  int Flying() const {
    return static_cast<int>(
        std::count_if(pools->BS3_expandEffectPool.begin(), pools->BS3_expandEffectPool.end(),
                      [](const game::BoardEffect* e) { return e->node().ActiveSelf(); }));
  }

  game::SessionContext context;
  TurnManager* gm = nullptr;
};

TEST_F(TransformTurn, AMorphNeverKeepsItsColourFromOneTurnToTheNext) {
  Show({"rrrrrrrrrrr", "bbbbbbbbbbb"});
  CellControl& morph = Put(1, 3, "O-1250x");
  CellControl& duetMorph = Put(1, 7, "O02251x");
  duetMorph.colorNumber[1] = 4;  // a duet morph keeps changing both colours
  for (int turn = 0; turn < 12; ++turn) {
    SCOPED_TRACE(turn);
    const int before = morph.colorNumber[0];
    Turn();
    EXPECT_NE(morph.colorNumber[0], before);
    EXPECT_EQ(morph.specialBubbleNumber[1], kind1::kMorph);
    EXPECT_EQ(duetMorph.specialBubbleNumber[0], game::kind0::kDuet);
    EXPECT_NE(duetMorph.colorNumber[1], duetMorph.colorNumber[0]);
  }
}

TEST_F(TransformTurn, EachBombPoppedInATurnActsOnceInTheTurnsOrder) {
  // A morph bomb, a glue bomb, a green colour bomb and a UFO pop together in the shot's group.
  Show({"rrrrrrrrrrr", "bbbbbbbbbbb", "bbbbbbbbbbb", "..........."});
  Put(2, 1, "O-1260x");
  Put(2, 4, "O-1270x");
  Put(2, 7, "O-1282x");
  Put(2, 10, "O-1290x");
  for (int c : {1, 4, 7, 10}) Cell(2, c).Pop();
  const int neighbour = Cell(1, 1).colorNumber[0];  // upper left of the morph bomb, blue

  gm->NextTurn(false);
  // The morph bomb acts at once; the others after the turn's wait.
  EXPECT_NE(Cell(1, 1).colorNumber[0], neighbour);
  EXPECT_TRUE(pools->morphBombCellControlPool.empty());
  EXPECT_EQ(pools->glueBombCellControlPool.size(), 1u);
  for (int f = 0; f < 900 && (gm->nextTurning || Flying()); ++f) engine.Step();
  EXPECT_TRUE(pools->glueBombCellControlPool.empty());
  EXPECT_TRUE(pools->colorBombCellControlPool.empty());
  EXPECT_TRUE(pools->ufoCellControlPool.empty());

  int glued = 0, green = 0;
  for (CellControl* c : pools->cellControlPool) {
    glued += c->BubbleOn && c->specialBubbleNumber[1] == kind1::kGlue;
    green += c->BubbleOn && c->colorNumber[0] == 2;
  }
  EXPECT_EQ(glued, 6);
  EXPECT_GE(green, 6);  // the morph bomb may have made some green as well
  // The UFO's bubble sits in a cell that was empty: row 2's popped cells or row 3.
  EXPECT_EQ(Occupied(), 33 - 4 + 1);

  // Nothing popped the next turn: the lists stay empty and nothing more changes.
  const int occupied = Occupied();
  Turn();
  EXPECT_EQ(Occupied(), occupied);
}

}  // namespace
