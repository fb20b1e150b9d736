// A shot never misses its target cell: random aims (10,000 in all) over several boards, each
// fired through the real flight, must land in the cell the aim chose.

#include <ostream>
#include <string>

#include "ShooterScene.h"
#include "engine/Random.h"

using shooter_test::ShooterScene;

namespace {
struct Board {
  const char* name;
  int width;
  int rows;
  float fill;  // chance that a cell of the rows holds a bubble
  uint32_t seed;
  int firstRow = 0;  // rows above it are cleared, the shooter scrolled down under the rest
  int column = -1;   // when set, only this column holds bubbles
};
void PrintTo(const Board& board, std::ostream* os) {
  *os << board.name;
}
}  // namespace

class NeverMissTest : public ShooterScene, public testing::WithParamInterface<Board> {};

TEST_P(NeverMissTest, EveryShotWithATargetLandsInIt) {
  const Board& board = GetParam();
  constexpr int kAims = 1250;
  engine::Random random(board.seed);
  const int lastRow = board.firstRow + board.rows;
  BuildBoard(lastRow + 6, board.width, [&](int n) {
    const int row = n / 11;
    return row >= board.firstRow && row < lastRow && (board.column < 0 || n % 11 == board.column) &&
           random.Value() < board.fill;
  });
  engine::Vec2 at{0, -0.866f * lastRow - 9};
  PlaceShooter(at);

  int shots = 0, misses = 0;
  std::string firstMisses;
  for (int a = 0; a < kAims; ++a) {
    shooter->SetTargetCellNull(false);
    // Anywhere on a 9:16 screen above the shooter.
    Aim(at + engine::Vec2{random.Range(-5.8f, 5.8f), random.Range(0.f, 18.f)});
    game::CellControl* target = shooter->targetCellControl;
    bool valid = shooter->pointerAngle.y > shooter->pointerAngleMin;
    if (!target || !valid) {
      Release();
      continue;
    }
    shooter->bubbleColorNum = {5, 5};  // a colour the board lacks: nothing pops
    Release();
    ASSERT_NE(Flying(), nullptr) << "aim " << a;
    ASSERT_TRUE(RunFlight()) << "aim " << a;
    ++shots;
    if (target->BubbleOn) {
      Empty(*target);
    } else if (++misses <= 3) {
      firstMisses += " cell " + std::to_string(target->cellNumber) + " angle (" +
                     std::to_string(shooter->shootAngle.x) + ", " +
                     std::to_string(shooter->shootAngle.y) + ")";
    }
    shooter->ShootingFalse();
    shooter->ShootAbleTrue();
    shooter->leftBubbleCount = 30;
    host->nextTurning = false;
  }
  EXPECT_GT(shots, kAims / 2);
  EXPECT_EQ(misses, 0) << shots << " shots;" << firstMisses;
}

INSTANTIATE_TEST_SUITE_P(
    Boards, NeverMissTest,
    testing::Values(Board{"dense", 11, 8, 0.85f, 11}, Board{"holes", 11, 10, 0.5f, 12},
                    Board{"narrow", 9, 8, 0.7f, 13}, Board{"sparse", 11, 4, 0.15f, 14},
                    Board{"roof", 11, 0, 0, 15}, Board{"full", 11, 8, 1, 16},
                    Board{"column", 11, 10, 1, 17, 0, 5}, Board{"scrolled", 11, 6, 0.7f, 18, 24}),
    [](const auto& info) { return std::string(info.param.name); });
