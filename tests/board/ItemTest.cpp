// What the booster items reach on the board: the preview outlines while aiming, the lightning's
// row and the laser's line, with the exceptions every item keeps (iron, closed curtains, masks).

#include <string>

#include "BoardFixture.h"
#include "shooter/GuideLine.h"

namespace board_test {
namespace {

using game::CellControl;
namespace item = game::item;

class Items : public BoardTest {
 protected:
  /// Aims the readied item at the target with a finger down, the guide's first segment along
  /// dir, from a shooter standing at the given place.
  void Aim(int num, CellControl& target, engine::Vec2 from, engine::Vec2 dir) {
    engine.Step();  // the shooter finds its managers
    shooter->node().SetWorldPosition(from);
    shooter->specialBubbleNumber = num;
    shooter->targetCellControl = &target;
    shooter->shootAble = true;
    shooter->pointerDown = true;
    shooter->leftBubbleCount = 10;
    shooter->pointerAngle = dir;
    shooter->shootAngle = dir;
    game::SetUpAxis(*shooter->guideLineTransform[0], dir);
    shooter->SpecialBubblePopPreview();
  }
  /// Under every row, dx off column c of the even rows (odd rows sit half a cell right). A
  /// laser a quarter off a column crosses two cells of every row and touches none exactly.
  engine::Vec2 Below(int column, float dx = 0) {
    const engine::Vec2 top = Cell(0, column).node().WorldPosition();
    return {top.x + dx, top.y - 12};
  }
  /// The rows as letters: 'o' for an outlined cell, '.' otherwise.
  std::vector<std::string> Outlined(int rows) {
    std::vector<std::string> out(rows, std::string(11, '.'));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 11; ++c)
        if (Cell(r, c).outLine->ActiveSelf()) out[r][c] = 'o';
    return out;
  }
  std::vector<std::string> Occupancy(int rows) {
    std::vector<std::string> out(rows, std::string(11, '.'));
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < 11; ++c)
        if (Cell(r, c).BubbleOn) out[r][c] = 'O';
    return out;
  }
};

TEST_F(Items, ThePreviewOutlinesWhatTheReadiedItemWouldReach) {
  struct Case {
    const char* name;
    int num;
    float dx;
    std::vector<std::string> expected;
  };
  // Rows 0 to 2 full of bubbles; every item aims at the empty cell (3, 5).
  const Case cases[] = {
      {"bomb: radius 1.8 around the target",
       item::kBomb,
       0,
       {"...........", "....ooo....", "....oooo..."}},
      {"lightning: the target's row only",
       item::kLightning,
       0,
       {"...........", "...........", "..........."}},
      {"laser: the line straight up between columns 5 and 6",
       item::kLaser,
       0.25f,
       {".....oo....", "....oo.....", ".....oo...."}},
      {"laser: a slanted line, turned with the aim",
       item::kLaser,
       -2,
       {"....ooo....", "....oo.....", "....oo....."}},
      {"rainbow: the groups it would pop (blue row 2 around the target)",
       item::kRainbow,
       0,
       {"...........", "...........", "ooooooooooo"}},
      {"no item: nothing", item::kNone, 0, {"...........", "...........", "..........."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Load({"rgrgrgrgrgr", "gygygygygyg", "bbbbbbbbbbb"});
    // A slanted laser (negative dx) starts that far left and turns right by as much.
    const engine::Vec2 dir =
        c.dx < 0 ? engine::Vec2{-c.dx / 12, 1}.Normalized() : engine::Vec2{0, 1};
    Aim(c.num, Cell(3, 5), Below(5, c.dx), dir);
    EXPECT_EQ(Outlined(3), c.expected);
  }
}

TEST_F(Items, TheLightningOutlinesAndClearsItsRowButIronAndClosedCurtainsAndOnlyHitsMasks) {
  Load({"rrrrrrrrrrr", "g.gIgKgMggg"});
  Aim(item::kLightning, Cell(1, 1), Below(1), {0, 1});
  EXPECT_EQ(Outlined(2)[1], "o.ooooooooo");
  Land(Cell(1, 1), 0, item::kLightning);
  EXPECT_TRUE(host->lastNextTurnDelay);
  EXPECT_EQ(Occupancy(2), (std::vector<std::string>{"OOOOOOOOOOO", "...O.O.O..."}));
  EXPECT_EQ(Cell(1, 7).specialCount, 1);  // the mask took one hit
}

TEST_F(Items, TheLaserPopsItsLineAtOnceAndEndsTheTurnHalfASecondLater) {
  // The beam crosses columns 5 and 6 of even rows, 4 and 5 of odd rows.
  Load({"rrrrrIrrrrr", "bbbbbMbbbbb", "ggggggggggg", "yyyyyKyyyyy", "ppppp.ppppp"});
  Cell(2, 5).specialBubbleNumber = {game::kind0::kNormal, game::kind1::kCurtain};
  Cell(2, 5).specialCount = 1;  // an open curtain goes
  Aim(item::kLaser, Cell(4, 5), Below(5, 0.25f), {0, 1});
  shooter->ShootBubble();
  EXPECT_EQ(Occupancy(5), (std::vector<std::string>{"OOOOOO.OOOO", "OOOO.OOOOOO", "OOOOO..OOOO",
                                                    "OOOO.OOOOOO", "OOOOO..OOOO"}))
      << "iron, the mask and the closed curtain stay";
  EXPECT_EQ(Cell(1, 5).specialCount, 1) << "the mask took a hit";
  EXPECT_EQ(cells->cellPopCount, 6);
  EXPECT_EQ(host->comboCount, 0);
  EXPECT_EQ(shooter->specialBubbleCount[item::kLaser], 0) << "one laser taken";
  for (int f = 0; f < 29; ++f) engine.Step();
  EXPECT_EQ(host->nextTurns, 0);
  for (int f = 0; f < 2; ++f) engine.Step();
  EXPECT_EQ(host->nextTurns, 1);
  EXPECT_FALSE(host->lastNextTurnDelay);
}

}  // namespace
}  // namespace board_test
