// The shot's path over a plain board: bounces, where it stops and the cell it settles in.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "shooter/ShotPath.h"

namespace {

constexpr int kWidth = 11;
constexpr int kRows = 12;
constexpr float kRowPitch = 0.866f;

// The game's board of width 11: odd rows shifted half a cell, the roof's row above row 0, the
// walls' inner faces a quarter cell beyond the outer bubbles.
game::ShotBoard Board(const std::set<int>& occupied) {
  game::ShotBoard board;
  board.leftWall = -5.75f;
  board.rightWall = 5.75f;
  for (int n = 0; n < kWidth * kRows; ++n) {
    int row = n / kWidth, column = n % kWidth;
    board.centres.push_back(
        {-5.25f + float(column) + (row % 2 ? 0.5f : 0.f), -kRowPitch * float(row)});
    board.cells.push_back(occupied.count(n) ? game::ShotBoard::Cell::kOccupied
                                            : game::ShotBoard::Cell::kEmpty);
  }
  for (int r = 0; r <= kWidth; ++r) board.roof.push_back({-5.75f + float(r), kRowPitch});
  return board;
}

struct Case {
  const char* name;
  std::set<int> occupied;
  engine::Vec2 from, direction;
  size_t segments;
  int stopCell, target;
};

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class ShotPathTest : public testing::TestWithParam<Case> {};

TEST_P(ShotPathTest, StopsAndSettlesWhereTheShotCanGo) {
  const Case& c = GetParam();
  game::ShotBoard board = Board(c.occupied);
  game::ShotPath path = game::TraceShot(board, c.from, c.direction.Normalized(), 5);
  ASSERT_EQ(path.segments.size(), c.segments);
  EXPECT_EQ(path.stopCell, c.stopCell);
  EXPECT_EQ(path.target, c.target);
  // Every piece after the first starts on a wall, mirrored; the shot touches its target on the
  // way to the stop.
  for (size_t i = 1; i < path.segments.size(); ++i) {
    EXPECT_NEAR(std::abs(path.segments[i].start.x), 5.75f, 1e-4f) << i;
    EXPECT_EQ(path.segments[i].direction.x, -path.segments[i - 1].direction.x);
  }
  auto touch = path.FirstTouch(board.centres[size_t(c.target)]);
  ASSERT_TRUE(touch.has_value());
  EXPECT_LE(*touch, path.StopDistance());
}

INSTANTIATE_TEST_SUITE_P(
    Boards, ShotPathTest,
    testing::Values(
        // Straight up an empty board: the roof stops it, it settles in row 0 (cell 5 is at x
        // -0.25).
        Case{"EmptyBoardStopsAtTheRoof", {}, {-0.25f, -14}, {0, 1}, 1, game::ShotPath::kRoof, 5},
        // Head-on into a bubble of row 4: it settles under it, in the first of the two cells there.
        Case{"HeadOnSettlesUnderTheBubble", {49}, {-0.25f, -14}, {0, 1}, 1, 49, 59},
        // Up to the right: one bounce, then into the roof.
        Case{"BouncesOnceOffTheRightWall", {}, {0, -14}, {0.6f, 0.8f}, 2, game::ShotPath::kRoof, 6},
        // Straight up just between two neighbours of row 7: it grazes both and settles in the
        // cell right below, never in the one down-left that it passes more than a bubble away.
        Case{"BetweenTwoBubblesSettlesRightBelow", {84, 85}, {2.7524f, -16}, {0, 1}, 1, 85, 96}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
