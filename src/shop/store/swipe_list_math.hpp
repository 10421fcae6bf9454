#pragma once
// The paged row's rules, free of the scene: where each item sits on the 0..1 scroll bar, which item
// a frozen scroll value falls on, and the one-frame steps that glide the bar and settle the sizes.

#include <span>
#include <vector>

namespace pinrova::store {

// A tenth of the remaining distance per frame: how the bar glides and the items grow or shrink.
inline constexpr float kSwipeEase = 0.1f;
inline constexpr float kFocusedScale = 2.0f;  // the pull on the item in focus
inline constexpr float kRestScale = 0.7f;     // every other item settles here

// The scroll value of each of `count` items, evenly spread from 0 to 1 (made again every frame, so
// the row follows its live child count). One item gets a value that is not a number.
void snapPoints(int count, std::vector<float>& outPoints);

// The item whose half-spacing window holds `scroll` (both ends open), or -1 for none. With one
// item the spacing is infinite and nothing is ever in range.
int itemInRange(float scroll, std::span<const float> points);

// One frame of `value` easing toward `target`.
inline float easeToward(float value, float target) { return value + (target - value) * kSwipeEase; }

// One frame of the item sizes (x and y share one number): item `focused` (-1 for none) is pulled
// once toward kFocusedScale, in row order, and after each item's turn every other item is pulled
// once toward kRestScale.
void settleScales(std::span<float> scales, int focused);

}  // namespace pinrova::store
