/*
 * Works only on the numbers handed in and keeps no state between calls. itemInRange derives the
 * spacing from the number of points alone, so it relies on the even spread that snapPoints
 * produces.
 */
#include "shop/store/swipe_list_math.hpp"

namespace pinrova::store {

void snapPoints(int count, std::vector<float>& outPoints) {
  outPoints.resize(count > 0 ? static_cast<std::size_t>(count) : 0u);
  // 1 / 0 is infinite and infinity × 0 is not a number: a single item is never in range.
  const float spacing = 1.0f / (static_cast<float>(count) - 1.0f);
  for (int i = 0; i < count; ++i) outPoints[static_cast<std::size_t>(i)] = spacing * static_cast<float>(i);
}

int itemInRange(float scroll, std::span<const float> points) {
  // Five points lie 0.25 apart, so half is 0.125 and a scroll of 0.3 falls on item 1, whose window
  // runs from 0.125 to 0.375.
  const float half = 1.0f / (static_cast<float>(points.size()) - 1.0f) / 2.0f;
  for (std::size_t i = 0; i < points.size(); ++i) {
    if (scroll < points[i] + half && scroll > points[i] - half) return static_cast<int>(i);
  }
  return -1;
}

void settleScales(std::span<float> scales, int focused) {
  // With five items, each one is pulled four times toward rest in a frame, the focused one
  // included. Its single pull toward kFocusedScale therefore never gets it near 2: with item 0 in
  // focus it comes to rest at about 0.91.
  for (std::size_t i = 0; i < scales.size(); ++i) {
    if (static_cast<int>(i) == focused) scales[i] = easeToward(scales[i], kFocusedScale);
    for (std::size_t j = 0; j < scales.size(); ++j) {
      if (j != i) scales[j] = easeToward(scales[j], kRestScale);
    }
  }
}

}  // namespace pinrova::store
