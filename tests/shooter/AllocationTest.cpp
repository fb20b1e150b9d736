// Once a level runs, aiming allocates nothing: a finger held down and moving over a full board
// draws the guide line and searches the target every frame without touching the heap.

#include "ShooterScene.h"
#include "support/AllocationCounter.h"

using shooter_test::ShooterScene;

namespace {

class Allocation : public ShooterScene {
 protected:
  Allocation() {
    BuildBoard(64, 11, [](int n) { return n % 7 != 0; });  // full but a few holes
    at = {0, -shooter_test::kRowPitch * 63 - 9};
    PlaceShooter(at);
    shooter->pointerDown = true;
  }
  /// One frame with the finger at the n-th of the aims: straight, steep and bouncing ones.
  void AimFrame(int n) {
    static constexpr engine::Vec2 kAims[] = {{0, 6}, {2, 6}, {-5, 4}, {5, 2}, {-3, 8}, {4.5f, 9}};
    shooter->pointerPosition = at + kAims[n % std::size(kAims)];
    engine.Step();  // the shooter's Update draws the guide line and sets the target
  }
  engine::Vec2 at;
};

TEST_F(Allocation, AnAimingFrameAllocatesNothingOnceTheLevelRuns) {
  for (int n = 0; n < 12; ++n) AimFrame(n);  // grows every list aiming touches once
  ASSERT_NE(shooter->targetCellControl, nullptr);
  EXPECT_EQ(test_support::CountAllocations([&] {
              for (int n = 0; n < 60; ++n) AimFrame(n);
            }),
            0);
  EXPECT_EQ(test_support::CountAllocations([&] {
              for (int n = 0; n < 60; ++n) {
                shooter->pointerPosition = at + engine::Vec2{0.1f * (n % 30) - 1.5f, 5};
                shooter->DrawGuideLine();
                shooter->TargetCellControlSet();
              }
            }),
            0);
  EXPECT_NE(shooter->targetCellControl, nullptr);
}

}  // namespace
