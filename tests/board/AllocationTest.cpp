// Once a level runs, a pop and a drop check allocate nothing: this test program's global
// operator new counts the allocations made while a probe is open, the falling bubbles' bodies
// entering the physics world included.

#include "BoardFixture.h"
#include "board/DropBubbleControl.h"
#include "support/AllocationCounter.h"

namespace board_test {
namespace {

class Allocation : public BoardTest {
 protected:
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
  EXPECT_EQ(test_support::CountAllocations([&] {
              for (int c = 0; c < 11; ++c) Cell(0, c).Pop();
            }),
            0);
  EXPECT_EQ(test_support::CountAllocations([&] { cells->UnconnectedCellCheck(); }), 0);
  int falling = 0;
  for (auto* d : pools->dropBubblePool) falling += d->node().ActiveSelf();
  EXPECT_EQ(falling, 33);
  EXPECT_EQ(Occupied(), 0);
  EXPECT_EQ(test_support::CountAllocations([&] { engine.RunFrames(90); }), 0);
}

TEST_F(Allocation, ObstaclePopsAllocateNothingOnceTheLevelRuns) {
  // Row 0: chains, ice, a web, a stacked kind and a lightning bubble whose blast takes row 1.
  const std::vector<std::string> codes = {"O-1000x", "O-1040x", "O-1030x", "O-1220x", "O-1140x"};
  auto play = [&] {
    Load({"rrrrrrrrrrr", "bbbbbbbbbbb", "ggggggggggg"});
    for (int c = 0; c < 11; ++c) {
      Cell(0, c).SetFromCode(codes[c % codes.size()]);
      Cell(0, c).CellSet();
    }
    return test_support::CountAllocations([&] {
      for (int c = 0; c < 11; ++c) Cell(0, c).Pop();
    });
  };
  play();                 // grows every list the play touches once
  engine.RunFrames(120);  // its effects and texts run out, so the same ones serve again
  EXPECT_EQ(play(), 0);
}

}  // namespace
}  // namespace board_test
