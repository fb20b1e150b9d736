// Once a level runs, a pop and a drop check allocate nothing of the board's own: this test
// program's global operator new counts the allocations made while a probe is open. The one
// exception is the physics world, which takes two small lists each time a falling bubble's body
// enters it.

#include "BoardFixture.h"
#include "board/DropBubbleControl.h"
#include "support/AllocationCounter.h"

namespace board_test {
namespace {

class Allocation : public BoardTest {
 protected:
  template <class F>
  long Count(F&& f) {
    return test_support::CountAllocations(f);
  }
  void PlayOnce() {
    Load({"rrrrrrrrrrr", "bbbbbbbbbbb", "ggggggggggg", "...........", "rbrbrbrbrbr"});
    for (int c = 0; c < 11; ++c) Cell(0, c).colorPopAdded = true;
    for (int c = 0; c < 11; ++c) Cell(0, c).Pop();
    cells->UnconnectedCellCheck();  // drops rows 1, 2 and 4
    engine.RunFrames(120);          // falling bubbles, texts and effects run out
  }
};

TEST_F(Allocation, APopAndADropCheckAllocateNothingOnceTheLevelRuns) {
  PlayOnce();  // grows every list the play touches once
  Load({"rrrrrrrrrrr", "bbbbbbbbbbb", "ggggggggggg", "...........", "rbrbrbrbrbr"});
  EXPECT_EQ(Count([&] {
              for (int c = 0; c < 11; ++c) Cell(0, c).Pop();
            }),
            0);
  const long dropCheck = Count([&] { cells->UnconnectedCellCheck(); });
  int falling = 0;
  for (auto* d : pools->dropBubblePool) falling += d->node().ActiveSelf();
  EXPECT_EQ(falling, 33);
  EXPECT_LE(dropCheck, 2 * falling);
  EXPECT_EQ(Occupied(), 0);
  EXPECT_EQ(Count([&] { engine.RunFrames(90); }), 0);
}

}  // namespace
}  // namespace board_test
