/*
 * Checks a seeded generator: equal seeds give equal streams, integer ranges leave out their
 * maximum and float ranges include it. Every generator here has a fixed seed, so the loops over
 * many draws give the same result on each run.
 */
#include <climits>
#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "engine/Random.h"

using engine::Random;

// Seeds whose first Value() is exactly 1 and exactly 0: the ends of the float range.
constexpr uint32_t kSeedDrawingOne = 27628240;
constexpr uint32_t kSeedDrawingZero = 5008591;

TEST(Random, TheSameSeedGivesTheSameStream) {
  Random a(42), b(7);
  b.InitState(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Range(0, 1 << 30), b.Range(0, 1 << 30)) << "draw " << i;
  Random c(43);
  // Starts over from 42 after the 100 draws above, so both seeds are compared from their first
  // draw.
  a.InitState(42);
  int same = 0;
  for (int i = 0; i < 100; ++i) same += a.Range(0, 1 << 30) == c.Range(0, 1 << 30);
  EXPECT_LT(same, 3);
}

TEST(Random, TheStreamNeverChanges) {
  // Saved games and level replays depend on these exact draws.
  Random r(42);
  for (int expected : {408612, 846442, 494728, 378588, 571294})
    EXPECT_EQ(r.Range(0, 1000000), expected);
}

TEST(Random, IntegerRangesExcludeTheirMaximum) {
  struct Case {
    int min, maxExclusive;
  } cases[] = {{0, 1}, {-3, 4}, {0, 6}, {INT_MIN, INT_MAX}, {INT_MAX - 2, INT_MAX}};
  Random r(1);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxExclusive);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = r.Range(c.min, c.maxExclusive);
      ASSERT_GE(v, c.min);
      ASSERT_LT(v, c.maxExclusive);
      seen.insert(v);
    }
    // Widened first, because INT_MAX - INT_MIN does not fit an int. Full coverage is asked only of
    // spans up to 7, where 2000 draws are plenty.
    int64_t span = int64_t(c.maxExclusive) - c.min;
    if (span <= 7) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(span));  // every value comes up
    }
  }
}

// A reversed range counts as empty too: Range(7, 2) gives its first argument, 7.
TEST(Random, EmptyIntegerRangesGiveTheMinimum) {
  Random r(3);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(7, 2), 7);
  EXPECT_EQ(r.Range(INT_MAX, INT_MIN), INT_MAX);
}

TEST(Random, FloatRangesReachBothEndsAndNeverPassThem) {
  // The last case is 6e38 wide, beyond the largest float of about 3.4e38, so max - min overflows
  // when worked out in float.
  struct Case {
    float min, maxInclusive;
  } cases[] = {{0, 1}, {-5.5f, -0.1f}, {0.1f, 0.7f}, {-1.3f, 2.7f}, {2.5f, 2.5f}, {-3e38f, 3e38f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << ".." << c.maxInclusive);
    EXPECT_EQ(Random(kSeedDrawingOne).Range(c.min, c.maxInclusive), c.maxInclusive);
    EXPECT_EQ(Random(kSeedDrawingZero).Range(c.min, c.maxInclusive), c.min);
    Random r(9);
    for (int i = 0; i < 2000; ++i) {
      float v = r.Range(c.min, c.maxInclusive);
      ASSERT_TRUE(v >= c.min && v <= c.maxInclusive) << v;
    }
  }
}

TEST(Random, ValueCoversZeroToOne) {
  EXPECT_EQ(Random(kSeedDrawingOne).Value(), 1.0f);
  EXPECT_EQ(Random(kSeedDrawingZero).Value(), 0.0f);
  Random r(11);
  double sum = 0;
  for (int i = 0; i < 10000; ++i) sum += r.Value();
  EXPECT_NEAR(sum / 10000, 0.5, 0.02);
}
