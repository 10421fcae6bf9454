/*
 * Checks the carousel's plain arithmetic on values alone, with no scene or engine. Each test
 * passes numbers straight to a free function and compares the answer, so nothing carries over
 * between tests. The marker check takes its previous answer as an argument, which is how its two
 * thresholds can be tested without running frames.
 */
#include <gtest/gtest.h>

#include "shop/store/carousel_math.hpp"

namespace pinrova::store {
namespace {

TEST(CarouselMath, ADragStepsOnlyPastFortyUnits) {
  struct Case {
    float drag;
    int step;
  };
  // The limit itself does not count: 40 gives 0 and 40.01 gives 1. A drag of 300 still gives 1, so
  // length never adds steps.
  for (const Case c : {Case{40.0f, 0}, Case{-40.0f, 0}, Case{40.01f, 1}, Case{-40.01f, -1}, Case{0.0f, 0}, Case{300.0f, 1}}) {
    EXPECT_EQ(carouselDragStep(c.drag), c.step) << "drag " << c.drag;
  }
}

TEST(CarouselMath, PlacesWrapRoundTheEightPlaces) {
  EXPECT_EQ(wrapCarouselPlace(7, 1), 0);
  EXPECT_EQ(wrapCarouselPlace(0, -1), 7);
  EXPECT_EQ(wrapCarouselPlace(3, 1), 4);
  EXPECT_EQ(wrapCarouselPlace(3, -1), 2);
}

TEST(CarouselMath, TheTurntableTakesTheShortWayToAnUnwrappedTarget) {
  struct Case {
    float current, target, turn;
  };
  // Both 180 and -180 expect +180, so an exact half turn goes the positive way.
  for (const Case c : {Case{0.0f, 45.0f, 45.0f}, Case{0.0f, -45.0f, -45.0f},
                       // nine steps right of zero: the target is far past a turn, the way is 45 back
                       Case{0.0f, -405.0f, -45.0f}, Case{350.0f, 10.0f, 20.0f}, Case{10.0f, 350.0f, -20.0f},
                       Case{315.0f, 720.0f, 45.0f}, Case{0.0f, 180.0f, 180.0f}, Case{0.0f, -180.0f, 180.0f},
                       Case{90.0f, 90.0f, 0.0f}, Case{270.0f, -3600.0f + 270.0f, 0.0f}}) {
    EXPECT_NEAR(shortestTurnDegrees(c.current, c.target), c.turn, 1e-3f) << c.current << " -> " << c.target;
  }
}

TEST(CarouselMath, TheMarkerHidesAbove3Point1AndReturnsOnlyBelow3) {
  EXPECT_FALSE(carouselMarkerShown(true, 3.2f));
  EXPECT_FALSE(carouselMarkerShown(true, -3.2f));
  EXPECT_TRUE(carouselMarkerShown(true, 3.05f));   // shown stays shown inside the band
  EXPECT_FALSE(carouselMarkerShown(false, 3.05f)); // hidden stays hidden inside the band
  EXPECT_TRUE(carouselMarkerShown(false, 2.9f));
  EXPECT_TRUE(carouselMarkerShown(false, -2.9f));
}

}  // namespace
}  // namespace pinrova::store
