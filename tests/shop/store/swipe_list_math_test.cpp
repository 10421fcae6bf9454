#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "shop/store/swipe_list_math.hpp"

namespace pinrova::store {
namespace {

std::vector<float> points(int count) {
  std::vector<float> out;
  snapPoints(count, out);
  return out;
}

TEST(SwipeListMath, FiveItemsSitAtQuarters) {
  EXPECT_EQ(points(5), (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
}

TEST(SwipeListMath, AReleaseSnapsToTheItemWhoseWindowHoldsIt) {
  const std::vector<float> five = points(5);
  struct Case {
    float released;
    int item;
  };
  for (const Case c : {Case{0.6f, 2}, Case{0.63f, 3}, Case{0.0f, 0}, Case{1.0f, 4}, Case{0.124f, 0}, Case{0.126f, 1},
                       // exactly half-way: both windows are open there, so nothing is in range
                       Case{0.625f, -1}}) {
    EXPECT_EQ(itemInRange(c.released, five), c.item) << "released at " << c.released;
  }
}

TEST(SwipeListMath, OneItemIsNeverInRangeAndNoItemsGiveNothing) {
  const std::vector<float> one = points(1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_TRUE(std::isnan(one[0]));
  EXPECT_EQ(itemInRange(0.0f, one), -1);
  EXPECT_TRUE(points(0).empty());
  EXPECT_EQ(itemInRange(0.0f, points(0)), -1);
}

TEST(SwipeListMath, TheBarGetsWithinOnePercentOfTheGapAfter44Frames) {
  float bar = 0.6f;
  for (int frame = 0; frame < 43; ++frame) bar = easeToward(bar, 0.5f);
  EXPECT_GT(std::fabs(bar - 0.5f), 0.01f * 0.1f);
  bar = easeToward(bar, 0.5f);
  EXPECT_LT(std::fabs(bar - 0.5f), 0.01f * 0.1f);
}

// At rest on item m the focused item settles larger the later it sits in the row, since fewer
// pulls toward 0.7 come after its own growth in each frame.
TEST(SwipeListMath, FocusedScaleSettlesByItsPlaceInTheRow) {
  const float expected[5] = {0.908f, 0.931f, 0.957f, 0.986f, 1.017f};
  for (int m = 0; m < 5; ++m) {
    std::vector<float> scales(5, 1.0f);
    for (int frame = 0; frame < 400; ++frame) settleScales(scales, m);
    for (int i = 0; i < 5; ++i) {
      EXPECT_NEAR(scales[static_cast<std::size_t>(i)], i == m ? expected[m] : kRestScale, 0.0015f) << "m=" << m << " i=" << i;
    }
  }
}

TEST(SwipeListMath, WithNothingInFocusEveryItemShrinksToRest) {
  std::vector<float> scales{2.0f, 1.0f, 0.2f};
  for (int frame = 0; frame < 200; ++frame) settleScales(scales, -1);
  for (float s : scales) EXPECT_NEAR(s, kRestScale, 1e-4f);
}

}  // namespace
}  // namespace pinrova::store
