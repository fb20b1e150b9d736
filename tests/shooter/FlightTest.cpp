// The flying bubble: speed-up per row, the bounce, the frame it lands in, the guards that end a
// shot that never lands, and the catch by the target cell only.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include "ShooterScene.h"
#include "engine/Log.h"

using shooter_test::ShooterScene;

class FlightTest : public ShooterScene {
 protected:
  void SetUp() override {
    BuildBoard(2);
    host->roof->SetWorldPosition({0, 1000});
  }
  game::BubbleControl& Launch(engine::Vec2 from, engine::Vec2 angle) {
    engine::Node& body = *pool->bubbleRigidbodyPool[0];
    auto& bubble = *body.GetComponent<game::BubbleControl>();
    bubble.bubbleShooter = shooter;
    body.SetWorldPosition(from);
    body.SetActive(true);
    bubble.Initialize(angle, 30, 0.05f, 2);
    return bubble;
  }
  static float Expected(int rows) { return 30 * std::min(2.f, 1 + 0.05f * rows); }
};

TEST_F(FlightTest, SpeedRisesPerRowClimbedUpToTheCap) {
  cells->topCell = nullptr;  // no top-cell guard on this long climb
  game::BubbleControl& bubble = Launch({-0.25f, -40}, {0, 1});
  float startY = -40;
  bool sawFirstRow = false, sawCap = false;
  for (int f = 0; f < 60 && bubble.node().ActiveSelf(); ++f) {
    engine.Step();
    int rows = int((bubble.node().WorldPosition().y - startY) * 1.1547344f);
    ASSERT_FLOAT_EQ(bubble.currentSpeed, Expected(rows)) << "rows " << rows;
    ASSERT_NEAR(bubble.Velocity().Length(), Expected(rows), 1e-3f);
    sawFirstRow |= rows == 1 && std::abs(bubble.currentSpeed - 31.5f) < 1e-4f;
    sawCap |= rows >= 20;
  }
  EXPECT_TRUE(sawFirstRow);
  EXPECT_TRUE(sawCap);
  EXPECT_FLOAT_EQ(bubble.currentSpeed, 60);
}

TEST_F(FlightTest, BounceKeepsTheSpeedFactorAlongTheMirroredDirection) {
  cells->topCell = nullptr;
  engine::Vec2 angle{0.6f, 0.8f};
  game::BubbleControl& bubble = Launch({0, -40}, angle);
  int framesAfterBounce = 0;
  for (int f = 0; f < 120 && framesAfterBounce < 10; ++f) {
    engine.Step();
    if (bubble.Velocity().x < 0) ++framesAfterBounce;
  }
  ASSERT_EQ(framesAfterBounce, 10);
  EXPECT_GT(bubble.currentAccel, 1.05f);
  engine::Vec2 v = bubble.Velocity();
  EXPECT_NEAR(v.x, -angle.x * 30 * bubble.currentAccel, 1e-3f);
  EXPECT_NEAR(v.y, angle.y * 30 * bubble.currentAccel, 1e-3f);
}

// The frame a shot lands in follows from the path length to its first touch with the target
// (centres one bubble apart) and the speed per row climbed: the frame timing the turn's clock
// depends on.
TEST_F(FlightTest, LandsInTheFrameThePathLengthAndSpeedGive) {
  struct Case {
    const char* name;
    int target;
    bool bounced;
  } cases[] = {{"straight", 16, false}, {"bounced off the right wall", 12, true}};
  for (const Case& c : cases) {
    game::CellControl& target = Cell(c.target);
    engine::Vec2 from{0, -10};
    shooter->targetCellControl = &target;
    // Head on at the target, or at its mirror image behind the wall the shot turns at.
    const float wall = maker->wallLineBounce[1]->WorldPosition().x - game::BubbleControl::kWallGap;
    engine::Vec2 aimed = target.node().WorldPosition();
    if (c.bounced)
      aimed.x = 2 * wall - aimed.x;
    else
      aimed.x = from.x = target.node().WorldPosition().x;
    const engine::Vec2 angle = (aimed - from).Normalized();
    const float touch = (aimed - from).Length() - 1;
    if (c.bounced) {
      ASSERT_LT((wall - from.x) / angle.x, touch) << "it turns before it touches";
    }

    int expected = 0;
    for (float travelled = 0, speed = 30; travelled < touch; ++expected) {
      travelled += speed / 60;
      speed = Expected(int(travelled * angle.y * 1.1547344f));
    }
    game::BubbleControl& bubble = Launch(from, angle);
    int frames = 0;
    while (bubble.node().ActiveSelf() && frames < 120) {
      engine.Step();
      ++frames;
    }
    EXPECT_EQ(frames, expected) << c.name;
    EXPECT_TRUE(target.BubbleOn) << c.name;
    EXPECT_GT(expected, 10) << c.name;
  }
}

// The flight's centre turns a hair before a wall, the guide's at it: a target the guide's path
// only just grazes after a bounce, and the flight's path then misses, still catches the shot.
TEST_F(FlightTest, ATargetTheGuideOnlyGrazesAfterABounceStillCatchesTheShot) {
  game::CellControl& target = Cell(20);
  const engine::Vec2 from{0, -10};
  const engine::Vec2 centre = target.node().WorldPosition();
  game::ShotBoard guide;
  guide.rightWall = maker->wallLineBounce[1]->WorldPosition().x;
  guide.leftWall = -guide.rightWall;
  game::ShotBoard flight = guide;
  flight.rightWall -= game::BubbleControl::kWallGap;
  flight.leftWall += game::BubbleControl::kWallGap;
  // Past the target's mirror image behind the right wall, 0.995 off its centre on the wall side.
  const engine::Vec2 toward = engine::Vec2{2 * guide.rightWall - centre.x, centre.y} - from;
  const float off = std::asin(0.995f / toward.Length()) * 180 / 3.14159265f;
  const engine::Vec2 angle = toward.Normalized().Rotated(-off);
  ASSERT_TRUE(game::TraceShot(guide, from, angle, 5).FirstTouch(centre));
  ASSERT_FALSE(game::TraceShot(flight, from, angle, 5).FirstTouch(centre));

  shooter->targetCellControl = &target;
  game::BubbleControl& bubble = Launch(from, angle);
  for (int f = 0; f < 120 && bubble.node().ActiveSelf(); ++f) engine.Step();
  EXPECT_FALSE(bubble.node().ActiveSelf());
  EXPECT_TRUE(target.BubbleOn);
}

TEST_F(FlightTest, GuardsEndAShotThatCannotLand) {
  struct Case {
    const char* name;
    bool withTarget;
    float roofY;
    const char* warning;
  } cases[] = {
      {"no target", false, 1000, "Unexpected : targetCellControl : null"},
      {"above the roof", true, 1.732f, "Unexpected : Bubble.y ("},
  };
  for (const Case& c : cases) {
    engine::log::Capture log;
    host->nextTurns = 0;
    host->roof->SetWorldPosition({0, c.roofY});
    cells->topCell = &Cell(0);
    // A target the flight never passes: the far corner of the bottom row.
    shooter->targetCellControl = c.withTarget ? &Cell(11) : nullptr;
    game::BubbleControl& bubble = Launch({3, -10}, {0, 1});
    ASSERT_TRUE(RunFlight()) << c.name;
    EXPECT_EQ(host->nextTurns, 1) << c.name;
    EXPECT_TRUE(log.Contains(engine::log::Level::Warning, c.warning)) << c.name;
    EXPECT_FALSE(bubble.node().ActiveSelf());
  }
}

TEST_F(FlightTest, OnlyTheTargetCellCatchesTheShot) {
  // Aim straight up a column of empty cells at a target behind two other empty cells.
  Fill(5, 0);  // row 0 column 5 holds a bubble; row 1 under it is empty
  PlaceShooter({-0.25f, -12});
  shooter->bubbleColorNum = {3, 3};
  Aim(shooter->node().WorldPosition() + engine::Vec2{0, 5});
  game::CellControl* target = shooter->targetCellControl;
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->gridY, 1);
  Release();
  ASSERT_NE(Flying(), nullptr);
  ASSERT_TRUE(RunFlight());
  EXPECT_TRUE(target->BubbleOn);
  int filled = 0;
  for (game::CellControl* cell : pool->cellControlPool) filled += cell->BubbleOn;
  EXPECT_EQ(filled, 2);
  EXPECT_EQ(shooter->leftBubbleCount, 29);
}

TEST_F(FlightTest, AShotUpBetweenTwoBubblesLandsRightBelowThem) {
  // Straight up just between two neighbours of row 7 (cells 84 and 85, at x 2.25 and 3.25): it
  // grazes both and settles in cell 96 right below; the shot is never lost at the roof.
  BuildBoard(10);
  Fill(84, 0);
  Fill(85, 1);
  engine::log::Capture log;
  PlaceShooter({2.7524f, -16});
  shooter->bubbleColorNum = {3, 3};
  Aim(shooter->node().WorldPosition() + engine::Vec2{0, 5});
  ASSERT_NE(shooter->targetCellControl, nullptr);
  EXPECT_EQ(shooter->targetCellControl->cellNumber, 96);
  Release();
  ASSERT_TRUE(RunFlight());
  EXPECT_TRUE(Cell(96).BubbleOn);
  EXPECT_FALSE(log.Contains(engine::log::Level::Warning, "Unexpected"));
}

namespace {
struct FlyingItem {
  const char* name;
  int item;
};
void PrintTo(const FlyingItem& c, std::ostream* os) {
  *os << c.name;
}
}  // namespace

class FlyingItemTest : public FlightTest, public testing::WithParamInterface<FlyingItem> {};

// The bomb, the rainbow and the lightning fly like a bubble and end their flight in the target
// cell with their own pop; none of them stays there as a bubble.
TEST_P(FlyingItemTest, LandsInTheTargetWithoutSettling) {
  Fill(5, 0);
  PlaceShooter({-0.25f, -12});
  shooter->specialBubbleNumber = GetParam().item;
  Aim(shooter->node().WorldPosition() + engine::Vec2{0, 5});
  game::CellControl* target = shooter->targetCellControl;
  ASSERT_NE(target, nullptr);
  Release();
  ASSERT_NE(Flying(), nullptr);
  ASSERT_TRUE(RunFlight());
  EXPECT_EQ(cells->lastLandCellControl, target);
  EXPECT_FALSE(target->BubbleOn);
}

INSTANTIATE_TEST_SUITE_P(Items, FlyingItemTest,
                         testing::Values(FlyingItem{"bomb", game::item::kBomb},
                                         FlyingItem{"rainbow", game::item::kRainbow},
                                         FlyingItem{"lightning", game::item::kLightning}),
                         [](const testing::TestParamInfo<FlyingItem>& info) {
                           return std::string(info.param.name);
                         });
