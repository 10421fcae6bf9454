/*
 * Checks that a seed fully determines the sequence of mixed integer and float draws, and that the
 * draws respect their bounds. Integer ranges leave out the maximum, while float ranges include
 * both ends.
 */
#include "platform/core/random.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace pinrova {
namespace {

// A mixed run of draws, the way the game interleaves them.
std::vector<double> draws(Random& random) {
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(random.range(0, 100));
    out.push_back(random.range(-2.5f, 2.5f));
    out.push_back(random.value());
  }
  return out;
}

TEST(Random, SameSeedGivesTheSameSequenceAndReseedRestartsIt) {
  Random a(1234);
  Random b(1234);
  const std::vector<double> first = draws(a);
  EXPECT_EQ(first, draws(b));
  Random other(1235);
  EXPECT_NE(first, draws(other));
  // By now this generator has made 150 draws; reseeding must take it back to the first.
  a.reseed(1234);
  EXPECT_EQ(first, draws(a));
  EXPECT_EQ(a.seed(), 1234u);
}

TEST(Random, SequenceForASeedIsFixedAcrossBuildsAndRuns) {
  // Recorded once; a change here breaks every saved replay and seeded test.
  Random random(42);
  EXPECT_EQ(random.range(0, 100), 6);
  EXPECT_EQ(random.range(0, 100), 24);
  EXPECT_EQ(random.range(-1000, 1000), 450);
  EXPECT_FLOAT_EQ(random.value(), 0.136272684f);
  EXPECT_FLOAT_EQ(random.range(10.0f, 20.0f), 19.03269f);
}

TEST(Random, IntegerRangeExcludesTheMaximumAndReachesEveryOtherValue) {
  Random random(7);
  std::set<int> seen;
  for (int i = 0; i < 1000; ++i) {
    const int n = random.range(-2, 3);
    ASSERT_GE(n, -2);
    ASSERT_LT(n, 3);
    seen.insert(n);
  }
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));

  for (int i = 0; i < 100; ++i) {
    // The width of this range, 4294967295, does not fit in an int, so computing it in int would
    // overflow.
    const int wide = random.range(INT_MIN, INT_MAX);
    ASSERT_LT(wide, INT_MAX);
  }
  EXPECT_EQ(random.range(5, 5), 5);
  // An empty or reversed integer range gives its first argument.
  EXPECT_EQ(random.range(5, -5), 5);
}

TEST(Random, FloatDrawsStayWithinBothIncludedBounds) {
  Random random(9);
  for (int i = 0; i < 1000; ++i) {
    const float v = random.value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    const float r = random.range(-0.1f, 0.3f);
    ASSERT_GE(r, -0.1f);
    ASSERT_LE(r, 0.3f);
    // Reversed float bounds still span the interval between them, unlike reversed integer bounds.
    const float reversed = random.range(3.0f, 1.0f);
    ASSERT_GE(reversed, 1.0f);
    ASSERT_LE(reversed, 3.0f);
  }
  EXPECT_EQ(random.range(2.5f, 2.5f), 2.5f);
}

}  // namespace
}  // namespace pinrova
