// The shot queue: the opening sequence, colours drawn from the board, the rule against a third
// colour in a row, the re-check when a colour leaves the board, the swap and the low-count
// warning.

#include <algorithm>
#include <vector>

#include "ShooterScene.h"
#include "engine/Log.h"

using shooter_test::ShooterScene;

class QueueTest : public ShooterScene {
 protected:
  void SetUp() override { engine.GameRandom().InitState(7); }

  /// The queue as the level file leaves it: the sequence, and its first two colours loaded.
  void LoadLevel(std::vector<int> sequence, std::vector<int> colorPool) {
    shooter->levelBubbleColorNum = sequence;
    shooter->bubbleOnColorNumberPool = colorPool;
    for (size_t i = 0; i < 2 && i < sequence.size(); ++i) shooter->bubbleColorNum[i] = sequence[i];
    shooter->shootCount = 0;
    shooter->shootBubbleColor = -1;
    shooter->ShootReady();  // the end of the opening glide
    Settle();
  }
  /// What a shot does to the queue, then the turn's end: returns the colour fired.
  int Fire() {
    int fired = shooter->bubbleColorNum[0];
    shooter->shootBubbleColor = fired;
    ++shooter->shootCount;
    shooter->ShootReady();
    Settle();
    return fired;
  }
  void Settle() {
    for (int f = 0; f < 60 && shooter->bubbleColorChanging; ++f) engine.Step();
    ASSERT_FALSE(shooter->bubbleColorChanging);
  }
  std::vector<int> FireMany(int count) {
    std::vector<int> fired;
    for (int i = 0; i < count; ++i) fired.push_back(Fire());
    return fired;
  }
};

TEST_F(QueueTest, OpeningSequenceComesFirstThenColoursOfTheBoard) {
  struct Case {
    std::vector<int> sequence;
    std::vector<int> pool;
    std::vector<int> firstShots;  // -1: any colour of the pool
  } cases[] = {
      {{3, 1, 4, 1}, {0, 1, 3, 4}, {3, 1, 4, 1, -1, -1, -1}},
      {{}, {0, 2, 5}, {-1, -1, -1, -1}},
      {{2}, {0, 2, 5}, {2, -1, -1, -1}},
  };
  for (const Case& c : cases) {
    LoadLevel(c.sequence, c.pool);
    std::vector<int> fired = FireMany(int(c.firstShots.size()));
    for (size_t i = 0; i < fired.size(); ++i) {
      int want = c.firstShots[i];
      if (want >= 0)
        EXPECT_EQ(fired[i], want) << "shot " << i;
      else
        EXPECT_TRUE(std::count(c.pool.begin(), c.pool.end(), fired[i])) << "shot " << i;
    }
  }
}

TEST_F(QueueTest, NeverAThirdColourInARowWhileAnotherRemains) {
  LoadLevel({}, {1, 4});
  std::vector<int> fired = FireMany(200);
  for (size_t i = 2; i < fired.size(); ++i)
    ASSERT_FALSE(fired[i] == fired[i - 1] && fired[i] == fired[i - 2]) << "shot " << i;

  LoadLevel({}, {2});  // one colour left: three in a row it is
  for (int color : FireMany(5)) EXPECT_EQ(color, 2);
}

TEST_F(QueueTest, AColourThatLeftTheBoardIsReplacedWhenTheBoardSettles) {
  LoadLevel({5, 5}, {5, 3});
  ASSERT_EQ(shooter->bubbleColorNum[0], 5);
  shooter->bubbleOnColorNumberPool = {3, 1};  // the last pink popped
  cells->cellMove = true;
  shooter->ColorSet();
  EXPECT_EQ(shooter->bubbleColorNum[0], 5);  // not while the board scrolls
  cells->cellMove = false;
  shooter->ColorSet();
  EXPECT_TRUE(shooter->colorDoesNotMatch);
  for (int color : shooter->bubbleColorNum) EXPECT_TRUE(color == 3 || color == 1);
}

TEST_F(QueueTest, ColourPoolSkipsColourlessKindsAndMaskedFirstColours) {
  struct Cell {
    std::array<int, 2> colors, kinds;
  } board[] = {
      {{3, -1}, {-1, game::kind1::kMask}},                 // masked: 3 stays out
      {{0, -1}, {game::kind0::kStone, -1}},                // stone: no colour
      {{4, 2}, {game::kind0::kDuet, game::kind1::kMask}},  // masked duet: its second colour
      {{1, -1}, {-1, game::kind1::kChain}},                // chained bubbles keep their colour
      {{2, -1}, {-1, -1}},                                 // already in
  };
  shooter->bubbleOnColorNumberPool.clear();
  for (const Cell& c : board) shooter->AddBubbleOnColor(c.colors, c.kinds);
  EXPECT_EQ(shooter->bubbleOnColorNumberPool, (std::vector<int>{2, 1}));
}

TEST_F(QueueTest, SwapExchangesTheBubblesAndFinishesOnce) {
  LoadLevel({2, 4}, {2, 4});
  shooter->shootAble = true;
  shooter->showLog = true;
  engine::log::Capture log;
  auto finishes = [&] {
    auto lines = log.Lines();
    return std::count_if(lines.begin(), lines.end(),
                         [](const auto& l) { return l.text.find("ChangeFinish]") != l.text.npos; });
  };
  shooter->BubbleChangeStart();
  EXPECT_TRUE(shooter->SwapAnimationPlaying());
  EXPECT_EQ(shooter->bubbleColorNum, (std::array<int, 2>{4, 2}));
  int frames = 0;
  for (; shooter->bubbleColorChanging && frames < 100; ++frames) engine.Step();
  EXPECT_NEAR(frames, 15, 1);  // a quarter second
  for (int f = 0; f < 30; ++f) engine.Step();
  EXPECT_EQ(finishes(), 1);
  EXPECT_FALSE(shooter->SwapAnimationPlaying());
  EXPECT_EQ(shooter->bubbleSpriteTransform[0]->LocalPosition(), shooter->bubbleSlotPosition[0]);

  shooter->BubbleChangeStart();
  shooter->SetIdle();  // a level start puts a running swap to rest at once
  EXPECT_FALSE(shooter->bubbleColorChanging);
  EXPECT_FALSE(shooter->SwapAnimationPlaying());
  EXPECT_EQ(finishes(), 2);
  EXPECT_EQ(shooter->bubbleColorNum, (std::array<int, 2>{2, 4}));
}

TEST_F(QueueTest, LowCountWarningBelowSixShots) {
  struct Case {
    int left;
    bool warn;
  } cases[] = {{6, false}, {5, true}, {0, true}, {15, false}};
  for (const Case& c : cases) {
    shooter->leftBubbleCount = c.left;
    shooter->Check_LeftBubble();
    EXPECT_EQ(shooter->is5Move, c.warn) << c.left;
  }
}

TEST_F(QueueTest, ColourNamesForLogs) {
  shooter->bubbleColorNum = {0, 7};
  EXPECT_EQ(shooter->GetShotBubbleColors(), "<color=#EC1515>Red</color> - 7");
  EXPECT_EQ(game::BubbleShooter::ConvertColorNumToName(3), "<color=#0BECEE>Sky</color>");
}
