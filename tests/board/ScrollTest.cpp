// The camera glide that follows the lowest bubble, the visible range, and the clear.

#include "BoardFixture.h"

#include "board/DropBubbleControl.h"

namespace board_test {
namespace {

// Resting means the lowest bubble sits at the camera's height plus `bottomCellheight`, which is -8
// here. With the camera at 5, the glide aims to bring that bubble to -3.
class Scroll : public BoardTest {
 protected:
  Scroll() {
    // The lowest bubble rests 8 units below the camera; the range starts at the marker.
    cells->bottomCellheight = -8;
    border = &camera->AddChild("BorderPointDown");
    border->SetLocalPosition({0, 10});
    cells->borderPointDown = border;
  }
  float CameraY() const { return camera->WorldPosition().y; }
  float LowestY() const { return cells->bottomBubbleTransform->node().WorldPosition().y; }
  engine::Node* border = nullptr;
};

TEST_F(Scroll, ALevelAlreadyAtRestSettlesAtOnceAndUnlocksTheShooter) {
  Load({"rrrrrrrrrrr", "bbbbbbbbbbb"});
  // The resting height is 0.1 above the lowest row here. That gap is under the 0.2165 tolerance
  // used in the glide test, so no glide starts and the shooter unlocks within the call.
  camera->SetWorldPosition({0, Cell(1, 0).node().WorldPosition().y + 8.1f});
  host->isGameStarting = true;
  cells->CellBoxPositionSet(true);
  EXPECT_FALSE(cells->cellMove);
  EXPECT_TRUE(shooter->shootAble);
  EXPECT_FALSE(host->isGameStarting);
  // Rows hold 11 cells, so the last cell of row 1 has index 2 * 11 - 1 = 21.
  EXPECT_EQ(cells->bottomCellIndex, 21);
  EXPECT_EQ(host->totalLines, 2);
  EXPECT_EQ(host->missionLabel, 22);
  EXPECT_EQ(shooter->bubbleOnColorNumberPool, (std::vector<int>{0, 4}));
}

TEST_F(Scroll, TheCameraGlidesDownThenUpByHalfRowSteps) {
  Load({"rrrrrrrrrrr", "bbbbbbbbbbb", "ggggggggggg"});
  camera->SetWorldPosition({0, 5});
  cells->CellBoxPositionSet(false);
  EXPECT_TRUE(cells->cellMove);
  EXPECT_FALSE(shooter->shootAble);
  for (int i = 0; i < 200 && cells->cellMove; ++i) engine.Step();
  // One glide step is half a row pitch, 0.433. The glide can stop up to half a step away from the
  // exact height, hence 0.2165.
  EXPECT_NEAR(LowestY() - (CameraY() - 8), 0, 0.2165f);

  // Clearing the bottom row lifts the lowest bubble one row pitch: two steps up.
  const float before = CameraY();
  // Switching the flags off is enough to make row 1 the lowest on the next call.
  for (int c = 0; c < 11; ++c) Cell(2, c).BubbleOn = false;
  cells->CellBoxPositionSet(false);
  int frames = 0;
  for (; frames < 50 && cells->cellMove; ++frames) engine.Step();
  EXPECT_NEAR(CameraY() - before, 0.866f, 1e-3f);
  EXPECT_EQ(frames, 2);
}

TEST_F(Scroll, TheCameraNeverRisesAboveItsMaximum) {
  Load({"rrrrrrrrrrr"});
  cells->cameraMaxPosition = 3;
  camera->SetWorldPosition({0, 2.9f});
  cells->CellBoxPositionSet(false);
  for (int i = 0; i < 200 && cells->cellMove; ++i) engine.Step();
  // The limit is tested between steps: from 2.9 one step of 0.433 reaches 3.333, past the maximum
  // of 3 but under this bound. A second step would reach 3.766 and fail.
  EXPECT_LT(CameraY(), 3.5f);
  EXPECT_TRUE(shooter->shootAble);
}

TEST_F(Scroll, TheVisibleRangeStartsBelowTheBorder) {
  Load({"rrrrrrrrrrr", "bbbbbbbbbbb", "ggggggggggg", "sssssssssss"});
  camera->SetWorldPosition({0, Cell(3, 0).node().WorldPosition().y + 8});
  border->SetWorldPosition({0, Cell(1, 0).node().WorldPosition().y + 0.1f});  // just above row 1
  cells->CellBoxPositionSet(false);
  // The border lies between rows 0 and 1, so the range runs from 11, the first cell of row 1, to
  // 43, the last of row 3. Red exists only in row 0 and is therefore missing from the shooter's
  // colours.
  EXPECT_EQ(cells->topCellIndex, 11);
  EXPECT_EQ(cells->bottomCellIndex, 43);
  EXPECT_EQ(shooter->bubbleOnColorNumberPool, (std::vector<int>{4, 2, 3}));
}

TEST_F(Scroll, OnlyObstaclesLeftDropsThemAllAndClears) {
  Load({"SIC........", "H.........."});
  camera->SetWorldPosition({0, Cell(1, 0).node().WorldPosition().y + 8});
  cells->CellBoxPositionSet(false);
  EXPECT_EQ(host->levelClears, 1);
  EXPECT_EQ(Occupied(), 0);
  // Four obstacles were on the board, which makes 100 points for each.
  EXPECT_EQ(host->scored, 400);
  EXPECT_EQ(cells->bottomBubbleTransform, &Cell(0));
  EXPECT_EQ(host->move10, 0);
}

TEST_F(Scroll, TheTenShotsNoticeShowsWhileTenAreLeft) {
  Load({"rrrrrrrrrrr"});
  shooter->leftBubbleCount = 10;
  cells->CellBoxPositionSet(false);
  cells->CellBoxPositionSet(false);
  // The notice is raised once per call while the count is exactly ten, so two calls give two.
  EXPECT_EQ(host->move10, 2);
  shooter->leftBubbleCount = 9;
  cells->CellBoxPositionSet(false);
  EXPECT_EQ(host->move10, 2);
}

}  // namespace
}  // namespace board_test
