/*
 * Pure functions that turn drags, places, angles and speeds into the carousel's next state.
 */
#include "shop/store/carousel_math.hpp"

#include <algorithm>
#include <cmath>

namespace pinrova::store {

int carouselDragStep(float dragUnits) {
  if (dragUnits > kCarouselStepUnits) return 1;
  if (dragUnits < -kCarouselStepUnits) return -1;
  return 0;
}

int wrapCarouselPlace(int place, int step) {
  // The remainder keeps its sign in C++: place 0 with step -1 gives -1, and adding 8 makes it 7.
  const int moved = (place + step) % kCarouselPlaces;
  return moved < 0 ? moved + kCarouselPlaces : moved;
}

float shortestTurnDegrees(float currentDegrees, float targetDegrees) {
  const float t = targetDegrees - currentDegrees;
  // From 350 to 10, t = -340 becomes 20; from 10 to 350, 340 becomes -20 below.
  float r = std::clamp(t - std::floor(t / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (r > 180.0f) r -= 360.0f;
  return r;
}

bool carouselMarkerShown(bool shown, float speedDegreesPerSecond) {
  const float speed = std::fabs(speedDegreesPerSecond);
  if (shown && speed > kMarkerHideSpeed) return false;
  if (!shown && speed < kMarkerShowSpeed) return true;
  return shown;
}

}  // namespace pinrova::store
